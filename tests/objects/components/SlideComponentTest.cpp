// The slide: held while the action button is down, started only while the
// owner's interaction is on (so a slide held through a move starts when the
// move ends), its animation shown exactly while it runs, ended by a dying
// owner without putting the shape back.
#include "model/catalogue/QZModelSound.h"
#include "objects/components/QZComponentMove.h"
#include "objects/components/QZComponentSlide.h"
#include "tests/objects/components/ComponentFixture.h"

using engine::RefPtr;

namespace {

class SlideComponentTest : public ComponentFixture {
protected:
    // Gives the owner a slide bound to the action button, with a 40 x 10 shape to swap in while
    // sliding, an animation, and a sound kept in the fixture so tests can check that it plays.
    QZModelComponent* addSlide(QZModelAssetObstacle* owner)
    {
        QZModelComponent* slide = addComponent(owner, "QZModelComponentSlide");
        setEnum(slide, "Event", "kEventButton");
        shape(slide, "Collision Shape", box(40, 10));
        setAnimation(slide, "Animation", animation());
        sound = create<QZModelSound>("QZModelSound");
        setSound(slide, "Slide Sound", sound);
        return slide;
    }
    QZModelSound* sound = nullptr;
};

} // namespace

TEST_F(SlideComponentTest, SlidesWhileTheButtonIsHeld)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    addSlide(obstacle);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* slide = component<QZComponentSlide>(*object);
    EXPECT_EQ(slide->animation()->getParent(), object.get());
    EXPECT_FALSE(slide->animation()->isVisible());

    // Pressing starts the slide at once: the slide shape replaces the owner's, interaction goes
    // off and the sound plays; the animation only becomes visible on the next update.
    hub->actionBegin(kInputControllerActionButton, nullptr);
    EXPECT_TRUE(slide->isActive());
    EXPECT_TRUE(slide->hasSwappedFixture());
    EXPECT_FALSE(object->isInteractionEnabled());
    EXPECT_TRUE(sound->isPlaying());
    object->update(1.0f / 60);
    EXPECT_TRUE(slide->animation()->isVisible());

    // Releasing ends the slide: back to one fixture, interaction on, sound stopped; the animation
    // hides on the next update.
    hub->actionEnd(kInputControllerActionButtonReleased, nullptr);
    EXPECT_FALSE(slide->isActive());
    EXPECT_FALSE(slide->isHeld());
    EXPECT_TRUE(object->isInteractionEnabled());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(fixtureCount(object->body()), 1);
    object->update(1.0f / 60);
    EXPECT_FALSE(slide->animation()->isVisible());
}

TEST_F(SlideComponentTest, AHeldSlideStartsWhenTheMoveEnds)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    QZModelComponent* move = addComponent(obstacle, "QZModelComponentMove");
    setEnum(move, "Event", "kButton-Dash-0");
    setFloat(move, "Timeout", 0.25f);
    addSlide(obstacle);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* dash = component<QZComponentMove>(*object);
    auto* slide = component<QZComponentSlide>(*object);

    // An active move keeps the owner's interaction off, so the press below only marks the slide as
    // held.
    dash->setActive(true);
    hub->actionBegin(kInputControllerActionButton, nullptr); // not the dash control: only the slide hears it
    EXPECT_TRUE(slide->isHeld());
    EXPECT_FALSE(slide->isActive());
    // Two steps of 0.125 use up the 0.25 timeout, but the move only stops on the following update,
    // and the held slide starts right after it in that same update.
    object->update(0.125f);
    object->update(0.125f); // the move's time is up
    EXPECT_FALSE(slide->isActive());
    object->update(0.125f); // the move stops, then the slide starts
    EXPECT_FALSE(dash->isActive());
    EXPECT_TRUE(slide->isActive());
    EXPECT_FALSE(object->isInteractionEnabled());
}

TEST_F(SlideComponentTest, ADyingOwnerEndsTheSlideAndKeepsItsShape)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    addSlide(obstacle);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* slide = component<QZComponentSlide>(*object);
    hub->actionBegin(kInputControllerActionButton, nullptr);
    object->update(1.0f / 60);
    // Remembers the slide's fixture, which is the main one while sliding.
    b2Fixture* slideFixture = object->mainFixture();

    // Dying ends the slide and clears the held flag, but leaves the slide fixture as the main one
    // instead of restoring the box.
    object->setState(kObjectStateDying);
    EXPECT_FALSE(slide->isActive());
    EXPECT_FALSE(slide->isHeld());
    EXPECT_FALSE(slide->animation()->isVisible());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(object->mainFixture(), slideFixture);
    hub->actionBegin(kInputControllerActionButton, nullptr); // no new slide while dying
    EXPECT_FALSE(slide->isHeld());
}

TEST_F(SlideComponentTest, OnlyTheButtonEventSubscribes)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    // Event is set to none after addSlide set the button event, so the component is built without
    // any input subscription.
    setEnum(addSlide(obstacle), "Event", "kEventNone");
    RefPtr<TestAssetObject> object = place(obstacle);
    EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButton), 0u);
    EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButtonReleased), 0u);
}
