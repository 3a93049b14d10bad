/*
 * Keeps the program's single tilt control and turns each accelerometer reading into character
 * input. shared creates it on first use and makes it the engine accelerometer's delegate. The
 * destructor drops that delegate only if it is still this object and then clears the global
 * pointer, so a later shared builds a fresh one. Readings do nothing without a model. The move
 * type masks an axis, scales by sensitivity and either places the characters' anchor or applies a
 * direction; other types lean the characters and press rotation toward the tilt side.
 */
#include "screens/controls/QZPObjectAccelerometer.h"

#include "engine/input/CCAccelerometer.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelObjectAccelerometer.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputController.h"

#include <algorithm>
#include <cmath>

namespace {

QZPObjectAccelerometer* gSharedAccelerometer = nullptr;

} // namespace

QZPObjectAccelerometer* QZPObjectAccelerometer::shared()
{
    if (!gSharedAccelerometer) {
        gSharedAccelerometer = new QZPObjectAccelerometer();
        gSharedAccelerometer->init();
        engine::CCDirector::sharedDirector()->getAccelerometer()->setDelegate(gSharedAccelerometer);
    }
    return gSharedAccelerometer;
}

void QZPObjectAccelerometer::purge()
{
    // Releases the shared control; the global pointer is cleared in the destructor once the
    // release frees it.
    if (gSharedAccelerometer) gSharedAccelerometer->release();
}

QZPObjectAccelerometer::~QZPObjectAccelerometer()
{
    // The director may already be gone at shutdown, so the existing one is asked for instead of
    // creating one.
    if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
        engine::CCAccelerometer* sensor = director->getAccelerometer();
        if (sensor->getDelegate() == this) sensor->setDelegate(nullptr);
    }
    if (gSharedAccelerometer == this) gSharedAccelerometer = nullptr;
}

void QZPObjectAccelerometer::setModel(QZModelObjectManipulator* model)
{
    // A model of another class casts to null, which also switches the control off.
    m_model = dynamic_cast<QZModelObjectAccelerometer*>(model);
    QZPObjectManipulator::setModel(m_model);
}

float QZPObjectAccelerometer::sensitivity() const
{
    return m_model ? m_model->sensitivity() : 0.0f;
}

void QZPObjectAccelerometer::didAccelerate(engine::CCAcceleration* acceleration)
{
    if (!m_model || !acceleration) return;
    QZPInputController* hub = QZPInputController::shared();
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    double x = acceleration->x;
    double y = acceleration->y;

    if (m_model->controlType() != "kControlTypeMove") {
        // Leaning only makes sense on a landscape screen.
        if (!settings || settings->orientation() != 0) return;
        // Lean is twice the sideways tilt, capped at 1: x = 0.3 gives 0.6 and x = -0.7 gives 1.
        const float lean = static_cast<float>(std::clamp(std::fabs(x) * 2, 0.0, 1.0));
        hub->visitCharacters([x, lean](QZPCharacterHandle& character) {
            character.setLeanFactor(lean);
            // A reading of exactly zero counts as leftward.
            if (x > 0) {
                character.pressRotateRight();
                character.releaseRotateLeft();
            } else {
                character.pressRotateLeft();
                character.releaseRotateRight();
            }
        });
        return;
    }

    const std::string axes = m_model->activeAxes();
    // Masking zeroes the unused axis before scaling.
    if (axes == "kActiveAxeX") y = 0;
    if (axes == "kActiveAxeY") x = 0;
    const double s = sensitivity();
    if (absoluteStyle()) {
        const engine::CCSize size = settings ? settings->designSize() : engine::CCSize(0, 0);
        const double w = size.width;
        const double h = size.height;
        // Example: a 480×320 design size, s = 1, x = 0.5, y = 0 gives the anchor (360, 160).
        const engine::CCPoint anchor(static_cast<float>(w / 2 + s * (w / 2 * x)),
                                     static_cast<float>(h / 2 + s * (h / 2 * y)));
        hub->visitCharacters([&anchor](QZPCharacterHandle& character) { character.setAnchorPosition(anchor); });
    } else {
        hub->applyDirection(engine::CCPoint(static_cast<float>(s * x), static_cast<float>(s * y)));
    }
}
