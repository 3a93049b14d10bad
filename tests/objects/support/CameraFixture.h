#pragma once
// A game-field camera over an input hub with one character (at 500, 300)
// that the hub pushes and kills, no game speed, and a scene whose object
// frame and edge states a test gives; a window shape the test shows is put
// back at its end.

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "objects/QZPGameFieldCamera.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/objects/support/ObjectFixture.h"

#include <array>
#include <string>

class CameraFixture : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        keptMetrics = engine::CCDirector::sharedDirector()->getViewMetrics();
        QZPGameplaySettings::instance()->setCurrentGameSpeed(0);
        hub = new QZPInputController();
        character = new FakeCharacter();
        character->position = engine::CCPoint(500, 300);
        hub->addCharacter(character);
        camera = QZPGameFieldCamera::create();
    }
    void TearDown() override
    {
        camera.reset();
        hub->release();
        character->release();
        engine::CCDirector::sharedDirector()->setViewMetrics(keptMetrics);
        ObjectFixture::TearDown();
    }

    // A scene with that object frame (shares of the window: x, y, width,
    // height) and edge states (top, right, bottom, left), given to the camera.
    void useSceneFrame(const char* frame, std::array<int, 4> edges)
    {
        auto* scene = create<QZModelScreenScene>("QZModelScreenScene");
        engine::CCDictionary* attributes = engine::CCDictionary::create();
        attributes->setObject(engine::CCString::create(frame), "objectFrameRect");
        for (int i = 0; i < 4; ++i)
            attributes->setObject(engine::CCString::create(std::to_string(edges[static_cast<size_t>(i)])),
                                  "objectFrameEdgeState_" + std::to_string(i));
        scene->loadAttributes(attributes);
        camera->setSceneModel(scene);
    }

    bool killed() const { return character->state == kObjectStateDying; }

    engine::ViewMetrics keptMetrics;
    QZPInputController* hub = nullptr;
    FakeCharacter* character = nullptr;
    engine::RefPtr<QZPGameFieldCamera> camera;
};
