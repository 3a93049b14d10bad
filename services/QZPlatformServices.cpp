/*
 * Routes the game's platform requests to the desktop pieces. Exit saves progress first, then asks
 * the window layer to close, or ends the director when there is none. A window-mode change goes
 * only to an installed window layer. Alerts go to the installed dialog, and a pending completion
 * hears the answer. Score reporting checks the score type.
 */
#include "services/QZPlatformServices.h"

#include "engine/base/Log.h"
#include "engine/platform/CCDirector.h"
#include "services/QZPAlertDialog.h"
#include "services/QZPProgressTables.h"
#include "services/QZPProjectFacts.h"
#include "services/QZPSettingsController.h"
#include "services/QZPWindowRequests.h"

#include <cstdio>

QZPlatformServices* QZPlatformServices::shared()
{
    static QZPlatformServices services;
    return &services;
}

void QZPlatformServices::exitApplication()
{
    debugLog("Exit");
    std::printf("Doing exit...\n");
    std::fflush(stdout);
    // Every way out keeps the progress of this run.
    QZPSettingsController::saveBeforeExit();
    if (QZPWindowRequests* window = QZPWindowRequests::current())
        window->postClose();
    else
        engine::CCDirector::sharedDirector()->end();
}

void QZPlatformServices::switchWindowMode(bool fullscreen)
{
    if (QZPWindowRequests* window = QZPWindowRequests::current()) window->postFullscreen(fullscreen);
}

void QZPlatformServices::showAlert(const std::string& message, engine::CCObject* target, QZAlertCallback callback)
{
    m_alertTarget = target;
    m_alertCallback = callback;
    // With a completion the alert is a question; without one, a notice.
    const bool question = m_alertTarget && m_alertCallback;
    // Without an installed dialog, a question is answered true at once.
    bool answer = true;
    if (QZPAlertDialog* dialog = QZPAlertDialog::current())
        answer = dialog->show(question ? QZPAlertDialog::Kind::Question : QZPAlertDialog::Kind::Notice, message);
    // The completion runs here, after the dialog has returned, so the target hears the answer
    // before showAlert returns.
    if (question && m_alertTarget && m_alertCallback) (m_alertTarget->*m_alertCallback)(answer);
}

void QZPlatformServices::clearAlertCallback(const engine::CCObject* target)
{
    // Only the object whose completion is pending can clear it; a call from any other target
    // leaves it in place.
    if (m_alertTarget != target) return;
    m_alertTarget = nullptr;
    m_alertCallback = nullptr;
}

void QZPlatformServices::reportScore()
{
    const std::string type = QZPProjectFacts::current().scoreType();
    // Any other score type, including an empty one, reports nothing.
    if (type != "Distance" && type != "Coins Collected" && type != "Points Collected") return;
    // Nothing is sent on this platform; the record is only looked up.
    (void)gScoreRecords.find(currentSceneKey());
}
