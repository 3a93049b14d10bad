#pragma once

#include "services/QZPServiceCallbacks.h"

#include <string>

// Exit, window mode, alerts, score reporting and links. On this desktop exit
// and window mode are real (posted to the window); an alert is shown by the
// installed alert dialog (answered "yes" at once without one) and its answer
// reaches its completion inside the call that showed it; score reporting, web
// links, the social page and the custom interstitial have no service here and
// do nothing, so the buttons that ask for them simply go on.
class QZPlatformServices {
public:
    static QZPlatformServices* shared();

    // Saves progress, then asks the window to close.
    void exitApplication();
    void switchWindowMode(bool fullscreen);
    // Stores the completion; with both parts set the alert is a question whose
    // answer reaches the completion before this returns, else a notice.
    void showAlert(const std::string& message, engine::CCObject* target, QZAlertCallback callback);
    // Clears the stored completion when it belongs to this target.
    void clearAlertCallback(const engine::CCObject* target);
    bool isScoreReportingEnabled() const { return m_scoreReportingEnabled; }
    void reportScore();
    void openUrl(const std::string& /*url*/) {}
    void openFacebookPage(const std::string& /*url*/, const std::string& /*id*/) {}
    void showCustomInterstitial() {}

private:
    QZPlatformServices() = default;

    bool m_scoreReportingEnabled = false;
    engine::CCObject* m_alertTarget = nullptr;
    QZAlertCallback m_alertCallback = nullptr;
};
