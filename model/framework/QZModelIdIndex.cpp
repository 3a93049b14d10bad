#include "model/framework/QZModelIdIndex.h"

#include <algorithm>
#include <cstdint>

std::size_t QZModelIdIndex::home(unsigned int id) const
{
    // Fibonacci hashing spreads runs of four consecutive ids over the table;
    // the four of a run sit side by side, in one cache line, since a project
    // numbers its models in a row and the loader looks them up in that order.
    const std::uint64_t mixed = static_cast<std::uint64_t>(id >> 2) * 0x9E3779B97F4A7C15ull;
    return ((static_cast<std::size_t>(mixed >> 32) & ~std::size_t{3}) | (id & 3u)) & (m_slots.size() - 1);
}

std::size_t QZModelIdIndex::probe(unsigned int id) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = home(id);
    while (m_slots[index].model && m_slots[index].id != id) index = (index + 1) & mask;
    return index;
}

QZModel* QZModelIdIndex::first(unsigned int id) const
{
    if (m_slots.empty()) return nullptr;
    return m_slots[probe(id)].model;
}

bool QZModelIdIndex::holds(unsigned int id, const QZModel* model) const
{
    if (!model) return false;
    if (first(id) == model) return true;
    const auto it = m_later.find(id);
    return it != m_later.end() && std::find(it->second.begin(), it->second.end(), model) != it->second.end();
}

void QZModelIdIndex::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
    for (const Slot& slot : old)
        if (slot.model) m_slots[probe(slot.id)] = slot;
}

void QZModelIdIndex::add(unsigned int id, QZModel* model)
{
    if (!model) return;
    if ((m_size + 1) * 8 > m_slots.size() * 5) grow();
    Slot& slot = m_slots[probe(id)];
    if (slot.model) {
        m_later[id].push_back(model);
        return;
    }
    slot.model = model;
    slot.id = id;
    ++m_size;
}

void QZModelIdIndex::eraseSlot(std::size_t index)
{
    // Backward-shift deletion: later slots of the same run move up, so a probe
    // never stops early at the hole.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = index;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].model; next = (next + 1) & mask) {
        const std::size_t wanted = home(m_slots[next].id);
        // Move up when the hole lies on the way from the entry's home to it.
        if (((next - wanted) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot();
    --m_size;
}

bool QZModelIdIndex::remove(unsigned int id, const QZModel* model)
{
    if (!model || m_slots.empty()) return false;
    const std::size_t index = probe(id);
    Slot& slot = m_slots[index];
    if (!slot.model) return false;
    const auto later = m_later.find(id);
    if (slot.model == model) {
        if (later == m_later.end()) {
            eraseSlot(index);
        } else {
            slot.model = later->second.front();
            later->second.erase(later->second.begin());
            if (later->second.empty()) m_later.erase(later);
        }
        return true;
    }
    if (later == m_later.end()) return false;
    const auto entry = std::find(later->second.begin(), later->second.end(), model);
    if (entry == later->second.end()) return false;
    later->second.erase(entry);
    if (later->second.empty()) m_later.erase(later);
    return true;
}

void QZModelIdIndex::clear()
{
    m_slots.clear();
    m_size = 0;
    m_later.clear();
}
