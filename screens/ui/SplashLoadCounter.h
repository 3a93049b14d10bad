#pragma once

// Counts the splash screen's draws; from the tenth draw on, every draw
// continues loading the project (the first frames show the splash before
// the first file is read).
class SplashLoadCounter {
public:
    static constexpr int kFirstLoadingDraw = 10;

    // One draw; answers whether this draw continues loading.
    bool draw()
    {
        ++m_count;
        return m_count >= kFirstLoadingDraw;
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};
