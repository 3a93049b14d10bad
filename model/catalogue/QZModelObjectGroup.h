/*
 * Declares the group model: depth-sorting settings as attributes, members in a retained engine
 * array, and a flag noting whether a character was ever added.
 */
#pragma once

#include "model/catalogue/QZModelObject.h"

#include <vector>

namespace engine {
class CCArray;
}
class QZPAttributeBoolean;
class QZPAttributeEnum;

// A group of placed objects that can keep their depth sorted.
class QZModelObjectGroup : public QZModelObject {
public:
    QZModelObjectGroup();
    ~QZModelObjectGroup() override;

    engine::CCDictionary* connectionsDictionary() override;
    // Reads only "objects".
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;

    bool autoDepthSorting() const;
    std::string sortDirection() const;
    std::string sortOrder() const;
    bool containsObject(const QZModel* model) const;
    bool hasSeveralObjects() const;
    bool containsCharacter() const { return m_containsCharacter; }
    std::vector<QZModel*> objects() const;
    void addObject(QZModel* model);

private:
    QZPAttributeBoolean* m_autoDepthSorting;
    QZPAttributeEnum* m_sortDirection;
    QZPAttributeEnum* m_sortOrder;
    // Owned by the group: allocated in the constructor and released in the destructor.
    engine::CCArray* m_objects;
    // Set by addObject when a member's class is "QZModelObjectAssetCharacter"; nothing resets it.
    bool m_containsCharacter = false;
};
