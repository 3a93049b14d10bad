#pragma once

#include "model/framework/QZModel.h"

#include <string>
#include <utility>
#include <vector>

// Base of the component models: the behaviour settings that an asset or a
// scene carries as children.
class QZModelComponent : public QZModel {
public:
    explicit QZModelComponent(const std::string& className);

    QZModel* duplicate() override;

    // The compound whose child list holds this component.
    QZModelCompound* parentCompound() const override { return m_parent; }
    void setParentCompound(QZModelCompound* parent) override;
    QZModelCompound* parent() const { return m_parent; }
    void setParent(QZModelCompound* parent) { setParentCompound(parent); }

    // The sprite container that the component's animation wraps, or null.
    virtual QZModel* image() const { return nullptr; }
    // Rebuilds choice lists from the models in the store.
    virtual void refreshOptions() {}

    // The event items of the on-screen controls in the store, in store order
    // (control buttons of the component action, switches, swipe areas);
    // controls of equal names yield one set of items.
    static std::vector<std::pair<std::string, std::string>> controlEventItems();

protected:
    // A new unregistered component of this class with one reference.
    virtual QZModelComponent* makeSameClass() const = 0;

private:
    QZModelCompound* m_parent = nullptr;
};
