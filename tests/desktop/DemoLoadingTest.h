#pragma once
// The bundled demo (or a copy of it) loaded by its splash frame by frame as
// the player loads it, through the application delegate's loading step, with
// a renderer of the test's own; the picture and frame caches start and end
// empty.
#include "desktop/QZPAppDelegate.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "screens/ui/QZPScreenUi.h"
#include "tests/screens/field/DemoGameTest.h"

class DemoLoadingTest : public DemoGameTest {
protected:
    // From the test's SetUp, after DemoGameTest::SetUp: `application` loads,
    // and everything draws with `renderer`.
    void loadWith(engine::Renderer& renderer, QZPAppDelegate& application)
    {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::Renderer::setCurrent(&renderer);
        QZPScreenUi::setLoadingStep([&application] { application.loadGameData(); });
    }
    void TearDown() override
    {
        QZPScreenUi::setLoadingStep(nullptr);
        DemoGameTest::TearDown();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::Renderer::setCurrent(nullptr);
    }
};
