#include "engine/render/StorageRecord.h"

#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {
constexpr size_t kLimit = 4096;
}

void StorageRecord::add(const CCTexture2D& texture)
{
    // Dropping the older half at once keeps long runs linear.
    if (m_entries.size() >= kLimit)
        m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(kLimit / 2));
    m_entries.push_back(Entry{&texture, texture.getPixelsWide(), texture.getPixelsHigh()});
}

} // namespace engine
