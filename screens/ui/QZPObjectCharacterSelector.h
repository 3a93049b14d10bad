#pragma once
// The character carousel of a menu screen: one item per character of the
// store (its regular, selected or locked icon) in a row "Spread" points
// apart. It scrolls with a drag and glides on, snaps to the nearest item,
// selects every unlocked character that comes to the centre, shows the
// centred character's name and price, and offers an unlock button for a
// locked one (coins, in-app purchase, rewarded video or web link). It can
// also suggest, with a pulsing button, a locked character the player can
// already afford. A targeted touch delegate that does not swallow; its
// screen removes it.

#include "engine/base/RefPtr.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/scene/CCNode.h"

#include <string>
#include <vector>

class QZModel;
class QZModelAnimation;
class QZModelObjectCharacterSelector;
class QZPAnimationObject;
namespace engine {
class CCLabelBMFont;
class CCMenuItem;
} // namespace engine

class QZPObjectCharacterSelector : public engine::CCNode, public engine::CCTouchDelegate {
public:
    struct Item {
        QZPAnimationObject* regularIcon = nullptr; // children of the selector, or null
        QZPAnimationObject* selectedIcon = nullptr;
        QZPAnimationObject* lockedIcon = nullptr;
    };

    static QZPObjectCharacterSelector* create(QZModelObjectCharacterSelector* model);
    ~QZPObjectCharacterSelector() override;

    // Centres the character (the UI screen's random unlock).
    void selectItem(int index);
    // Unlocks the character by its purchase method; an unlocked one stays as it is.
    void unlockCharacter(int index);
    void refreshItems();
    void update(float dt) override;
    // The screen's animation state; the selector's animation starts over.
    void setAnimationState(int state);

    // Menu callbacks and service completions.
    void unlockCurrent(engine::CCObject* sender);
    void unlockSuggested(engine::CCObject* sender);
    void completeUnlock();
    void purchaseDidComplete(const std::string& productId);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // A touch taken away (the selector left the running scene or its screen's
    // input) picks nothing; a drag ends where it is.
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Touches are heard only while the selector is in the running scene: a
    // menu built unseen takes none meant for the screen on show.
    void onEnter() override;
    void onExit() override;

    const std::vector<Item>& items() const { return m_items; }
    int currentIndex() const { return m_currentIndex; }
    int selectedIndex() const { return m_selectedIndex; }
    int suggestedIndex() const { return m_suggestedIndex; }
    float scrollOffset() const { return m_scrollOffset; }
    float scrollTarget() const { return m_scrollTarget; }
    float velocity() const { return m_velocity; }
    bool isDragging() const { return m_dragging; }
    engine::CCLabelBMFont* priceLabel() const { return m_priceLabel; }
    engine::CCLabelBMFont* nameLabel() const { return m_nameLabel; }
    engine::CCMenuItem* unlockButton() const { return m_unlockButton; }
    QZPAnimationObject* unlockAnimation() const { return m_unlockAnimation; }
    engine::CCMenuItem* suggestionButton() const { return m_suggestionButton; }

private:
    QZPObjectCharacterSelector() = default;
    void layout(QZModelObjectCharacterSelector* model);
    void makeLabels();
    void makeItems();
    void makeSuggestionButton();
    void makeUnlockButton();
    QZPAnimationObject* makeAnimation(QZModel* animation);
    void showItem(int index);
    // Unlocks and selects the character, with the "yes" sound.
    void unlockNow(int index);
    float spread() const;
    int itemCount() const { return static_cast<int>(m_items.size()); }

    std::vector<Item> m_items;
    QZModelObjectCharacterSelector* m_model = nullptr; // not retained: the user object holds it
    float m_scrollOffset = 0;
    float m_scrollTarget = 0;
    int m_currentIndex = 0;
    int m_selectedIndex = 0;
    int m_suggestedIndex = -1;
    bool m_dragging = false;
    bool m_webLinkPending = false;
    int m_webLinkCountdown = 0;
    // The character a purchase, video or web link was asked for: a drag
    // meanwhile must not change what the player gets.
    int m_unlockIndex = -1;
    int m_webLinkIndex = -1;
    engine::CCLabelBMFont* m_priceLabel = nullptr; // children, or null
    engine::CCLabelBMFont* m_nameLabel = nullptr;
    engine::CCMenuItem* m_unlockButton = nullptr;
    QZPAnimationObject* m_unlockAnimation = nullptr;
    engine::CCMenuItem* m_suggestionButton = nullptr;
    float m_suggestionPhase = 0;
    float m_velocity = 0;
    engine::CCPoint m_suggestionScale{1, 1};
    float m_animationTime = 0;
    int m_animationState = 0;
};
