#include "model/framework/AttributeArena.h"

#include "engine/base/AddressSanitizer.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_map>

namespace {

constexpr std::size_t kAlign = AttributeArena::kAlignment;
constexpr std::size_t kFirstChunk = 1024; // a class not seen yet
constexpr std::size_t kMinChunk = 256;

std::size_t aligned(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

} // namespace

// A block: this header, then objects, each after a header of its own.
struct alignas(AttributeArena::kAlignment) AttributeArena::Chunk {
    Chunk* previous;
    std::size_t capacity; // bytes for objects and their headers
    std::size_t used;
    std::size_t live; // objects not yet freed
    bool held;        // the arena still owns it

    char* space() { return reinterpret_cast<char*>(this + 1); }
    void freeIfDone()
    {
        if (held || live) return;
        QZ_UNPOISON_MEMORY(space(), capacity);
        std::free(this);
    }
};

namespace {

// Before every object: its block, or null for an object of its own. One
// word: a model's attributes are many and small.
struct alignas(AttributeArena::kAlignment) ObjectHeader {
    AttributeArena::Chunk* chunk;
#ifdef QZ_ADDRESS_SANITIZER
    std::size_t size; // what to close again once it is given back
#endif
};

AttributeArena::Learned& learnedFor(const std::string* className)
{
    // Never destroyed: arenas of models freed while the program ends use it.
    static auto* const learned = new std::unordered_map<const std::string*, AttributeArena::Learned>();
    return (*learned)[className];
}

} // namespace

AttributeArena::AttributeArena(const std::string* className) : m_learned(&learnedFor(className)) {}

AttributeArena::~AttributeArena()
{
    for (Chunk* chunk = m_chunk; chunk;) {
        Chunk* previous = chunk->previous;
        chunk->held = false;
        chunk->freeIfDone();
        chunk = previous;
    }
}

void* AttributeArena::allocate(std::size_t size)
{
    const std::size_t need = sizeof(ObjectHeader) + aligned(size);
    if (!m_chunk || m_chunk->capacity - m_chunk->used < need) {
        // The rest of what the class needed, or a small block past that.
        const std::size_t learned = m_learned->bytes;
        const std::size_t wanted = learned > m_used ? learned - m_used : (m_used ? kMinChunk : kFirstChunk);
        const std::size_t capacity = aligned(std::max(wanted, need));
        void* memory = std::malloc(sizeof(Chunk) + capacity);
        if (!memory) throw std::bad_alloc();
        m_chunk = new (memory) Chunk{m_chunk, capacity, 0, 0, true};
        QZ_POISON_MEMORY(m_chunk->space(), capacity);
    }
    char* at = m_chunk->space() + m_chunk->used;
    QZ_UNPOISON_MEMORY(at, need);
    m_chunk->used += need;
    ++m_chunk->live;
    m_used += need;
    m_learned->bytes = std::max(m_learned->bytes, m_used);
    m_learned->objects = std::max(m_learned->objects, ++m_objects);
    auto* header = new (at) ObjectHeader();
    header->chunk = m_chunk;
#ifdef QZ_ADDRESS_SANITIZER
    header->size = need;
#endif
    return header + 1;
}

void* AttributeArena::allocateAlone(std::size_t size)
{
    void* memory = std::malloc(sizeof(ObjectHeader) + size);
    if (!memory) throw std::bad_alloc();
    auto* header = new (memory) ObjectHeader(); // no block: an object of its own
#ifdef QZ_ADDRESS_SANITIZER
    header->size = sizeof(ObjectHeader) + size;
#endif
    return header + 1;
}

void AttributeArena::free(void* object)
{
    if (!object) return;
    ObjectHeader* header = static_cast<ObjectHeader*>(object) - 1;
    Chunk* chunk = header->chunk;
    if (!chunk) {
        std::free(header);
        return;
    }
#ifdef QZ_ADDRESS_SANITIZER
    QZ_POISON_MEMORY(header, header->size);
#endif
    --chunk->live;
    chunk->freeIfDone();
}
