#pragma once
// The tilt control, one for the whole program: with a model it steers the
// characters from the device's tilt (move type: a direction, or in the
// absolute style the characters' anchor around the screen centre) or leans
// them (any other type, landscape projects only). A screen with a tilt model
// gives it the model; every UI screen and a field without overlay take it
// away. A desktop has no tilt sensor: the engine never delivers a reading
// here, so the control stays inert outside tests.

#include "engine/input/CCAccelerometerDelegate.h"
#include "screens/controls/QZPObjectManipulator.h"

class QZModelObjectAccelerometer;

class QZPObjectAccelerometer : public QZPObjectManipulator, public engine::CCAccelerometerDelegate {
public:
    // Made on first use; it becomes the engine accelerometer's delegate.
    static QZPObjectAccelerometer* shared();
    static void purge();
    ~QZPObjectAccelerometer() override;

    // Null switches the control off.
    void setModel(QZModelObjectManipulator* model) override;
    float sensitivity() const override;
    QZModelObjectAccelerometer* model() const { return m_model; }

    void didAccelerate(engine::CCAcceleration* acceleration) override;

private:
    QZPObjectAccelerometer() = default;

    QZModelObjectAccelerometer* m_model = nullptr; // not retained: the screen model holds it
};
