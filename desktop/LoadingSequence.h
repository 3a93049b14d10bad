#pragma once

class LoadingSteps;

// The loading sequence that the splash runs once per frame: one project
// file per call; when all are in, the end-of-loading work; on the next call
// the first screen is built, unseen; then, most of a frame's time per call,
// the pictures it draws go to the GPU and every other picture gets its
// storage; then it shows. A project whose first
// screen cannot be built logs the error once and reports the failure (the
// player is told and the run ends); the project is not read again.
class LoadingSequence {
public:
    enum class State { Loading, Opened, Failed };

    explicit LoadingSequence(LoadingSteps& steps) : m_steps(steps) {}

    // One call per frame.
    void step();
    State state() const { return m_state; }

private:
    enum class Stage { Reading, Building, Uploading };

    void finishLoading();
    void buildFirstScreen();
    void showFirstScreen();

    LoadingSteps& m_steps;
    State m_state = State::Loading;
    Stage m_stage = Stage::Reading;
};
