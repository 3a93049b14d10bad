/*
 * Checks KeyBindings, which reads the key attributes of the general settings into an ordered list
 * of slots, each tied to an action number, and KeyRouter, which turns a scan code into an editor
 * code and offers each press to its sink in turn: bound buttons first, then a settings action,
 * then Escape as back, else nothing. A release undoes exactly what its press did, whatever changed
 * in between, and a repeated press of a held key is ignored. Keys sharing one editor code act as a
 * single key, endHeldKeys ends every hold at a focus loss, and while the sink takes no press, new
 * presses reach nothing.
 */
#include "desktop/KeyBindings.h"
#include "desktop/KeyInputSink.h"
#include "desktop/KeyRouter.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The editor codes these give show in the call strings: Space 32, Escape 16777216 (0x01000000),
// Left 16777234 (0x01000012), A 65.
constexpr int kSpace = 0x39, kReturn = 0x1C, kEscape = 0x01, kLeft = 0xCB, kRight = 0xCD, kA = 0x1E;
// Two keys each that the key table gives one editor code: '-' (45) and '/' (47).
constexpr int kMinus = 0x0C, kPadMinus = 0x4A, kSlash = 0x35, kPadSlash = 0xB5;

// Stands in for the screens: a press is taken only when its editor code is in boundKeys, and the
// bindings come from the codes map.
class FakeSink : public KeyInputSink {
public:
    bool pressBoundButtons(int key) override
    {
        calls.push_back("press " + std::to_string(key));
        return boundKeys.count(key) != 0;
    }
    void releaseBoundButtons(int key) override { calls.push_back("release " + std::to_string(key)); }
    void cancelBoundButtons(int key) override { calls.push_back("cancel " + std::to_string(key)); }
    bool keyBindings(KeyBindings& out) override
    {
        // Without general settings no binding can be read, so no key raises an action.
        if (!hasSettings) return false;
        out = KeyBindings::fromLookup([this](const char* name) {
            const auto it = codes.find(name);
            // A name missing from codes reads 0, the same as an unset Key attribute.
            return it == codes.end() ? 0 : it->second;
        });
        return true;
    }
    // The key that holds the action is the key whose press began it.
    void actionBegin(int action, int key) override
    {
        calls.push_back("begin " + std::to_string(action));
        holders[action] = key;
    }
    void actionEnd(int action, int key) override
    {
        calls.push_back("end " + std::to_string(action));
        // Fails the test if an action is ended with a key other than the one whose press began it.
        EXPECT_EQ(holders[action], key) << "action " << action;
    }
    void backRequested() override { calls.push_back("back"); }
    bool takesPresses() override { return takingPresses; }

    bool takingPresses = true;
    std::set<int> boundKeys;
    std::map<std::string, int> codes;
    bool hasSettings = true;
    std::vector<std::string> calls;
    std::map<int, int> holders;
};

} // namespace

// Outcomes by name in failure messages.
void PrintTo(KeyRouter::Outcome outcome, std::ostream* out)
{
    // Indexed by the outcome's integer value, so the names are listed in the order this mapping
    // assumes for the enumerators.
    const char* const names[] = {"Ignored", "Buttons", "Action", "Back", "Nothing"};
    *out << names[static_cast<int>(outcome)];
}

TEST(KeyBindings, FirstSlotInOrderWins)
{
    FakeSink sink;
    // Both slots hold 0x20.
    sink.codes = {{"Jump Key", 0x20}, {"Shoot Key", 0x20}};
    KeyBindings bindings;
    ASSERT_TRUE(sink.keyBindings(bindings));
    // Shoot Key is slot 8 and Jump Key slot 9 in the slot order, so the lookup stops at Shoot and
    // returns its action, 8, not jump's 5.
    EXPECT_EQ(bindings.actionFor(0x20), 8); // shoot comes before jump
}

TEST(KeyBindings, SlotOrderAndActions)
{
    const auto& slots = KeyBindings::slots();
    const char* names[] = {"Move Up Key", "Move Down Key", "Move Left Key", "Move Right Key", "Motor CW Key",
        "Motor CCW Key", "Rotate Left Key", "Rotate Right Key", "Shoot Key", "Jump Key"};
    // Action numbers do not follow slot order: Move Left is 4 and Move Right 3, and Jump, the last
    // slot, is 5.
    const int actions[] = {1, 2, 4, 3, 9, 10, 6, 7, 8, 5};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_STREQ(slots[i].attribute, names[i]);
        EXPECT_EQ(slots[i].action, actions[i]);
    }
}

TEST(KeyBindings, ZeroIsNoKeyAndNeverMatches)
{
    // With every slot at 0, a lookup of 0 must still return 0 rather than the first slot's action.
    KeyBindings unset; // every slot reads 0, like a Key attribute without a value
    EXPECT_EQ(unset.actionFor(0), 0);
}

// Space is bound both to a button and to Jump Key; the button takes it, so no action begins and
// the release goes to the buttons too.
TEST(KeyRouter, BoundButtonsTakeTheKeyBeforeAnyAction)
{
    FakeSink sink;
    sink.boundKeys = {0x20};
    sink.codes = {{"Jump Key", 0x20}};
    KeyRouter router(sink);
    EXPECT_EQ(router.keyPressed(kSpace), KeyRouter::Outcome::Buttons);
    EXPECT_EQ(router.keyReleased(kSpace), KeyRouter::Outcome::Buttons);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 32", "release 32"}));
}

// No button takes Left, so its editor code 16777234 becomes Move Left (action 4); the release ends
// that action and never calls release on the buttons.
TEST(KeyRouter, UnboundKeyRaisesTheSettingsAction)
{
    FakeSink sink;
    sink.codes = {{"Move Left Key", 0x01000012}};
    KeyRouter router(sink);
    EXPECT_EQ(router.keyPressed(kLeft), KeyRouter::Outcome::Action);
    EXPECT_EQ(router.keyReleased(kLeft), KeyRouter::Outcome::Action);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 16777234", "begin 4", "end 4"}));
}

// Return is not in the key table, so it stops before the sink; with boundKeys {0} and every slot
// at 0, passing editor code 0 on would have matched a button.
TEST(KeyRouter, ReturnReachesNothingEvenWithUnsetSlots)
{
    FakeSink sink; // every slot unset: all read 0
    sink.boundKeys = {0};
    KeyRouter router(sink);
    EXPECT_EQ(router.keyPressed(kReturn), KeyRouter::Outcome::Nothing);
    EXPECT_EQ(router.keyReleased(kReturn), KeyRouter::Outcome::Nothing);
    EXPECT_TRUE(sink.calls.empty());
}

// A key's release belongs to its press. Whatever the press made of the
// screens (the back key opened another screen, whose button is bound to the
// key; a button now takes a key that raised an action), the release undoes
// exactly what the press did.
TEST(KeyRouter, TheReleaseUndoesWhatThePressDidWhateverCameInBetween)
{
    struct Case {
        const char* what;
        int key;
        std::map<std::string, int> codes;
        bool boundAtPress;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"back, then a screen binding Escape", kEscape, {}, false, {"press 16777216", "back"}},
        {"an action, then a screen binding the key", kLeft, {{"Move Left Key", 0x01000012}}, false,
         {"press 16777234", "begin 4", "end 4"}},
        {"buttons, then a screen without them", kSpace, {{"Jump Key", 0x20}}, true,
         {"press 32", "release 32"}},
    };
    for (const Case& c : cases) {
        FakeSink sink;
        sink.codes = c.codes;
        // The editor code of each case's key: Escape 0x01000000, Left 0x01000012, Space 0x20.
        const int editorKey = c.key == kEscape ? 0x01000000 : c.key == kLeft ? 0x01000012 : 0x20;
        if (c.boundAtPress) sink.boundKeys = {editorKey};
        KeyRouter router(sink);
        router.keyPressed(c.key);
        // The screen changes between the press and the release.
        if (c.boundAtPress) sink.boundKeys.clear();
        else sink.boundKeys = {editorKey};
        router.keyReleased(c.key);
        EXPECT_EQ(sink.calls, c.calls) << c.what;
    }
}

// Space is bound, yet a release with no press seen by this router reaches nothing.
TEST(KeyRouter, AReleaseWithoutAPressHereReachesNothing)
{
    FakeSink sink;
    sink.boundKeys = {0x20};
    sink.codes = {{"Jump Key", 0x20}};
    KeyRouter router(sink);
    EXPECT_EQ(router.keyReleased(kSpace), KeyRouter::Outcome::Nothing);
    EXPECT_TRUE(sink.calls.empty());
}

// The buttons are still offered the key ("press 65"), but with no bindings to read and no button
// taking it, the outcome is Nothing.
TEST(KeyRouter, WithoutGeneralSettingsOnlyButtonsReact)
{
    FakeSink sink;
    sink.hasSettings = false;
    KeyRouter router(sink);
    EXPECT_EQ(router.keyPressed(kA), KeyRouter::Outcome::Nothing);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 65"}));
}

// The second press while held makes no call at all; after the release the key counts again and
// begins jump (5) anew.
TEST(KeyRouter, RepeatedPressOfAHeldKeyIsIgnored)
{
    FakeSink sink;
    sink.codes = {{"Jump Key", 0x20}};
    KeyRouter router(sink);
    router.keyPressed(kSpace);
    EXPECT_EQ(router.keyPressed(kSpace), KeyRouter::Outcome::Ignored);
    EXPECT_TRUE(router.isDown(kSpace));
    router.keyReleased(kSpace);
    EXPECT_FALSE(router.isDown(kSpace));
    EXPECT_EQ(router.keyPressed(kSpace), KeyRouter::Outcome::Action);
    EXPECT_EQ(sink.calls,
        (std::vector<std::string>{"press 32", "begin 5", "end 5", "press 32", "begin 5"}));
}

// Three cases: with nothing else, Escape is back and its release does nothing; a button bound to
// its editor code takes it; a settings slot holding that code turns it into an action (Shoot, 8)
// and back is not requested.
TEST(KeyRouter, EscapeIsBackOnlyWhenNothingElseTakesIt)
{
    {
        FakeSink sink;
        KeyRouter router(sink);
        EXPECT_EQ(router.keyPressed(kEscape), KeyRouter::Outcome::Back);
        EXPECT_EQ(router.keyReleased(kEscape), KeyRouter::Outcome::Nothing);
        EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 16777216", "back"}));
    }
    {
        FakeSink sink;
        sink.boundKeys = {0x01000000};
        KeyRouter router(sink);
        EXPECT_EQ(router.keyPressed(kEscape), KeyRouter::Outcome::Buttons);
        EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 16777216"}));
    }
    {
        FakeSink sink;
        sink.codes = {{"Shoot Key", 0x01000000}};
        KeyRouter router(sink);
        EXPECT_EQ(router.keyPressed(kEscape), KeyRouter::Outcome::Action);
        EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 16777216", "begin 8"}));
    }
}

// A key held when the window loses the focus is released in another window:
// that release never arrives. What the press began ends at the focus loss
// (a held button lets go without its action), and the key's next press
// counts again.
TEST(KeyRouter, AFocusLossEndsWhatTheHeldKeysBegan)
{
    FakeSink sink;
    sink.codes = {{"Jump Key", 0x20}, {"Move Right Key", 0x01000014}};
    // 'A' is 65, the editor code the table gives kA, so the A key holds a button.
    sink.boundKeys = {'A'};
    KeyRouter router(sink);
    router.keyPressed(kSpace);
    router.keyPressed(kA);
    router.keyPressed(kRight);
    router.keyPressed(kEscape);
    sink.calls.clear();

    // Ends in scan-code order: A (0x1E) is cancelled, then Space (0x39) ends jump 5, then Right
    // (0xCD) ends move right 3; Escape began back, which has no end.
    router.endHeldKeys();
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"cancel 65", "end 5", "end 3"}))
        << "in key order; the back key has nothing to end, and no button is activated";
    EXPECT_FALSE(router.isDown(kSpace));
    sink.calls.clear();
    // The release of a key the focus loss already ended reaches nothing.
    EXPECT_EQ(router.keyReleased(kRight), KeyRouter::Outcome::Nothing) << "ended already";
    EXPECT_EQ(router.keyPressed(kSpace), KeyRouter::Outcome::Action);
    // A key held at the focus loss is pressed afresh, so the button is offered the key again.
    EXPECT_EQ(router.keyPressed(kA), KeyRouter::Outcome::Buttons);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 32", "begin 5", "press 65"}));
}

// Main and keypad minus (or slash) are one key of the game. Whichever of them
// goes down first presses it, and only the last to go up releases it: a
// button under both is pressed once and activated once, when no key holds it
// any more; an action ends once, then; a focus loss ends it once, without
// activating a button, and the keys' late releases reach nothing.
TEST(KeyRouter, KeysOfOneEditorCodeArePressedAndReleasedAsOneKey)
{
    using Out = KeyRouter::Outcome;
    enum Event { Press, Release, FocusLoss };
    struct Step {
        Event event;
        int key;
        Out outcome;
        std::vector<std::string> calls; // what this step reaches
    };
    struct Case {
        const char* what;
        std::set<int> boundKeys;
        std::map<std::string, int> codes;
        std::vector<Step> steps;
    };
    const std::map<std::string, int> minusMovesLeft = {{"Move Left Key", 0x2D}};
    // In every case, the second key of a pair is Ignored on press and the first to go up is
    // Ignored on release; only the last release acts. After a focus loss both late releases give
    // Nothing, and the next press of either key starts over.
    const Case cases[] = {
        {"a button under both minus keys, released in press order", {0x2D}, {},
         {{Press, kMinus, Out::Buttons, {"press 45"}},
          {Press, kPadMinus, Out::Ignored, {}},
          {Release, kMinus, Out::Ignored, {}},
          {Release, kPadMinus, Out::Buttons, {"release 45"}}}},
        {"a button under both minus keys, the first pressed released last", {0x2D}, {},
         {{Press, kPadMinus, Out::Buttons, {"press 45"}},
          {Press, kMinus, Out::Ignored, {}},
          {Release, kMinus, Out::Ignored, {}},
          {Release, kPadMinus, Out::Buttons, {"release 45"}}}},
        {"a button under both slash keys", {0x2F}, {},
         {{Press, kPadSlash, Out::Buttons, {"press 47"}},
          {Press, kSlash, Out::Ignored, {}},
          {Release, kPadSlash, Out::Ignored, {}},
          {Release, kSlash, Out::Buttons, {"release 47"}}}},
        {"an action under both minus keys", {}, minusMovesLeft,
         {{Press, kMinus, Out::Action, {"press 45", "begin 4"}},
          {Press, kPadMinus, Out::Ignored, {}},
          {Release, kMinus, Out::Ignored, {}},
          {Release, kPadMinus, Out::Action, {"end 4"}}}},
        {"one key after the other went up is a press of its own", {0x2D}, {},
         {{Press, kMinus, Out::Buttons, {"press 45"}},
          {Release, kMinus, Out::Buttons, {"release 45"}},
          {Press, kPadMinus, Out::Buttons, {"press 45"}},
          {Release, kPadMinus, Out::Buttons, {"release 45"}}}},
        {"a focus loss while both minus keys hold a button", {0x2D}, {},
         {{Press, kMinus, Out::Buttons, {"press 45"}},
          {Press, kPadMinus, Out::Ignored, {}},
          {FocusLoss, 0, Out::Nothing, {"cancel 45"}},
          {Release, kPadMinus, Out::Nothing, {}},
          {Release, kMinus, Out::Nothing, {}},
          {Press, kPadMinus, Out::Buttons, {"press 45"}}}},
        {"a focus loss while both minus keys hold an action", {}, minusMovesLeft,
         {{Press, kMinus, Out::Action, {"press 45", "begin 4"}},
          {Press, kPadMinus, Out::Ignored, {}},
          {FocusLoss, 0, Out::Nothing, {"end 4"}},
          {Release, kMinus, Out::Nothing, {}},
          {Release, kPadMinus, Out::Nothing, {}},
          {Press, kMinus, Out::Action, {"press 45", "begin 4"}}}},
        {"both minus keys reaching nothing", {}, {},
         {{Press, kMinus, Out::Nothing, {"press 45"}},
          {Press, kPadMinus, Out::Ignored, {}},
          {Release, kPadMinus, Out::Ignored, {}},
          {Release, kMinus, Out::Nothing, {}}}},
    };
    for (const Case& c : cases) {
        FakeSink sink;
        sink.boundKeys = c.boundKeys;
        sink.codes = c.codes;
        KeyRouter router(sink);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            sink.calls.clear();
            // A focus loss returns nothing, so its steps expect Nothing by default.
            Out outcome = Out::Nothing;
            if (step.event == Press) outcome = router.keyPressed(step.key);
            if (step.event == Release) outcome = router.keyReleased(step.key);
            if (step.event == FocusLoss) router.endHeldKeys();
            EXPECT_EQ(outcome, step.outcome) << c.what << ", step " << i;
            EXPECT_EQ(sink.calls, step.calls) << c.what << ", step " << i;
        }
    }
}

// While a new screen waits for its pictures the sink takes no press: a key
// pressed then reaches nothing, nor does its release; a key held from before
// still ends what it began.
TEST(KeyRouter, WhileNoPressIsTakenAKeyReachesNothingUntilItIsPressedAgain)
{
    // Space (32) is bound to a button and Right moves right, action 3.
    FakeSink sink;
    sink.boundKeys = {int(' ')};
    sink.codes = {{"Move Right Key", 0x01000014}};
    KeyRouter router(sink);
    EXPECT_EQ(router.keyPressed(kRight), KeyRouter::Outcome::Action);
    sink.takingPresses = false;
    sink.calls.clear();
    // While presses are not taken, each press is Ignored and not even offered to the buttons.
    for (int key : {kSpace, kEscape, kA}) EXPECT_EQ(router.keyPressed(key), KeyRouter::Outcome::Ignored) << key;
    // Space went down while presses were not taken, so its release reaches nothing.
    EXPECT_EQ(router.keyReleased(kSpace), KeyRouter::Outcome::Nothing);
    EXPECT_EQ(sink.calls, std::vector<std::string>{}) << "a press or its release reached the screen";
    // Right was pressed before, so its release still ends move right.
    EXPECT_EQ(router.keyReleased(kRight), KeyRouter::Outcome::Action);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"end 3"});
    sink.takingPresses = true;
    sink.calls.clear();
    // Escape's press was ignored, so its release reaches nothing even now that presses are taken
    // again.
    EXPECT_EQ(router.keyReleased(kEscape), KeyRouter::Outcome::Nothing);
    // A fresh press of Space now reaches its button, and its release follows it there.
    EXPECT_EQ(router.keyPressed(kSpace), KeyRouter::Outcome::Buttons);
    EXPECT_EQ(router.keyReleased(kSpace), KeyRouter::Outcome::Buttons);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 32", "release 32"}));
}
