// The demo's Runner, with its own asset, components and gameplay settings,
// running at the demo's pace over rows of the demo's ground tiles laid in
// several ways (as the level lays them, a hair apart, overlapping by a hair,
// down a ramp), with one of its moves (BRAKE, HOP, a jump, a jump cut
// short by DIVE) made at sixteen places across a tile: half a second after
// the move it runs on, never standing against a tile's corner.
#include "model/catalogue/QZModelLevelSection.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/objects/characters/PlayFixture.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/ProjectSteps.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <map>
#include <string>

using engine::CCPoint;
using engine::RefPtr;

namespace {

constexpr float kTile = 128;
constexpr float kGroundTop = testing_support::kDemoGroundTop; // the tiles reach from 0 up to it
constexpr float kGameSpeed = 5; // the demo's game speed runs from 4 to 7

enum class Layout { AsLaid, HairApart, Overlapping, RampDown };
enum class Move { Brake, Hop, Jump, JumpAndDive };

struct SoleCase {
    const char* name;
    Layout layout;
    Move move;
};

class DemoSole : public play_testing::PlayFixture, public ::testing::WithParamInterface<SoleCase> {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        ASSERT_TRUE(testing_support::loadProject(store(), testing_support::demoData()));
        world->world().SetGravity(b2Vec2(0, -50)); // the demo's
        settings()->setVelocityScale(1);
        settings()->setGameSpeedMin(kGameSpeed);
        settings()->setGameSpeedMax(kGameSpeed);
        settings()->setCurrentGameSpeed(kGameSpeed);
        for (QZModel* m : store()->modelsOfClass("QZModelObjectButtonControl"))
            for (auto& [name, button] : buttons)
                if (m->name() == name) button->setUserObject(m);
        for (auto& [name, button] : buttons) ASSERT_NE(button->getUserObject(), nullptr) << name;
        QZModelLevelSection* start = testing_support::levelSection(store(), "Start");
        ASSERT_NE(start, nullptr);
        for (QZModelObject* child : start->children()) {
            if (auto* placed = dynamic_cast<QZModelObjectAssetCharacter*>(child)) runnerAsset = placed->asset();
            auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(child);
            if (unit && unit->asset()->name() == "Ground") groundAsset = unit->asset();
        }
        ASSERT_NE(runnerAsset, nullptr);
        ASSERT_NE(groundAsset, nullptr);
    }

    // A row of ground tiles from x 0 on: their tops on a line through
    // (0, kGroundTop) at `degrees`, `spacing` apart along it.
    void layGround(float spacing, float degrees)
    {
        const float a = degrees * 0.017453292f;
        const float half = kGroundTop / 2; // the tile's centre lies half its height under its top
        for (int i = 0; i < 40; ++i) {
            auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
            unit->setAsset(groundAsset);
            const float along = kTile / 2 + spacing * i;
            unit->setPosition(CCPoint(along * std::cos(a) + half * std::sin(a),
                                      along * std::sin(a) - half * std::cos(a) + kGroundTop));
            unit->setRotation(-degrees);
            place(unit);
        }
    }

    // The ground's height under x.
    float groundAt(float x) const { return kGroundTop + x * std::tan(m_degrees * 0.017453292f); }

    void lay(Layout layout)
    {
        switch (layout) {
        case Layout::AsLaid: layGround(kTile, 0); break;
        case Layout::HairApart: layGround(kTile + 0.01f, 0); break;
        case Layout::Overlapping: layGround(kTile - 0.01f, 0); break;
        case Layout::RampDown: m_degrees = -3; layGround(kTile, -3); break;
        }
    }

    QZPObjectAssetCharacter* runner(float x)
    {
        auto* placed = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
        placed->setAsset(runnerAsset);
        placed->setPosition(CCPoint(x, groundAt(x) + 40));
        return place(placed);
    }

    void press(const std::string& button, bool down)
    {
        if (down)
            hub->actionBegin(kInputControllerActionButton, buttons.at(button).get());
        else
            hub->actionEnd(kInputControllerActionButtonReleased, buttons.at(button).get());
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }

    QZModel* runnerAsset = nullptr;
    QZModel* groundAsset = nullptr;
    std::map<std::string, RefPtr<engine::CCNode>> buttons{
        {"Brake", RefPtr<engine::CCNode>(engine::CCNode::create())},
        {"Hop", RefPtr<engine::CCNode>(engine::CCNode::create())},
        {"Dive", RefPtr<engine::CCNode>(engine::CCNode::create())}};
    float m_degrees = 0;
};

std::string describe(float at, int frame, float x, float vx)
{
    return "move at " + std::to_string(at) + " px: stands still at x " + std::to_string(x) + " px, " +
           std::to_string(frame) + " frames after the move (speed " + std::to_string(vx) + " m/s)";
}

} // namespace

TEST_P(DemoSole, TheRunnerRunsOnAfterItsMove)
{
    const SoleCase& c = GetParam();
    lay(c.layout);
    // Sixteen places across one tile, a runner each: where the move is made
    // decides where the runner meets the seams afterwards.
    for (int k = 0; k < 16; ++k) {
        const float moveAt = 600 + k * kTile / 16;
        QZPObjectAssetCharacter* character = runner(300);
        frames(30);
        ASSERT_NEAR(character->getPositionY(), groundAt(character->getPositionX()) + 38, 2) << "not on the ground";
        for (int i = 0; i < 200 && character->getPositionX() < moveAt; ++i) frame();
        const float running = character->body()->GetLinearVelocity().x;
        ASSERT_GT(running, 15) << "not running";
        switch (c.move) {
        case Move::Brake:
            press("Brake", true);
            frames(3);
            press("Brake", false);
            break;
        case Move::Hop:
            press("Hop", true);
            frames(3);
            press("Hop", false);
            break;
        case Move::Jump:
        case Move::JumpAndDive:
            character->setOnGround(true);
            hub->actionBegin(kCharacterJumpButton);
            frames(6);
            hub->actionEnd(kCharacterJumpButton);
            if (c.move == Move::JumpAndDive) {
                frames(6);
                press("Dive", true);
            }
            break;
        }
        // Until the move is over: back on the ground on its own shape.
        for (int i = 0; i < 120; ++i) {
            frame();
            if (i > 10 && character->isInteractionEnabled() && character->isOnGround()) break;
        }
        if (c.move == Move::JumpAndDive) press("Dive", false);
        frames(30);
        const float perFrame = running / 60 * 20;
        for (int frame = 30; frame < 120; ++frame) {
            const float x = character->getPositionX();
            this->frame();
            ASSERT_GT(character->getPositionX() - x, perFrame / 2)
                << c.name << ": " << describe(moveAt, frame, x, character->body()->GetLinearVelocity().x);
        }
        // Gone, as the field takes a character away.
        character->setState(kObjectStateRemoved);
        character->removeFromParentAndCleanup(true);
        b2Body* body = character->body();
        world->detach(character);
        character->forgetBody();
        world->destroyBody(body);
    }
}

static std::vector<SoleCase> soleCases()
{
    std::vector<SoleCase> all;
    const std::pair<Layout, const char*> layouts[] = {{Layout::AsLaid, "AsLaid"},
                                                      {Layout::HairApart, "HairApart"},
                                                      {Layout::Overlapping, "Overlapping"},
                                                      {Layout::RampDown, "RampDown"}};
    const std::pair<Move, const char*> moves[] = {
        {Move::Brake, "Brake"}, {Move::Hop, "Hop"}, {Move::Jump, "Jump"}, {Move::JumpAndDive, "JumpAndDive"}};
    static std::vector<std::string> names;
    names.reserve(40);
    for (const auto& layout : layouts)
        for (const auto& move : moves) {
            names.push_back(std::string(layout.second) + "_" + move.second);
            all.push_back({names.back().c_str(), layout.first, move.first});
        }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSole, ::testing::ValuesIn(soleCases()),
                         [](const ::testing::TestParamInfo<SoleCase>& info) { return std::string(info.param.name); });
