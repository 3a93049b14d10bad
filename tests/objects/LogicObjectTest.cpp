// The logic object: which units it edits, and how each operation edits the
// velocities at once, the position and rotation at the unit's next update
// and the scale at once; empty axes stay as they are.
#include "model/catalogue/QZModelObjectAssetLogic.h"
#include "objects/QZPObjectAssetLogic.h"
#include "tests/objects/characters/PlayFixture.h"

#include <box2d/b2_body.h>

using engine::CCPoint;

namespace {

// PlayFixture supplies the unit and character models, placing and key setting used here.
class LogicTest : public play_testing::PlayFixture {
protected:
    // A dynamic unit (a physics body) at the origin.
    QZPObjectAssetUnit* dynamicUnit()
    {
        QZModelObjectAssetUnit* model = unitModel(CCPoint(0, 0), 20, 20);
        // Physics movement gives the unit a dynamic body, whose velocities the logic edits.
        setKey(model, "Movement Type", "kMovementPhysics");
        QZPObjectAssetUnit* unit = place(model);
        return unit;
    }

    QZModelObjectAssetLogic* logicFor(QZPObjectAsset* unit, const char* operation)
    {
        auto* logic = create<QZModelObjectAssetLogic>("QZModelObjectAssetLogic");
        // The affected asset is named by its id written as a decimal string.
        setKey(logic, "Affected asset", std::to_string(unit->assetModel()->asset()->id()));
        setKey(logic, "Affect operation", operation);
        return logic;
    }

    engine::RefPtr<QZPObjectAssetLogic> make(QZModelObjectAssetLogic* model)
    {
        return engine::RefPtr<QZPObjectAssetLogic>(QZPObjectAssetLogic::create(model));
    }
};

// One row: the operation name, the current value, the modifier and the value expected after
// applying it.
struct OpCase {
    const char* operation;
    float value;
    float modifier;
    float expect;
};

} // namespace

TEST(LogicApplyTest, EachOperationEditsItsWay)
{
    const OpCase cases[] = {
        {"kAdd", 3, 2, 5}, {"kMultiply", 3, 2, 6}, {"kReplace", 3, 2, 2}, {"kNone", 3, 2, 3},
    };
    // kAdd gives 3 + 2 = 5, kMultiply 3 * 2 = 6, kReplace the modifier 2, and kNone keeps the
    // value 3.
    for (const OpCase& c : cases) EXPECT_EQ(QZPObjectAssetLogic::apply(c.operation, c.value, c.modifier), c.expect) << c.operation;
}

// Body velocity is 1.6 times the editor value and angular velocity 1/32 of it, so replacing x with
// 10 gives 16 while the empty y keeps 3.2, and 64 gives 2.
TEST_F(LogicTest, EditsTheBodyOfAUnitOfItsAssetOnly)
{
    QZPObjectAssetUnit* unit = dynamicUnit();
    ASSERT_NE(unit->body(), nullptr);
    unit->body()->SetLinearVelocity(b2Vec2(1.6f, 3.2f)); // (1, 2) in editor units
    unit->body()->SetAngularVelocity(2);

    QZModelObjectAssetLogic* model = logicFor(unit, "kReplace");
    model->linearVelocityModifierAttribute()->setValue(CCPoint(10, 0));
    model->linearVelocityModifierAttribute()->setXEmpty(false);
    // An empty axis is skipped, whatever its value holds.
    model->linearVelocityModifierAttribute()->setYEmpty(true); // left alone
    model->angularVelocityModifierAttribute()->setValue(64);
    model->angularVelocityModifierAttribute()->setEmpty(false);
    model->scaleModifierAttribute()->setValue(CCPoint(2, 3));
    model->scaleModifierAttribute()->setXEmpty(false);
    model->scaleModifierAttribute()->setYEmpty(true);

    // A unit of another asset is not touched.
    QZPObjectAssetUnit* other = dynamicUnit();
    other->body()->SetLinearVelocity(b2Vec2(1, 1));
    auto logic = make(model);
    // The contact is with a unit of another asset, so its velocity and scale stay as they were.
    logic->beginContact(other, nullptr, false);
    EXPECT_EQ(other->body()->GetLinearVelocity(), b2Vec2(1, 1));
    EXPECT_EQ(other->getScaleX(), 1.0f);

    logic->beginContact(unit, nullptr, false);
    EXPECT_NEAR(unit->body()->GetLinearVelocity().x, 16.0f, 1e-4); // 10 editor units
    EXPECT_NEAR(unit->body()->GetLinearVelocity().y, 3.2f, 1e-4);
    EXPECT_FLOAT_EQ(unit->body()->GetAngularVelocity(), 2.0f); // 64 / 32
    // Scale x is replaced by 2; scale y is empty and stays 1.
    EXPECT_EQ(unit->getScaleX(), 2.0f);
    EXPECT_EQ(unit->getScaleY(), 1.0f);
}

// The kAdd of 50 on x is held back during the contact and applied when the unit next updates, even
// with a zero time step.
TEST_F(LogicTest, PositionEditsWaitForTheUnitsNextUpdate)
{
    QZPObjectAssetUnit* unit = dynamicUnit();
    QZModelObjectAssetLogic* model = logicFor(unit, "kAdd");
    model->positionModifierAttribute()->setValue(CCPoint(50, 0));
    model->positionModifierAttribute()->setXEmpty(false);
    model->positionModifierAttribute()->setYEmpty(true);
    auto logic = make(model);
    const CCPoint before = unit->getPosition();
    logic->beginContact(unit, nullptr, false);
    EXPECT_EQ(unit->getPosition(), before) << "nothing moves inside the step";
    unit->update(0);
    EXPECT_NEAR(unit->getPosition().x, before.x + 50, 1e-3);
}

TEST_F(LogicTest, CharactersAndNonUnitsAreNotEdited)
{
    // The character belongs to the affected asset, yet it is not edited.
    QZPObjectAssetCharacter* hero = place(characterModel(CCPoint(0, 0)));
    auto* model = create<QZModelObjectAssetLogic>("QZModelObjectAssetLogic");
    setKey(model, "Affected asset", std::to_string(hero->assetModel()->asset()->id()));
    model->scaleModifierAttribute()->setValue(CCPoint(3, 3));
    model->scaleModifierAttribute()->setXEmpty(false);
    auto logic = make(model);
    logic->beginContact(hero, nullptr, false);
    // A contact with no object at all is ignored without effect.
    logic->beginContact(nullptr, nullptr, false);
    EXPECT_EQ(hero->getScaleX(), 1.0f);
}
