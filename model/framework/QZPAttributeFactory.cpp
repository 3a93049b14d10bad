#include "engine/base/Base.h"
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
    if (attribute) attribute->autorelease();
    return attribute;
}

QZPAttribute* QZPAttribute::newOfKind(QZModel* model, int kind, int option)
{
    QZPAttribute* attribute = nullptr;
    switch (kind) {
    case kQZPAttributeFloat: attribute = new QZPAttributeFloat(model, option); break;
    case kQZPAttributePoint: attribute = new QZPAttributePoint(model, option); break;
    case kQZPAttributeSprite: attribute = new QZPAttributeSprite(model, option); break;
    case kQZPAttributeAction: attribute = new QZPAttributeAction(model, option); break;
    case kQZPAttributeString: attribute = new QZPAttributeString(model, option); break;
    case kQZPAttributeEnum: attribute = new QZPAttributeEnum(model, option); break;
    case kQZPAttributeShape: attribute = new QZPAttributeShape(model, option); break;
    case kQZPAttributeAnimation: attribute = new QZPAttributeAnimation(model, option); break;
    case kQZPAttributePath: attribute = new QZPAttributePath(model, option); break;
    case kQZPAttributeAsset: attribute = new QZPAttributeAsset(model, option); break;
    case kQZPAttributeGroup: attribute = new QZPAttributeGroup(model, option); break;
    case kQZPAttributeColor: attribute = new QZPAttributeColor(model, option); break;
    case kQZPAttributeBoolean: attribute = new QZPAttributeBoolean(model, option); break;
    case kQZPAttributeSound: attribute = new QZPAttributeSound(model, option); break;
    case kQZPAttributeKey: attribute = new QZPAttributeKey(model, option); break;
    case kQZPAttributeGradient: attribute = new QZPAttributeGradient(model, option); break;
    case kQZPAttributeParticlesEmitters: attribute = new QZPAttributeParticlesEmitters(model, option); break;
    default: return nullptr;
    }
    return attribute;
}
