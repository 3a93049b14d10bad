// The component factory: one runtime class per component model class (exact
// names only), the owner's list in model order, and the hub left clean when
// an owner goes.
#include "engine/base/CCPoolManager.h"
#include "objects/components/QZComponentHealth.h"
#include "objects/components/QZComponentIsoJump.h"
#include "objects/components/QZComponentMotor.h"
#include "objects/components/QZComponentMove.h"
#include "objects/components/QZComponentRotationMapper.h"
#include "objects/components/QZComponentSlide.h"
#include "tests/objects/components/ComponentFixture.h"
#include "tests/objects/support/CaseName.h"

#include <functional>
#include <typeinfo>

using engine::RefPtr;

namespace {

// One row of the factory table: the model class to create, a check that the made component is
// exactly the expected class (null when the factory must give nothing), and the isActive() value
// expected from a component that was just made.
struct FactoryCase {
    const char* name;
    const char* modelClass;
    // Null when no component is made.
    std::function<bool(QZComponent*)> isKind;
    // The expected isActive() right after creation, before any owner is attached; only the
    // rotation mapper row expects true.
    bool active;
};

// Compares the dynamic type with T through typeid, so a subclass of T fails where a dynamic_cast
// would pass; it dereferences c, so it is only called once the test has checked the pointer is
// non-null.
template <class T> std::function<bool(QZComponent*)> kind()
{
    return [](QZComponent* c) { return typeid(*c) == typeid(T); };
}

class ComponentFactoryTable : public ComponentFixture, public ::testing::WithParamInterface<FactoryCase> {};

// A model whose class name only starts with a component's.
class LookAlikeModel : public QZModel {
public:
    // Its class name starts with "QZModelComponentMove" but goes on past it, so the factory only
    // makes a move component if it matches the whole name.
    LookAlikeModel() : QZModel("QZModelComponentMoveOld", "") {}
};

class ComponentFactoryTest : public ComponentFixture {};

} // namespace

TEST_P(ComponentFactoryTable, MakesTheClassOfTheModelsExactName)
{
    const FactoryCase& c = GetParam();
    // The store makes the model from its class name; the assert stops the row if the store does
    // not know the class.
    QZModel* model = store()->createModel(c.modelClass);
    ASSERT_NE(model, nullptr);
    // The RefPtr adds its own reference; when the factory returns null it simply holds nothing and
    // the row ends on the null check below.
    RefPtr<QZComponent> component(QZComponent::create(model));
    if (!c.isKind) {
        EXPECT_EQ(component.get(), nullptr);
        return;
    }
    // Asserting here stops the test before the release and the typeid check dereference an empty
    // pointer.
    ASSERT_NE(component.get(), nullptr);
    component->release(); // the creator's reference, now held by the RefPtr
    EXPECT_TRUE(c.isKind(component.get()));
    EXPECT_EQ(component->isActive(), c.active);
    // A component made straight from a model has no owner yet.
    EXPECT_EQ(component->object(), nullptr);
}

// Six rows expect a component of the exact class; damage, spawner, wake up and character icon are
// component models the factory does not make, and the obstacle asset is not a component model at
// all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ComponentFactoryTable,
    ::testing::Values(FactoryCase{"motor", "QZModelComponentMotor", kind<QZComponentMotor>(), false},
                      FactoryCase{"iso_jump", "QZModelComponentIsoJump", kind<QZComponentIsoJump>(), false},
                      FactoryCase{"slide", "QZModelComponentSlide", kind<QZComponentSlide>(), false},
                      FactoryCase{"move", "QZModelComponentMove", kind<QZComponentMove>(), false},
                      FactoryCase{"rotation_mapper", "QZModelComponentRotationMapper",
                                  kind<QZComponentRotationMapper>(), true},
                      FactoryCase{"health", "QZModelComponentHealth", kind<QZComponentHealth>(), false},
                      FactoryCase{"damage", "QZModelComponentDamage", nullptr, false},
                      FactoryCase{"spawner", "QZModelComponentSpawner", nullptr, false},
                      FactoryCase{"wake_up", "QZModelComponentWakeup", nullptr, false},
                      FactoryCase{"character_icon", "QZModelComponentCharacterIcon", nullptr, false},
                      FactoryCase{"obstacle_asset", "QZModelAssetObstacle", nullptr, false}),
    CaseName());

TEST_F(ComponentFactoryTest, NullAndLookAlikeModelsGiveNothing)
{
    EXPECT_EQ(QZComponent::create(nullptr), nullptr);
    RefPtr<LookAlikeModel> lookAlike(new LookAlikeModel());
    // Drops the reference from construction so the RefPtr's is the only one and the model goes
    // with it.
    lookAlike->release();
    EXPECT_EQ(QZComponent::create(lookAlike.get()), nullptr);
}

// Five models are added but the damage one makes no component, so four remain, in the order they
// were added; both health models give a component and healthComponent() returns the first of them.
TEST_F(ComponentFactoryTest, TheOwnersListFollowsTheModelOrderAndSkipsOtherModels)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    addComponent(obstacle, "QZModelComponentDamage");
    addComponent(obstacle, "QZModelComponentMove");
    addComponent(obstacle, "QZModelComponentMotor");
    addComponent(obstacle, "QZModelComponentHealth");
    addComponent(obstacle, "QZModelComponentHealth");
    RefPtr<TestAssetObject> object = place(obstacle, false);

    const std::vector<QZComponent*> list = object->components();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(dynamic_cast<QZComponentMove*>(list[0]));
    EXPECT_TRUE(dynamic_cast<QZComponentMotor*>(list[1]));
    EXPECT_TRUE(dynamic_cast<QZComponentHealth*>(list[2]));
    EXPECT_TRUE(dynamic_cast<QZComponentHealth*>(list[3]));
    EXPECT_EQ(object->healthComponent(), list[2]);
    // Each component has been given the placed object as its owner.
    for (QZComponent* c : list) EXPECT_EQ(c->object(), object.get());
}

TEST_F(ComponentFactoryTest, AnOwnerThatGoesLeavesNoneOfItsSubscriptionsInTheHub)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    // A move on a button subscribes twice (press and release), a motor on the
    // action button once more for action 11.
    setEnum(addComponent(obstacle, "QZModelComponentMove"), "Event", "kButton-Go-0");
    setEnum(addComponent(obstacle, "QZModelComponentMotor"), "Event", "kEventButton");
    RefPtr<TestAssetObject> object = place(obstacle);
    // The two press subscriptions come from the move and the motor, the single release one from
    // the move.
    EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButton), 2u);
    EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButtonReleased), 1u);

    // Dropping the test's reference alone may leave one in the autorelease pool; finalizing the
    // pool makes the owner really go before the counts are read.
    object.reset();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButton), 0u);
    EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButtonReleased), 0u);
    // An action after the owner went reaches nobody.
    RefPtr<engine::CCNode> go = control("QZModelObjectButtonControl", "Go");
    // Nothing is checked after this call; with no subscribers left the action must return without
    // touching the destroyed components.
    hub->actionBegin(kInputControllerActionButton, go.get());
}
