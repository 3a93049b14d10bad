/*
 * Builds attributes by kind number: newOfKind maps each kind constant to its class, make places
 * the object in the owning model's AttributeArena when there is one and on a standalone block
 * otherwise, and createOfKind autoreleases the result. The class-level operator new and delete
 * overloads route every attribute allocation and release through AttributeArena, so code can
 * delete an attribute without knowing where it was placed.
 */
#include "engine/base/Base.h"
#include "model/framework/AttributeArena.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeAsset.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGradient.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeKey.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"
#include "model/framework/QZPAttributePath.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeShape.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeSprite.h"
#include "model/framework/QZPAttributeString.h"

QZPAttribute* QZPAttribute::createOfKind(QZModel* model, int kind, int option)
{
    QZPAttribute* attribute = newOfKind(model, kind, option);
    // newOfKind's result carries no autorelease; this wrapper adds it, and passes null through for
    // an unknown kind.
    if (attribute) attribute->autorelease();
    return attribute;
}

// In the model's arena when there is a model.
template <class T> QZPAttribute* QZPAttribute::make(QZModel* model, int option)
{
    // The arena hands out memory aligned to kAlignment only, so a class needing more would be
    // misaligned; this stops such a class at compile time.
    static_assert(alignof(T) <= AttributeArena::kAlignment, "the arena aligns attributes to kAlignment");
    if (AttributeArena* arena = QZModel::arenaOf(model)) return new (*arena) T(model, option);
    // Also goes through the class operator new below, since every attribute class inherits it.
    return new T(model, option);
}

void* QZPAttribute::operator new(std::size_t size) { return AttributeArena::allocateAlone(size); }

void* QZPAttribute::operator new(std::size_t size, AttributeArena& arena) { return arena.allocate(size); }

// Frees arena and standalone blocks through the same call.
void QZPAttribute::operator delete(void* object) { AttributeArena::free(object); }

// The language calls this placement form only when a constructor run by new (*arena) T throws, to
// give back the memory just taken.
void QZPAttribute::operator delete(void* object, AttributeArena& /*arena*/) { AttributeArena::free(object); }

QZPAttribute* QZPAttribute::newOfKind(QZModel* model, int kind, int option)
{
    QZPAttribute* attribute = nullptr;
    switch (kind) {
    case kQZPAttributeFloat: attribute = make<QZPAttributeFloat>(model, option); break;
    case kQZPAttributePoint: attribute = make<QZPAttributePoint>(model, option); break;
    case kQZPAttributeSprite: attribute = make<QZPAttributeSprite>(model, option); break;
    case kQZPAttributeAction: attribute = make<QZPAttributeAction>(model, option); break;
    case kQZPAttributeString: attribute = make<QZPAttributeString>(model, option); break;
    case kQZPAttributeEnum: attribute = make<QZPAttributeEnum>(model, option); break;
    case kQZPAttributeShape: attribute = make<QZPAttributeShape>(model, option); break;
    case kQZPAttributeAnimation: attribute = make<QZPAttributeAnimation>(model, option); break;
    case kQZPAttributePath: attribute = make<QZPAttributePath>(model, option); break;
    case kQZPAttributeAsset: attribute = make<QZPAttributeAsset>(model, option); break;
    case kQZPAttributeGroup: attribute = make<QZPAttributeGroup>(model, option); break;
    case kQZPAttributeColor: attribute = make<QZPAttributeColor>(model, option); break;
    case kQZPAttributeBoolean: attribute = make<QZPAttributeBoolean>(model, option); break;
    case kQZPAttributeSound: attribute = make<QZPAttributeSound>(model, option); break;
    case kQZPAttributeKey: attribute = make<QZPAttributeKey>(model, option); break;
    case kQZPAttributeGradient: attribute = make<QZPAttributeGradient>(model, option); break;
    case kQZPAttributeParticlesEmitters: attribute = make<QZPAttributeParticlesEmitters>(model, option); break;
    // Unknown kinds yield null without allocating.
    default: return nullptr;
    }
    return attribute;
}
