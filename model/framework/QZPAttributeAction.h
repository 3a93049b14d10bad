#pragma once

#include "model/framework/QZPAttribute.h"

#include <vector>

// One end of an action link of the screen graph. An output has at most one
// target (an input); an input lists every output that targets it. Both sides
// always agree, and an attribute drops its links when it goes.
class QZPAttributeAction : public QZPAttribute {
public:
    QZPAttributeAction(QZModel* model, int option);
    ~QZPAttributeAction() override;

    bool isOutput() const { return linkDirection() == kQZPLinkOutput; }
    const std::vector<QZPAttributeAction*>& links() const { return m_links; }
    // An output's target, or null (also for inputs).
    QZPAttributeAction* target() const;
    bool linkEnabled() const { return m_linkEnabled; }
    void setLinkEnabled(bool enabled) { m_linkEnabled = enabled; }
    bool isLinkedTo(const QZPAttribute* attribute) const;

    void link(QZPAttributeAction* other);
    // On an input: forgets the output and makes it drop its target.
    void removeSource(QZPAttributeAction* output);

    void loadLinks(engine::PropertyListView entry) override;
    engine::CCDictionary* linksDictionary() const override;
    void unlinkAll() override;
    void copyFrom(const QZPAttribute* source) override;

private:
    void refreshScreenGraphChoices() const;

    std::vector<QZPAttributeAction*> m_links;
    bool m_linkEnabled = true;
};
