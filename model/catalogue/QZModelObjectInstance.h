#pragma once

#include "model/catalogue/QZModelObject.h"

// A placed copy of another placed object: spawning and the image are the
// referenced object's.
class QZModelObjectInstance : public QZModelObject {
public:
    QZModelObjectInstance();

    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    void copyAttributes(QZModel* source) override;
    QZModel* duplicate() override;
    // Forwarded to the reference. Instances that refer to each other in a
    // cycle (or to themselves) stop at the first repeat with the plain
    // object's answer.
    bool isSpawner() const override;
    float spawnInterval() const override;
    QZModel* image() const override;

    QZModel* reference() const { return m_reference; }
    int referenceId() const { return m_referenceId; }
    void setReference(QZModel* reference);

private:
    QZModelObject* forwardTarget() const;

    QZModel* m_reference = nullptr;
    int m_referenceId = -1;
    mutable bool m_forwarding = false;
};
