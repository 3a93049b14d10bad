#pragma once

#include <cstddef>
#include <string>

#include "engine/render/PictureSource.h"

namespace engine {

// Opens an image file for decoding, after checking the size its header
// declares: a tiny file may declare a huge picture, and nothing should be
// made by that size before the data decodes. Knows the headers of PNG,
// JPEG, GIF and BMP (PictureBands decodes them); other formats are refused,
// since their size cannot be told before decoding.
namespace ImageFile {

// The width and height the header declares (a GIF's: its first frame's);
// false with `error` set when the file is not one of the known formats or
// its header is cut short.
bool declaredSize(PictureSource& source, unsigned int& width, unsigned int& height, std::string* error = nullptr);
bool declaredSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height,
                  std::string* error = nullptr);

// The file at `name` below the game folder (opened through CCFileUtils, at
// each call) in `source`, for its decoder to read as it goes, when it is a
// regular file of at most RegularFile::kMaxBytes whose declared size is at
// most maxSide x maxSide; otherwise false after a log line that names the
// file and the reason.
bool open(const std::string& name, unsigned int maxSide, PictureSource& source, unsigned int& width,
          unsigned int& height);

// As `open`, but keeps only the declared size, for an image decoded later.
bool readSize(const std::string& name, unsigned int maxSide, unsigned int& width, unsigned int& height);

} // namespace ImageFile
} // namespace engine
