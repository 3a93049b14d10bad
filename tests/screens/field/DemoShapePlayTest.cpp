// The demo played where the window's shape decides what happens: what the
// window shows (and so the camera's frame, whose bottom and left edges kill
// and whose top pushes back) follows its shape, and the level stands where
// the ground shows at every shape. A fall into a gap ends the life, shows the
// defeated runner and starts the next life on the ground in view; the bonus
// run's flag brings a lost life back onto the ground at the flag (also from a
// checkpoint stored lower, as an earlier demo stored it); a jump's head stays
// inside the window; the sections play through on one life, and nothing
// falls on out of sight without being taken away.

#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputAction.h"
#include "services/QZPProgressTables.h"
#include "tests/screens/field/DemoAutopilot.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using engine::CCPoint;
using engine::CCRect;
using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo4x3;
using testing_support::kDemo21x9;
using testing_support::kDemoTall;

namespace {

constexpr float kGroundTop = testing_support::kDemoGroundTop;
// The Runner's centre on the ground, and its picture around its centre.
constexpr float kRunningY = kGroundTop + 38;
constexpr float kHalfWidth = 32;
constexpr float kHalfHeight = 42;
// The frame's top pushes the runner back a frame after it rose past it: a
// pixel or two of the picture's edge may go past the window's top then.
constexpr float kEdgeSlack = 2;

class DemoShapePlay : public DemoGameTest {
protected:
    // The runner's picture as the window shows it.
    static CCRect runnerBox(engine::CCNode* runner)
    {
        const CCPoint at = shownAt(runner);
        return CCRect(at.x - kHalfWidth, at.y - kHalfHeight, 2 * kHalfWidth, 2 * kHalfHeight);
    }

    static void expectWholeAndClear(engine::CCNode* runner, const CCRect& window, const std::string& when)
    {
        const CCRect box = runnerBox(runner);
        EXPECT_TRUE(box.getMinX() >= window.getMinX() && box.getMaxX() <= window.getMaxX() &&
                    box.getMinY() >= window.getMinY() && box.getMaxY() <= window.getMaxY())
            << when << ": the runner's picture (" << box.getMinX() << ".." << box.getMaxX() << ", "
            << box.getMinY() << ".." << box.getMaxY() << ") is not whole in the window (" << window.getMinX()
            << ".." << window.getMaxX() << ", " << window.getMinY() << ".." << window.getMaxY() << ")";
        for (const auto& [name, button] : hudButtons())
            EXPECT_FALSE(box.intersectsRect(button)) << when << ": the runner is behind " << name;
    }

    static QZModelLevelSection* section(const std::string& name)
    {
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection"))
            if (model->name() == name) return dynamic_cast<QZModelLevelSection*>(model);
        return nullptr;
    }

    // The section's checkpoint flag, or null.
    static QZModelObjectAssetPowerup* flagOf(QZModelLevelSection* levelSection)
    {
        if (!levelSection) return nullptr;
        for (QZModel* child : levelSection->children())
            if (auto* powerup = dynamic_cast<QZModelObjectAssetPowerup*>(child);
                powerup && powerup->powerupType() == "kPowerupCheckpoint")
                return powerup;
        return nullptr;
    }

    // Steps until the runner lives and has stood a second; whether it stood
    // on the ground (not in it, not fallen) in every frame of the last half.
    static bool standsOnTheGround(float* lowest)
    {
        untilLive();
        *lowest = 1e9f;
        for (int frame = 0; frame < 60; ++frame) {
            step(1);
            QZPObject* runner = character();
            if (!runner) return false;
            if (frame >= 30) *lowest = std::min(*lowest, runner->getPositionY());
        }
        return std::abs(*lowest - kRunningY) < 4;
    }
};

// ---- a fall into a gap

struct GapCase {
    const char* name;
    WindowShapeCase shape;
    WindowShapeCase reshapedTo; // while falling; width 0: none
};

void PrintTo(const GapCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoGapAtEachShape : public DemoShapePlay, public ::testing::WithParamInterface<GapCase> {};

} // namespace

TEST_P(DemoGapAtEachShape, TheLifeEndsShownAndTheNextStartsOnTheGroundInView)
{
    const GapCase& c = GetParam();
    CCRect window = c.shape.show();
    ASSERT_TRUE(playFromMenu(0, 90));
    QZPObject* live = character();
    ASSERT_NE(live, nullptr);
    ASSERT_NEAR(live->getPositionY(), kRunningY, 2) << "not running on the ground";
    const int lives = field()->livesModel()->livesLeft();
    ASSERT_GT(openGap(live->getPositionX() + 150, live->getPositionX() + 1200), 0);

    bool reshaped = c.reshapedTo.width == 0;
    bool hit = false;
    CCRect shownAtHit;
    float lowestShownTop = 1e9f; // of the defeated runner, while it is there
    int frame = 0;
    for (; frame < 600; ++frame) {
        step(1);
        QZPObject* now = character(true);
        if (!now) break;
        if (!reshaped && now->getPositionY() < kRunningY - 30) {
            window = c.reshapedTo.show();
            reshaped = true;
        }
        if (!hit && now->state() == kObjectStateDying) {
            hit = true;
            shownAtHit = runnerBox(now);
        }
        if (hit) lowestShownTop = std::min(lowestShownTop, runnerBox(now).getMaxY());
        if (hit && !field()->inputController()->hasLiveCharacter() && frame > 0 && now->state() != kObjectStateDying)
            break;
    }
    ASSERT_TRUE(hit) << "the fall never ended the life (" << frame << " frames)";
    // Defeated at the frame's bottom, which lies inside the window: its head
    // at least still shows.
    EXPECT_GE(shownAtHit.getMaxY(), window.getMinY())
        << "the runner was defeated out of sight under the window's bottom (" << window.getMinY()
        << "): its picture's top at " << shownAtHit.getMaxY();
    EXPECT_LE(shownAtHit.getMidY(), window.getMaxY());

    float lowest = 0;
    EXPECT_TRUE(standsOnTheGround(&lowest)) << "the next life does not stand on the ground: lowest " << lowest
                                            << ", on the ground " << kRunningY;
    QZPObject* next = character();
    ASSERT_NE(next, nullptr) << "no next life";
    expectWholeAndClear(next, window, "the next life");
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives - 1) << "the fall took other than one life";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoGapAtEachShape,
                         ::testing::Values(GapCase{"16x9", kDemo16x9, {"", 0, 0}},
                                           GapCase{"4x3", kDemo4x3, {"", 0, 0}},
                                           GapCase{"21x9", kDemo21x9, {"", 0, 0}},
                                           GapCase{"tall", kDemoTall, {"", 0, 0}},
                                           GapCase{"tall_to_21x9_falling", kDemoTall, kDemo21x9},
                                           GapCase{"21x9_to_tall_falling", kDemo21x9, kDemoTall}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// ---- the bonus run's flag

namespace {

struct FlagCase {
    const char* name;
    WindowShapeCase shape;
    float storedLower; // how much lower the reached flag is stored
};

void PrintTo(const FlagCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoBonusFlagAtEachShape : public DemoShapePlay, public ::testing::WithParamInterface<FlagCase> {};

} // namespace

TEST_P(DemoBonusFlagAtEachShape, ALifeLostPastTheFlagStartsAtItOnTheGround)
{
    const FlagCase& c = GetParam();
    const CCRect window = c.shape.show();
    ASSERT_TRUE(openMenu(0));
    gLockStates["Bonus"] = false;
    step(30);
    QZModelLevelSection* bonus = section("Bonus");
    QZModelObjectAssetPowerup* flag = flagOf(bonus);
    ASSERT_NE(flag, nullptr);
    ASSERT_TRUE(pressMenuButton("Bonus"));
    bool reached = false;
    for (int frame = 0; frame < 3000 && field() && !field()->isGameOver() && !reached; ++frame) {
        step(1);
        reached = currentCheckpointRecord() && currentCheckpointRecord()->position != CCPoint(0, 0);
    }
    ASSERT_TRUE(reached) << "the bonus run reached no checkpoint";
    QZPCheckpointRecord* record = currentCheckpointRecord();
    EXPECT_NEAR(record->position.y, flag->positionAt(0, 0).y, 1) << "the flag is stored at another height";
    record->position.y -= c.storedLower;
    const float flagX = record->position.x;
    step(30);

    dieOnSpikes();
    untilLive();
    ASSERT_NE(character(), nullptr) << "no life from the flag";
    EXPECT_NEAR(character()->getPositionX(), flagX, 100) << "the life did not start at the flag";
    expectWholeAndClear(character(), window, "the life from the flag starts");
    float lowest = 0;
    EXPECT_TRUE(standsOnTheGround(&lowest)) << "the life from the flag does not stand on the ground: lowest "
                                            << lowest << ", on the ground " << kRunningY;
    QZPObject* runner = character();
    ASSERT_NE(runner, nullptr) << "no life from the flag";
    expectWholeAndClear(runner, window, "the life from the flag, a second on");
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoBonusFlagAtEachShape,
                         ::testing::Values(FlagCase{"16x9", kDemo16x9, 0}, FlagCase{"21x9", kDemo21x9, 0},
                                           FlagCase{"tall", kDemoTall, 0},
                                           // As the demo with its ground's top at 64 stored it.
                                           FlagCase{"16x9_stored_48_lower", kDemo16x9, 48},
                                           FlagCase{"21x9_stored_48_lower", kDemo21x9, 48}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// ---- a checkpoint kept in the progress, PLAY and BONUS RUN

namespace {

struct KeptCase {
    const char* name;
    const char* button;
};

void PrintTo(const KeptCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoKeptCheckpoint : public DemoShapePlay, public ::testing::WithParamInterface<KeptCase> {};

} // namespace

// A checkpoint record the progress kept from an earlier game, at the height
// the demo with its ground's top at 64 stored its flags: a new game from the
// menu starts on the ground.
TEST_P(DemoKeptCheckpoint, ANewGameStartsOnTheGround)
{
    const CCRect window = kDemo21x9.show();
    ASSERT_TRUE(openMenu(0));
    gLockStates["Bonus"] = false;
    QZModelLevelSection* bonus = section("Bonus");
    QZModelObjectAssetPowerup* flag = flagOf(bonus);
    ASSERT_NE(flag, nullptr);
    QZPCheckpointRecord& kept = checkpointRecordFor("QZPScreenField");
    kept.position = CCPoint(flag->positionAt(0, 0).x + 3000, flag->positionAt(0, 0).y - testing_support::kDemoLift);
    kept.cameraPosition = CCPoint(-(kept.position.x - 500), 0);
    kept.distance = 3000;
    kept.sectionId = static_cast<int>(bonus->id());
    step(30);
    ASSERT_TRUE(pressMenuButton(GetParam().button));
    step(60);
    float lowest = 0;
    EXPECT_TRUE(standsOnTheGround(&lowest)) << "the new game does not stand on the ground: lowest " << lowest;
    QZPObject* runner = character();
    ASSERT_NE(runner, nullptr);
    EXPECT_LT(runner->getPositionX(), 2000) << "the new game started at the kept checkpoint";
    expectWholeAndClear(runner, window, "the new game");
}

INSTANTIATE_TEST_SUITE_P(Buttons, DemoKeptCheckpoint,
                         ::testing::Values(KeptCase{"Play", "Play"}, KeptCase{"BonusRun", "Bonus"}),
                         [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// ---- a jump's head

namespace {

struct JumpCase {
    const char* name;
    WindowShapeCase shape;
    bool twice;
    bool fromTheHighestLedge;
};

void PrintTo(const JumpCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoJumpInAWindow : public DemoShapePlay, public ::testing::WithParamInterface<JumpCase> {};

} // namespace

TEST_P(DemoJumpInAWindow, TheHeadStaysInsideTheWindow)
{
    const JumpCase& c = GetParam();
    const CCRect window = c.shape.show();
    ASSERT_TRUE(runnerPlays());
    step(30);
    ASSERT_NE(liveHandle(), nullptr);
    if (c.fromTheHighestLedge) {
        QZModelObjectAssetUnit* highest = nullptr;
        for (QZModel* m : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectAssetUnit")) {
            auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(m);
            auto* asset = unit ? dynamic_cast<QZModelAsset*>(unit->asset()) : nullptr;
            if (asset && asset->name() == "Ledge" && (!highest || unit->positionAt(0, 0).y > highest->positionAt(0, 0).y))
                highest = unit;
        }
        ASSERT_NE(highest, nullptr);
        const CCPoint at = liveHandle()->nodePosition();
        QZPScreenScene::Placement placement;
        placement.model = highest;
        placement.x = at.x + 60 - highest->positionAt(0, 0).x;
        QZPObject* ledge = field()->createObject(placement);
        ASSERT_NE(ledge, nullptr);
        liveHandle()->setBodyPosition(CCPoint(at.x + 20, ledge->objectRect().getMaxY() + 40));
        step(6);
        ASSERT_NE(liveHandle(), nullptr);
        const float settled = liveHandle()->nodePosition().y;
        step(2);
        ASSERT_NE(liveHandle(), nullptr);
        ASSERT_NEAR(liveHandle()->nodePosition().y, settled, 0.5f) << "not standing on the ledge";
        ASSERT_GT(settled, ledge->objectRect().getMinY() + 38) << "not standing on the ledge";
    }
    HeldJump jump(c.twice);
    float highestTop = -1e9f;
    float highestY = 0;
    for (int frame = 0; frame < 150 && character(); ++frame) {
        jump.toppedOut(character()->getPositionY());
        step(1);
        if (!character()) break;
        highestY = std::max(highestY, character()->getPositionY());
        highestTop = std::max(highestTop, runnerBox(character()).getMaxY());
    }
    jump.release();
    ASSERT_NE(character(), nullptr) << "the jump ended the life";
    EXPECT_LE(highestTop, window.getMaxY() + kEdgeSlack)
        << "the head rose to " << highestTop << " (its centre to " << highestY << " in the world), above the window's top "
        << window.getMaxY() << "; the frame's top is at " << field()->worldNode()->frameRect().getMaxY();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoJumpInAWindow,
                         ::testing::Values(JumpCase{"16x9_double", kDemo16x9, true, false},
                                           JumpCase{"21x9_single", kDemo21x9, false, false},
                                           JumpCase{"21x9_double", kDemo21x9, true, false},
                                           JumpCase{"16x9_double_from_the_highest_ledge", kDemo16x9, true, true},
                                           JumpCase{"21x9_double_from_the_highest_ledge", kDemo21x9, true, true},
                                           JumpCase{"tall_double_from_the_highest_ledge", kDemoTall, true, true}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

// ---- each section played through

namespace {

struct SectionCase {
    const char* name;
    const char* section;
    WindowShapeCase shape;
};

void PrintTo(const SectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoSectionAtEachShape : public DemoShapePlay, public ::testing::WithParamInterface<SectionCase> {};

} // namespace

// The play-through's autopilot from the menu through the section on its
// first life; nothing of the world lies far under the window (fallen and not
// taken away) meanwhile.
TEST_P(DemoSectionAtEachShape, PlaysThroughOnOneLifeAndNothingFallsOnUnseen)
{
    const SectionCase& c = GetParam();
    const CCRect window = c.shape.show();
    ASSERT_TRUE(openMenu(0));
    QZModelLevelSection* played = keepOnlySection(c.section);
    ASSERT_NE(played, nullptr);
    step(30);
    tap(32);
    untilLive();
    DemoAutopilot pilot([](int, bool down) {
        if (down)
            QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        else
            QZPInputController::shared()->actionEnd(kCharacterJumpButton);
    });
    const int lives = field()->livesModel()->livesLeft();
    float origin = -1;
    float x = 0;
    float deepest = 0; // how far the lowest object's top lay under the window's bottom
    std::string deepestName;
    size_t most = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        QZPObject* runner = character();
        ASSERT_NE(runner, nullptr) << "the runner died " << x - origin << " into the section (frame " << frame << ")";
        x = runner->getPositionX();
        if (origin < 0 && played->placedDistance() > 0) origin = played->placedDistance();
        if (origin > 0 && x > origin + played->width() + 100) break;
        pilot.update(runner);
        step(1);
        const std::vector<engine::CCNode*> nodes = NodeChildren::list(field()->worldNode());
        most = std::max(most, nodes.size());
        for (engine::CCNode* node : nodes) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (!object || object->typeFlags() == kObjectTypeBackground || object->state() >= kObjectStateRemoved)
                continue;
            const CCRect box = object->objectRect();
            if (box.size.width <= 0 || box.size.height <= 0) continue; // not laid out yet
            const float top = field()->worldNode()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMaxY())).y;
            if (window.getMinY() - top > deepest) {
                deepest = window.getMinY() - top;
                deepestName = object->model() ? object->model()->name() : "?";
            }
        }
    }
    pilot.update(nullptr);
    ASSERT_GT(origin, 0);
    EXPECT_GT(x, origin + played->width() + 100) << "the runner never got through the section";
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives);
    EXPECT_LT(deepest, window.size.height) << deepestName << " lay " << deepest
                                           << " under the window's bottom, not taken away (at most " << most
                                           << " nodes in the world)";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSectionAtEachShape,
                         ::testing::Values(SectionCase{"Machines_16x9", "Machines", kDemo16x9},
                                           SectionCase{"Machines_21x9", "Machines", kDemo21x9},
                                           SectionCase{"Machines_tall", "Machines", kDemoTall},
                                           SectionCase{"Cannon_16x9", "Cannon", kDemo16x9},
                                           SectionCase{"Cannon_21x9", "Cannon", kDemo21x9},
                                           SectionCase{"Cannon_tall", "Cannon", kDemoTall},
                                           SectionCase{"Night_21x9", "Night", kDemo21x9},
                                           SectionCase{"Night_tall", "Night", kDemoTall},
                                           SectionCase{"Gaps_21x9", "Gaps", kDemo21x9},
                                           SectionCase{"Gaps_tall", "Gaps", kDemoTall}),
                         [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });
