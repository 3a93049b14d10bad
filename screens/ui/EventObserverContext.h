#pragma once

#include "screens/ScreenGraph.h"
#include "screens/ui/FieldPause.h"

#include <memory>
#include <string>
#include <vector>

struct QZPScoreRecord;

// What an event observer reads about the running game and where it sends
// its redirect. The shared one reads the navigator, the progress store and
// the score records; tests give observers a fake.
class EventObserverContext {
public:
    virtual ~EventObserverContext() = default;

    // The navigator's current UI layer exists (the game field's overlay or
    // the screen of a UI-only scene); without one an observer does nothing.
    virtual bool hasUiLayer() = 0;
    // A game field exists and its game is over.
    virtual bool isGameOver() = 0;
    // The "Name" of the UI layer's screen model.
    virtual std::string uiScreenName() = 0;
    virtual int screenPlayedCount(const std::string& screenName) = 0;
    // Written to the user store at once.
    virtual void incrementScreenPlayed(const std::string& screenName) = 0;
    virtual int destinationSectionId() = 0;
    // Every level section, in store order.
    virtual std::vector<ScreenGraph::Section> levelSections() = 0;
    virtual const QZPScoreRecord& currentScoreRecord() = 0;
    // The UI layer's goToScreen.
    virtual void goToScreen(const std::string& name, int sectionId, bool restartField, FieldPause pause,
                            bool scoreFlag) = 0;

    static std::shared_ptr<EventObserverContext> shared();
};
