// The bundled demo's menu and HUD as the OpenGL backend draws them in real
// X11 windows of several shapes, placed as the demo asks (its height fixed):
// the labels show the title, the coin count and the distance, the numbers
// stay beside their icons and inside the window, and the title clear of the
// buttons; the HUD's buttons leave the ground ahead of the runner in view;
// every panel and button of the menu, the HUD, the pause and the game-over
// screens, with the lights on and out, is whole inside the window and apart
// from the others. Compared with tests/golden/display/*.png
// (QZ_UPDATE_GOLDEN=1 rewrites them).
#include "tests/support/WindowShape.h"
#include "desktop/DisplayObjects.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/CCLabelBMFont.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectText.h"
#include "screens/QZPScreen.h"
#include "screens/ScreenObjectClasses.h"
#include "screens/ui/QZPObjectCharacterSelector.h"
#include "services/QZPProgressTables.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/GoldenWindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A window shape; the golden's name ends in the suffix.
struct Shape {
    const char* name;
    const char* suffix;
    int width;
    int height;
};

// 16:9 (the design's own shape, at half size, and a small window), a 4:3
// screen, 21:9 and a tall resized window.
const Shape kShapes[] = {{"Wide16x9", "", 568, 320},
                         {"Small16x9", "-640x360", 640, 360},
                         {"Screen4x3", "-4x3", 640, 480},
                         {"Wide21x9", "-21x9", 840, 360},
                         {"Tall", "-tall", 600, 900}};

// The demo loaded into a window of one shape, its screens built on demand.
class DisplayGolden : public GoldenWindowTest {
protected:
    void open(const Shape& shape)
    {
        m_shape = shape;
        ASSERT_NO_FATAL_FAILURE(openWindow("display golden", shape.width, shape.height,
                                           std::string(QZ_SOURCE_DIR) + "/demo", 1136, 640));
        // The demo's screen adjustment: the design width fills the window.
        view->setDesignResolutionSize(1136, 640, testing_support::kDemoPolicy);

        QZCatalogue::install();
        ASSERT_TRUE(loadProject());
        display_objects::install();
        installScreenObjectClasses();
        gScoreRecords.clear();
    }

    void TearDown() override
    {
        // The screens' running frame animations hold them in the action manager.
        for (QZPScreen* shown : m_screens) {
            shown->cleanup();
            shown->release();
        }
        display_objects::uninstall();
        gScoreRecords.clear();
        GoldenWindowTest::TearDown();
    }

    // The screen of that key, past its opening animation.
    QZPScreen* screen(const std::string& key)
    {
        auto* built = new QZPScreen();
        built->autorelease();
        EXPECT_TRUE(built->createObjectsFromModel(key));
        built->init();
        for (int frame = 0; frame < 40; ++frame) built->update(1.0f / 30);
        built->retain();
        m_screens.push_back(built);
        return built;
    }

    static std::vector<std::string> labelTexts(QZPScreen* shown)
    {
        std::vector<std::string> texts;
        for (const auto& entry : shown->objects())
            if (auto* text = dynamic_cast<QZPObjectText*>(entry.second))
                if (auto* label = dynamic_cast<CCLabelBMFont*>(text->getChildByTag(QZPObjectText::kLabelTag)))
                    texts.emplace_back(label->getString());
        return texts;
    }

    // The object of the model of that name, or null.
    static CCNode* named(QZPScreen* shown, const std::string& name)
    {
        for (const auto& entry : shown->objects())
            if (entry.first->name() == name) return entry.second;
        return nullptr;
    }

    // What shows an object: a label's text, else the object's node.
    static CCNode* shown(CCNode* node)
    {
        if (auto* text = dynamic_cast<QZPObjectText*>(node))
            if (CCNode* label = text->getChildByTag(QZPObjectText::kLabelTag)) return label;
        return node;
    }

    // Its box and its position in design coordinates.
    static CCRect box(CCNode* node)
    {
        node = shown(node);
        return CCRectApplyAffineTransform(node->boundingBox(), node->getParent()->nodeToWorldTransform());
    }
    static CCPoint place(CCNode* node)
    {
        node = shown(node);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    static CCRect visible()
    {
        CCDirector* director = CCDirector::sharedDirector();
        return CCRect(director->getVisibleOrigin().x, director->getVisibleOrigin().y, director->getVisibleSize().width,
                      director->getVisibleSize().height);
    }

    static bool inside(const CCRect& inner, const CCRect& outer)
    {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }

    static std::string describe(const CCRect& r)
    {
        return "(" + std::to_string(static_cast<int>(r.getMinX())) + ".." + std::to_string(static_cast<int>(r.getMaxX())) +
               " x " + std::to_string(static_cast<int>(r.getMinY())) + ".." +
               std::to_string(static_cast<int>(r.getMaxY())) + " in " + describeVisible() + ")";
    }
    static std::string describeVisible()
    {
        const CCRect v = visible();
        return std::to_string(static_cast<int>(v.getMinX())) + ".." + std::to_string(static_cast<int>(v.getMaxX()));
    }

    // The boxes of a screen's buttons (the selector's unlock badge among
    // them when it shows) and of its panel, by the name of their model.
    static std::vector<std::pair<std::string, CCRect>> buttonBoxes(QZPScreen* shown)
    {
        std::vector<std::pair<std::string, CCRect>> boxes;
        for (const auto& entry : shown->objects()) {
            const std::string cls = entry.first->className();
            if (cls.find("Button") != std::string::npos) boxes.emplace_back(entry.first->name(), box(entry.second));
            if (auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(entry.second))
                if (CCNode* badge = selector->unlockButton(); badge && badge->isVisible())
                    boxes.emplace_back("Unlock badge", box(badge));
        }
        return boxes;
    }

    // What the selector shows under PLAY while a locked character is in its
    // middle: the second part of its unlock animation (the badge is the first).
    static CCNode* playStartsWords(QZPObjectCharacterSelector* selector)
    {
        QZPAnimationObject* unlock = selector->unlockAnimation();
        EXPECT_NE(unlock, nullptr);
        CCNode* part = unlock ? unlock->nodeAtIndex(1) : nullptr;
        EXPECT_NE(part, nullptr);
        // An image object draws its picture as a child.
        if (part && part->getChildrenCount() > 0) return static_cast<CCNode*>(part->getChildren()->objectAtIndex(0));
        return part;
    }

    // Every button and the panel whole inside the window, the buttons apart
    // from each other and, on a panel, inside it.
    static void expectWholeAndApart(QZPScreen* shown, const char* screenName)
    {
        SCOPED_TRACE(screenName);
        const auto boxes = buttonBoxes(shown);
        ASSERT_FALSE(boxes.empty());
        for (const auto& [name, b] : boxes) EXPECT_TRUE(inside(b, visible())) << name << " is cut off: " << describe(b);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].second.intersectsRect(boxes[j].second))
                    << boxes[i].first << " " << describe(boxes[i].second) << " touches " << boxes[j].first << " "
                    << describe(boxes[j].second);
        if (CCNode* panel = named(shown, "Panel")) {
            // An image object draws its picture as a child.
            ASSERT_GT(panel->getChildrenCount(), 0u);
            const CCRect drawn = box(static_cast<CCNode*>(panel->getChildren()->objectAtIndex(0)));
            EXPECT_TRUE(inside(drawn, visible())) << "the panel is cut off: " << describe(drawn);
            for (const auto& [name, b] : boxes)
                EXPECT_TRUE(inside(b, drawn)) << name << " " << describe(b) << " leaves the panel " << describe(drawn);
        }
    }

    std::string golden(const std::string& name) const { return "display/" + name + m_shape.suffix; }
    void expectGolden(const std::string& name, CCNode* root)
    {
        golden_image::expectMatchesGolden(golden(name), m_shape.width, m_shape.height, render(root));
    }

    std::vector<uint8_t> render(CCNode* root)
    {
        SDLDirectorBackend backend(view);
        backend.pollEvents();
        backend.beginFrame();
        Renderer::current()->clear(0, 0, 0, 1);
        root->visit();
        Renderer::current()->flush();
        std::vector<uint8_t> pixels = view->renderer()->readPixels(0, 0, m_shape.width, m_shape.height);
        backend.endFrame();
        return pixels;
    }


private:
    std::vector<QZPScreen*> m_screens;
    Shape m_shape{};
};

class DisplayGoldenTest : public DisplayGolden, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(GetParam())); }
};

// The overlays and the selector's states, at the design's own shape.
class DisplayGolden16x9 : public DisplayGolden {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(kShapes[0])); }
};

} // namespace

// The two menus: the lights on, and out (its golden "menu-dark").
const std::pair<const char*, const char*> kMenus[] = {{"QZPScreenMainMenu", "menu"},
                                                      {"QZPScreenMainMenuDark", "menu-dark"}};

TEST_P(DisplayGoldenTest, MenuShowsItsTitleAndTheCoinsCollected)
{
    for (const auto& [key, goldenName] : kMenus) {
        SCOPED_TRACE(key);
        scoreRecordFor("").coins.total = 37;
        QZPScreen* menu = screen(key);
        EXPECT_EQ(labelTexts(menu), (std::vector<std::string>{"SKY DASH", "37"}));
        CCNode* icon = named(menu, "Coin Icon");
        CCNode* coins = named(menu, "Coins");
        CCNode* title = named(menu, "Title");
        ASSERT_TRUE(icon && coins && title);
        // The coin total beside its icon as on the design, and on screen.
        EXPECT_NEAR(place(coins).x - place(icon).x, 30, 0.5f);
        EXPECT_TRUE(inside(box(coins), visible()));
        EXPECT_TRUE(inside(box(title), visible()));
        for (const char* name : {"Music", "Effects", "Coin Icon", "Coins"}) {
            CCNode* other = named(menu, name);
            ASSERT_NE(other, nullptr) << name;
            EXPECT_TRUE(inside(box(other), visible())) << name;
            EXPECT_FALSE(box(title).intersectsRect(box(other))) << "the title touches " << name;
        }
        expectWholeAndApart(menu, "menu");
        expectGolden(goldenName, menu);
    }
}

// The pause and game-over panels, and the menu with the locked Robot in the
// middle (its unlock badge showing) and BONUS RUN locked, with the lights on
// and out.
TEST_P(DisplayGoldenTest, PanelsAndButtonsAreWholeAndApart)
{
    for (const char* suffix : {"", "Dark"}) {
        SCOPED_TRACE(suffix);
        expectWholeAndApart(screen(std::string("QZPScreenPause") + suffix), "pause");
        expectWholeAndApart(screen(std::string("QZPScreenGameOver") + suffix), "game over");
        expectWholeAndApart(screen(std::string("QZPScreenHud") + suffix), "HUD");
        QZPScreen* menu = screen(std::string("QZPScreenMainMenu") + suffix);
        auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(named(menu, "Character Selector"));
        ASSERT_NE(selector, nullptr);
        selector->selectItem(1);
        for (int frame = 0; frame < 60; ++frame) menu->update(1.0f / 30);
        ASSERT_NE(selector->unlockButton(), nullptr);
        EXPECT_TRUE(selector->unlockButton()->isVisible());
        expectWholeAndApart(menu, "menu with the Robot locked");
        // The words saying whom PLAY starts: whole and clear of every button.
        const CCRect words = box(playStartsWords(selector));
        EXPECT_TRUE(inside(words, visible())) << "the words are cut off: " << describe(words);
        for (const auto& [name, b] : buttonBoxes(menu))
            EXPECT_FALSE(words.intersectsRect(b)) << "the words touch " << name << " " << describe(b);
    }
}

TEST_P(DisplayGoldenTest, HudShowsTheDistanceAndCoinsOfThePlay)
{
    // Without a running field the current world is the global record.
    QZPScoreRecord& record = scoreRecordFor("");
    record.distance.session = 1234.4f;
    record.coins.session = 12;
    QZPScreen* hud = screen("QZPScreenHud");
    EXPECT_EQ(labelTexts(hud), (std::vector<std::string>{"1234", "12"}));
    CCNode* icon = named(hud, "Coin Icon");
    CCNode* coins = named(hud, "Coins");
    CCNode* distance = named(hud, "Distance");
    ASSERT_TRUE(icon && coins && distance);
    EXPECT_NEAR(place(coins).x - place(icon).x, 28, 0.5f);
    EXPECT_NEAR(place(distance).x - place(icon).x, -14, 0.5f);
    EXPECT_TRUE(inside(box(coins), visible()));
    EXPECT_TRUE(inside(box(distance), visible()));

    // The ground ahead of the runner: from the left of the camera's frame
    // (the runner is never left of it) to the right edge, from the bottom of
    // the window to well above the runner's head on the ground. The HUD's
    // buttons cover at most a twentieth of it.
    auto* fieldModel = dynamic_cast<QZModelScreenScene*>(QZModelController::sharedInstance()->firstModelOfClass("QZModelScreenScene"));
    ASSERT_NE(fieldModel, nullptr);
    const CCRect v = visible();
    const float left = v.getMinX() + fieldModel->objectFrameRect().origin.x * v.size.width;
    const CCRect strip(left, v.getMinY(), v.getMaxX() - left, 260);
    float covered = 0;
    for (const auto& [name, b] : buttonBoxes(hud)) {
        const float w = std::min(b.getMaxX(), strip.getMaxX()) - std::max(b.getMinX(), strip.getMinX());
        const float h = std::min(b.getMaxY(), strip.getMaxY()) - std::max(b.getMinY(), strip.getMinY());
        if (w > 0 && h > 0) covered += w * h;
    }
    EXPECT_LE(covered / (strip.size.width * strip.size.height), 0.05f);
    expectWholeAndApart(hud, "HUD");
    expectGolden("hud", hud);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DisplayGoldenTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The game-over panel says which number is the last life's distance and
// which the best: each number has its word on its row, left of it.
TEST_F(DisplayGolden16x9, GameOverNamesTheLastLifeAndTheBest)
{
    QZPScoreRecord& record = scoreRecordFor("");
    record.distance.session = 812;
    record.distance.best = 1460;
    QZPScreen* over = screen("QZPScreenGameOver");
    for (const auto& [word, number] : {std::pair{"This Run", "Score"}, std::pair{"Best Word", "Best"}}) {
        CCNode* w = named(over, word);
        CCNode* n = named(over, number);
        ASSERT_TRUE(w && n) << word;
        EXPECT_NEAR(place(w).y, place(n).y, 1) << word;
        EXPECT_LT(box(w).getMaxX(), box(n).getMinX()) << word;
    }
    std::vector<std::string> texts = labelTexts(over);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"1460", "812", "BEST", "GAME OVER", "LAST LIFE"}));
    expectGolden("gameover", over);
}

// The locked Robot in the middle of the selector: its price once, above the
// badge that unlocks it, and under PLAY the words that say PLAY starts the
// Runner; the locked BONUS button shows its price too.
TEST_F(DisplayGolden16x9, ALockedCharacterShowsItsPriceOnce)
{
    scoreRecordFor("").coins.total = 37;
    QZPScreen* menu = screen("QZPScreenMainMenu");
    auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(named(menu, "Character Selector"));
    ASSERT_NE(selector, nullptr);
    selector->selectItem(1);
    for (int frame = 0; frame < 60; ++frame) menu->update(1.0f / 30);
    ASSERT_NE(selector->priceLabel(), nullptr);
    EXPECT_TRUE(selector->priceLabel()->isVisible());
    EXPECT_STREQ(selector->priceLabel()->getString(), "25");
    // PLAY starts the Runner, the last character unlocked, and says so.
    ASSERT_NE(selector->unlockAnimation(), nullptr);
    EXPECT_TRUE(selector->unlockAnimation()->isVisible());
    ASSERT_NE(playStartsWords(selector), nullptr);
    EXPECT_TRUE(playStartsWords(selector)->isVisible());
    expectGolden("menu-locked", menu);

    // With the Runner in the middle the words are gone.
    selector->selectItem(0);
    for (int frame = 0; frame < 60; ++frame) menu->update(1.0f / 30);
    EXPECT_FALSE(selector->unlockAnimation()->isVisible());
}

// ---- every screen of the demo at more window shapes ----

namespace {

// Window shapes with no golden: the design's own 16:9 and a small one, 4:3,
// 21:9, a tall resized window, a wide short one and two very narrow ones.
const Shape kAllShapes[] = {{"Wide16x9", "", 568, 320},     {"Small16x9", "", 640, 360},
                            {"Screen4x3", "", 640, 480},    {"Wide21x9", "", 840, 360},
                            {"Tall", "", 600, 900},         {"WideShort", "", 1000, 400},
                            {"Narrow", "", 450, 900},       {"Narrower", "", 400, 1000}};

// Every screen of the demo that a person sees, by key.
const char* const kEveryScreen[] = {"QZPScreenStart",   "QZPScreenMainMenu", "QZPScreenMainMenuDark",
                                    "QZPScreenHud",     "QZPScreenHudDark",  "QZPScreenPause",
                                    "QZPScreenPauseDark", "QZPScreenGameOver", "QZPScreenGameOverDark",
                                    "QZPScreenSecret"};

// A thing a screen draws over its backgrounds, by name.
struct Drawn {
    std::string name;
    CCRect box;
    bool panel = false;
};

class DemoScreensAtEveryShape : public DisplayGolden, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open(GetParam()));
        // Big numbers: the widest texts the screens show.
        QZPScoreRecord& record = scoreRecordFor("");
        record.coins.total = 99999;
        record.coins.session = 9999;
        record.distance.session = 123456;
        record.distance.best = 654321;
    }

    // The screen of that key; a menu with the locked Robot in its selector's
    // middle (its badge, price and words showing).
    QZPScreen* settledScreen(const std::string& key)
    {
        QZPScreen* built = screen(key);
        if (auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(named(built, "Character Selector"))) {
            selector->selectItem(1);
            for (int frame = 0; frame < 60; ++frame) built->update(1.0f / 30);
        }
        return built;
    }

    // Everything the screen draws over its sky and hills: buttons, labels,
    // pictures, the selector's badge, price and words.
    static std::vector<Drawn> drawnThings(QZPScreen* shown)
    {
        std::vector<Drawn> things;
        for (const auto& entry : shown->objects()) {
            CCNode* node = entry.second;
            const std::string name = entry.first->name();
            const std::string cls = entry.first->className();
            if (!node->isVisible() || name == "Sky" || name == "Hills") continue;
            if (auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(node)) {
                if (CCNode* badge = selector->unlockButton(); badge && badge->isVisible())
                    things.push_back({"Unlock badge", box(badge)});
                if (CCNode* price = selector->priceLabel(); price && price->isVisible())
                    things.push_back({"Price", box(price)});
                if (selector->unlockAnimation() && selector->unlockAnimation()->isVisible())
                    things.push_back({"Play Starts", box(playStartsWords(selector))});
                continue;
            }
            // (The loading bar's node box is not where it draws: left out.)
            if (cls.find("Button") != std::string::npos || dynamic_cast<QZPObjectText*>(node)) {
                things.push_back({name, box(node)});
            } else if (cls == "QZModelObjectImage" && node->getChildrenCount() > 0) {
                things.push_back({name, box(static_cast<CCNode*>(node->getChildren()->objectAtIndex(0))), name == "Panel"});
            }
        }
        return things;
    }

    // Whole inside the window, and apart from each other (a panel holds
    // the rest instead).
    static void expectEveryThingWholeAndApart(QZPScreen* shown, const std::string& key)
    {
        SCOPED_TRACE(key);
        const std::vector<Drawn> things = drawnThings(shown);
        ASSERT_FALSE(things.empty());
        const Drawn* panel = nullptr;
        for (const Drawn& thing : things) {
            EXPECT_TRUE(inside(thing.box, visible())) << thing.name << " is cut off: " << describe(thing.box)
                                                      << " y " << visible().getMinY() << ".." << visible().getMaxY();
            if (thing.panel) panel = &thing;
        }
        for (size_t i = 0; i < things.size(); ++i) {
            if (things[i].panel) continue;
            if (panel) {
                EXPECT_TRUE(inside(things[i].box, panel->box))
                    << things[i].name << " " << describe(things[i].box) << " leaves the panel " << describe(panel->box);
            }
            for (size_t j = i + 1; j < things.size(); ++j) {
                if (things[j].panel) continue;
                EXPECT_FALSE(things[i].box.intersectsRect(things[j].box))
                    << things[i].name << " " << describe(things[i].box) << " touches " << things[j].name << " "
                    << describe(things[j].box);
            }
        }
    }
};

} // namespace

TEST_P(DemoScreensAtEveryShape, EveryScreenIsWholeInsideTheWindowAndApart)
{
    for (const char* key : kEveryScreen) expectEveryThingWholeAndApart(settledScreen(key), key);
}

// The screens with the lights out are copies: each thing stands where the
// original's stands, at every shape.
TEST_P(DemoScreensAtEveryShape, TheLightsOutCopiesAreLaidOutAsTheOriginals)
{
    for (const char* key : {"QZPScreenMainMenu", "QZPScreenHud", "QZPScreenPause", "QZPScreenGameOver"}) {
        SCOPED_TRACE(key);
        std::vector<Drawn> day = drawnThings(settledScreen(key));
        std::vector<Drawn> night = drawnThings(settledScreen(std::string(key) + "Dark"));
        const auto byName = [](const Drawn& a, const Drawn& b) { return a.name < b.name; };
        std::sort(day.begin(), day.end(), byName);
        std::sort(night.begin(), night.end(), byName);
        ASSERT_EQ(day.size(), night.size());
        for (size_t i = 0; i < day.size(); ++i) {
            EXPECT_EQ(day[i].name, night[i].name);
            EXPECT_NEAR(day[i].box.getMidX(), night[i].box.getMidX(), 0.5f) << day[i].name;
            EXPECT_NEAR(day[i].box.getMidY(), night[i].box.getMidY(), 0.5f) << day[i].name;
        }
    }
}

// The window resized while a screen shows: each thing moves to where a
// screen opened in the new window has it.
TEST_P(DemoScreensAtEveryShape, AResizedWindowMovesEveryThingToItsNewPlace)
{
    const char* const keys[] = {"QZPScreenMainMenu", "QZPScreenHud", "QZPScreenPause", "QZPScreenGameOver",
                                "QZPScreenSecret"};
    // Opened in a window of the design's own shape, then resized to this test's.
    view->setFrameSize(568, 320);
    view->setDesignResolutionSize(1136, 640, testing_support::kDemoPolicy);
    std::vector<QZPScreen*> before;
    for (const char* key : keys) before.push_back(settledScreen(key));
    view->setFrameSize(GetParam().width, GetParam().height);
    view->setDesignResolutionSize(1136, 640, testing_support::kDemoPolicy);
    for (size_t k = 0; k < std::size(keys); ++k) {
        SCOPED_TRACE(keys[k]);
        for (int frame = 0; frame < 3; ++frame) before[k]->update(1.0f / 30);
        std::vector<Drawn> moved = drawnThings(before[k]);
        std::vector<Drawn> fresh = drawnThings(settledScreen(keys[k]));
        const auto byName = [](const Drawn& a, const Drawn& b) { return a.name < b.name; };
        std::sort(moved.begin(), moved.end(), byName);
        std::sort(fresh.begin(), fresh.end(), byName);
        ASSERT_EQ(moved.size(), fresh.size());
        for (size_t i = 0; i < moved.size(); ++i) {
            EXPECT_NEAR(moved[i].box.getMidX(), fresh[i].box.getMidX(), 0.5f) << moved[i].name;
            EXPECT_NEAR(moved[i].box.getMidY(), fresh[i].box.getMidY(), 0.5f) << moved[i].name;
        }
    }
}

// The menus' sky and hills cover the whole window: no pixel is left the
// clear colour (black) at its edges.
TEST_P(DemoScreensAtEveryShape, TheMenusSkyCoversTheWindow)
{
    for (const char* key : {"QZPScreenMainMenu", "QZPScreenMainMenuDark"}) {
        SCOPED_TRACE(key);
        const std::vector<uint8_t> pixels = render(settledScreen(key));
        const int w = GetParam().width;
        const int h = GetParam().height;
        int uncoveredRows = 0;
        for (int y = 0; y < h; ++y) {
            int black = 0;
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                black += p[0] == 0 && p[1] == 0 && p[2] == 0;
            }
            uncoveredRows += black == w;
        }
        EXPECT_EQ(uncoveredRows, 0) << "rows of the window left black";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoScreensAtEveryShape, ::testing::ValuesIn(kAllShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
