/*
 * A trigger that opens another screen when a character touches it. beginContact only raises a
 * request, and only for characters that are neither dying nor removed. The next update makes the
 * jump outside the physics step, through the current field's showScreen with the model's name and
 * pause setting. The request is cleared before the field is checked, so a touch made while no
 * field is current is dropped, not kept for later.
 */
#include "objects/QZPObjectAssetScreenJump.h"

#include "model/catalogue/QZModelObjectAssetScreenJump.h"
#include "objects/QZPFieldServices.h"

QZPObjectAssetScreenJump* QZPObjectAssetScreenJump::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* jump = dynamic_cast<QZModelObjectAssetScreenJump*>(model);
    if (!jump) return nullptr;
    auto* object = new QZPObjectAssetScreenJump(jump, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetScreenJump::QZPObjectAssetScreenJump(QZModelObjectAssetScreenJump* model, bool ownsModel)
    : QZPObjectAssetTrigger(model, ownsModel), m_jumpModel(model)
{
    setTypeFlags(kObjectTypeTrigger);
}

void QZPObjectAssetScreenJump::beginContact(QZPObjectAsset* other, b2Contact* /*contact*/, bool /*fromListener*/)
{
    if (!other || !(other->typeFlags() & kObjectTypeCharacter)) return;
    if (other->state() == kObjectStateDying || other->state() == kObjectStateRemoved) return;
    m_jumpRequested = true;
}

void QZPObjectAssetScreenJump::update(float dt)
{
    QZPObjectAsset::update(dt);
    if (!m_jumpRequested) return;
    // Cleared first, so one request makes at most one jump, even if showScreen leads back into
    // this object.
    m_jumpRequested = false;
    QZPFieldServices* field = QZPFieldServices::current();
    if (!field) return;
    // A checkpoint jump goes on from the checkpoint; every other jump starts over.
    const bool restart = m_jumpModel->function() != "kStartCheckpointJump";
    field->showScreen(m_jumpModel->name(), m_jumpModel->pauseCurrentWorld(), restart, false);
}
