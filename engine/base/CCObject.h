#pragma once

namespace engine {

// Base of every reference-counted engine object. A new object holds one
// reference; `autorelease` hands that reference to the current pool, which
// drops it when the frame ends.
class CCObject {
public:
    CCObject();
    virtual ~CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    void retain();
    void release();
    CCObject* autorelease();
    unsigned int retainCount() const { return m_referenceCount; }
    bool isSingleReference() const { return m_referenceCount == 1; }

    virtual void update(float /*dt*/) {}

    // A process-wide serial, handy as a stable key in logs and maps.
    unsigned int objectId() const { return m_objectId; }

private:
    unsigned int m_referenceCount = 1;
    unsigned int m_objectId;
};

template <class T> inline void safeRetain(T* object)
{
    if (object) object->retain();
}

template <class T> inline void safeRelease(T* object)
{
    if (object) object->release();
}

// Replaces a retained member: retains the new value first so self-assignment is safe.
template <class T, class U> inline void assignRetained(T*& member, U* value)
{
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

} // namespace engine

#define CC_SAFE_RETAIN(p) ::engine::safeRetain(p)
#define CC_SAFE_RELEASE(p) ::engine::safeRelease(p)
#define CC_SAFE_RELEASE_NULL(p) \
    do {                        \
        ::engine::safeRelease(p); \
        (p) = nullptr;          \
    } while (0)
