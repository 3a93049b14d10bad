// A fixed-position character hangs on a joint from a static anchor body: the
// field's release of the character's body (every restart, death and removal)
// takes the anchor with it.
#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "screens/NodeChildren.h"

#include <box2d/b2_world.h>

namespace {

// Returns the first character under the world node that is not yet dying and whose mouse joint has
// an anchor body, or null if there is none.
QZPObjectAssetCharacter* fixedCharacter(QZPScreenScene* field)
{
    for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
        auto* c = dynamic_cast<QZPObjectAssetCharacter*>(node);
        if (c && c->state() < kObjectStateDying && c->mouseJoint().anchorBody()) return c;
    }
    return nullptr;
}

} // namespace

TEST_F(FieldFixture, RestartsLeaveNoAnchorBodyOfAFixedPositionCharacterBehind)
{
    QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", &QZPObjectAssetCharacter::make);
    auto* gameplay = create<QZModelComponentCharacterGameplaySettings>("QZModelComponentCharacterGameplaySettings");
    gameplay->attributeNamed<QZPAttributeBoolean>("Direct Movement")->setValue(true); // fixed position
    characterAsset->addChild(gameplay);
    placeCharacter(section(1000), engine::CCPoint(300, 300));

    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(fixedCharacter(field), nullptr);
    // The counts are taken once the first frame has run, so they include the character's anchor
    // body and joint. Each restart must end with the same totals.
    const b2World& world = field->physicsWorld()->world();
    const int bodies = world.GetBodyCount();
    const int joints = world.GetJointCount();
    for (int i = 0; i < 3; ++i) {
        field->restartFromStart();
        // One frame lets the restart rebuild the field before the character is looked for again.
        step(1);
        ASSERT_NE(fixedCharacter(field), nullptr) << "restart " << i;
    }
    EXPECT_EQ(world.GetBodyCount(), bodies);
    EXPECT_EQ(world.GetJointCount(), joints);
}
