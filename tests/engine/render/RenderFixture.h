/*
 * Gives each render test a temporary resource root, its own headless renderer made current and a
 * reset matrix stack. SetUp saves the previous resource root before replacing it. TearDown unhooks
 * the renderer, drains the autorelease pool, purges the sprite frame, texture and shader caches,
 * and then restores the saved root, so no cached object or setting carries into the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/TempDir.h"

namespace render_test {

// A resource folder in a temporary directory, a private headless renderer and
// empty caches for every test.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so TearDown can put the previous root back.
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(dir.path());
        // From here on, draws and clears go to this renderer, which records them for the tests to
        // inspect.
        engine::Renderer::setCurrent(&renderer);
        engine::MatrixStack::reset();
    }

    void TearDown() override
    {
        engine::Renderer::setCurrent(nullptr);
        // The pool is drained before the caches are purged and again after, so neither the test's
        // autoreleased objects nor anything the purges leave in the pool survives into the next
        // test.
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        engine::MatrixStack::reset();
    }

    // A w x h PNG of one colour at `name` below the resource folder.
    void writeSolidPng(const std::string& name, int w, int h, Rgba color)
    {
        const std::filesystem::path path(dir.file(name));
        // Creating the parent folders lets names such as "atlases/sheet.png" be written directly.
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(writePng(path.string(), w, h, [&](int, int) { return color; }));
    }

    testing_support::TempDir dir;
    engine::HeadlessRenderer renderer;

private:
    std::string m_oldRoot;
};

} // namespace render_test
