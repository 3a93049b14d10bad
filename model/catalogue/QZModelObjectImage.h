#pragma once

#include "model/catalogue/QZModelObject.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;
class QZPAttributeSprite;

// A placed picture; also the base of every button model.
class QZModelObjectImage : public QZModelObject {
public:
    explicit QZModelObjectImage(const std::string& className = "QZModelObjectImage");

    // Moves the image's container to this model's time times its speed.
    void update(float dt) override;
    QZModel* duplicate() override;
    // The "Image" container.
    QZModel* image() const override;

    QZPAttributeSprite* imageAttribute() const { return m_image; }
    bool stickToEdge() const;
    void setStickToEdge(bool stick);
    float autohide() const;

protected:
    // A new unregistered model of this class with one reference.
    virtual QZModelObjectImage* makeSameClass() const { return new QZModelObjectImage(); }

private:
    QZPAttributeSprite* m_image;
    QZPAttributeFloat* m_autohide;
    QZPAttributeBoolean* m_stickToEdge;
};
