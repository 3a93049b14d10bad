#pragma once

// The storage a drawing backend made for textures' pictures, one entry a
// storage call, in order: what tests look at to see that nothing of a
// picture's size is made before its data decodes. Keeps the last few
// thousand calls.
#include <cstddef>
#include <vector>

namespace engine {

class CCTexture2D;

class StorageRecord {
public:
    struct Entry {
        const CCTexture2D* texture; // identity only: it may be gone when the record is read
        unsigned int width;
        unsigned int height;
    };

    // A storage call of the texture's size.
    void add(const CCTexture2D& texture);
    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace engine
