/*
 * Holds a retained, ordered array of sprite models and turns it into a still picture or a frame
 * animation. Loading reads duration and speed as attributes, then resolves the "sprites" id list
 * through the store in loadConnections; that step fills in a count/30 duration when none was
 * stored, so attributes must load before connections. Time-based lookups map the model's time to a
 * frame at 30 frames a second. createNode builds an engine sprite running a tagged animate action.
 * The effects flag is pushed down to every sprite and decides where texture() looks for an image.
 */
#include "model/catalogue/QZModelSpriteContainer.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/RefPtr.h"
#include "engine/actions/CCAnimate.h"
#include "engine/actions/CCAnimation.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/base/Log.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCSprite.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZModelLoadCursor.h"

#include <cmath>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCSize;
using engine::CCString;

namespace {

// A regular file inside the game folder: opening anything else could block.
bool resourceExists(const std::string& name)
{
    return engine::CCFileUtils::sharedFileUtils()->isFileExist(name);
}

} // namespace

QZModelSpriteContainer::QZModelSpriteContainer(const std::string& name)
    : QZModel("QZModelSpriteContainer", name), m_sprites(new CCArray())
{
    addAttribute("Brightness", kQZPAttributeFloat);
    addAttribute("Contrast", kQZPAttributeFloat);
    addAttribute("Hue", kQZPAttributeFloat);
    addAttribute("Saturation", kQZPAttributeFloat);
}

QZModelSpriteContainer::~QZModelSpriteContainer()
{
    m_sprites->release();
}

void QZModelSpriteContainer::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    if (!dictionary) return;
    m_duration = dictionary.valueForKey("duration").floatValue();
    m_animationSpeed = dictionary.valueForKey("animationSpeed").floatValue();
    // A missing or zero speed becomes 1, because setAnimationTime multiplies by it and createNode
    // divides by it.
    if (m_animationSpeed == 0) m_animationSpeed = 1;
}

CCDictionary* QZModelSpriteContainer::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    // "%f" writes six decimals, so 0.5 is stored as "0.500000".
    dictionary->setObject(CCString::create(engine::formatC("%f", m_duration)), "duration");
    dictionary->setObject(CCString::create(engine::formatC("%f", m_animationSpeed)), "animationSpeed");
    return dictionary;
}

CCDictionary* QZModelSpriteContainer::connectionsDictionary()
{
    CCDictionary* dictionary = QZModel::connectionsDictionary();
    dictionary->setObject(QZStoreAccess::idArrayOf(m_sprites), "sprites");
    return dictionary;
}

void QZModelSpriteContainer::loadConnections(engine::PropertyListView dictionary)
{
    QZModel::loadConnections(dictionary);
    if (!dictionary) return;
    const engine::PropertyListView sprites = dictionary.arrayForKey("sprites");
    if (!sprites) return;
    // Ids that do not name a registered QZModelSprite are skipped, and modelAs logs class
    // mismatches. The list can therefore be shorter than the stored id array.
    for (int id : QZStoreAccess::idsOf(sprites)) {
        auto* sprite = QZStoreAccess::modelAs<QZModelSprite>(static_cast<unsigned int>(id), "QZModelSpriteContainer",
                                                             "QZModelSprite");
        if (sprite) m_sprites->addObject(sprite);
    }
    // Relies on loadAttributes having run first. For example, 12 sprites and no stored duration
    // give 12 / 30 = 0.4 seconds.
    if (m_duration == 0) m_duration = static_cast<float>(m_sprites->count()) / 30.0f;
}

void QZModelSpriteContainer::unregister()
{
    // Copy first: unregistering a sprite may repack atlases but never touches this list.
    engine::RefPtr<CCArray> sprites(m_sprites->copy());
    for (engine::CCObject* object : *sprites) static_cast<QZModelSprite*>(object)->unregister();
    QZModel::unregister();
}

QZModel* QZModelSpriteContainer::duplicate()
{
    auto* copy = QZStoreAccess::registerNew(new QZModelSpriteContainer());
    // Each sprite below is duplicated into a new registered sprite, so the copy shares no sprite
    // models with this container.
    copy->copyAttributes(this);
    copy->m_useEffects = m_useEffects;
    for (engine::CCObject* object : *m_sprites) {
        QZModel* sprite = static_cast<QZModelSprite*>(object)->duplicate();
        copy->m_sprites->addObject(sprite);
    }
    // The duration is recomputed from the count rather than copied, so 6 duplicated sprites give
    // 0.2 seconds even if this container stored another value.
    copy->m_duration = static_cast<float>(copy->m_sprites->count()) / 30.0f;
    return copy;
}

void QZModelSpriteContainer::setUseEffects(bool useEffects)
{
    m_useEffects = useEffects;
    // Only sprites already in the list get the flag; a sprite added later with addSprite keeps its
    // own.
    for (engine::CCObject* object : *m_sprites) static_cast<QZModelSprite*>(object)->setUseEffects(useEffects);
}

engine::CCTexture2D* QZModelSpriteContainer::texture() const
{
    if (!m_useEffects || m_sprites->empty()) return nullptr;
    const int firstId = static_cast<int>(spriteAt(0)->id());
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    // The image path is keyed by the first sprite's id. The cache is checked first, so a texture
    // that is already loaded is reused without a file check.
    const std::string effects = QZModelLoadCursor::dataPath(engine::formatC("effects/QZModelSprite_ID%d.png", firstId));
    if (engine::CCTexture2D* cached = cache->textureForKey(effects)) return cached;
    if (resourceExists(effects)) return cache->addImage(effects);
    const std::string images = QZModelLoadCursor::dataPath(engine::formatC("images/QZModelSprite_ID%d.png", firstId));
    if (resourceExists(images)) return cache->addImage(images);
    return nullptr;
}

int QZModelSpriteContainer::spriteCount() const
{
    return static_cast<int>(m_sprites->count());
}

QZModelSprite* QZModelSpriteContainer::spriteAt(int index) const
{
    if (index < 0 || index >= spriteCount()) return nullptr;
    return static_cast<QZModelSprite*>(m_sprites->objectAtIndex(static_cast<unsigned int>(index)));
}

bool QZModelSpriteContainer::containsSprite(const QZModelSprite* sprite) const
{
    return m_sprites->containsObject(sprite);
}

void QZModelSpriteContainer::addSprite(QZModelSprite* sprite)
{
    if (sprite) m_sprites->addObject(sprite);
}

engine::CCSpriteFrame* QZModelSpriteContainer::spriteFrameAt(int index) const
{
    const int count = spriteCount();
    if (count == 0) return nullptr;
    if (index < 0) index = 0;
    // With 4 sprites, index 9 gives 9 % 4 = 1, and -3 is first raised to 0.
    return spriteAt(index % count)->spriteFrame();
}

int QZModelSpriteContainer::frameIndexAtTime() const
{
    const long long count = spriteCount();
    if (count == 0) return -1;
    // The time multiplied by 30 is the frame number at 30 frames a second, saturated into a long
    // long.
    const long long frame = engine::saturatingLongLong(static_cast<double>(time()) * 30.0);
    long long index = frame % count;
    // C++ % keeps the sign of the dividend. Frame -1 with 4 sprites gives -1, which this step
    // shifts to 3.
    if (index < 0) index += count;
    return static_cast<int>(index);
}

CCSize QZModelSpriteContainer::frameSize() const
{
    const int index = frameIndexAtTime();
    // The index comes from frameIndexAtTime's 0..count-1 range, so spriteAt returns a sprite here.
    return index < 0 ? CCSize() : spriteAt(index)->sourceSize();
}

CCSize QZModelSpriteContainer::frameAtlasSize() const
{
    const int index = frameIndexAtTime();
    return index < 0 ? CCSize() : spriteAt(index)->size();
}

void QZModelSpriteContainer::setAnimationTime(float seconds)
{
    // The container speed scales the time: 2 seconds at speed 1.5 sets time 3, which is frame 90
    // at 30 frames a second.
    setTime(seconds * m_animationSpeed);
}

engine::RefPtr<engine::CCSprite> QZModelSpriteContainer::createNode(float speed, bool loop) const
{
    if (m_sprites->empty()) {
        debugLog("null sprite or sprites count");
        return nullptr;
    }
    engine::RefPtr<engine::CCSprite> node(spriteAt(0)->createSprite());
    if (!node) {
        debugLog("null sprite model");
        const QZModelSprite* sprite = spriteAt(0);
        debugLog("[QZModelSpriteContainer] %u \"%s\": sprite %u has no frame \"%s\" in the loaded atlases", id(),
                 name().c_str(), sprite->id(), sprite->frameName().c_str());
        return nullptr;
    }
    // A single sprite has nothing to animate and is returned as a still.
    if (spriteCount() == 1) return node;

    const double rate = static_cast<double>(speed) * static_cast<double>(m_animationSpeed);
    // The negated comparison also turns away NaN, since every comparison with NaN is false.
    if (!(rate > 0) || !std::isfinite(rate)) return node; // no pace to animate at: the first frame stays

    CCArray* frames = CCArray::create();
    for (engine::CCObject* object : *m_sprites) {
        // Sprites whose frame is missing from the cache are left out, so the animation can have
        // fewer frames than spriteCount.
        if (engine::CCSpriteFrame* frame = static_cast<QZModelSprite*>(object)->spriteFrame()) frames->addObject(frame);
    }
    // Each frame lasts 1/30 s divided by both speeds. For example, speed 2 with container speed
    // 1.5 gives 1/90 s per frame.
    const float delay = static_cast<float>((1.0 / 30.0) / speed / m_animationSpeed);
    engine::CCAnimation* animation = engine::CCAnimation::createWithSpriteFrames(frames, delay);
    engine::CCActionInterval* animate = engine::CCAnimate::create(animation);
    engine::CCAction* action = loop ? static_cast<engine::CCAction*>(engine::CCRepeatForever::create(animate))
                                    : static_cast<engine::CCAction*>(animate);
    // The tag lets callers find or stop this action on the returned node.
    action->setTag(kAnimationActionTag);
    node->runAction(action);
    return node;
}
