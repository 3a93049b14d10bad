#pragma once

#include <string>
#include <string_view>

// Class and attribute names, kept once for the whole program: every model of
// a class has the same class name and names its attributes alike, so models
// and attributes point at the shared name instead of holding a copy. Names
// are never forgotten (a project uses a few hundred); the model thread alone
// calls this, as it alone builds models.
namespace SharedNames {

// The one kept copy of the name; stays valid until the program ends.
const std::string& intern(std::string_view name);

} // namespace SharedNames
