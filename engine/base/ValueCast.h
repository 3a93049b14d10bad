#pragma once

#include "engine/base/CCObject.h"

#include <type_traits>
#include <typeinfo>

namespace engine {

// The object as one of the final value classes (CCString, CCDictionary,
// CCArray), or null: an exact type test, much cheaper than a dynamic_cast on
// the paths that read property lists value by value.
template <class T> T* valueCast(CCObject* object)
{
    static_assert(std::is_final_v<T>, "an exact type test needs a final class");
    return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

template <class T> const T* valueCast(const CCObject* object)
{
    static_assert(std::is_final_v<T>, "an exact type test needs a final class");
    return object && typeid(*object) == typeid(T) ? static_cast<const T*>(object) : nullptr;
}

} // namespace engine
