#pragma once

#include "model/framework/QZModel.h"

#include <vector>

namespace engine {
class CCArray;
}
class QZModelLinker;
class QZModelObject;
class QZPAttributeFloat;

// A piece of level: placed object models and the linkers between them, with
// the distance range in which the game field may place it.
class QZModelLevelSection : public QZModel {
public:
    explicit QZModelLevelSection(const std::string& name = "Untitled");
    ~QZModelLevelSection() override;

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    // Excludes (or includes) every child with the section.
    void setExcluded(bool excluded) override;
    // A copy with copies of the children and of the linkers between them,
    // registered directly after this section.
    QZModel* duplicate() override;

    // The registered, not excluded sections of a scene, in store order.
    static std::vector<QZModelLevelSection*> sectionsOfScreen(int screenId);

    float startDistance() const;
    float endDistance() const;
    float width() const;
    int playCooldown() const;
    bool isMuted() const { return m_muted; }
    bool isSolo() const { return m_solo; }
    bool isInitSection() const { return m_initSection; }
    int cooldown() const { return m_cooldown; }
    void setCooldown(int cooldown) { m_cooldown = cooldown; }
    int parentScreenId() const { return m_parentScreenId; }
    void setParentScreenId(int id) { m_parentScreenId = id; }
    float placedDistance() const { return m_placedDistance; }
    void setPlacedDistance(float distance) { m_placedDistance = distance; }
    std::vector<QZModelObject*> children() const;
    std::vector<QZModelLinker*> childLinkers() const;
    void addChildObject(QZModelObject* child);
    void addChildLinker(QZModelLinker* linker);

private:
    float m_placedDistance = 0;
    bool m_initSection = false;
    bool m_muted = false;
    bool m_solo = false;
    int m_cooldown = 0;
    engine::CCArray* m_children;
    engine::CCArray* m_childLinkers;
    int m_parentScreenId = -1;
    QZPAttributeFloat* m_startDistance;
    QZPAttributeFloat* m_endDistance;
    QZPAttributeFloat* m_width;
    QZPAttributeFloat* m_playCooldown;
};
