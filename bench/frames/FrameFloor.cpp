// The floor for the player's frame pace: a bare SDL2 + OpenGL 2.1 window of
// the player's size, asking for vsync as the player does and, where the
// swap does not wait, paced to 60 frames a second the way the player's
// director paces itself. Every frame it clears the window and swaps. After a
// second to settle it prints each interval between frame starts for SECONDS,
// in milliseconds, as "frame floor MS", then ends.
//
// Usage: qz_frame_floor SECONDS
#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: qz_frame_floor SECONDS\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1152, 648,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window) || glewInit() != GLEW_OK) return 1;
    SDL_GL_SetSwapInterval(1);
    const bool vsync = SDL_GL_GetSwapInterval() != 0;
    const double interval = 1.0 / 60.0;
    const double start = now();
    double last = -1;
    bool swapped = false;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) return 0;
        double t = now();
        if (last >= 0 && (!vsync || !swapped)) {
            const double due = last + interval;
            if (due > t) SDL_Delay(static_cast<Uint32>((due - t) * 1000.0));
            t = now();
        }
        if (last >= 0 && last - start >= 1.0) std::printf("frame floor %.3f\n", (t - last) * 1000.0);
        if (t - start >= 1.0 + seconds) break;
        last = t;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        swapped = true;
    }
    SDL_Quit();
    return 0;
}
