/*
 * Keeps the GL frame and design resolution in step with the window. Switches and resizes set the
 * frame from the port and raise m_sizeGuard to 2, which sizeChanging and sizeChanged count down.
 * Minimising a maximised window sets m_restoreMaximized so the restore maximises again.
 * m_resizePending counts the restored events that still resize.
 */
#include "desktop/WindowSizeController.h"

#include "desktop/WindowPort.h"

void WindowSizeController::setWindowMode(bool fullscreen, bool initial)
{
    // The initial call always places the window; a later call for the mode already shown does
    // nothing.
    if (!initial && fullscreen == m_fullscreen) return;
    m_fullscreen = fullscreen;

    const WindowRect rect = WindowGeometry::placementFor(fullscreen, m_port.monitorRect());
    m_port.placeWindow(fullscreen, rect);
    // The initial call neither raises the guard nor sets the design resolution.
    if (!initial) m_sizeGuard = 2;
    setFrame(rect.width, rect.height);
    if (!initial) m_port.setDesignResolution(m_design);
}

void WindowSizeController::modeRequested(bool fullscreen)
{
    m_port.saveProgress();
    setWindowMode(fullscreen, false);
}

bool WindowSizeController::sizeChanging()
{
    if (m_sizeGuard <= 0) return false;
    --m_sizeGuard;
    return true;
}

void WindowSizeController::systemCommand(bool minimise)
{
    if (minimise && m_port.isMaximized()) {
        m_port.showNormal();
        m_restoreMaximized = true;
    }
    m_resizePending = 1;
}

void WindowSizeController::sizeRestored()
{
    if (m_restoreMaximized) {
        m_port.showMaximized();
        m_restoreMaximized = false;
    }
    if (m_resizePending > 0) {
        resize();
        --m_resizePending;
    }
}

void WindowSizeController::sizeMaximized()
{
    resize();
    // After a maximise, the next two restored events each resize again; systemCommand resets this
    // to one.
    m_resizePending = 2;
}

void WindowSizeController::sizeMoveFinished()
{
    resize();
}

void WindowSizeController::sizeChanged(int width, int height)
{
    if (m_sizeGuard > 0 && width == m_frameWidth && height == m_frameHeight) {
        --m_sizeGuard;
        return;
    }
    resize();
}

void WindowSizeController::resize()
{
    m_sizeGuard = 2;
    const WindowRect client = m_port.clientRect();
    setFrame(client.width, client.height);
    m_port.setDesignResolution(m_design);
}

void WindowSizeController::setFrame(int width, int height)
{
    m_frameWidth = width;
    m_frameHeight = height;
    m_port.setFrameSize(width, height);
}
