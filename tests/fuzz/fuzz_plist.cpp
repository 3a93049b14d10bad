// The property-list reader on any text: it reads a tree or refuses, within
// its nesting limit, and what it read can be written again.
#include "engine/base/Base.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine;
    std::string error;
    CCDictionary* dict = PropertyList::readString(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (dict) PropertyList::readString(PropertyList::writeString(dict));
    CCPoolManager::sharedPoolManager()->finalize();
    return 0;
}
