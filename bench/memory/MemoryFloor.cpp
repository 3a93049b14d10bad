// The floor for the player's peak memory at its first screen: a bare SDL2 +
// OpenGL 2.1 window of the player's size that does the least the player must
// do to show the same pictures. It shows the splash (the first image given)
// for a few frames and deletes it, then uploads every other image, one at a
// time (each decoded copy freed before the next file is read), and draws them
// all as textured quads with one sprite shader, every frame. Once everything
// has been drawn it prints "floor ready" and draws on until it is closed.
// Without images it is the barest window: cleared every frame, no shader.
//
// Usage: qz_memory_floor WIDTH HEIGHT [SPLASH.png [IMAGE.png ...]]
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "bench/RawSpriteShader.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Vertex {
    float x, y, z;
    unsigned char r, g, b, a;
    float u, v;
};

GLuint shader(GLenum kind, const char* source)
{
    const GLuint name = glCreateShader(kind);
    glShaderSource(name, 1, &source, nullptr);
    glCompileShader(name);
    return name;
}

GLuint spriteProgram(int width, int height)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, bench::kRawSpriteVertexShader));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, bench::kRawSpriteFragmentShader));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float projection[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return program;
}

// The picture as a texture; the decoded copy is gone when this returns.
GLuint upload(const char* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s: %s\n", path, IMG_GetError());
        return 0;
    }
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(rgba);
    return texture;
}

void drawQuad(GLuint texture, float x, float y, float side)
{
    const Vertex quad[4] = {{x, y, 0, 255, 255, 255, 255, 0, 1},
                            {x + side, y, 0, 255, 255, 255, 255, 1, 1},
                            {x, y + side, 0, 255, 255, 255, 255, 0, 0},
                            {x + side, y + side, 0, 255, 255, 255, 255, 1, 0}};
    glBindTexture(GL_TEXTURE_2D, texture);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &quad[0].r);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// One frame of `textures`, side by side; false once the window is closed.
bool frame(SDL_Window* window, const std::vector<GLuint>& textures, int width, int height)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) return false;
    glClear(GL_COLOR_BUFFER_BIT);
    const float side = static_cast<float>(height) / 2;
    for (size_t i = 0; i < textures.size(); ++i)
        drawQuad(textures[i], static_cast<float>(i) * static_cast<float>(width) / static_cast<float>(textures.size()),
                 0, side);
    SDL_GL_SwapWindow(window);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qz_memory_floor WIDTH HEIGHT [SPLASH.png [IMAGE.png ...]]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window) || glewInit() != GLEW_OK) return 1;
    std::vector<GLuint> textures;
    if (argc > 3) {
        spriteProgram(width, height);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
        textures.push_back(upload(argv[3]));
        for (int i = 0; i < 10; ++i) frame(window, textures, width, height);
        glDeleteTextures(1, &textures[0]);
        textures.clear();
        for (int i = 4; i < argc; ++i) textures.push_back(upload(argv[i]));
    }
    for (int i = 0; i < 10; ++i) frame(window, textures, width, height);
    std::printf("floor ready\n");
    std::fflush(stdout);
    while (frame(window, textures, width, height)) SDL_Delay(16);
    SDL_Quit();
    return 0;
}
