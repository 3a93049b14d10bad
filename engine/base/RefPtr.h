#pragma once

#include <utility>

namespace engine {

// Holds one reference to an engine object for as long as it lives.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) // NOLINT: implicit by design
    {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr()
    {
        if (m_object) m_object->release();
    }
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference the caller owns (a new object's first one).
    static RefPtr adopt(T* object)
    {
        RefPtr held(object);
        if (object) object->release();
        return held;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset(T* object = nullptr) { *this = RefPtr(object); }

private:
    T* m_object = nullptr;
};

} // namespace engine
