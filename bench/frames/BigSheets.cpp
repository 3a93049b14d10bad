// The sheets of a big game for scripts/bench-frames, and the floor of the
// splash's wait on them: the bare library decoding the same sheets.
//
//   qz_big_sheets enlarge SRC.png DST.png SIDE: DST is SIDE x SIDE, 8-bit
//       RGBA, the source picture tiled over it (its frames stay where they
//       were, and the rest decodes like a sheet full of sprites);
//   qz_big_sheets decode FILE...: decodes each file to RGBA with SDL2_image,
//       one at a time, and prints "decode floor SECONDS" for all of them.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SDL_Surface* loadRgba(const char* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

int enlarge(const char* source, const char* target, int side)
{
    SDL_Surface* from = loadRgba(source);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!from || !to || side <= 0) return 1;
    for (int y = 0; y < side; ++y) {
        const auto* row = static_cast<const unsigned char*>(from->pixels) + (y % from->h) * from->pitch;
        auto* out = static_cast<unsigned char*>(to->pixels) + y * to->pitch;
        for (int x = 0; x < side; x += from->w)
            std::memcpy(out + x * 4, row, static_cast<size_t>(side - x < from->w ? side - x : from->w) * 4);
    }
    const int result = IMG_SavePNG(to, target) == 0 ? 0 : 1;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "enlarge") == 0) return enlarge(argv[2], argv[3], std::atoi(argv[4]));
    if (argc >= 3 && std::strcmp(argv[1], "decode") == 0) {
        const double start = now();
        for (int i = 2; i < argc; ++i) {
            SDL_Surface* picture = loadRgba(argv[i]);
            if (!picture) return 1;
            SDL_FreeSurface(picture);
        }
        std::printf("decode floor %.4f\n", now() - start);
        return 0;
    }
    std::fprintf(stderr, "usage: qz_big_sheets enlarge SRC.png DST.png SIDE | decode FILE...\n");
    return 2;
}
