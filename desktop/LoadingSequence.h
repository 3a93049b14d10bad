#pragma once

class LoadingSteps;

// The loading sequence that the splash runs once per frame: one project
// file per call; when all are in, the end-of-loading work; then, a bounded
// part per call, the pictures the screens draw go to the GPU; then the
// first screen. A project whose first screen cannot be opened logs the
// error once and reports the failure (the player is told and the run ends);
// the project is not read again.
class LoadingSequence {
public:
    enum class State { Loading, Opened, Failed };

    explicit LoadingSequence(LoadingSteps& steps) : m_steps(steps) {}

    // One call per frame.
    void step();
    State state() const { return m_state; }

private:
    void finishLoading();
    void openFirstScreen();

    LoadingSteps& m_steps;
    State m_state = State::Loading;
    bool m_uploading = false; // the project is in; its pictures are going up
};
