#pragma once

#include "engine/scene/CCLayer.h"
#include "engine/scene/CCScene.h"
#include "screens/QZPGameField.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A game field that records what it was asked, in order ("pause",
// "setPaused 1", "back", ...), with the sender where there is one. Base is
// the node class it stands on: a plain layer, or a screen when a test needs
// the field's screen model.
template <class Base>
class FakeGameFieldOn : public Base, public QZPGameField {
public:
    using Call = std::pair<std::string, engine::CCObject*>;

    static FakeGameFieldOn* create()
    {
        auto* field = new FakeGameFieldOn();
        field->autorelease();
        return field;
    }

    // A scene holding a new fake field as its child with tag 0 (the field
    // handed to `made` before it is added), as the field's builder makes it.
    template <class Made>
    static engine::CCScene* scene(Made made)
    {
        FakeGameFieldOn* field = create();
        made(field);
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(field, 0, 0);
        return scene;
    }
    static engine::CCScene* scene()
    {
        return scene([](FakeGameFieldOn*) {});
    }

    // The names of the calls so far.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Call& call : calls) out.push_back(call.first);
        return out;
    }

    engine::CCNode* fieldNode() override { return this; }
    engine::CCNode* overlay() const override { return overlayNode; }
    void refreshOverlay() override { note("refreshOverlay"); }
    bool isPaused() const override { return paused; }
    void setPaused(bool on) override
    {
        paused = on;
        note(on ? "setPaused 1" : "setPaused 0");
    }
    void pause(engine::CCObject* button) override { note("pause", button); }
    void requestRestart() override { note("requestRestart"); }
    void restartFromStart() override { note("restartFromStart"); }
    void clearSwitchStates() override { note("clearSwitchStates"); }
    void rewindAnimations() override { note("rewindAnimations"); }
    bool isGameOver() const override { return gameOver; }
    void setGameOver(bool over) override
    {
        gameOver = over;
        note(over ? "setGameOver 1" : "setGameOver 0");
    }
    void backButtonAction(engine::CCObject* sender) override { note("back", sender); }
    void enterBackground() override { note("enterBackground"); }
    void enterForeground() override { note("enterForeground"); }

    std::vector<Call> calls;
    engine::CCNode* overlayNode = nullptr; // a child of the field, when set
    bool paused = false;
    bool gameOver = false;
    // Runs at each call with its name, while the call happens.
    std::function<void(const std::string&)> onCall;

private:
    void note(const char* name, engine::CCObject* sender = nullptr)
    {
        calls.emplace_back(name, sender);
        if (onCall) onCall(name);
    }
};

using FakeGameField = FakeGameFieldOn<engine::CCLayer>;

} // namespace testing_support
