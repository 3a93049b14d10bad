#pragma once

#include <cstddef>

#include "engine/platform/CCApplication.h"
#include "desktop/LoadingSequence.h"
#include "desktop/LoadingSteps.h"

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
    // Pixels of pictures decoded and uploaded per loading frame once the
    // project is in: 128 rows of a 1024-pixel-wide atlas sheet, a few
    // milliseconds, so that the splash keeps its pace.
    static constexpr size_t kUploadPixelsPerFrame = 128 * 1024;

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
    bool uploadPictures() override;
    bool openFirstScreen() override;
    void startFailed(const std::string& message) override;

    LoadingSequence m_loading;
    int m_exitStatus = 0;
};
