/*
 * Builds a root node sized to the director's window, anchored at its centre but placed by its
 * lower-left corner.
 */
#include "engine/scene/CCScene.h"

#include "engine/platform/CCDirector.h"

namespace engine {

CCScene* CCScene::create()
{
    CCScene* scene = new CCScene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool CCScene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

} // namespace engine
