#pragma once

#include "model/framework/QZModel.h"

class QZPAttributeAction;
class QZPAttributePoint;

// A node of the screen graph: it stands for one screen model and has one
// input and one action output per way of leaving that screen.
class QZNode : public QZModel {
public:
    QZNode(const std::string& className, const std::string& name);
    ~QZNode() override;

    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    void unregister() override;
    QZModel* duplicate() override;
    void copyAttributes(QZModel* source) override;

    // QZModelScreen or QZModelScreenScene, or null.
    QZModel* screenModel() const { return m_screenModel; }
    void setScreenModel(QZModel* screen) { m_screenModel = screen; }
    QZPAttributeAction* inputAttribute() const { return m_inputAttribute; }
    QZPAttributePoint* positionAttribute() const { return m_positionAttribute; }
    // Adds an output for every navigating object of the screen that has none.
    void rebuildOutputs();
    // The output (action attribute with link direction 1) of that name, or null.
    QZPAttributeAction* outputNamed(const std::string& name) const;

    static bool isScreenModel(const QZModel* model);

protected:
    // A new node of this node's own class, not registered.
    virtual QZNode* makeSameClass() const;
    void addOutputIfMissing(const std::string& name);

private:
    QZModel* m_screenModel = nullptr;
    QZPAttributeAction* m_inputAttribute = nullptr;
    QZPAttributePoint* m_positionAttribute = nullptr;
};
