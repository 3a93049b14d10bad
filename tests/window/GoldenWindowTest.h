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
