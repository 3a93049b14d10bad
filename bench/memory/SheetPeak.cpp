// Peak memory of one or more atlas sheets taken the player's way to the GPU:
// a window of the engine (OpenGL, as the player opens it), each sheet added
// to the texture cache as the player adds a sheet (its header checked, decoded
// on use), then sent ahead a frame's budget of time at a time until all are
// there, as the splash sends them. Prints the process's peak (VmHWM, kB) as
// "sheet peak KB" and, per sheet, whether it went up or was dropped.
//
// Usage: qz_sheet_peak FOLDER [SHEET.png...] (names below FOLDER; none: the
// window alone)
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/window/CCEGLView.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qz_sheet_peak FOLDER [SHEET.png...]\n");
        return 2;
    }
    engine::CCFileUtils::sharedFileUtils()->setResourceRoot(argv[1]);
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    if (!view->createWindow("sheet peak", 1152, 648)) return 1;
    std::vector<engine::CCTexture2D*> sheets;
    for (int i = 2; i < argc; ++i)
        if (engine::CCTexture2D* sheet = engine::CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(argv[i]))
            sheets.push_back(sheet);
    const double start = engine::Clock::seconds();
    int frames = 0;
    while (!engine::CCTextureCache::uploadAheadUntil(engine::Clock::seconds() + 0.012, sheets)) ++frames;
    const double seconds = engine::Clock::seconds() - start;
    for (engine::CCTexture2D* sheet : sheets)
        std::printf("sheet %s %ux%u %s\n", sheet->path().c_str(), sheet->getPixelsWide(), sheet->getPixelsHigh(),
                    sheet->decodeFailed() ? "dropped" : "on the GPU");
    std::printf("sheet frames %d seconds %.3f\n", frames + 1, seconds);
    std::printf("sheet peak %ld\n", peakKb());
    engine::CCTextureCache::purgeSharedTextureCache();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    engine::CCEGLView::purgeSharedOpenGLView();
    return 0;
}
