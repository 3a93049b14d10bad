#pragma once

#include <string>

// The work of one loading step and of the end of loading, as the loading
// sequence asks for it. The application delegate implements it over the
// model store, the services and the navigator; tests use a fake.
class LoadingSteps {
public:
    virtual ~LoadingSteps() = default;

    virtual void setAutoRefresh(bool on, bool refreshNow) = 0;
    // Reads the next project file; true when the project is complete.
    virtual bool loadStep() = 0;

    virtual void loadProgress() = 0;
    virtual void setUpPlatformServices() = 0; // platform services, then the ad networks
    virtual void loadAtlases() = 0;
    virtual void resetPurchaseVisits() = 0;
    virtual void resetHealthLives() = 0;
    virtual void startSplashMusic() = 0;
    // Builds the first screen without showing it: the destination section's
    // scene, else the start node's "Load" as a scene, else as a UI screen;
    // false when none works.
    virtual bool buildFirstScreen() = 0;
    // Uploads the pictures the built first screen draws (its atlas sheets,
    // decoded meanwhile on the picture decoder's worker), and makes the
    // storage of every other, until most of this frame's time is spent, so
    // that its first frames find them ready while the splash keeps its pace
    // and no storage falls in a later frame; true once all of that is done.
    virtual bool uploadPictures() = 0;
    // Shows the built first screen; the pictures it does not draw go up
    // after it, a small part of each frame.
    virtual void showFirstScreen() = 0;
    // The first screen could not be opened: tell the player and end the run
    // with a failure status.
    virtual void startFailed(const std::string& message) = 0;
};
