// The player's frame pace once its loading ends: the game in the current
// folder (the bundled demo, for scripts/bench-frames), run as the player
// runs it, with a clock on the director's scheduler that times every frame.
// Each interval between two frame starts holds the whole of the first
// frame (its update, draw and swap) and the wait that paces it; it is printed
// as "frame PHASE MS" (milliseconds) with the phase of that frame:
//   "loading": the splash while the project loads, up to the first screen;
//   "menu":    the first SECONDS of the first screen;
//   "game":    the first SECONDS of the first game field.
// After the menu's seconds it prints "menu measured" (the caller then
// presses the menu's Play); after the game's it ends the run. It also prints
// "loading over T" at the start of the frame after the one that read the
// project's last file, and "first screen T" at the start of the first
// screen's first frame (T in seconds on the engine's clock).
//
// Everything goes to FILE, line by line, apart from the player's own log.
//
// Usage: qz_frame_pace SECONDS FILE (in the game folder)
#include "desktop/DesktopShell.h"
#include "engine/base/CCObject.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/Clock.h"
#include "model/framework/QZModelController.h"
#include "screens/QZPScreenNavigator.h"

#include <cstdio>
#include <cstdlib>

namespace {

class FrameClock : public engine::CCObject {
public:
    FrameClock(double seconds, std::FILE* out) : m_seconds(seconds), m_out(out) {}

    void update(float /*dt*/) override
    {
        const double now = engine::Clock::seconds();
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        engine::CCScene* running = director->getRunningScene();
        if (m_last >= 0 && m_phase) std::fprintf(m_out, "frame %s %.3f\n", m_phase, (now - m_last) * 1000.0);
        m_last = now;
        if (!m_splash) m_splash = running;
        noteLoading(running, now);
        m_phase = phaseOf(running, now, *director);
    }

private:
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
        }
    }

    // The phase of the frame that starts now; null for frames not measured.
    const char* phaseOf(engine::CCScene* running, double now, engine::CCDirector& director)
    {
        if (running == m_splash) return "loading";
        const bool field = QZPScreenNavigator::shared()->currentGameField() != nullptr;
        if (!field) {
            if (m_menuStart < 0) m_menuStart = now;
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

    double m_seconds;
    std::FILE* m_out;
    double m_last = -1;
    double m_menuStart = -1;
    double m_gameStart = -1;
    bool m_menuDone = false;
    bool m_reading = false;
    bool m_loadingOver = false;
    bool m_firstScreen = false;
    const char* m_phase = nullptr;
    engine::CCScene* m_splash = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 2 ? std::atof(argv[1]) : 0;
    std::FILE* out = seconds > 0 ? std::fopen(argv[2], "w") : nullptr;
    if (!out) {
        std::fprintf(stderr, "usage: qz_frame_pace SECONDS FILE (in the game folder)\n");
        return 2;
    }
    std::setvbuf(out, nullptr, _IOLBF, 0);
    auto* clock = new FrameClock(seconds, out);
    // At the system's priority: before the input of the frame, and kept when a screen unschedules all.
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(clock, engine::kCCPrioritySystem,
                                                                                  false);
    const int result = DesktopShell::run();
    clock->release();
    std::fclose(out);
    return result;
}
