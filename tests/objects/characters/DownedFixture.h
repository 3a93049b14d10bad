#pragma once
// A small game field for characters that are hit: the field's velocity
// scale, no run of the field unless a test gives one, the gameplay
// power-ups' target, and builders of characters that show their defeat.

#include "tests/objects/characters/PlayFixture.h"

#include "model/catalogue/QZGameplaySettingsTarget.h"
#include "model/catalogue/QZModelComponent.h"
#include "objects/gameplay/GameplaySettingsTarget.h"

namespace play_testing {

class DownedFixture : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        QZGameplaySettingsTarget::install(&m_target);
        settings()->setVelocityScale(1); // as a game field's scene sets it
        // No run of the field unless a test gives one.
        settings()->setGameSpeedMin(0);
        settings()->setCurrentGameSpeed(0);
    }
    void TearDown() override
    {
        QZGameplaySettingsTarget::install(nullptr);
        PlayFixture::TearDown();
    }

    // A character whose defeat shows for `seconds`.
    QZModelObjectAssetCharacter* defeatable(const engine::CCPoint& at, float seconds = 2)
    {
        QZModelObjectAssetCharacter* model = characterModel(at);
        setAnimation(model->asset(), "Defeated Animation", animation(seconds, false));
        return model;
    }

    // A defeatable character with a shooter (a bullet animation).
    QZModelObjectAssetCharacter* armed(const engine::CCPoint& at)
    {
        QZModelObjectAssetCharacter* model = defeatable(at);
        setAnimation(model->asset(), "Bullet Animation", animation(0.5f));
        return model;
    }

    // Every held action shows within a few frames: both leans turn the body,
    // moves push it, a jump lifts it for seconds.
    static void everyActionActs()
    {
        settings()->setLeftLeanForce(0.5f);
        settings()->setRightLeanForce(0.5f);
        settings()->setMoveSpeed(10, 10);
        settings()->setUpForce(engine::CCPoint(0, 10));
        settings()->setUpForceDuration(5);
    }

    QZModelComponent* addComponent(QZModelObjectAssetCharacter* model, const char* className)
    {
        QZModel* component = store()->createModel(className);
        static_cast<QZModelCompound*>(model->asset())->addChild(component);
        return dynamic_cast<QZModelComponent*>(component);
    }

    // A long static floor whose top is at y 10.
    void floor() { place(unitModel(engine::CCPoint(0, 0), 8000, 20)); }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }

    static void defeat(QZPObjectAssetCharacter* character)
    {
        character->setState(kObjectStateDying);
        ASSERT_EQ(character->state(), kObjectStateDying);
    }

private:
    GameplaySettingsTarget m_target;
};

} // namespace play_testing
