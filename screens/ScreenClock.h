#pragma once

// The open, idle and close animation clock of a screen. Lengths come from
// the screen model in frames at 30 per second.
class ScreenClock {
public:
    enum State { kOpening = 0, kIdle = 1, kClosing = 2 };

    struct Frames {
        int open = 40;
        int idle = 40;
        int close = 0;
        bool loopIdle = false;
    };

    void setFrames(const Frames& frames) { m_frames = frames; }
    const Frames& frames() const { return m_frames; }

    int state() const { return m_state; }
    float time() const { return m_time; }

    // Stores the state and starts its time over.
    void setState(int state)
    {
        m_state = state;
        m_time = 0;
    }
    void rewind() { m_time = 0; }

    // Adds dt. Answers the state to enter now (the screen then tells its
    // objects and rewinds), or -1: opening ends in idle after the open
    // frames; a looping idle starts over after the idle frames; closing waits.
    int advance(float dt);

    // Seconds until a deferred action runs; 0 means at once.
    float closeDelay() const { return m_frames.close < 1 ? 0.0f : m_frames.close / 30.0f; }

    static float seconds(int frames) { return frames / 30.0f; }

private:
    Frames m_frames;
    int m_state = kOpening;
    float m_time = 0;
};
