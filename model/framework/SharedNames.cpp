#include "model/framework/SharedNames.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace SharedNames {

namespace {

// Constructors name their attributes with the same literals model after
// model: a small cache by the text's address answers those without hashing
// (the text is still compared, so any other text is safe to pass).
struct Recent {
    const char* text = nullptr;
    const std::string* name = nullptr;
};
constexpr size_t kRecent = 256;

const std::string& kept(std::string_view name)
{
    // Never destroyed: attributes of models freed while the program ends
    // still point here.
    static auto* const names = new std::deque<std::string>();
    static auto* const index = new std::unordered_map<std::string_view, const std::string*>();
    const auto found = index->find(name);
    if (found != index->end()) return *found->second;
    const std::string& added = names->emplace_back(name);
    index->emplace(added, &added);
    return added;
}

} // namespace

const std::string& intern(std::string_view name)
{
    static Recent recent[kRecent];
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % kRecent];
    if (slot.name && slot.text == name.data() && *slot.name == name) return *slot.name;
    // A text the cache did not know is often the name asked for last (each
    // model of a file passes its class name in a string of its own).
    static const std::string* last = nullptr;
    const std::string& result = last && *last == name ? *last : kept(name);
    slot = Recent{name.data(), &result};
    last = &result;
    return result;
}

} // namespace SharedNames
