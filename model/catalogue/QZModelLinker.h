#pragma once

#include "model/framework/QZModel.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;

// Joins two placed object models of a level section: a revolute joint with a
// motor, or the second object attached to the first.
class QZModelLinker : public QZModel {
public:
    explicit QZModelLinker(const std::string& name = std::string());

    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;

    QZModel* objectA() const { return m_objectA; }
    QZModel* objectB() const { return m_objectB; }
    void setObjectA(QZModel* object) { m_objectA = object; }
    void setObjectB(QZModel* object) { m_objectB = object; }
    // Both ends set and different: a linker from an object to itself would
    // make it its own child or a joint of a body with itself.
    bool hasUsableEnds() const;

    float speed() const;
    float torque() const;
    bool buttonActivated() const;

private:
    QZModel* m_objectA = nullptr;
    QZModel* m_objectB = nullptr;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_torque;
    QZPAttributeBoolean* m_buttonActivated;
};
