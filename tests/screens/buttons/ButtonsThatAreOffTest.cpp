// Buttons that are off (a game's buttons while its runner is down): a key
// pressed then does nothing to a plain or a lock button (no target, no coins
// paid), and a mute button that is turned off and on again shows its stored
// state as before.

#include "screens/QZPObjectButton.h"
#include "screens/buttons/QZPObjectButtonLock.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "model/framework/QZPAttributeKey.h"
#include "screens/QZPScreen.h"
#include "tests/screens/buttons/ButtonTestBase.h"

#include <functional>

namespace {

constexpr int kKey = 'K';

class Listener : public engine::CCObject {
public:
    void pressed(engine::CCObject*) { ++presses; }
    int presses = 0;
};

enum class Kind { Plain, Lock };

class ButtonsThatAreOff : public ButtonTestBase {
protected:
    void SetUp() override
    {
        ButtonTestBase::SetUp();
        screen = engine::RefPtr<QZPScreen>(new QZPScreen());
        screen->release();
        listener.presses = 0;
    }

    // A button of the kind on the screen, bound to the key: a plain button,
    // or a lock button that 12 coins can open (its price is 10).
    QZPObjectButton* buttonOf(Kind kind)
    {
        QZModelObjectButton* model = nullptr;
        if (kind == Kind::Lock) {
            auto* lock = create<QZModelObjectLockButton>("QZModelObjectLockButton");
            lock->nameAttribute()->setValue("Next");
            setEnum(lock, "Unlock", "kInGameCurrency");
            setFloat(lock, "Price", 10);
            model = lock;
        } else {
            model = create<QZModelObjectButton>("QZModelObjectButton");
        }
        model->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue(kKey);
        QZPObjectButton* button = createButtonForModel(model, nullptr);
        EXPECT_NE(button, nullptr);
        button->setTarget(&listener, menu_selector(Listener::pressed));
        screen->addChild(button);
        setCoins(12, 12);
        return button;
    }

    // Nothing happened: no target called, no coins paid, a lock still locked.
    void expectNothing(QZPObjectButton* button) const
    {
        EXPECT_EQ(listener.presses, 0);
        EXPECT_EQ(coins(), 12);
        if (auto* lock = dynamic_cast<QZPObjectButtonLock*>(button)) {
            EXPECT_TRUE(lock->isLocked());
        }
    }

    engine::RefPtr<QZPScreen> screen;
    Listener listener;
};

} // namespace

// The key is taken (it raises nothing else) and leaves the button as it is.
TEST_F(ButtonsThatAreOff, AKeyPressedWhileTheButtonIsOffDoesNothing)
{
    for (const Kind kind : {Kind::Plain, Kind::Lock}) {
        SCOPED_TRACE(kind == Kind::Lock ? "lock button" : "plain button");
        TearDown();
        SetUp();
        QZPObjectButton* button = buttonOf(kind);
        button->setEnabled(false);
        EXPECT_TRUE(QZPInputController::pressBoundButtons(kKey, screen.get()));
        EXPECT_FALSE(button->isSelected());
        QZPInputController::releaseBoundButtons(kKey);
        expectNothing(button);
        // On again, the key acts.
        button->setEnabled(true);
        EXPECT_TRUE(QZPInputController::pressBoundButtons(kKey, screen.get()));
        QZPInputController::releaseBoundButtons(kKey);
        if (kind == Kind::Lock) {
            EXPECT_EQ(coins(), 2) << "paid";
        } else {
            EXPECT_EQ(listener.presses, 1);
        }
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
