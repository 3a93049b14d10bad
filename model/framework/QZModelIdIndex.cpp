/*
 * Keeps each id's first model in a 64-entry page, and finds pages through linear probing in
 * m_slots. pageFor makes a page and its slot on first use, and dropPage frees both once the page's
 * last first-listed model goes. Extra models for a taken id wait in m_later. When the first model
 * goes, remove moves the front of that queue into the page entry, so a page's used count and
 * m_size count only first entries. m_lastNumber and m_lastPage cache the page found last, and must
 * be cleared whenever that page is destroyed.
 */
#include "model/framework/QZModelIdIndex.h"

#include <algorithm>
#include <cstdint>

QZModelIdIndex::QZModelIdIndex() = default;

QZModelIdIndex::~QZModelIdIndex() = default;

std::size_t QZModelIdIndex::home(unsigned int number) const
{
    // Fibonacci hashing: page numbers far apart or in any pattern spread
    // over the table.
    const std::uint64_t mixed = static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ull;
    // The slot count is a power of two, so the mask keeps the high 32 bits of the product in
    // range. For example, number 1 gives 0x9E3779B9, and with 16 slots that is home 9. Callers
    // make sure m_slots is not empty first.
    return static_cast<std::size_t>(mixed >> 32) & (m_slots.size() - 1);
}

bool QZModelIdIndex::holds(unsigned int id, const QZModel* model) const
{
    if (!model) return false;
    // The page entry is checked before the rarer queued models in m_later.
    if (first(id) == model) return true;
    const auto it = m_later.find(id);
    return it != m_later.end() && std::find(it->second.begin(), it->second.end(), model) != it->second.end();
}

void QZModelIdIndex::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    // The table starts at 16 slots and doubles, so it stays a power of two. Homes change with the
    // new mask, so every page number is probed in again. Page objects do not move, so m_lastPage
    // stays valid.
    m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot());
    for (const Slot& slot : old)
        if (slot.page) m_slots[probe(slot.number)] = slot;
}

QZModelIdIndex::Page& QZModelIdIndex::pageFor(unsigned int number)
{
    if (Page* known = pageOf(number)) return *known;
    // Live pages are the places in m_pages minus the places freed for reuse.
    const std::size_t pages = m_pages.size() - m_freePlaces.size();
    // Growing happens before probing, because growing changes slot positions. With 8 pages in 16
    // slots, a ninth gives 18 > 16 and grows to 32. With an empty table, 2 > 0 makes the first 16
    // slots.
    if ((pages + 1) * 2 > m_slots.size()) grow();
    unsigned int place;
    if (m_freePlaces.empty()) {
        place = static_cast<unsigned int>(m_pages.size());
        m_pages.emplace_back();
    } else {
        place = m_freePlaces.back();
        m_freePlaces.pop_back();
    }
    m_pages[place] = std::make_unique<Page>();
    // The stored place is offset by one, so a page value of 0 still means a free slot.
    m_slots[probe(number)] = Slot{number, place + 1};
    m_lastNumber = number;
    m_lastPage = m_pages[place].get();
    return *m_pages[place];
}

void QZModelIdIndex::dropPage(unsigned int number)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = probe(number);
    const unsigned int place = m_slots[hole].page - 1;
    // The cache is cleared before the page is freed, so pageOf never returns a freed page.
    if (m_lastPage == m_pages[place].get()) m_lastPage = nullptr;
    m_pages[place].reset();
    m_freePlaces.push_back(place);
    // Backward-shift deletion: later slots of the same run move up, so a probe
    // never stops early at the hole.
    for (std::size_t next = (hole + 1) & mask; m_slots[next].page; next = (next + 1) & mask) {
        const std::size_t wanted = home(m_slots[next].number);
        // Move up when the hole lies on the way from the entry's home to it.
        if (((next - wanted) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    // The last hole of the run becomes the free slot that ends it.
    m_slots[hole] = Slot();
}

void QZModelIdIndex::add(unsigned int id, QZModel* model)
{
    if (!model) return;
    Page& page = pageFor(id >> kPageBits);
    QZModel*& entry = page.models[id & kPageMask];
    // The id is taken, so the model queues behind it. The page's used count and m_size stay as
    // they are.
    if (entry) {
        m_later[id].push_back(model);
        return;
    }
    entry = model;
    ++page.used;
    ++m_size;
}

bool QZModelIdIndex::remove(unsigned int id, const QZModel* model)
{
    if (!model) return false;
    Page* found = pageOf(id >> kPageBits);
    if (!found) return false;
    Page& page = *found;
    QZModel*& entry = page.models[id & kPageMask];
    if (!entry) return false;
    const auto later = m_later.find(id);
    if (entry == model) {
        if (later == m_later.end()) {
            entry = nullptr;
            --m_size;
            // Only the last first-listed model of the page frees it, found by the page number id
            // >> kPageBits.
            if (--page.used == 0) dropPage(id >> kPageBits);
        } else {
            // The promoted model takes the page entry, so used is unchanged and the page stays.
            entry = later->second.front();
            later->second.erase(later->second.begin());
            if (later->second.empty()) m_later.erase(later);
        }
        return true;
    }
    if (later == m_later.end()) return false;
    const auto listed = std::find(later->second.begin(), later->second.end(), model);
    if (listed == later->second.end()) return false;
    later->second.erase(listed);
    if (later->second.empty()) m_later.erase(later);
    return true;
}

void QZModelIdIndex::clear()
{
    m_slots.clear();
    m_pages.clear();
    m_freePlaces.clear();
    m_size = 0;
    // m_lastNumber may keep its old value, because pageOf only trusts it while m_lastPage is
    // non-null.
    m_lastPage = nullptr;
    m_later.clear();
}
