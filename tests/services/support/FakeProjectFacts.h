/*
 * Stands in for the project facts while a test runs: constructing one installs it, and destroying
 * it installs none, so one should live at a time. Each getter returns a copy of the public field
 * the test sets.
 */
#pragma once

#include "services/QZPProjectFacts.h"

// Project facts that a test fills in; installed while it lives.
class FakeProjectFacts : public QZPProjectFacts {
public:
    FakeProjectFacts() { QZPProjectFacts::install(this); }
    ~FakeProjectFacts() override { QZPProjectFacts::install(nullptr); }

    std::string projectVersion() const override { return version; }
    std::string scoreType() const override { return score; }
    std::vector<std::string> characterPurchaseMethods() const override { return methods; }
    std::vector<PowerupRefill> powerupRefills() const override { return refills; }
    std::vector<ScreenAds> screenAds() const override { return ads; }
    std::vector<engine::CCPoint> initialCharacterPositions() const override { return spawns; }

    // Only the version has a default value; every other fact starts empty.
    std::string version = "1.0.0";
    std::string score;
    std::vector<std::string> methods;
    std::vector<PowerupRefill> refills;
    std::vector<ScreenAds> ads;
    std::vector<engine::CCPoint> spawns;
};
