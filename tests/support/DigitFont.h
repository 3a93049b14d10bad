#pragma once
// A bitmap font of the ten digits (white 6 x 10 glyphs) written into a test
// folder: the .fnt under `fntName` and its page "digits.png" beside it.

#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

namespace testing_support {

// False when the page image could not be written.
inline bool writeDigitFont(const TempDir& dir, const std::string& fntName)
{
    std::string chars;
    for (int c = '0'; c <= '9'; ++c)
        chars += "char id=" + std::to_string(c) + " x=" + std::to_string((c - '0') * 6) +
                 " y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n";
    dir.write(fntName, "info face=\"Digits\" size=10\ncommon lineHeight=12 base=10 scaleW=64 scaleH=16 pages=1\n"
                       "page id=0 file=\"digits.png\"\nchars count=10\n" + chars);
    const std::string folder = fntName.find('/') == std::string::npos ? "" : fntName.substr(0, fntName.rfind('/') + 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    const bool saved = IMG_SavePNG(surface, dir.file(folder + "digits.png").c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace testing_support
