#pragma once
// The game field as the navigator and the UI screens see it.
//
// The game-field scene (screens/field) implements this; the navigator holds
// the current scene and hands out the field inside it through
// QZPScreenNavigator::currentGameField(), which is null when the current
// scene is not a game field ("no field": callers then do nothing).
// Only the navigator, the UI screens and the application delegate call it.

namespace engine {
class CCNode;
class CCObject;
} // namespace engine

class QZPGameField {
public:
    virtual ~QZPGameField() = default;

    // The field as a node (its layer in the scene).
    virtual engine::CCNode* fieldNode() = 0;

    // --- overlay
    // The overlay UI layer shown over the field, or null.
    virtual engine::CCNode* overlay() const = 0;
    // Shows the UI entry at the navigator's cursor as the overlay again.
    virtual void refreshOverlay() = 0;

    // --- pause
    virtual bool isPaused() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Pauses and shows the pause UI named by the pressed button (may be null).
    virtual void pause(engine::CCObject* button) = 0;

    // --- restart
    // The level restarts at the field's next update.
    virtual void requestRestart() = 0;
    // Starts the level over from its beginning; the field restarting itself
    // (also a new field of its own scene about to take its place) begins a
    // fresh game; entered from another field whose game goes on, it keeps
    // the lives left.
    virtual void restartFromStart() = 0;
    // The steps before a restart from the last checkpoint: the switch
    // states emptied, the field's screen animations rewound.
    virtual void clearSwitchStates() = 0;
    virtual void rewindAnimations() = 0;

    // --- game over
    virtual bool isGameOver() const = 0;
    virtual void setGameOver(bool over) = 0;

    // --- back handling (sender may be null)
    virtual void backButtonAction(engine::CCObject* sender) = 0;

    // --- application background / foreground
    // Going to the background: the next interstitial is skipped when the
    // game was playing, then the field pauses.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};
