/*
 * Keeps an atlas sheet's size limits, padding and sprite list, saves and reloads that list as
 * sprite ids, and lays the sprites out with a rectangle packer. packSprites writes each sprite's
 * position, and removeSpriteFromAtlases walks every registered atlas so that a deleted sprite
 * leaves all sheets and those sheets are packed again. The sprite array is created in the
 * constructor and released in the destructor.
 */
#include "model/catalogue/QZModelAtlas.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/catalogue/RectPackNode.h"
#include "model/framework/QZPAttributeFloat.h"

#include <algorithm>
#include <vector>

using engine::CCArray;
using engine::CCDictionary;

QZModelAtlas::QZModelAtlas(const std::string& name) : QZModel("QZModelAtlas", name), m_sprites(new CCArray())
{
    // Width and height are bounded to 128–4096; padding gets no bounds here.
    m_width = addAttributeOf<QZPAttributeFloat>("width", kQZPAttributeFloat);
    m_width->setMin(128);
    m_width->setMax(4096);
    m_height = addAttributeOf<QZPAttributeFloat>("height", kQZPAttributeFloat);
    m_height->setMin(128);
    m_height->setMax(4096);
    m_padding = addAttributeOf<QZPAttributeFloat>("padding", kQZPAttributeFloat);
}

QZModelAtlas::~QZModelAtlas()
{
    m_sprites->release();
}

CCDictionary* QZModelAtlas::connectionsDictionary()
{
    CCDictionary* dictionary = QZModel::connectionsDictionary();
    // The sprites are saved as ids under "sprites", the same key that loadConnections reads back.
    dictionary->setObject(QZStoreAccess::idArrayOf(m_sprites), "sprites");
    return dictionary;
}

void QZModelAtlas::loadConnections(engine::PropertyListView dictionary)
{
    QZModel::loadConnections(dictionary);
    if (!dictionary) return;
    const engine::PropertyListView sprites = dictionary.arrayForKey("sprites");
    if (!sprites) return;
    // Ids that do not resolve to a QZModelSprite are skipped, so a stale id drops out of the list
    // without notice.
    for (int id : QZStoreAccess::idsOf(sprites)) {
        auto* sprite =
            QZStoreAccess::modelAs<QZModelSprite>(static_cast<unsigned int>(id), "QZModelAtlas", "QZModelSprite");
        if (sprite) m_sprites->addObject(sprite);
    }
}

void QZModelAtlas::packSprites()
{
    std::vector<QZModelSprite*> order;
    order.reserve(m_sprites->count());
    for (engine::CCObject* object : *m_sprites) {
        auto* sprite = static_cast<QZModelSprite*>(object);
        // Every position is reset first, so a sprite the packer cannot fit ends at (0, 0) rather
        // than at its last place.
        sprite->setPos(engine::CCPoint());
        order.push_back(sprite);
    }
    // There are two stable sorts, so the second one (by height) keeps the id order of the first
    // among sprites of equal height.
    std::stable_sort(order.begin(), order.end(),
                     [](const QZModelSprite* a, const QZModelSprite* b) { return a->id() > b->id(); });
    std::stable_sort(order.begin(), order.end(), [](const QZModelSprite* a, const QZModelSprite* b) {
        return a->size().height > b->size().height;
    });

    RectPackNode sheet(engine::saturatingInt(m_width->value()), engine::saturatingInt(m_height->value()));
    const int pad = engine::saturatingInt(m_padding->value());
    for (QZModelSprite* sprite : order) {
        const engine::CCSize size = sprite->size();
        // Padding is added to both sides of the requested cell, while the sprite sits at the
        // cell's corner. With padding 2, a 30×20 sprite takes a 32×22 cell.
        if (auto cell = sheet.insert(static_cast<double>(size.width) + pad, static_cast<double>(size.height) + pad)) {
            sprite->setPos(engine::CCPoint(static_cast<float>(cell->x1), static_cast<float>(cell->y1)));
        }
    }
}

void QZModelAtlas::removeSpriteFromAtlases(QZModelSprite* sprite)
{
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelAtlas")) {
        auto* atlas = dynamic_cast<QZModelAtlas*>(model);
        // removeSprite returns true only where the sprite was listed, so atlases without it are
        // not repacked.
        if (atlas && atlas->removeSprite(sprite)) atlas->packSprites();
    }
}

int QZModelAtlas::spriteCount() const
{
    return static_cast<int>(m_sprites->count());
}

QZModelSprite* QZModelAtlas::spriteAt(int index) const
{
    // An index outside 0 to count-1 gives null.
    if (index < 0 || index >= spriteCount()) return nullptr;
    return static_cast<QZModelSprite*>(m_sprites->objectAtIndex(static_cast<unsigned int>(index)));
}

void QZModelAtlas::addSprite(QZModelSprite* sprite)
{
    // A null sprite is ignored. A sprite that is already listed is added again, which removeSprite
    // allows for.
    if (sprite) m_sprites->addObject(sprite);
}

bool QZModelAtlas::removeSprite(QZModelSprite* sprite)
{
    // Every copy is removed, since neither addSprite nor loadConnections prevents duplicates.
    if (!m_sprites->containsObject(sprite)) return false;
    while (m_sprites->containsObject(sprite)) m_sprites->removeObject(sprite);
    return true;
}

float QZModelAtlas::width() const
{
    return m_width->value();
}

float QZModelAtlas::height() const
{
    return m_height->value();
}

float QZModelAtlas::padding() const
{
    return m_padding->value();
}

QZModel* QZModelAtlas::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelAtlas(""), this);
}
