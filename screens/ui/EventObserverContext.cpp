/*
 * Provides one shared observer context. It keeps no state and answers each call by asking the
 * navigator, the settings controller or the score record at that moment.
 */
#include "screens/ui/EventObserverContext.h"

#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "model/framework/QZModel.h"
#include "screens/QZPGameField.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ui/QZPScreenUi.h"

namespace {

class NavigatorObserverContext : public EventObserverContext {
public:
    // A layer that does not cast to QZPScreen counts as absent.
    bool hasUiLayer() override { return uiLayer() != nullptr; }
    bool isGameOver() override
    {
        const QZPGameField* field = QZPScreenNavigator::shared()->currentGameField();
        // With no current game field, the game is not over.
        return field && field->isGameOver();
    }

    std::string uiScreenName() override
    {
        QZPScreen* ui = uiLayer();
        // An empty name when there is no UI layer or it has no model.
        return ui && ui->model() ? ui->model()->name() : std::string();
    }

    int screenPlayedCount(const std::string& screenName) override
    {
        return QZPSettingsController::shared()->screenPlayedCount(screenName);
    }

    void incrementScreenPlayed(const std::string& screenName) override
    {
        QZPSettingsController::shared()->incrementScreenPlayed(screenName);
    }

    int destinationSectionId() override { return QZPScreenNavigator::shared()->destinationSectionId(); }
    std::vector<ScreenGraph::Section> levelSections() override { return QZPScreenNavigator::shared()->levelSections(); }
    const QZPScoreRecord& currentScoreRecord() override { return ::currentScoreRecord(); }

    void goToScreen(const std::string& name, int sectionId, bool restartField, FieldPause pause,
                    bool scoreFlag) override
    {
        // Only a QZPScreenUi layer can redirect; otherwise the call does nothing.
        if (auto* ui = dynamic_cast<QZPScreenUi*>(uiLayer()))
            ui->goToScreen(name, sectionId, restartField, pause, scoreFlag);
    }

private:
    // Null when the navigator's current UI layer is not a QZPScreen.
    static QZPScreen* uiLayer() { return dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer()); }
};

} // namespace

std::shared_ptr<EventObserverContext> EventObserverContext::shared()
{
    // Made on the first call as a function-local static, with thread-safe initialisation; every
    // caller gets the same instance.
    static const std::shared_ptr<EventObserverContext> context = std::make_shared<NavigatorObserverContext>();
    return context;
}
