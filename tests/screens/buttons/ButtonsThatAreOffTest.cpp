// Buttons that are off (a game's buttons while its runner is down): a key
// pressed then does nothing to a button of any class that acts when let go
// (no target called, no coins paid, no address opened), nor does a key or a
// finger that held the button as it was turned off, nor a key while the
// button is hidden; a mute button that is turned off and on again shows its
// stored state as before.

#include "screens/QZPObjectButton.h"
#include "screens/buttons/QZPObjectButtonLock.h"
#include "screens/buttons/QZPObjectButtonUnlockCharacter.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/QZModelObjectButtonFacebook.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelObjectButtonUrl.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "model/framework/QZPAttributeKey.h"
#include "screens/QZPScreen.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kKey = 'K';

class Listener : public engine::CCObject {
public:
    void pressed(engine::CCObject*) { ++presses; }
    int presses = 0;
};

// The classes of buttons that act when let go, each in a form whose action
// shows: the target called, 10 of the 12 coins paid, or the log line of a
// link button without an address.
enum class Kind { Plain, Powerup, Lock, UnlockCharacter, Purchase, Url, Facebook };
constexpr Kind kKinds[] = {Kind::Plain,    Kind::Powerup, Kind::Lock,    Kind::UnlockCharacter,
                           Kind::Purchase, Kind::Url,     Kind::Facebook};

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return "plain button";
    case Kind::Powerup: return "power-up button";
    case Kind::Lock: return "lock button";
    case Kind::UnlockCharacter: return "character-unlock button";
    case Kind::Purchase: return "purchase button";
    case Kind::Url: return "web-link button";
    case Kind::Facebook: return "social-page button";
    }
    return "";
}

enum class HeldBy { Key, Finger };

class ButtonsThatAreOff : public ButtonTestBase {
protected:
    void SetUp() override
    {
        ButtonTestBase::SetUp();
        screen = engine::RefPtr<QZPScreen>(new QZPScreen());
        screen->release();
        listener.presses = 0;
        log = std::make_unique<testing_support::LogCapture>();
    }

    void TearDown() override
    {
        log.reset();
        ButtonTestBase::TearDown();
    }

    // A button of the kind on the screen, bound to the key.
    QZPObjectButton* buttonOf(Kind kind)
    {
        QZModelObjectButton* model = modelOf(kind);
        model->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue(kKey);
        // A purchase button buys through the screen's handler, as the factory binds it.
        QZPObjectButton* button = createButtonForModel(model, kind == Kind::Purchase ? screen.get() : nullptr);
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        if (kind == Kind::Plain || kind == Kind::Powerup || kind == Kind::Lock)
            button->setTarget(&listener, menu_selector(Listener::pressed));
        screen->addChild(button);
        button->update(0); // a character-unlock button takes its locked look, which buys
        setCoins(12, 12);
        return button;
    }

    // Whether the button acted: its target called, coins paid, a link opened.
    bool acted() const
    {
        return listener.presses != 0 || coins() != 12 || log->contains("Button URL is empty") ||
               log->contains("Facebook button URL and ID is empty");
    }

    // Nothing happened: nothing acted, and a lock or character stays locked.
    void expectNothing(QZPObjectButton* button) const
    {
        EXPECT_FALSE(acted());
        EXPECT_EQ(coins(), 12);
        if (auto* lock = dynamic_cast<QZPObjectButtonLock*>(button)) {
            EXPECT_TRUE(lock->isLocked());
        }
        if (auto* unlock = dynamic_cast<QZPObjectButtonUnlockCharacter*>(button)) {
            EXPECT_FALSE(QZPSettingsController::shared()->isCharacterUnlocked(unlock->characterIndex()));
        }
    }

    // Held by a key or a finger (as a menu does when a touch begins on it).
    void hold(QZPObjectButton* button, HeldBy by)
    {
        if (by == HeldBy::Key) {
            ASSERT_TRUE(QZPInputController::pressBoundButtons(kKey, screen.get()));
        } else {
            button->selected();
        }
    }
    // Let go by that key, or by the finger (as a menu does when the touch ends).
    void letGo(QZPObjectButton* button, HeldBy by)
    {
        if (by == HeldBy::Key) {
            QZPInputController::releaseBoundButtons(kKey);
        } else {
            button->unselected();
            button->activate();
        }
    }

    engine::RefPtr<QZPScreen> screen;
    Listener listener;
    std::unique_ptr<testing_support::LogCapture> log;

private:
    // Each in a form that 12 coins can pay for (its price is 10).
    QZModelObjectButton* modelOf(Kind kind)
    {
        switch (kind) {
        case Kind::Plain: return create<QZModelObjectButton>("QZModelObjectButton");
        case Kind::Powerup: return create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
        case Kind::Lock: {
            auto* lock = create<QZModelObjectLockButton>("QZModelObjectLockButton");
            lock->nameAttribute()->setValue("Next");
            setEnum(lock, "Unlock", "kInGameCurrency");
            setFloat(lock, "Price", 10);
            return lock;
        }
        case Kind::UnlockCharacter: {
            auto* character = create<QZModelAssetCharacter>("QZModelAssetCharacter");
            setEnum(character, "Purchase Method", "kInGameCurrency");
            setFloat(character, "Price", 10);
            auto* unlock = create<QZModelObjectButtonCharacterUnlock>("QZModelObjectButtonCharacterUnlock");
            setEnum(unlock, "Character", std::to_string(character->id()));
            return unlock;
        }
        case Kind::Purchase: {
            auto* purchase = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
            purchase->nameAttribute()->setValue("Shop");
            setEnum(purchase, "Type", "kPurchasePowerup");
            setEnum(purchase, "Purchase Method", "kInGameCurrency");
            setFloat(purchase, "Price", 10);
            setFloat(purchase, "Interval", 0);
            return purchase;
        }
        case Kind::Url: return create<QZModelObjectButtonUrl>("QZModelObjectButtonUrl");
        case Kind::Facebook: return create<QZModelObjectButtonFacebook>("QZModelObjectButtonFacebook");
        }
        return nullptr;
    }
};

} // namespace

// Out of a finger's reach, a button is off for its key as well: the key is
// taken (it raises nothing else) and the button neither shows a press nor
// acts; within reach again, the key acts. A button is out of reach turned
// off (the runner down), or hidden, itself (an offer taken this visit, a
// power-up not offered yet) or with a node above it.
TEST_F(ButtonsThatAreOff, AKeyPressedWhileTheButtonIsOffOrHiddenDoesNothing)
{
    enum class Away { Off, Hidden, ScreenHidden };
    const auto putAway = [this](QZPObjectButton* button, Away away, bool out) {
        if (away == Away::Off) button->setEnabled(!out);
        if (away == Away::Hidden) button->setVisible(!out);
        if (away == Away::ScreenHidden) screen->setVisible(!out);
    };
    for (const Kind kind : kKinds) {
        for (const Away away : {Away::Off, Away::Hidden, Away::ScreenHidden}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + (away == Away::Off      ? ", off"
                                                      : away == Away::Hidden ? ", hidden"
                                                                             : ", its screen hidden"));
            TearDown();
            SetUp();
            QZPObjectButton* button = buttonOf(kind);
            ASSERT_NE(button, nullptr);
            putAway(button, away, true);
            EXPECT_TRUE(QZPInputController::pressBoundButtons(kKey, screen.get()));
            EXPECT_FALSE(button->isSelected());
            QZPInputController::releaseBoundButtons(kKey);
            expectNothing(button);
            putAway(button, away, false);
            EXPECT_TRUE(QZPInputController::pressBoundButtons(kKey, screen.get()));
            QZPInputController::releaseBoundButtons(kKey);
            EXPECT_TRUE(acted());
        }
    }
}

// A purchase offered once a visit hides when it is bought: its key does not
// buy it a second time.
TEST_F(ButtonsThatAreOff, AnOfferBoughtWithItsKeyIsNotBoughtAgainWithItUntilTheNextVisit)
{
    QZPObjectButton* button = buttonOf(Kind::Purchase);
    ASSERT_NE(button, nullptr);
    setFloat(button->model(), "Interval", 1);
    setCoins(30, 30);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "bought" : "pressed again");
        QZPInputController::pressBoundButtons(kKey, screen.get());
        QZPInputController::releaseBoundButtons(kKey);
        button->update(0);
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(coins(), 20);
    }
}

// A mute button shows the stored state (its pressed picture while muted);
// dimmed while off, it shows that state again when it is on again.
TEST_F(ButtonsThatAreOff, AMuteButtonTurnedOffAndOnShowsItsStoredStateAgain)
{
    for (const bool muted : {true, false}) {
        SCOPED_TRACE(muted ? "muted" : "sounding");
        engine::RefPtr<QZPObjectButton> button(
            QZPObjectButton::create(engine::CCNode::create(), engine::CCNode::create(), engine::CCNode::create()));
        button->showStoredState([muted] { return muted; });
        const auto shows = [&](bool normal, bool pressed, bool dimmed) {
            EXPECT_EQ(button->getNormalImage()->isVisible(), normal);
            EXPECT_EQ(button->getSelectedImage()->isVisible(), pressed);
            EXPECT_EQ(button->getDisabledImage()->isVisible(), dimmed);
        };
        shows(!muted, muted, false);
        button->setEnabled(false);
        shows(false, false, true);
        button->setEnabled(true);
        shows(!muted, muted, false);
    }
}

// A button turned off while a key or a finger holds it (the runner is hit
// as the player presses it) does nothing when that key or finger lets go,
// as when it was off at the press; left on, the same hold acts.
TEST_F(ButtonsThatAreOff, AButtonTurnedOffUnderAKeyOrAFingerDoesNothingWhenLetGo)
{
    for (const Kind kind : kKinds) {
        for (const HeldBy by : {HeldBy::Key, HeldBy::Finger}) {
            for (const bool turnedOff : {false, true}) {
                SCOPED_TRACE(std::string(nameOf(kind)) + (by == HeldBy::Key ? ", its key" : ", a finger") +
                             (turnedOff ? ", turned off" : ", left on"));
                TearDown();
                SetUp();
                QZPObjectButton* button = buttonOf(kind);
                ASSERT_NE(button, nullptr);
                hold(button, by);
                if (turnedOff) button->setEnabled(false);
                letGo(button, by);
                if (turnedOff) {
                    expectNothing(button);
                } else {
                    EXPECT_TRUE(acted());
                }
            }
        }
    }
}
