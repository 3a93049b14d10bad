/*
 * Each update asks the input object to capture; the frame delta is ignored.
 */
#include "host/desktop/CaptureObject.h"

#include "host/desktop/OisInput.h"

void CaptureObject::update(float)
{
    m_input.capture();
}
