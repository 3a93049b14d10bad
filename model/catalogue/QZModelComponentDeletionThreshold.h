#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeFloat;

// A scene's distances behind and beside the view at which objects are deleted.
class QZModelComponentDeletionThreshold : public QZModelComponent {
public:
    QZModelComponentDeletionThreshold();

    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;
    void setBackDeletionThreshold(float value);
    void setSidesDeletionThreshold(float value);

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentDeletionThreshold(); }

private:
    QZPAttributeFloat* m_back;
    QZPAttributeFloat* m_sides;
};
