/*
 * Declares the scene model. Its float attributes back the speed and deletion getters until
 * loadConnections moves those values into components; after that, the cached component pointers
 * answer instead. The child overrides keep those caches in step with the child list.
 */
#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelScreen.h"

class QZModelComponentDeletionThreshold;
class QZModelComponentForcedMovement;
class QZPAttributeFloat;
class QZPAttributePoint;

// A game-field scene: the "World" physics and game-speed parameters, the
// object frame with its four edge states, and optional forced-movement and
// deletion-threshold components that override the scene's own values.
class QZModelScreenScene : public QZModelScreen {
public:
    explicit QZModelScreenScene(const std::string& name = "Untitled");

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    // Then moves old scene values into components.
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;
    void copyAttributes(QZModel* source) override;
    std::vector<QZModel*> childrenOfClasses(std::initializer_list<std::string_view> classNames) const override;
    // These three overrides keep m_forcedMovement and m_deletionThreshold in step with the child
    // list.
    void addChild(QZModel* child) override;
    void insertChild(QZModel* child, int position) override;
    void removeChild(QZModel* child) override;

    engine::CCPoint gravity() const;
    float timeWarp() const;
    float friction() const;
    float velocityDrag() const;
    float bounce() const;
    float scoreMultiplier() const;
    float gameDirection() const;
    float cameraSmooth() const;
    // These five getters read the matching component first and fall back to the scene attribute.
    float gameSpeedMin() const;
    float gameSpeedMax() const;
    float speedIncrease() const;
    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;
    engine::CCRect objectFrameRect() const { return m_objectFrameRect; }
    // 0 for an index outside 0..3.
    int objectFrameEdgeState(int index) const;
    QZModelComponentForcedMovement* forcedMovement() const { return m_forcedMovement; }
    QZModelComponentDeletionThreshold* deletionThreshold() const { return m_deletionThreshold; }

    static QZModelScreenScene* findOrCreate(const std::string& key);
    static std::string nextFreeSceneKey();

private:
    // Runs in the constructor and only changes the speed defaults for major-version-1 projects.
    void applyLegacyDefaults();
    // Caches the child as one of the two components if the child list holds it.
    void noteChild(QZModel* child);

    QZPAttributePoint* m_gravity;
    QZPAttributeFloat* m_timeWarp;
    QZPAttributeFloat* m_gameSpeedMin;
    QZPAttributeFloat* m_gameSpeedMax;
    QZPAttributeFloat* m_speedIncrease;
    QZPAttributeFloat* m_friction;
    QZPAttributeFloat* m_velocityDrag;
    QZPAttributeFloat* m_bounce;
    QZPAttributeFloat* m_scoreMultiplier;
    QZPAttributeFloat* m_gameDirection;
    QZPAttributeFloat* m_cameraSmooth;
    // The back and sides thresholds kept on the scene as a fallback. At the defaults of 300 and
    // 550, loadConnections creates no component from them.
    QZPAttributeFloat* m_backDeletion;
    QZPAttributeFloat* m_sidesDeletion;
    engine::CCRect m_objectFrameRect{0, 0, 1, 1};
    int m_edgeStates[4] = {0, 0, 0, 0};
    // These pointers are not owned here. They point at children and are cleared when those
    // children are removed.
    QZModelComponentDeletionThreshold* m_deletionThreshold = nullptr;
    QZModelComponentForcedMovement* m_forcedMovement = nullptr;
};
