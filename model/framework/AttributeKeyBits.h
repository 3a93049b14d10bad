#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The key-mask bits (PropertyListNode::keyBitIndex) of a model's attribute
// names, in slot order. Held inside the model for up to kInline attributes
// (nearly every class): no allocation of its own, and the model's first
// cache lines bring it. Past that the bytes move to the heap.
class AttributeKeyBits {
public:
    static constexpr std::size_t kInline = 28; // with the size and the heap pointer: 40 bytes

    std::size_t size() const { return m_size; }
    unsigned char operator[](std::size_t index) const { return data()[index]; }
    void set(std::size_t index, unsigned char bit) { data()[index] = bit; }
    void push_back(unsigned char bit) { insert(m_size, bit); }
    // `index` at most size().
    void insert(std::size_t index, unsigned char bit)
    {
        if (m_size == kInline) m_heap = std::make_unique<std::vector<unsigned char>>(m_inline, m_inline + kInline);
        if (m_size >= kInline) {
            m_heap->insert(m_heap->begin() + static_cast<std::ptrdiff_t>(index), bit);
        } else {
            std::memmove(m_inline + index + 1, m_inline + index, m_size - index);
            m_inline[index] = bit;
        }
        ++m_size;
    }
    // `index` below size().
    void erase(std::size_t index)
    {
        if (m_size > kInline) {
            m_heap->erase(m_heap->begin() + static_cast<std::ptrdiff_t>(index));
            if (m_size - 1 == kInline) {
                std::memcpy(m_inline, m_heap->data(), kInline);
                m_heap.reset();
            }
        } else {
            std::memmove(m_inline + index, m_inline + index + 1, m_size - index - 1);
        }
        --m_size;
    }
    // Where the bytes are, for a prefetch.
    const unsigned char* data() const { return m_size > kInline ? m_heap->data() : m_inline; }

private:
    unsigned char* data() { return m_size > kInline ? m_heap->data() : m_inline; }

    std::unique_ptr<std::vector<unsigned char>> m_heap; // past kInline
    std::uint32_t m_size = 0;
    unsigned char m_inline[kInline];
};
