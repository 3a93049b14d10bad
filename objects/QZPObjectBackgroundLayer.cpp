/*
 * Builds one scrolling background strip from its model's first-frame transform. Construction
 * creates and retains a parallax scroll node, then buildStrip places and rotates the layer, makes
 * a row of identically scaled tiles and hands them to the node with the strip's span as its range.
 * Afterwards update scrolls the strip on its own, scrollBy scrolls it by camera movement, and
 * restart puts the layer back at the stored start position. The model pointer is read by every
 * method, so the model must outlive the layer.
 */
#include "objects/QZPObjectBackgroundLayer.h"

#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelObjectBackground.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/CCParallaxScrollNode.h"
#include "objects/QZPObjectBackgroundGeometry.h"

#include <algorithm>
#include <vector>

using engine::CCPoint;
using engine::CCSize;
namespace bg = background_geometry;

namespace {

// The design size of the project's orientation.
CCSize designSize()
{
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    // Without general settings the design size falls back to 1136 by 640.
    return settings ? settings->designSize() : CCSize(1136, 640);
}

} // namespace

QZPObjectBackgroundLayer* QZPObjectBackgroundLayer::create(QZModelObjectBackground* model)
{
    if (!model) return nullptr;
    // Not autoreleased: the caller receives the reference from new.
    return new QZPObjectBackgroundLayer(model);
}

QZPObjectBackgroundLayer::QZPObjectBackgroundLayer(QZModelObjectBackground* model) : m_model(model)
{
    setTypeFlags(kObjectTypeBackground);
    m_scrollNode = CCParallaxScrollNode::create();
    // Balanced by the release in the destructor; buildStrip can return before addChild, so this
    // retain alone keeps an unattached node alive.
    m_scrollNode->retain();
    m_scrollNode->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Needs m_scrollNode to exist already, since buildStrip fills it.
    buildStrip();
}

QZPObjectBackgroundLayer::~QZPObjectBackgroundLayer()
{
    CC_SAFE_RELEASE_NULL(m_scrollNode);
}

float QZPObjectBackgroundLayer::edgeDistance(int direction) const
{
    // Uses the transform at time 0 and state 0, so animated position or rotation never changes the
    // edge distance.
    return bg::edgeDistance(m_model->positionAt(0, 0), m_model->rotationAt(0, 0), direction, designSize());
}

void QZPObjectBackgroundLayer::buildStrip()
{
    auto* image = dynamic_cast<QZModelSpriteContainer*>(m_model->image());
    // An image that is not a sprite container builds nothing; the node then stays empty and
    // unattached, and update and scrollBy do nothing.
    if (!image) return;

    const float left = edgeDistance(-1);
    const float right = edgeDistance(1);
    const CCPoint anchor = m_model->positionAt(0, 0);
    const CCPoint scale = m_model->scaleAt(0, 0);
    const float rotation = m_model->rotationAt(0, 0);
    const CCSize frame = image->frameSize();

    m_startPosition = bg::startPosition(anchor, rotation, frame.width * scale.x, left);
    setPosition(m_startPosition);
    setRotation(rotation);
    const float span = bg::span(frame.width * scale.x, left, right);
    // The model's opacity is clamped to the range 0 to 1 before scaling, so 1.4 gives 255 and a
    // negative value gives 0.
    const auto opacity = static_cast<GLubyte>(
        engine::saturatingInt(std::clamp(m_model->opacityAt(0, 0), 0.0f, 1.0f) * 255));

    // Every tile is the same image, so the step is the same for all; a step
    // that does not advance, or a strip of absurdly many tiles, is cut short.
    const float step = frame.width * scale.x + m_model->tilingOffset();
    const int count = bg::tileCount(span, step);
    // Reaching the cap only logs; the strip is still built with count tiles.
    if (count >= bg::kMaxTiles) debugLog("QZPObjectBackgroundLayer: \"%s\" stops at %d tiles", m_model->name().c_str(), count);
    std::vector<engine::RefPtr<engine::CCSprite>> tiles;
    for (int i = 0; i < count; ++i) {
        engine::RefPtr<engine::CCSprite> tile = image->createNode(1.0f, true);
        // Without a tile of some width the layer shows nothing; the tiles made so far go.
        if (!tile || tile->getContentSize().width == 0) return;
        // Tiles meet edge to edge: sampled inside their frame, no edge fades.
        tile->setSamplesInsideFrame(true);
        tile->setAnchorPoint(CCPoint(0.5f, 0.5f));
        tile->setScaleX(scale.x);
        tile->setScaleY(scale.y);
        tile->setContentSize(frame);
        tile->setOpacity(opacity);
        tiles.push_back(tile);
    }

    // setRotation above must run first, because getRotation here reads the rotation it set.
    if (m_model->fixedRotation()) m_scrollNode->setChildRotation(-getRotation());
    std::vector<engine::CCNode*> nodes;
    // The raw pointers stay valid because the RefPtr vector `tiles` holds every tile until this
    // function returns.
    for (const auto& tile : tiles) nodes.push_back(tile.get());
    const float tiling = m_model->tilingOffset();
    // Scrolling runs along x at the model's speed. Children are lowered by half the scaled frame
    // height, so a 100-pixel frame at y scale 2 sits 100 down.
    m_scrollNode->addRepeatedChildren(nodes, 0, CCPoint(m_model->speed(), 0), CCPoint(0, -frame.height * 0.5f * scale.y),
                                      CCPoint(1, 0), CCPoint(0, 0), CCPoint(tiling * scale.x - 1, 0));
    m_scrollNode->setRange(CCSize(span, 0));
    addChild(m_scrollNode);
}

void QZPObjectBackgroundLayer::update(float dt)
{
    // The automatic scroll moves in direction (-1, -1) at a rate of dt/32; it is skipped while the
    // node has no tiles.
    if (m_scrollNode->getChildrenCount() > 0) m_scrollNode->scroll(CCPoint(-1, -1), dt / 32);
}

void QZPObjectBackgroundLayer::scrollBy(float v, float dt)
{
    // The camera movement is negated, so the strip moves against the camera.
    if (m_scrollNode->getChildrenCount() > 0) m_scrollNode->scroll(CCPoint(-v, -v), dt);
}

void QZPObjectBackgroundLayer::restart()
{
    // Only the layer's position is reset; the scroll node's state is left untouched.
    setPosition(m_startPosition);
}

QZModel* QZPObjectBackgroundLayer::model() const
{
    return m_model;
}
