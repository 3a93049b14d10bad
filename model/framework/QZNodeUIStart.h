#pragma once

#include "model/framework/QZNodeUI.h"

// The start of the flow: input "---" closed to links, output "Load".
class QZNodeUIStart : public QZNodeUI {
public:
    explicit QZNodeUIStart(const std::string& name = "QZNodeUIStart");
    QZPAttributeAction* loadOutput() const { return m_loadOutput; }

protected:
    QZNode* makeSameClass() const override;

private:
    QZPAttributeAction* m_loadOutput = nullptr;
};
