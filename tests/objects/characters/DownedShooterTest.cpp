// The spawners a character carries go down with it: its own shooter and a
// spawner of the level linked to it (which dies with it, some with a
// destroy animation to show) spawn nothing once it is hit, whatever the
// player still holds, lets go or presses again, and whenever in their
// cooldown the hit comes; a spawner of the level that is not on it spawns
// on while the action is held.
#include "tests/objects/characters/DownedFixture.h"
#include "tests/objects/support/CaseName.h"

#include "model/catalogue/QZModelComponentSpawner.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputSource.h"

#include <box2d/b2_world.h>

using engine::CCPoint;

namespace {

const QZPInputSource kKey = QZPInputSource::key(0x46);
constexpr float kSpawnRate = 0.25f; // 15 frames, as the shooter a character makes
constexpr float kLevelX = 5000;     // where the level's own spawner stands, far from every character

struct SpawnerCase {
    const char* name;
    int action;
    const char* linked;    // the spawn action of a spawner linked to the character; null: its own shooter
    float destroySeconds;  // the linked spawner's destroy animation (0: none)
};

class DownedSpawners : public play_testing::DownedFixture, public ::testing::WithParamInterface<SpawnerCase> {
protected:
    // A spawner unit of that action, made and placed as the field places one.
    QZPObjectAssetUnit* spawner(const CCPoint& at, const char* action, float destroySeconds)
    {
        QZModelObjectAssetUnit* model = unitModel(at, 10, 10);
        if (destroySeconds > 0) setAnimation(model->asset(), "Defeated Animation", animation(destroySeconds, false));
        auto* spawns = create<QZModelComponentSpawner>("QZModelComponentSpawner");
        spawns->setSpawnAction(action);
        spawns->setSpawnRate(kSpawnRate);
        model->addChild(spawns);
        auto* unit = static_cast<QZPObjectAssetUnit*>(QZPObjectAssetUnit::make(model, false));
        unit->setSpawner(true);
        placeObject(unit);
        unit->wakeUp();
        return unit;
    }

    // As the field links a spawner to an object: it becomes the object's child.
    static void link(QZPObjectAssetUnit* unit, QZPObjectAssetCharacter* character)
    {
        const engine::RefPtr<QZPObjectAssetUnit> keep(unit);
        unit->removeFromParentAndCleanup(false);
        unit->setPosition(CCPoint(0, 0));
        character->addChild(unit);
        unit->setDrivenByParent(true);
    }

    // Frames, telling each new copy by where it is made: by the level's own
    // spawner or by one on a character.
    void run(int n)
    {
        for (int i = 0; i < n; ++i) {
            const size_t seen = field->spawned.size();
            frame();
            for (size_t k = seen; k < field->spawned.size(); ++k)
                ++(field->spawned[k]->getPositionX() > kLevelX / 2 ? m_fromTheLevel : m_fromTheCharacters);
        }
    }
    size_t fromTheCharacters() const { return m_fromTheCharacters; }
    size_t fromTheLevel() const { return m_fromTheLevel; }

private:
    size_t m_fromTheCharacters = 0;
    size_t m_fromTheLevel = 0;
};

TEST_P(DownedSpawners, SpawnNothingOnceItIsHit)
{
    const SpawnerCase& c = GetParam();
    world->world().SetGravity(b2Vec2(0, 0));
    everyActionActs();
    const char* levelAction = c.action == kCharacterJumpButton ? "kJumpingSpawning" : "kShootingSpawning";
    spawner(CCPoint(kLevelX, 0), levelAction, 0);
    // Every phase of the cooldown at the hit: held 1 to 16 frames before it.
    for (int held = 1; held <= 16; ++held) {
        const float y = 200.0f * static_cast<float>(held);
        QZPObjectAssetCharacter* character = place(c.linked ? defeatable(CCPoint(0, y)) : armed(CCPoint(0, y)));
        if (c.linked) link(spawner(CCPoint(0, y), c.linked, c.destroySeconds), character);
        const size_t start = fromTheCharacters();
        hub->actionBegin(c.action, nullptr, kKey);
        run(held);
        ASSERT_GT(fromTheCharacters(), start) << c.name << ": nothing spawned before the hit";

        defeat(character);
        const size_t before = fromTheCharacters();
        const size_t level = fromTheLevel();
        run(30);
        EXPECT_EQ(fromTheCharacters(), before) << c.name << ": spawned while held, hit after " << held << " frames";
        EXPECT_GE(fromTheLevel(), level + 1) << c.name << ": the level's spawner stopped with the hit";
        hub->actionEnd(c.action, nullptr, kKey);
        run(2);
        const size_t released = fromTheCharacters();
        hub->actionBegin(c.action, nullptr, kKey);
        run(30);
        EXPECT_EQ(fromTheCharacters(), released) << c.name << ": spawned on a new press, hit after " << held << " frames";
        hub->actionEnd(c.action, nullptr, kKey);

        character->setState(kObjectStateRemoved);
        run(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownedSpawners,
    ::testing::Values(
        SpawnerCase{"its own shooter", kCharacterShootButton, nullptr, 0},
        SpawnerCase{"a linked shooter", kCharacterShootButton, "kShootingSpawning", 0},
        SpawnerCase{"a linked shooter with a destroy animation", kCharacterShootButton, "kShootingSpawning", 2},
        SpawnerCase{"a linked non-resetting shooter with a destroy animation", kCharacterShootButton,
                    "kNonResetShootingSpawning", 2},
        SpawnerCase{"a linked jump spawner with a destroy animation", kCharacterJumpButton, "kJumpingSpawning", 2}),
    CaseName());

} // namespace
