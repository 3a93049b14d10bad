#pragma once

#include "model/framework/QZModel.h"

namespace engine {
class CCArray;
}
class QZModelSprite;
class QZPAttributeFloat;

// One atlas sheet: its size, padding and the sprites placed on it.
class QZModelAtlas : public QZModel {
public:
    explicit QZModelAtlas(const std::string& name = std::string());

    // A registered copy of this class with the attribute values copied.
    QZModel* duplicate() override;
    ~QZModelAtlas() override;

    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;

    // Places every sprite, tallest first (then highest id first), row by row
    // from the top-left corner; a sprite that finds no room keeps (0, 0).
    void packSprites();
    // Every registered atlas that lists the sprite drops it and packs again.
    static void removeSpriteFromAtlases(QZModelSprite* sprite);

    int spriteCount() const;
    QZModelSprite* spriteAt(int index) const;
    void addSprite(QZModelSprite* sprite);
    bool removeSprite(QZModelSprite* sprite);
    float width() const;
    float height() const;
    float padding() const;
    QZPAttributeFloat* widthAttribute() const { return m_width; }
    QZPAttributeFloat* heightAttribute() const { return m_height; }
    QZPAttributeFloat* paddingAttribute() const { return m_padding; }

private:
    engine::CCArray* m_sprites;
    QZPAttributeFloat* m_width;
    QZPAttributeFloat* m_height;
    QZPAttributeFloat* m_padding;
};
