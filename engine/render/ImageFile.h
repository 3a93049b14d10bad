#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads an image file for decoding, after checking the size its header
// declares: a tiny file may declare a huge picture, and the decoder would
// allocate it all before anything could refuse it. Knows the headers of
// PNG, JPEG, GIF and BMP; other formats are refused, since their size
// cannot be told before decoding.
namespace ImageFile {

// The width and height the header declares; false with `error` set when
// the data is not one of the known formats or its header is cut short.
bool declaredSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height,
                  std::string* error = nullptr);

// The whole file at `name` below the game folder (opened through
// CCFileUtils, at each call), when it is a regular file whose declared size
// is at most maxSide x maxSide; otherwise false after a log line that names
// the file and the reason.
bool read(const std::string& name, unsigned int maxSide, std::string& bytes);

// As `read`, but keeps only the declared size, for an image decoded later.
bool readSize(const std::string& name, unsigned int maxSide, unsigned int& width, unsigned int& height);

} // namespace ImageFile
} // namespace engine
