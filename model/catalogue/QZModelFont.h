#pragma once

#include "model/framework/QZModel.h"

namespace engine {
class CCLabelBMFont;
}

// A bitmap font of the project, "data/fonts/QZModelFont_ID<id>.fnt". Its
// attributes describe how the editor drew the font; the label's look comes
// from the font file alone.
class QZModelFont : public QZModel {
public:
    explicit QZModelFont(const std::string& name = "Default Font");

    // A registered copy of this class with the attribute values copied.
    QZModel* duplicate() override;

    std::string fontFile() const;
    // A new autoreleased label showing "0" in this font, anchored at its left
    // middle; null when the font file cannot be read.
    engine::CCLabelBMFont* createLabel() const;
};
