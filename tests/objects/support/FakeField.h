#pragma once
// A game field as runtime objects see it: a plain world node, recording the
// teleports, screen jumps and mirrors they ask for. Installs itself as the
// current field while it lives.

#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "objects/QZPFieldServices.h"

#include <string>
#include <vector>

class FakeField : public QZPFieldServices {
public:
    struct Teleport {
        QZPObjectAsset* object;
        engine::CCNode* target;
    };
    struct Jump {
        std::string name;
        bool paused;
        bool restart;
        bool keepScores;
    };

    explicit FakeField(QZPPhysicsWorld* world = nullptr) : m_physics(world), node(engine::CCNode::create())
    {
        QZPFieldServices::setCurrent(this);
    }
    ~FakeField() override { QZPFieldServices::setCurrent(nullptr); }

    QZPPhysicsWorld* physicsWorld() override { return m_physics; }
    engine::CCNode* worldNode() override { return node.get(); }
    QZPGameFieldCamera* camera() override { return nullptr; }
    bool isPaused() const override { return false; }
    void addObjectAtUnit(QZPObjectAsset*, QZPObjectAsset*) override {}
    void requestRestart() override {}
    void flash(float) override {}
    void shake(float) override {}
    bool queueTeleport(QZPObjectAsset* object, engine::CCNode* target) override
    {
        teleports.push_back({object, target});
        return acceptsTeleports;
    }
    void showScreen(const std::string& name, bool paused, bool restart, bool keepScores) override
    {
        jumps.push_back({name, paused, restart, keepScores});
    }
    void removeMirror(QZPObject* mirror) override { removedMirrors.push_back(mirror); }

    QZPPhysicsWorld* m_physics;
    engine::RefPtr<engine::CCNode> node;
    std::vector<Teleport> teleports;
    bool acceptsTeleports = true; // false: the field refuses every copy
    std::vector<Jump> jumps;
    std::vector<QZPObject*> removedMirrors;
};
