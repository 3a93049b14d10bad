#pragma once

#include <cstddef>
#include <string>

// Memory for one model's attributes, taken together: a model makes a dozen
// or more attributes at once and lets them go together, so one block serves
// them all (one allocation instead of one each, and a model's attributes sit
// side by side, which the passes over a large project's models feel). The
// first block is as large as the last model of the same class needed.
// A block goes once the model has let go of its arena and every attribute in
// it has gone (an attribute may outlive its model while someone holds it).
// The model thread alone uses arenas, as it alone builds models.
class AttributeArena {
public:
    // `className` is the model's shared class name (SharedNames).
    explicit AttributeArena(const std::string* className);
    ~AttributeArena();
    AttributeArena(const AttributeArena&) = delete;
    AttributeArena& operator=(const AttributeArena&) = delete;

    // Attributes need no more: pointers, ints, floats and strings.
    static constexpr std::size_t kAlignment = 8;

    // Room for an object of `size` bytes (kAlignment aligned) in this arena.
    void* allocate(std::size_t size);
    // Room for an object of its own, outside any arena.
    static void* allocateAlone(std::size_t size);
    // Gives back what allocate or allocateAlone gave.
    static void free(void* object);

    // How many objects the models of the class took so far (at most).
    std::size_t expectedObjects() const { return m_learned->objects; }

    struct Chunk;
    struct Learned {
        std::size_t bytes = 0;
        std::size_t objects = 0;
    };

private:
    Chunk* m_chunk = nullptr;  // the newest; each holds the one before
    Learned* m_learned;        // what the models of the class needed
    std::size_t m_used = 0;    // bytes this arena handed out
    std::size_t m_objects = 0; // objects this arena handed out
};
