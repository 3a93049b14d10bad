#pragma once

#include "engine/base/RefPtr.h"
#include "engine/platform/CCApplication.h"
#include "engine/scene/CCScene.h"
#include "desktop/LoadingSequence.h"
#include "desktop/LoadingSteps.h"
#include "desktop/RemainingPictures.h"

// The engine's application: the launch sets the design resolution from the
// general settings and runs the loading splash; the splash then calls
// `loadGameData` once a frame until the first screen opens.
class QZPAppDelegate : public engine::CCApplication, private LoadingSteps {
public:
    QZPAppDelegate();
    ~QZPAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // One step of the loading sequence.
    void loadGameData();
    LoadingSequence::State loadingState() const { return m_loading.state(); }
    // The process exit status the run asks for: 1 after a failed start.
    int exitStatus() const { return m_exitStatus; }

    // Launches slower than this mark the device as slow.
    static constexpr double kSlowLaunchSeconds = 0.4;
    // Seconds of a loading frame spent sending the first screen's pictures
    // (decoded meanwhile on the picture decoder's worker) and making the
    // storage of every other: most of a frame at 60 frames a second, leaving
    // the splash the time to draw itself.
    static constexpr double kUploadSecondsPerFrame = 0.012;

private:
    // LoadingSteps
    void setAutoRefresh(bool on, bool refreshNow) override;
    bool loadStep() override;
    void loadProgress() override;
    void setUpPlatformServices() override;
    void loadAtlases() override;
    void resetPurchaseVisits() override;
    void resetHealthLives() override;
    void startSplashMusic() override;
    bool buildFirstScreen() override;
    bool uploadPictures() override;
    void showFirstScreen() override;
    void startFailed(const std::string& message) override;

    LoadingSequence m_loading;
    // The first screen, built and not shown yet.
    engine::RefPtr<engine::CCScene> m_firstScreen;
    engine::RefPtr<RemainingPictures> m_remainingPictures;
    int m_exitStatus = 0;
};
