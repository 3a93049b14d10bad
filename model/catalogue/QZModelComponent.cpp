/*
 * Shared base behaviour for components: duplication through the subclass's makeSameClass, parent
 * bookkeeping kept in step with the compound's child list, and a list of control event items built
 * from the store.
 */
#include "model/catalogue/QZModelComponent.h"

#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelController.h"

#include <set>

QZModelComponent::QZModelComponent(const std::string& className) : QZModel(className, std::string()) {}

QZModel* QZModelComponent::duplicate()
{
    return QZStoreAccess::registeredCopy(makeSameClass(), this);
}

void QZModelComponent::setParentCompound(QZModelCompound* parent)
{
    if (parent == m_parent) return;
    QZModelCompound* old = m_parent;
    // The new parent is stored before the old and new compounds are told, so that if removeChild
    // or addChild calls back here, the equality test ends the call.
    m_parent = parent;
    if (old) old->removeChild(this);
    if (parent) parent->addChild(this);
}

std::vector<std::pair<std::string, std::string>> QZModelComponent::controlEventItems()
{
    std::vector<std::pair<std::string, std::string>> items;
    std::set<std::string> firstLabels;
    QZModelController* store = QZModelController::sharedInstance();
    for (QZModel* control : store->modelsOfClass("QZModelObjectButtonControl")) {
        auto* button = dynamic_cast<QZModelObjectButton*>(control);
        if (!button || button->action() != "kInputControllerActionButton") continue;
        const std::string name = control->name();
        // Duplicates are found by the first label of each kind, so a button and a switch that
        // share a name both appear.
        if (!firstLabels.insert("Button - " + name).second) continue;
        items.emplace_back("kButton-" + name + "-0", "Button - " + name);
    }
    for (QZModel* control : store->modelsOfClass("QZModelObjectButtonSwitch")) {
        const std::string name = control->name();
        if (!firstLabels.insert("Switch A - " + name).second) continue;
        items.emplace_back("kSwitch-" + name + "-0", "Switch A - " + name);
        // A switch named Door yields ("kSwitch-Door-0", "Switch A - Door") and ("kSwitch-Door-1",
        // "Switch B - Door").
        items.emplace_back("kSwitch-" + name + "-1", "Switch B - " + name);
    }
    static const char* const kSwipeLabels[] = {"Swipe Left - ", "Swipe Right - ", "Swipe Top - ", "Swipe Bottom - "};
    for (QZModel* control : store->modelsOfClass("QZModelObjectSwipeControl")) {
        const std::string name = control->name();
        if (!firstLabels.insert(kSwipeLabels[0] + name).second) continue;
        // Indices 0 to 3 follow kSwipeLabels: left, right, top, bottom.
        for (int i = 0; i < 4; ++i) {
            items.emplace_back("kSwipe-" + name + "-" + std::to_string(i), kSwipeLabels[i] + name);
        }
    }
    return items;
}
