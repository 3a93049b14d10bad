// An iso-jump on a character lands through the character's own landing.
#include "model/catalogue/QZModelComponent.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "objects/components/QZComponentIsoJump.h"
#include "tests/objects/characters/PlayFixture.h"

namespace {

// Uses the character play fixture, so the jump runs on a real character rather than an obstacle
// asset.
class IsoJumpCharacterTest : public play_testing::PlayFixture {};

} // namespace

TEST_F(IsoJumpCharacterTest, LandingPutsTheCharacterBackOnTheGround)
{
    QZModelObjectAssetCharacter* model = characterModel(engine::CCPoint(200, 300));
    auto* asset = dynamic_cast<QZModelAssetCharacter*>(model->asset());
    QZModel* jumpModel = store()->createModel("QZModelComponentIsoJump");
    jumpModel->attributeNamed<QZPAttributeAnimation>("Animation")->setAnimation(animation(1));
    asset->addChild(jumpModel);
    QZPObjectAssetCharacter* character = place(model);
    QZComponentIsoJump* jump = nullptr;
    // Keeps the last iso jump found; only one was added to the asset.
    for (QZComponent* c : character->components())
        if (auto* found = dynamic_cast<QZComponentIsoJump*>(c)) jump = found;
    ASSERT_NE(jump, nullptr);

    // The character is put in the air and in the jumping state first, so the checks after endJump
    // show that the landing itself restored the ground, the interaction and a state other than
    // jumping.
    character->setOnGround(false);
    character->setState(kObjectStateJumping);
    jump->startJump();
    ASSERT_TRUE(jump->isJumping());
    // The character takes no interaction while it is in the jump.
    EXPECT_FALSE(character->isInteractionEnabled());
    jump->endJump();
    EXPECT_TRUE(character->isOnGround());
    EXPECT_TRUE(character->isInteractionEnabled());
    EXPECT_NE(character->state(), kObjectStateJumping);
}
