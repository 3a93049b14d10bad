/*
 * Makes a transform trigger and applies its model's modifiers to units that touch it. beginContact
 * accepts only units whose asset id equals the number in the model's affected-asset text. It then
 * applies the model's operation through apply on each non-empty axis. Velocities go through the
 * unit's mover for linearly moving units and through the body otherwise. Position and rotation
 * become pending edits, and scale is set directly.
 */
#include "objects/QZPObjectAssetLogic.h"

#include "model/catalogue/QZModelObjectAssetLogic.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/QZPObjectAssetUnit.h"

#include <box2d/b2_body.h>
#include <cstdlib>

using engine::CCPoint;

namespace {
// Body velocities are metres per second; the modifiers are editor units.
constexpr float kEditorUnitsPerMetre = 1.0f / (0.05f * 32.0f);
} // namespace

QZPObjectAssetLogic* QZPObjectAssetLogic::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* logic = dynamic_cast<QZModelObjectAssetLogic*>(model);
    if (!logic) return nullptr;
    auto* object = new QZPObjectAssetLogic(logic, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetLogic::QZPObjectAssetLogic(QZModelObjectAssetLogic* model, bool ownsModel)
    : QZPObjectAssetTrigger(model, ownsModel), m_logicModel(model)
{
    setTypeFlags(kObjectTypeTrigger);
    setCollidesWithCharacter(true);
    setDestroyType(kDestroyNo);
    setMovesLinearly(false);
    setObjectType(kPlatformObjectType);
    setSleepType(kNoSleep);
}

float QZPObjectAssetLogic::apply(const std::string& operation, float value, float modifier)
{
    // Operations are compared as exact strings; any other text returns value unchanged.
    if (operation == "kAdd") return value + modifier;
    if (operation == "kMultiply") return value * modifier;
    if (operation == "kReplace") return modifier;
    return value;
}

void QZPObjectAssetLogic::beginContact(QZPObjectAsset* other, b2Contact* /*contact*/, bool /*fromListener*/)
{
    auto* unit = dynamic_cast<QZPObjectAssetUnit*>(other);
    if (!unit || !(unit->typeFlags() & kObjectTypeUnit)) return;
    QZModelObjectAsset* placed = unit->assetModel();
    QZModel* asset = placed ? placed->asset() : nullptr;
    const std::string& affected = m_logicModel->affectedAsset();
    // The affected asset is read as a decimal number. Empty text rejects the contact, and text
    // with no leading digits reads as 0.
    if (!asset || affected.empty() || std::strtoul(affected.c_str(), nullptr, 10) != asset->id()) return;

    const std::string op = m_logicModel->affectOperation();
    QZPAttributePoint* linear = m_logicModel->linearVelocityModifierAttribute();
    QZPAttributeFloat* angular = m_logicModel->angularVelocityModifierAttribute();
    QZPAttributePoint* position = m_logicModel->positionModifierAttribute();
    QZPAttributeFloat* rotation = m_logicModel->rotationModifierAttribute();
    QZPAttributePoint* scale = m_logicModel->scaleModifierAttribute();
    b2Body* body = unit->body();

    if (!linear->isXEmpty() || !linear->isYEmpty()) {
        const CCPoint m = linear->value();
        // Linearly moving units keep their velocity in their own mover; other units change through
        // the body, if they have one.
        if (unit->movesLinearly()) {
            CCPoint v = unit->velocity();
            if (!linear->isXEmpty()) v.x = apply(op, v.x, m.x);
            if (!linear->isYEmpty()) v.y = apply(op, v.y, m.y);
            unit->setMoverVelocity(v);
        } else if (body) {
            b2Vec2 v = body->GetLinearVelocity();
            // The velocity is converted to editor units, edited, then converted back. Example:
            // replace with 2 sets 2 / 0.625 = 3.2 m/s.
            v *= kEditorUnitsPerMetre;
            if (!linear->isXEmpty()) v.x = apply(op, v.x, m.x);
            if (!linear->isYEmpty()) v.y = apply(op, v.y, m.y);
            body->SetLinearVelocity((1.0f / kEditorUnitsPerMetre) * v);
        }
    }
    if (!angular->isEmpty()) {
        const float m = angular->value();
        if (unit->movesLinearly()) {
            unit->setAngularSpeed(apply(op, unit->angularSpeed(), m));
        } else if (body) {
            // Degrees of the editor become the body's turn by / 32.
            const float w = body->GetAngularVelocity();
            // Multiply uses the modifier as it is. Add and replace divide it by 32 first, so
            // replace with 64 sets 2.
            body->SetAngularVelocity(op == "kMultiply" ? w * m : apply(op, w, m / 32.0f));
        }
    }
    // Each edit is queued with the operation, for the unit to apply on its own.
    if (!position->isXEmpty()) unit->setPendingEditX(position->value().x, op);
    if (!position->isYEmpty()) unit->setPendingEditY(position->value().y, op);
    if (!rotation->isEmpty()) unit->setPendingEditRotation(rotation->value(), op);
    // Scale changes at once through the node's setters.
    if (!scale->isXEmpty()) unit->setScaleX(apply(op, unit->getScaleX(), scale->value().x));
    if (!scale->isYEmpty()) unit->setScaleY(apply(op, unit->getScaleY(), scale->value().y));
}
