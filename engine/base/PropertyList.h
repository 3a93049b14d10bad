#pragma once

#include <string>

namespace engine {

class CCDictionary;
class CCObject;

// Apple-style XML property lists: dict, array and string, with integer,
// real, true and false read as strings ("1" and "0" for the booleans).
// Unknown or misplaced elements are skipped; nothing here throws.
namespace PropertyList {

// Null when the file is missing or malformed, or its root is not a dict.
CCDictionary* readFile(const std::string& path);
CCDictionary* readString(const std::string& xml);

// Dictionaries, arrays and strings; other objects are left out.
std::string writeString(const CCDictionary* root);
// Written through a temporary file and a rename, so a reader never sees half a file.
bool writeFile(const CCDictionary* root, const std::string& path);

} // namespace PropertyList
} // namespace engine
