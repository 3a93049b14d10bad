// The demo's shot key (F) held when the Runner or the Robot is hit: the
// downed character fires nothing more, wherever its shooter's quarter second
// stands at the hit (each life is hit a frame later into it); the next life
// starts without the key held before and fires on a new press.

#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputSource.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QZPInputSource kF = QZPInputSource::key('F');

struct ShotCase {
    const char* name;
    int character; // 0 the Runner, 1 the Robot
};

class DemoDownedShots : public DemoGameTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    // Shots fired so far: spawned copies of the characters' bullet seen on the
    // field after each frame (a shot leaves once off the screen).
    int shots()
    {
        for (engine::CCNode* node : NodeChildren::list(field()->worldNode())) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (!object || !(object->typeFlags() & kObjectTypeSpawned) || !object->model()) continue;
            auto* placed = dynamic_cast<QZModelObjectAsset*>(object->model());
            if (!placed || !placed->asset() || placed->asset()->name() != "Bullet") continue;
            const auto seen = [node](const engine::RefPtr<engine::CCNode>& shot) { return shot.get() == node; };
            if (std::none_of(m_seen.begin(), m_seen.end(), seen)) m_seen.emplace_back(node);
        }
        return static_cast<int>(m_seen.size());
    }
    void run(int frames)
    {
        for (int i = 0; i < frames && field(); ++i) {
            step(1);
            shots();
        }
    }

private:
    std::vector<engine::RefPtr<engine::CCNode>> m_seen;
};

} // namespace

TEST_P(DemoDownedShots, TheDownedFiresNothingAndTheNextLifeFiresOnANewPress)
{
    const ShotCase& c = GetParam();
    ASSERT_TRUE(playFromMenu(c.character, 60));
    QZPInputController* hub = QZPInputController::shared();
    // The shooter fires at the press and every quarter second (15 frames):
    // held 14, 15 and 16 frames, the hit comes just before, at and after a shot is due.
    for (int held = 14; held <= 16; ++held) {
        QZPObject* live = character();
        ASSERT_NE(live, nullptr) << c.name << ": no life for the hit after " << held << " frames";
        const engine::RefPtr<QZPObject> hit(live);
        int fired = shots();
        hub->actionBegin(kCharacterShootButton, nullptr, kF);
        run(held);
        ASSERT_GT(shots(), fired) << c.name << ": no shot before the hit";

        hub->killCharacters();
        ASSERT_EQ(hit->state(), kObjectStateDying);
        fired = shots();
        for (int frame = 0; frame < 40 && hit->state() == kObjectStateDying; ++frame) {
            run(1);
            ASSERT_EQ(shots(), fired) << c.name << ": the downed one fired, hit " << held << " frames into the press";
        }

        if (held == 16) break; // the last of the demo's three lives

        // Still held at the restart: the next life fires only on a new press.
        untilLive();
        ASSERT_NE(character(), nullptr) << c.name << ": no next life";
        fired = shots();
        run(30);
        EXPECT_EQ(shots(), fired) << c.name << ": the next life fires a key held before it";
        hub->actionEnd(kCharacterShootButton, nullptr, kF);
        run(2);
        hub->actionBegin(kCharacterShootButton, nullptr, kF);
        run(2);
        EXPECT_GT(shots(), fired) << c.name << ": the next life does not fire on a new press";
        hub->actionEnd(kCharacterShootButton, nullptr, kF);
        run(20);
    }
    hub->actionEnd(kCharacterShootButton, nullptr, kF);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoDownedShots,
                         ::testing::Values(ShotCase{"Runner", 0}, ShotCase{"Robot", 1}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });
