#pragma once

// Colour types shared by the drawing nodes. GLubyte matches GL's own typedef.
typedef unsigned char GLubyte;

namespace engine {

struct ccColor3B {
    GLubyte r = 0, g = 0, b = 0;
    bool operator==(const ccColor3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const ccColor3B& o) const { return !(*this == o); }
};

struct ccColor4B {
    GLubyte r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ccColor4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ccColor4B& o) const { return !(*this == o); }
};

struct ccColor4F {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ccColor4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ccColor4F& o) const { return !(*this == o); }
};

inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { return ccColor4B{r, g, b, a}; }
inline ccColor4F ccc4f(float r, float g, float b, float a) { return ccColor4F{r, g, b, a}; }
inline ccColor4F ccc4FFromccc4B(const ccColor4B& c)
{
    return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

const ccColor3B ccWHITE{255, 255, 255};
const ccColor3B ccBLACK{0, 0, 0};

// Colour and opacity of a drawing node (sprites, labels, menu items...).
class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() const = 0;
    virtual void setOpacity(GLubyte opacity) = 0;
    virtual GLubyte getOpacity() const = 0;
    // Whether the opacity is multiplied into the colour (premultiplied alpha).
    virtual void setOpacityModifyRGB(bool /*value*/) {}
    virtual bool isOpacityModifyRGB() const { return false; }
};

} // namespace engine
