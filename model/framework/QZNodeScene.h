#pragma once

#include "model/framework/QZNode.h"

// A game-field scene node: input "Load", output "UI" for its overlay.
class QZNodeScene : public QZNode {
public:
    explicit QZNodeScene(const std::string& name = "QZNodeScene");
    QZPAttributeAction* uiOutput() const { return m_uiOutput; }

protected:
    QZNode* makeSameClass() const override;

private:
    QZPAttributeAction* m_uiOutput = nullptr;
};
