#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

// The player's window icon, drawn in code: a white play triangle on a blue
// rounded square, transparent outside the rounded corners. The program
// carries no image resources on this platform.
namespace WindowIcon {

constexpr int kSize = 32;

// kSize x kSize pixels, row by row from the top, 4 bytes each in R G B A order.
std::vector<std::uint8_t> pixels();

// Gives the window the icon; false when SDL could not make the image.
bool apply(SDL_Window* window);

} // namespace WindowIcon
