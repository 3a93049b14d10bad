#pragma once

// The fixture of the in-process golden-image tests: one test window over a
// resource folder, and afterwards everything the drawing cached let go, so
// each test starts from a fresh window, fresh caches and an empty model store.
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCLabelBMFont.h"
#include "engine/window/CCEGLView.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <gtest/gtest.h>

#include <string>

class GoldenWindowTest : public ::testing::Test {
protected:
    // A window of width x height showing the whole design area (the window's
    // own size unless given), with the resource root at `root` until TearDown.
    void openWindow(const char* title, int width, int height, const std::string& root, float designWidth = 0,
                    float designHeight = 0)
    {
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(root);
        view = engine::CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->createWindow(title, width, height)) << "needs an X11 display (xvfb-run)";
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(designWidth > 0 ? designWidth : width, designHeight > 0 ? designHeight : height,
                                      engine::kResolutionShowAll);
    }

    // The project in the resource root's "data" folder, loaded whole into the
    // store with the sprite frames of its atlases, as the loading sequence
    // does; false when it does not load.
    static bool loadProject()
    {
        QZModelController* store = QZModelController::sharedInstance();
        store->clean();
        bool loaded = false;
        for (int step = 0; step < 10000 && !loaded; ++step) {
            store->setAutoRefresh(false, true);
            loaded = store->loadStep("data");
        }
        store->setAutoRefresh(true, true);
        if (!loaded) return false;
        for (QZModel* atlas : store->modelsOfClass("QZModelAtlas"))
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
                "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".plist");
        return true;
    }

    void TearDown() override
    {
        engine::CCPoolManager::sharedPoolManager()->finalize();
        QZModelController::sharedInstance()->clean();
        engine::CCLabelBMFont::purgeCachedData();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCEGLView::purgeSharedOpenGLView();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        engine::MatrixStack::reset();
    }

    engine::CCEGLView* view = nullptr;

private:
    std::string m_oldRoot;
};
