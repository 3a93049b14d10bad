/*
 * A UI screen node whose input is named Load. refreshAllButtonChoices walks every registered
 * QZNodeUI with a screen and asks that screen's link to refresh its button choices for the node.
 */
#include "model/framework/QZNodeUI.h"

#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLinks.h"
#include "model/framework/QZPAttributeAction.h"

QZNodeUI::QZNodeUI(const std::string& className, const std::string& name) : QZNode(className, name)
{
    inputAttribute()->setName("Load");
}

QZNode* QZNodeUI::makeSameClass() const { return new QZNodeUI("QZNodeUI", "QZNodeUI"); }

void QZNodeUI::refreshAllButtonChoices()
{
    QZModelController* store = QZModelController::sharedInstance();
    // With auto refresh off, nothing is refreshed.
    if (!store->autoRefresh()) return;
    for (QZModel* model : store->modelsOfClass("QZNodeUI")) {
        auto* node = dynamic_cast<QZNodeUI*>(model);
        // Screens without the screen link are skipped.
        if (!node || !node->screenModel()) continue;
        if (auto* screen = dynamic_cast<QZScreenModelLink*>(node->screenModel())) screen->refreshButtonChoices(node);
    }
}
