// The HUD's joystick on a game field through pauses: a pause replaces the
// HUD (its joystick leaves the scene, ending a push it held), and each way
// back to the game builds a new HUD whose joystick hears touches again,
// registered with the touch dispatcher once, the old one no more.
#include "screens/controls/QZPObjectButtonJoystick.h"

#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZPAttributeEnum.h"
#include "screens/ScreenObjectClasses.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/screens/field/FieldFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TouchDispatch.h"

#include <gtest/gtest.h>

#include <functional>

using engine::CCPoint;

namespace {

class FieldJoystick : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        installScreenObjectClasses(); // the HUD builds its joystick
    }
    void TearDown() override
    {
        if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->removeCharacter(&runner);
        touch = nullptr;
        FieldFixture::TearDown();
    }

    // A relative joystick on the HUD, a 200 x 200 area round (200, 200).
    void joystickOnHud()
    {
        auto* model = create<QZModelObjectManipulator>("QZModelObjectManipulator");
        model->attributeNamed<QZPAttributeFloat>("Sensitivity")->setValue(1);
        for (int i = 0; i < model->attributeCount(); ++i) {
            auto* choice = dynamic_cast<QZPAttributeEnum*>(model->attributeAt(i));
            if (choice && choice->name() == "Control Style") choice->setValue("kControlStyleRelative");
        }
        model->setPosition(CCPoint(200, 200));
        model->setScale(CCPoint(2, 2));
        QZModelScreen::findOrCreate("Hud")->addScreenChild(model);
    }

    // The joystick of the field's overlay, or null.
    static QZPObjectButtonJoystick* hudJoystick(QZPScreenScene* field)
    {
        auto* overlay = dynamic_cast<QZPScreen*>(field->overlay());
        if (!overlay) return nullptr;
        for (const auto& entry : overlay->objects())
            if (auto* joystick = dynamic_cast<QZPObjectButtonJoystick*>(entry.second)) return joystick;
        return nullptr;
    }

    static bool hears(const QZPObjectButtonJoystick* joystick)
    {
        return engine::CCDirector::sharedDirector()->getTouchDispatcher()->isRegistered(joystick);
    }

    // The finger at a GL point of the window: down, dragged or up.
    void finger(engine::ccTouchType type, const CCPoint& at)
    {
        if (type == engine::CCTOUCHBEGAN || !touch) { // a new finger each time it goes down
            touch = new engine::CCTouch();
            touch->release();
        }
        const CCPoint view = engine::CCDirector::sharedDirector()->convertToUI(at);
        touch->setTouchInfo(0, view.x, view.y);
        testing_support::dispatchTouch(type, touch.get());
    }

    // Where the window shows the joystick's middle.
    static CCPoint middleOf(const QZPObjectButtonJoystick* joystick)
    {
        return joystick->getParent()->convertToWorldSpace(joystick->getPosition());
    }

    FakeCharacter runner;
    engine::RefPtr<engine::CCTouch> touch;
};

} // namespace

// The field shows its HUD with a joystick; the finger holds it pushing the
// runner right, and the game is paused: the push ends. Each way back to the
// game (back on the pause screen, or the UI reset to the scene's HUD), twice
// over, gives a HUD whose joystick hears touches, registered once: a drag
// on it pushes the runner, letting go stops it; the joysticks of the HUDs
// gone hear nothing.
TEST_F(FieldJoystick, EachHudBackFromAPauseHasAJoystickThatSteersAndTheOldOnesHearNothing)
{
    placeCharacter(section(1000), CCPoint(300, 300));
    joystickOnHud();
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    QZPInputController::shared()->addCharacter(&runner);

    const struct {
        const char* way;
        std::function<void(QZPScreenScene*)> back;
    } ways[] = {
        {"back on the pause screen", [](QZPScreenScene* f) { f->backButtonAction(nullptr); }},
        {"the UI reset to the HUD", [](QZPScreenScene* f) { EXPECT_TRUE(f->popUiAndResume()); }},
        {"back on the pause screen again", [](QZPScreenScene* f) { f->backButtonAction(nullptr); }},
    };
    std::vector<engine::RefPtr<QZPObjectButtonJoystick>> gone;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        engine::RefPtr<QZPObjectButtonJoystick> joystick(hudJoystick(field));
        ASSERT_NE(joystick.get(), nullptr) << "the HUD has no joystick";
        ASSERT_TRUE(hears(joystick.get())) << "the HUD's joystick hears no touches";
        const CCPoint middle = middleOf(joystick.get());
        finger(engine::CCTOUCHBEGAN, middle);
        finger(engine::CCTOUCHMOVED, middle + CCPoint(60, 0));
        ASSERT_GT(runner.direction.x, 0.0f) << "the joystick did not push the runner";

        field->pause(nullptr);
        ASSERT_TRUE(field->isPaused());
        EXPECT_FALSE(hears(joystick.get())) << "the HUD replaced by the pause screen still hears touches";
        EXPECT_EQ(runner.direction, CCPoint(0, 0)) << "the push held as the game paused goes on";
        finger(engine::CCTOUCHENDED, middle + CCPoint(60, 0));
        step(1);
        gone.push_back(joystick);

        testing_support::LogCapture log;
        way.back(field);
        step(1);
        EXPECT_FALSE(field->isPaused());
        EXPECT_EQ(log.count("delegate already registered"), 0);
        QZPObjectButtonJoystick* back = hudJoystick(field);
        ASSERT_NE(back, nullptr) << "the HUD back has no joystick";
        EXPECT_TRUE(hears(back)) << "the HUD back's joystick hears no touches";
        for (const auto& old : gone) EXPECT_FALSE(hears(old.get())) << "a joystick of a HUD gone hears touches";

        const CCPoint at = middleOf(back);
        finger(engine::CCTOUCHBEGAN, at);
        finger(engine::CCTOUCHMOVED, at + CCPoint(60, 0));
        EXPECT_GT(runner.direction.x, 0.0f) << "the HUD back's joystick does not steer";
        finger(engine::CCTOUCHENDED, at + CCPoint(60, 0));
        EXPECT_EQ(runner.direction, CCPoint(0, 0)) << "letting go of the HUD back's joystick does not stop";
        step(1);
    }
}

// A second game in the run: the finger holds the HUD's joystick pushing the
// runner, and the field asks for its own scene again (a new game, built
// with its own input hub while the old field stays on show). The push on
// the old game ends at once and the rest of the finger's way moves nothing
// there; the new game's HUD has a joystick that hears touches and steers
// the new game's runner alone.
TEST_F(FieldJoystick, ASecondGameSteersWithItsOwnJoystickAndTheFirstGamesPushEnds)
{
    m_graph->link("Level", "Again", "Level");
    placeCharacter(section(1000), CCPoint(300, 300));
    joystickOnHud();
    QZPScreenScene* first = start();
    ASSERT_NE(first, nullptr);
    const engine::RefPtr<QZPInputController> firstHub(first->inputController());
    ASSERT_NE(firstHub.get(), nullptr);
    firstHub->addCharacter(&runner);
    const engine::RefPtr<QZPObjectButtonJoystick> held(hudJoystick(first));
    ASSERT_NE(held.get(), nullptr);
    const CCPoint middle = middleOf(held.get());
    finger(engine::CCTOUCHBEGAN, middle);
    finger(engine::CCTOUCHMOVED, middle + CCPoint(60, 0));
    ASSERT_GT(runner.direction.x, 0.0f) << "the joystick did not push the runner";

    first->showScreen("Again", false, true, true);
    EXPECT_FALSE(hears(held.get())) << "the joystick of the game left hears touches";
    EXPECT_EQ(runner.direction, CCPoint(0, 0)) << "the push on the game left goes on";
    finger(engine::CCTOUCHMOVED, middle + CCPoint(80, 0));
    EXPECT_EQ(runner.direction, CCPoint(0, 0)) << "the finger dragged on pushes the runner of the game left";
    for (int f = 0; f < 60 && QZPScreen::runningScreen() == first; ++f) step(1);
    auto* second = dynamic_cast<QZPScreenScene*>(QZPScreen::runningScreen());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first) << "the second game never showed";
    finger(engine::CCTOUCHENDED, middle + CCPoint(80, 0));
    EXPECT_EQ(runner.direction, CCPoint(0, 0));
    firstHub->removeCharacter(&runner);

    FakeCharacter secondRunner;
    QZPInputController* secondHub = second->inputController();
    ASSERT_NE(secondHub, firstHub.get());
    secondHub->addCharacter(&secondRunner);
    QZPObjectButtonJoystick* joystick = hudJoystick(second);
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(hears(joystick)) << "the second game's joystick hears no touches";
    const CCPoint at = middleOf(joystick);
    finger(engine::CCTOUCHBEGAN, at);
    finger(engine::CCTOUCHMOVED, at + CCPoint(60, 0));
    EXPECT_GT(secondRunner.direction.x, 0.0f) << "the second game's joystick does not steer its runner";
    EXPECT_EQ(runner.direction, CCPoint(0, 0)) << "the second game's joystick pushes the first game's runner";
    finger(engine::CCTOUCHENDED, at + CCPoint(60, 0));
    EXPECT_EQ(secondRunner.direction, CCPoint(0, 0));
    secondHub->removeCharacter(&secondRunner);
}
