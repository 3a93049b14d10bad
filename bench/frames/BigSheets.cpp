// The sheets of a big game for scripts/bench-frames, and the floor of the
// splash's wait on them: the bare library decoding the same sheets.
//
//   qz_big_sheets enlarge SRC.png DST.png SIDE: DST is SIDE x SIDE, 8-bit
//       RGBA, the source picture tiled over it (its frames stay where they
//       were, and the rest decodes like a sheet full of sprites);
//   qz_big_sheets decode FILE...: decodes each file to RGBA with SDL2_image,
//       one at a time, and prints "decode floor SECONDS" for all of them;
//   qz_big_sheets storage SIDE COUNT: in a hidden GL window, makes the empty
//       storage of COUNT textures of SIDE x SIDE (RGBA, no pixels), each in
//       one call as the player makes a sheet's before its first band, and
//       prints "storage floor SECONDS", the longest call: the part of a frame
//       that a sheet begun after the first screen cannot spread.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <GL/glew.h>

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

int storage(int side, int count)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || side <= 0) return 1;
    SDL_Window* window = SDL_CreateWindow("storage floor", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || glewInit() != GLEW_OK) return 1;
    double longest = 0;
    for (int i = 0; i < count; ++i) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        const double start = now();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFinish();
        const double took = now() - start;
        if (took > longest) longest = took;
    }
    std::printf("storage floor %.4f\n", longest);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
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
    if (argc == 4 && std::strcmp(argv[1], "storage") == 0) return storage(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: qz_big_sheets enlarge SRC.png DST.png SIDE | decode FILE... | storage SIDE COUNT\n");
    return 2;
}
