/*
 * Two QZComponent subclasses built with make, which uses new without autorelease.
 * CountingComponent tallies each update, state change, transform edit and restore, and can log its
 * owner's state; FakeHealth records each hit and lowers its points.
 */
#pragma once
// Components for the object tests: one that counts what its owner tells it,
// one with a health side.

#include "objects/QZPObject.h"
#include "objects/components/QZComponent.h"

#include <vector>

class CountingComponent : public QZComponent {
public:
    static CountingComponent* make(std::vector<int>* stateLog = nullptr)
    {
        auto* c = new CountingComponent();
        c->log = stateLog;
        return c;
    }
    void update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    void stateChanged() override
    {
        ++stateChanges;
        // Appends only when a log was passed to make and the component has an owner, so a detached
        // component still counts but logs nothing.
        if (log && object()) log->push_back(object()->state());
    }
    void onTransformEdited() override { ++transformEdits; }
    void restoreActive(bool active) override
    {
        ++restores;
        // The base behaviour still runs after counting.
        QZComponent::restoreActive(active);
    }
    int updates = 0;
    // -1 marks that update has never run.
    float lastDt = -1;
    int stateChanges = 0;
    int transformEdits = 0;
    int restores = 0;
    std::vector<int>* log = nullptr;
};

class FakeHealth : public QZComponent, public QZPHealthTarget {
public:
    static FakeHealth* make(int health)
    {
        auto* c = new FakeHealth();
        c->points = health;
        return c;
    }
    QZPHealthTarget* healthTarget() override { return this; }
    bool damage(int amount, float seconds) override
    {
        hits.push_back({amount, seconds});
        // Points floor at zero: 5 points hit for 8 leave 0, hit for 3 leave 2; every hit is
        // recorded and reported as applied.
        points = points > amount ? points - amount : 0;
        return true;
    }
    int health() const override { return points; }
    void startDeathTimer() override { ++deathTimers; }
    struct Hit {
        int amount;
        float seconds;
    };
    std::vector<Hit> hits;
    int points = 0;
    int deathTimers = 0;
};
