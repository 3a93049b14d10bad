// A fatal touch in the demo as a player meets it: the runner runs into a row
// of the demo's spikes placed ahead of it and Space is pressed at the touch,
// as a player jumping clear would. The defeat shows a few frames after the
// touch, and the runner is not carried on: it covers little ground between
// the touch and its removal.

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/field/DemoGameTest.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

class DemoDefeat : public DemoGameTest {
protected:
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) engine::CCDirector::sharedDirector()->stepFrame(kFrame);
    }

    static QZPObjectAsset* runner() { return dynamic_cast<QZPObjectAsset*>(character(true)); }

    static bool touching(b2Body* a, b2Body* b)
    {
        for (b2ContactEdge* edge = a ? a->GetContactList() : nullptr; edge; edge = edge->next)
            if (edge->other == b && edge->contact->IsTouching()) return true;
        return false;
    }

    // The model of the animation the character shows now, or null.
    static QZModel* shownAnimation(QZPObjectAsset* character)
    {
        for (engine::CCNode* node : NodeChildren::list(character)) {
            auto* animation = dynamic_cast<QZPAnimationObject*>(node);
            if (animation && animation->isVisible()) return animation->model();
        }
        return nullptr;
    }
};

} // namespace

TEST_F(DemoDefeat, ASpikeTouchShowsTheDefeatAtOnceWhereItHappened)
{
    ASSERT_TRUE(playFromMenu(0, 90));
    QZPObjectAsset* live = runner();
    ASSERT_NE(live, nullptr);
    ASSERT_LT(live->state(), kObjectStateDying);

    // Spikes on the ground 300 pixels ahead.
    QZModelObjectAssetUnit* spikes = placedUnit("Spikes");
    ASSERT_NE(spikes, nullptr);
    const engine::CCPoint placed = spikes->positionAt(0, 0);
    QZPScreenScene::Placement placement;
    placement.model = spikes;
    placement.x = live->getPositionX() + 300 - placed.x;
    auto* spike = dynamic_cast<QZPObjectAsset*>(field()->createObject(placement));
    ASSERT_NE(spike, nullptr);
    ASSERT_NE(spike->body(), nullptr);

    int frame = 0;
    int touchFrame = -1;
    int defeatFrame = -1;
    float touchX = 0;
    float furthest = 0;
    auto* character = dynamic_cast<QZModelObjectAssetCharacter*>(live->model());
    ASSERT_NE(character, nullptr);
    const QZModel* defeated = character->defeatedAnimation();
    ASSERT_NE(defeated, nullptr);
    for (; frame < 240; ++frame) {
        step(1);
        QZPObjectAsset* now = runner();
        if (!now) break;
        if (touchFrame < 0 && touching(now->body(), spike->body())) {
            touchFrame = frame;
            touchX = now->getPositionX();
            // Jumping clear, as a player would at the touch.
            QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        }
        if (touchFrame < 0) continue;
        furthest = std::max(furthest, now->getPositionX() - touchX);
        if (defeatFrame < 0 && now->state() == kObjectStateDying && shownAnimation(now) == defeated)
            defeatFrame = frame;
    }
    QZPInputController::shared()->actionEnd(kCharacterJumpButton);
    ASSERT_GE(touchFrame, 0) << "the runner never touched the spikes";
    ASSERT_GE(defeatFrame, 0) << "no defeat was shown";
    EXPECT_LE(defeatFrame - touchFrame, 3) << "the defeat showed " << defeatFrame - touchFrame << " frames after the touch";
    // Less than half the runner's width.
    EXPECT_LT(furthest, 20) << "the runner went on " << furthest << " pixels after the touch";
    EXPECT_LT(frame, 240) << "the runner was never removed";
}
