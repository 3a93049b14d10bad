/*
 * Forwards desktop key and gamepad events into the game. Bound-button, action and gamepad calls go
 * to QZPInputController, back goes out through the director's keypad dispatcher, and key codes
 * come from the first QZModelGeneralSettings model. ScenePresenter::waiting() gates both new
 * presses and whether the game field counts as current.
 */
#include "desktop/DesktopInputSink.h"

#include "engine/input/CCKeypadDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "desktop/KeyBindings.h"
#include "objects/gameplay/QZPInputController.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "screens/ScenePresenter.h"

#include <utility>

DesktopInputSink::DesktopInputSink(TopScreen topScreen, GameFieldCurrent gameFieldCurrent)
    : m_topScreen(std::move(topScreen)), m_gameFieldCurrent(std::move(gameFieldCurrent))
{
}

bool DesktopInputSink::pressBoundButtons(int editorKey)
{
    // Without a TopScreen callback the controller is given a null screen.
    return QZPInputController::pressBoundButtons(editorKey, m_topScreen ? m_topScreen() : nullptr);
}

void DesktopInputSink::releaseBoundButtons(int editorKey)
{
    QZPInputController::releaseBoundButtons(editorKey);
}

void DesktopInputSink::cancelBoundButtons(int editorKey)
{
    QZPInputController::cancelBoundButtons(editorKey);
}

bool DesktopInputSink::keyBindings(KeyBindings& out)
{
    // Returns false, leaving out untouched, when no general settings model exists yet.
    auto* settings = dynamic_cast<QZModelGeneralSettings*>(
        QZModelController::sharedInstance()->firstModelOfClass("QZModelGeneralSettings"));
    if (!settings) return false;
    // This order fixes what each slot means (slot 0 up, 1 down, and so on to 9 jump); the loop
    // below reads kSlotCount entries, so kSlotCount must not exceed these ten.
    const int codes[] = {settings->moveUpKey(), settings->moveDownKey(), settings->moveLeftKey(),
        settings->moveRightKey(), settings->motorCWKey(), settings->motorCCWKey(), settings->rotateLeftKey(),
        settings->rotateRightKey(), settings->shootKey(), settings->jumpKey()};
    for (std::size_t i = 0; i < KeyBindings::kSlotCount; ++i) out.setCode(i, codes[i]);
    return true;
}

void DesktopInputSink::actionBegin(int action, int editorKey)
{
    // Key actions carry no screen and name their editor key as the input source.
    QZPInputController::shared()->actionBegin(action, nullptr, QZPInputSource::key(editorKey));
}

void DesktopInputSink::actionEnd(int action, int editorKey)
{
    QZPInputController::shared()->actionEnd(action, nullptr, QZPInputSource::key(editorKey));
}

void DesktopInputSink::backRequested()
{
    engine::CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(engine::kTypeBackClicked);
}

bool DesktopInputSink::takesPresses()
{
    return !ScenePresenter::waiting();
}

bool DesktopInputSink::gameFieldCurrent()
{
    // A field built for a screen that waits for its pictures is not on show yet.
    return gameFieldBuilt() && !ScenePresenter::waiting();
}

bool DesktopInputSink::gameFieldBuilt()
{
    // An empty callback counts as no field built.
    return m_gameFieldCurrent && m_gameFieldCurrent();
}

void DesktopInputSink::gamepadButtonPressed(int button)
{
    QZPInputController::shared()->gamepadButtonPressed(button);
}

void DesktopInputSink::gamepadButtonReleased(int button)
{
    QZPInputController::shared()->gamepadButtonReleased(button);
}

void DesktopInputSink::gamepadAxisMoved(int value, int axis)
{
    QZPInputController::shared()->gamepadAxisMoved(value, axis);
}
