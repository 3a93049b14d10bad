#pragma once

#include "model/framework/QZNode.h"

// A UI screen node (menu or overlay): input "Load".
class QZNodeUI : public QZNode {
public:
    explicit QZNodeUI(const std::string& className = "QZNodeUI", const std::string& name = "QZNodeUI");

    // While auto refresh is on: every registered "QZNodeUI" with a screen
    // model lets that screen refresh its buttons' choices for the node.
    static void refreshAllButtonChoices();

protected:
    QZNode* makeSameClass() const override;
};
