#pragma once
// Bodies and fixtures of runtime objects carry the object as user data
// (Box2D 2.4 keeps it as an integer). Only these helpers write and read it.

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cstdint>

class QZPObject;

namespace QZPBodyUserData {

inline uintptr_t encode(QZPObject* object)
{
    return reinterpret_cast<uintptr_t>(object);
}

inline QZPObject* objectOf(const b2Body* body)
{
    return body ? reinterpret_cast<QZPObject*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

inline QZPObject* objectOf(const b2Fixture* fixture)
{
    return fixture ? reinterpret_cast<QZPObject*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

// Clears the body's and its fixtures' user data, so callbacks that still
// reach the body (a destruction queued for after the step) find no object.
inline void clear(b2Body* body)
{
    if (!body) return;
    body->GetUserData().pointer = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
}

} // namespace QZPBodyUserData
