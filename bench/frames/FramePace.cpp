// The player's frame pace once its loading ends: the game in the current
// folder (the bundled demo, for scripts/bench-frames), run as the player
// runs it, with a clock on the director's scheduler that times every frame.
// Each interval between two frame starts holds the whole of the first
// frame (its update, draw and swap) and the wait that paces it; it is printed
// as "frame PHASE MS" (milliseconds) with the phase of that frame, told by
// the scene on show:
//   "loading": the splash while the project loads, up to the first screen;
//   "menu":    the first screen, up to the first game field (a field waiting
//              for its pictures is not on show: its menu's frames count);
//   "game":    the first SECONDS of the first game field.
// Without PRESS, after SECONDS of menu it prints "menu measured" (the caller
// then presses the menu's Play); with PRESS, it presses Play itself (the
// Space key's bound button, as the desktop presses it) PRESS seconds after
// the first screen shows. After the game's seconds it ends the run.
// It also prints (T in seconds on the engine's clock):
//   "loading over T"  at the start of the frame after the one that read the
//                     project's last file;
//   "first screen T"  at the start of the first screen's first frame, then
//                     "menu draws PATH" for each picture file it draws;
//   "play pressed T"  at the start of the frame after the one whose press
//                     moved to a game field, then "field needs PATH" for each
//                     picture file still on its way then;
//   "field shown T"   at the start of the field's first frame.
//
// Everything goes to FILE, line by line, apart from the player's own log.
//
// Usage: qz_frame_pace SECONDS FILE [PRESS] (in the game folder)
#include "desktop/DesktopShell.h"
#include "engine/base/CCObject.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/Clock.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/PictureUploads.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/NodeTextures.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/QZPGameField.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The editor's code of the Space key, which the demo's menu binds to Play.
constexpr int kSpace = 0x20;

class FrameClock : public engine::CCObject {
public:
    FrameClock(double seconds, double press, std::FILE* out) : m_seconds(seconds), m_press(press), m_out(out) {}

    void update(float /*dt*/) override
    {
        const double now = engine::Clock::seconds();
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        engine::CCScene* running = director->getRunningScene();
        if (m_last >= 0 && m_phase) std::fprintf(m_out, "frame %s %.3f\n", m_phase, (now - m_last) * 1000.0);
        m_last = now;
        if (!m_splash) m_splash = running;
        noteLoading(running, now);
        notePlay(running, now);
        m_phase = phaseOf(running, now, *director);
    }

private:
    static bool isField(engine::CCScene* scene)
    {
        const auto* screen = scene ? dynamic_cast<QZPScreen*>(scene->getChildByTag(0)) : nullptr;
        return screen && screen->isGameField();
    }

    // The store's refresh is off while project files are read and on again once the last one is in.
    void noteLoading(engine::CCScene* running, double now)
    {
        if (!QZModelController::sharedInstance()->autoRefresh()) {
            m_reading = true;
        } else if (m_reading && !m_loadingOver) {
            m_loadingOver = true;
            std::fprintf(m_out, "loading over %.6f\n", now);
        }
        if (running != m_splash && !m_firstScreen) {
            m_firstScreen = true;
            std::fprintf(m_out, "first screen %.6f\n", now);
            for (engine::CCTexture2D* texture : engine::texturesOfTree(running))
                if (!texture->path().empty()) std::fprintf(m_out, "menu draws %s\n", texture->path().c_str());
        }
    }

    // The move to a game field (the navigator holds one) before the field shows.
    void notePlay(engine::CCScene* running, double now)
    {
        if (!m_firstScreen || m_fieldShown) return;
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        if (!m_pressed && navigator->currentGameField() && !isField(running)) pressed(now);
        if (isField(running)) {
            m_fieldShown = true;
            if (!m_pressed) std::fprintf(m_out, "play pressed %.6f\n", now); // shown in the frame of the press
            std::fprintf(m_out, "field shown %.6f\n", now);
        }
    }

    void pressed(double now)
    {
        m_pressed = true;
        std::fprintf(m_out, "play pressed %.6f\n", now);
        for (const std::string& path : pendingPictures(engine::PictureUploads::shared()))
            std::fprintf(m_out, "field needs %s\n", path.c_str());
    }

    static std::vector<std::string> pendingPictures(const engine::PictureUploads& uploads)
    {
        std::vector<std::string> paths;
        for (const std::string& key : sheetKeys())
            if (engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->textureForKey(key))
                if (!uploads.complete(texture)) paths.push_back(key);
        return paths;
    }

    static std::vector<std::string> sheetKeys()
    {
        std::vector<std::string> keys;
        for (QZModel* atlas : QZModelController::sharedInstance()->modelsOfClass("QZModelAtlas"))
            keys.push_back("data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png");
        return keys;
    }

    // The phase of the frame that starts now; null for frames not measured.
    const char* phaseOf(engine::CCScene* running, double now, engine::CCDirector& director)
    {
        if (running == m_splash) return "loading";
        if (!isField(running)) {
            if (m_menuStart < 0) m_menuStart = now;
            if (m_press >= 0) {
                pressPlay(now);
                return "menu";
            }
            if (now - m_menuStart < m_seconds) return "menu";
            if (!m_menuDone) {
                m_menuDone = true;
                std::fprintf(m_out, "menu measured\n");
            }
            return nullptr;
        }
        if (m_gameStart < 0) m_gameStart = now;
        if (now - m_gameStart < m_seconds) return "game";
        std::fprintf(m_out, "game measured\n");
        director.end();
        return nullptr;
    }

    // Space down once PRESS seconds of menu have passed, up the frame after:
    // the release activates the button it pressed.
    void pressPlay(double now)
    {
        if (m_spaceUp) return;
        if (m_spaceDown) {
            const double released = engine::Clock::seconds();
            QZPInputController::releaseBoundButtons(kSpace);
            m_spaceUp = true;
            // The release moved to the field at once: its pictures are asked for from now on.
            if (QZPScreenNavigator::shared()->currentGameField()) pressed(released);
            return;
        }
        if (now - m_menuStart < m_press) return;
        m_spaceDown = QZPInputController::pressBoundButtons(kSpace, QZPScreen::topScreen());
    }

    double m_seconds;
    double m_press; // below 0: the caller presses
    std::FILE* m_out;
    double m_last = -1;
    double m_menuStart = -1;
    double m_gameStart = -1;
    bool m_menuDone = false;
    bool m_reading = false;
    bool m_loadingOver = false;
    bool m_firstScreen = false;
    bool m_pressed = false;
    bool m_fieldShown = false;
    bool m_spaceDown = false;
    bool m_spaceUp = false;
    const char* m_phase = nullptr;
    engine::CCScene* m_splash = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 2 ? std::atof(argv[1]) : 0;
    const double press = argc > 3 ? std::atof(argv[3]) : -1;
    std::FILE* out = seconds > 0 ? std::fopen(argv[2], "w") : nullptr;
    if (!out) {
        std::fprintf(stderr, "usage: qz_frame_pace SECONDS FILE [PRESS] (in the game folder)\n");
        return 2;
    }
    std::setvbuf(out, nullptr, _IOLBF, 0);
    auto* clock = new FrameClock(seconds, press, out);
    // At the system's priority: before the input of the frame, and kept when a screen unschedules all.
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(clock, engine::kCCPrioritySystem,
                                                                                  false);
    const int result = DesktopShell::run();
    clock->release();
    std::fclose(out);
    return result;
}
