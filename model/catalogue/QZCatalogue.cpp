#include "model/catalogue/QZCatalogue.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAtlas.h"
#include "model/catalogue/QZModelCircle.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeShape.h"

namespace QZCatalogue {

namespace {

template <class T> QZModelCreator creatorOf()
{
    return [] { return static_cast<QZModel*>(new T()); };
}

template <class T> QZModelCreator creatorOf(const char* name)
{
    const std::string given(name);
    return [given] { return static_cast<QZModel*>(new T(given)); };
}

QZModel* makeShape(int shapeType)
{
    if (shapeType == 1) return new QZModelPolygon();
    if (shapeType == 2) return new QZModelCircle();
    return nullptr;
}

} // namespace

void registerClasses(QZModelController& store)
{
    store.registerClass("QZModelAnimation", creatorOf<QZModelAnimation>());
    store.registerClass("QZModelAtlas", creatorOf<QZModelAtlas>());
    store.registerClass("QZModelFont", creatorOf<QZModelFont>());
    store.registerClass("QZModelLinker", creatorOf<QZModelLinker>());
    store.registerClass("QZModelSound", creatorOf<QZModelSound>());
    store.registerClass("QZModelSprite", creatorOf<QZModelSprite>());
    store.registerClass("QZModelSpriteContainer", creatorOf<QZModelSpriteContainer>());
    store.registerClass("QZModelObject", [] { return static_cast<QZModel*>(new QZModelObject("QZModelObject", "Untitled")); });
    // A project entry of class "QZModelObjectAsset" is a plain placed object.
    store.registerClass("QZModelObjectAsset",
                        [] { return static_cast<QZModel*>(new QZModelObject("QZModelObject", "Untitled")); });
}

void install()
{
    QZPAttributeShape::setShapeFactory(makeShape);
    QZModelController::setCatalogueRegistrar(&registerClasses);
}

} // namespace QZCatalogue
