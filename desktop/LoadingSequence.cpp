#include "desktop/LoadingSequence.h"

#include "engine/base/Log.h"
#include "desktop/LoadingSteps.h"
#include "desktop/MemorySettings.h"

void LoadingSequence::step()
{
    // Once the first screen is open the splash is gone; after a failure,
    // reading the whole project again would only fail again.
    if (m_state != State::Loading) return;

    switch (m_stage) {
    case Stage::Reading:
        m_steps.setAutoRefresh(false, true);
        if (!m_steps.loadStep()) return;
        finishLoading();
        // The next frame builds the first screen: this one has read the last file and the atlases.
        m_stage = Stage::Building;
        return;
    case Stage::Building:
        buildFirstScreen();
        return;
    case Stage::Uploading:
        if (m_steps.uploadPictures()) showFirstScreen();
        return;
    }
}

void LoadingSequence::finishLoading()
{
    m_steps.setAutoRefresh(true, true);
    debugLog("End loading XML");
    m_steps.loadProgress();
    m_steps.setUpPlatformServices();
    m_steps.loadAtlases();
    m_steps.resetPurchaseVisits();
    m_steps.resetHealthLives();
    debugLog("loading screens");
    m_steps.startSplashMusic();
}

void LoadingSequence::buildFirstScreen()
{
    if (m_steps.buildFirstScreen()) {
        // Its pictures go up from the next frame on: this one has built it.
        m_stage = Stage::Uploading;
        return;
    }
    debugLog("ERROR! Failed to find ScreenScene attached to Start scene");
    m_state = State::Failed;
    m_steps.startFailed("The game cannot start: its start screen leads to no screen that can be opened "
                        "(the project's screen files may be damaged).");
}

void LoadingSequence::showFirstScreen()
{
    m_steps.showFirstScreen();
    m_state = State::Opened;
    MemorySettings::afterLoading();
}
