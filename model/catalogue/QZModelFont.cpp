/*
 * Defines a bitmap font setting with attributes for name, size, shadow offset, canvas, padding,
 * stroke width and colours, and flags for shadow, stroke and gradient. fontFile derives the .fnt
 * path from the model's id. createLabel builds a label from that file, anchored at its left edge.
 * duplicate makes a registered copy through the store access.
 */
#include "model/catalogue/QZModelFont.h"

#include "engine/base/CLocale.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeString.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelLoadCursor.h"

QZModelFont::QZModelFont(const std::string& name) : QZModel("QZModelFont", name)
{
    // These attributes are not kept in fields; they are only registered on the model.
    addAttributeOf<QZPAttributeString>("Font name", kQZPAttributeString)->setValueAndDefault("Arial");
    auto* size = addAttributeOf<QZPAttributeFloat>("Font size", kQZPAttributeFloat);
    size->setValueAndDefault(60);
    // The font size defaults to 60 and is bounded to the range 1 to 300.
    size->setMin(1);
    size->setMax(300);
    addAttributeOf<QZPAttributePoint>("Shadow Offset", kQZPAttributePoint)->setValueAndDefault(engine::CCPoint(3, -3));
    addAttributeOf<QZPAttributePoint>("Canvas size", kQZPAttributePoint)->setValueAndDefault(engine::CCPoint(512, 512));
    addAttributeOf<QZPAttributeFloat>("Padding", kQZPAttributeFloat)->setValueAndDefault(4);
    addAttributeOf<QZPAttributeFloat>("Stroke Width", kQZPAttributeFloat)->setValueAndDefault(1);
    // Colours are RGBA and set with setValueSilently rather than setValueAndDefault. The shadow
    // colour is black at alpha 125.
    addAttributeOf<QZPAttributeColor>("Main Color", kQZPAttributeColor)->setValueSilently({200, 200, 200, 255});
    addAttributeOf<QZPAttributeColor>("Gradient Color", kQZPAttributeColor)->setValueSilently({100, 100, 100, 255});
    addAttributeOf<QZPAttributeColor>("Stroke Color", kQZPAttributeColor)->setValueSilently({255, 255, 255, 255});
    addAttributeOf<QZPAttributeColor>("Shadow Color", kQZPAttributeColor)->setValueSilently({0, 0, 0, 125});
    addAttributeOf<QZPAttributeBoolean>("Draw Shadow", kQZPAttributeBoolean)->setValueAndDefault(false);
    addAttributeOf<QZPAttributeBoolean>("Draw Stroke", kQZPAttributeBoolean)->setValueAndDefault(false);
    addAttributeOf<QZPAttributeBoolean>("Draw Gradient", kQZPAttributeBoolean)->setValueAndDefault(true);
}

std::string QZModelFont::fontFile() const
{
    // The id is cast to int for %d; for example, id 7 gives fonts/QZModelFont_ID7.fnt under the
    // data path.
    return QZModelLoadCursor::dataPath(engine::formatC("fonts/QZModelFont_ID%d.fnt", static_cast<int>(id())));
}

engine::CCLabelBMFont* QZModelFont::createLabel() const
{
    // The label starts with the text "0", automatic width, left alignment and a zero image offset.
    engine::CCLabelBMFont* label = engine::CCLabelBMFont::create("0", fontFile().c_str(), engine::kCCLabelAutomaticWidth,
                                                                 engine::kCCTextAlignmentLeft, engine::CCPoint(0, 0));
    // If creation fails, the caller gets nullptr rather than a partly set label.
    if (!label) return nullptr;
    label->setWidth(0); // no wrapping
    // The anchor (0, 0.5) puts the label's left edge, centred vertically, at its position.
    label->setAnchorPoint(engine::CCPoint(0, 0.5f));
    return label;
}

QZModel* QZModelFont::duplicate()
{
    // A new font with an empty name is passed as the copy's target, and this font as its source.
    return QZStoreAccess::registeredCopy(new QZModelFont(""), this);
}
