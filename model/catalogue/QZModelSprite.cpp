/*
 * Reads and writes a sprite frame's geometry as text points, sizes and a rect in the model's
 * attribute dictionary, and copies that geometry into a newly registered model. It finds its frame
 * in the engine's sprite-frame cache by a name built from the model id. createSprite builds on
 * that lookup, so a frame never loaded into the cache yields no sprite.
 */
#include "model/catalogue/QZModelSprite.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelAtlas.h"
#include "model/catalogue/QZStoreAccess.h"

using engine::CCDictionary;
using engine::CCString;

namespace {

CCString* pointText(float x, float y)
{
    // Two decimals per value: (3.5, 6.7) becomes "{3.50,6.70}". Sizes reuse this form with width
    // and height in place of x and y.
    return CCString::create(engine::formatC("{%.2f,%.2f}", x, y));
}

} // namespace

QZModelSprite::QZModelSprite(const std::string& name) : QZModel("QZModelSprite", name) {}

void QZModelSprite::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    // The base reads its part first; a null dictionary then leaves the geometry as it was.
    if (!dictionary) return;
    m_pos = dictionary.valueForKey("pos").pointValue();
    m_offset = dictionary.valueForKey("offset").pointValue();
    m_size = dictionary.valueForKey("size").sizeValue();
    m_sourceSize = dictionary.valueForKey("sourceSize").sizeValue();
    m_sourceRect = dictionary.valueForKey("sourceRect").rectValue();
}

CCDictionary* QZModelSprite::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    dictionary->setObject(pointText(m_pos.x, m_pos.y), "pos");
    dictionary->setObject(pointText(m_offset.x, m_offset.y), "offset");
    dictionary->setObject(pointText(m_size.width, m_size.height), "size");
    dictionary->setObject(pointText(m_sourceSize.width, m_sourceSize.height), "sourceSize");
    dictionary->setObject(CCString::create(engine::formatC("{{%.2f,%.2f},{%.2f,%.2f}}", m_sourceRect.origin.x,
                                                           m_sourceRect.origin.y, m_sourceRect.size.width,
                                                           m_sourceRect.size.height)),
                          "sourceRect");
    return dictionary;
}

void QZModelSprite::unregister()
{
    QZModelAtlas::removeSpriteFromAtlases(this);
    QZModel::unregister();
}

QZModel* QZModelSprite::duplicate()
{
    // Only the five geometry fields are copied into the new registered sprite; the effects flag
    // and the base's attribute values are not assigned here.
    QZModelSprite* copy = QZStoreAccess::registerNew(new QZModelSprite());
    copy->m_pos = m_pos;
    copy->m_offset = m_offset;
    copy->m_size = m_size;
    copy->m_sourceSize = m_sourceSize;
    copy->m_sourceRect = m_sourceRect;
    return copy;
}

std::string QZModelSprite::frameName() const
{
    // The name uses this model's own id, so a duplicate gets a different frame name and finds no
    // cached frame until one is loaded under it.
    return engine::formatC("QZModelSprite_ID%d", static_cast<int>(id()));
}

engine::CCSpriteFrame* QZModelSprite::spriteFrame() const
{
    return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName());
}

engine::CCSprite* QZModelSprite::createSprite() const
{
    engine::CCSpriteFrame* frame = spriteFrame();
    // The frame is looked up first so no sprite is created from a null frame.
    if (!frame) return nullptr;
    engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrame(frame);
    if (sprite) sprite->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    return sprite;
}
