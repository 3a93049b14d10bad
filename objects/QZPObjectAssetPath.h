#pragma once
// An invisible guide: objects that come within its search radius of its
// position are caught and their bodies pulled along its chain of points
// (a conveyor, a rail, a wind current, an orbit); at the end of the points
// it stops, loops or turns back by its play mode. It has no body of its own.
// A carried object is not retained: its removal listener drops its entry.

#include "objects/QZPObjectAsset.h"

#include <vector>

class QZModelObjectAssetPath;

class QZPObjectAssetPath : public QZPObjectAsset {
public:
    enum PlayMode { kPlaySingle = 0, kPlayLoop = 1, kPlayPingPong = 2 };
    enum Affected { kAffectAll = 0, kAffectCharacters = 1, kAffectUnits = 2 };

    struct Carried {
        QZPObjectAsset* object = nullptr;
        int index = 0;
        engine::CCPoint target;
        int direction = 1;
        float gravityScale = 1; // given back on release
    };

    static QZPObjectAssetPath* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetPath(QZModelObjectAssetPath* model, bool ownsModel);
    ~QZPObjectAssetPath() override;

    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void update(float dt) override;
    void cleanup() override;
    void setState(int state) override;
    engine::CCRect objectRect() const override;

    void catchObjects(engine::CCArray* children);
    void attach(QZPObjectAsset* object);
    void advance();
    // Lets one carried object go (the reference-count release stays visible).
    void release(QZPObjectAsset* object);
    using QZPObjectAsset::release;
    void onCarriedRemoved(QZPObjectAsset* object);
    // Point i plus the path's position; the position itself outside the list.
    engine::CCPoint pointAt(int index) const;

    const std::vector<Carried>& carried() const { return m_carried; }
    int playMode() const { return m_playMode; }
    int affected() const { return m_affected; }
    bool isCatching() const { return m_catching; }

private:
    bool accepts(QZPObjectAsset* object) const;
    void letGo(const Carried& entry);
    void releaseAll();

    QZModelObjectAssetPath* m_pathModel;
    std::vector<Carried> m_carried;
    int m_playMode = kPlaySingle;
    int m_affected = kAffectAll;
    bool m_catching = true;
    int m_assetFilter = -1;
};
