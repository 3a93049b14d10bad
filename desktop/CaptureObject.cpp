/*
 * Polls the input once per scheduled update; the frame time is unused.
 */
#include "desktop/CaptureObject.h"

#include "desktop/OisInput.h"

void CaptureObject::update(float)
{
    m_input.capture();
}
