#pragma once

#include "model/framework/QZModel.h"

#include <vector>

// A model with an ordered list of child models (component models), written
// as "components". Children are not retained: the store owns them.
class QZModelCompound : public QZModel {
public:
    QZModelCompound(std::string_view className, std::string_view name);
    ~QZModelCompound() override;

    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    virtual void addChild(QZModel* child);
    // The slot is the position taken modulo (count + 1); slot count is the end.
    virtual void insertChild(QZModel* child, int position);
    virtual void removeChild(QZModel* child);

    QZModel* childByClass(std::string_view className) const;
    std::vector<QZModel*> children() const { return m_children; }
    const std::vector<QZModel*>& childrenRef() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    bool hasChild(const QZModel* child) const;
    void duplicateChildrenOf(const QZModelCompound* other);

    // Whether a model may be a child: the component model classes.
    static bool isComponentModel(const QZModel* model);

private:
    std::vector<QZModel*> m_children;
};
