#pragma once

#include "engine/actions/CCAction.h"
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCSprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace action_test {

// Sprites with a small in-memory texture and a row of one-pixel frames.
class ConcreteActionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    engine::CCTexture2D* texture()
    {
        if (!m_texture) {
            m_texture.reset(new engine::CCTexture2D());
            m_texture->release();
            std::vector<uint8_t> pixels(8 * 1 * 4, 255);
            m_texture->initWithStraightRGBA(pixels.data(), 8, 1);
        }
        return m_texture.get();
    }

    engine::CCSpriteFrame* frame(int index)
    {
        return engine::CCSpriteFrame::createWithTexture(texture(), engine::CCRect(static_cast<float>(index), 0, 1, 1));
    }

    engine::CCSprite* sprite() { return engine::CCSprite::createWithTexture(texture(), engine::CCRect(7, 0, 1, 1)); }

    // Starts the action on the target and takes its first step (time 0).
    static void start(engine::CCAction* action, engine::CCNode* target)
    {
        action->startWithTarget(target);
        action->step(0);
    }

private:
    engine::RefPtr<engine::CCTexture2D> m_texture;
};

// Counts calls made by CCCallFunc / CCCallFuncN.
class Counter : public engine::CCObject {
public:
    void hit() { ++hits; }
    void hitNode(engine::CCNode* node)
    {
        ++hits;
        lastNode = node;
    }
    int hits = 0;
    engine::CCNode* lastNode = nullptr;
};

} // namespace action_test
