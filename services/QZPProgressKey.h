#pragma once

#include <string>

// Keys of the progress texts are names typed in the editor, so they may hold
// the texts' own separators. A key is written with ':', ';' and '%' as "%3A",
// "%3B" and "%25"; every other key is written unchanged, byte for byte.
std::string escapeProgressKey(const std::string& key);
// The inverse; a '%' that starts none of the three sequences stays as it is,
// so keys written before escaping existed read back unchanged.
std::string unescapeProgressKey(const std::string& text);
