// Loads the bundled demo game and the project fixtures with the real loader
// and the catalogue's model classes: every file in both passes, the expected models per class,
// write-and-reload round trips, and damaged projects that must load to their
// end without crashing.

#include "tests/model/project/ProjectLoading.h"

#include "engine/base/Base.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAtlas.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZNode.h"
#include "model/framework/QZPAttributeAction.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

using namespace project_testing;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The demo game under the source tree; the fixtures folder comes from the build.
const std::string kDemoData = std::string(QZ_SOURCE_DIR) + "/demo/data";
const std::string kFixtures = QZ_FIXTURES_DIR;

class ProjectLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installing the catalogue registers its model classes before the store is emptied for the
        // test.
        QZCatalogue::install();
        m_store = QZModelController::sharedInstance();
        m_store->clean();
    }

    void TearDown() override
    {
        // The store is emptied, the shared controller destroyed and the pool finalized, so the
        // next test's SetUp starts from a new controller.
        m_store->clean();
        QZModelController::destroySharedInstance();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // Enough steps for one call per file and per class name in each pass.
    int stepBudget(const std::string& data) const
    {
        // A missing folder counts as zero files; for 10 files and 20 registered classes the budget
        // is 2 * (10 + 20) + 4 = 64 steps.
        const int files = std::filesystem::exists(data) ? static_cast<int>(filesUnder(data).size()) : 0;
        return 2 * (files + static_cast<int>(m_store->registeredClassCount())) + 4;
    }

    // A result above zero is what the tests take as a finished load.
    int load(const std::string& data) { return loadProject(*m_store, data, stepBudget(data)); }

    void expectCounts(const Expectation& expect, bool exhaustive)
    {
        // Each class named in the expectation must have exactly that many models.
        for (const auto& [className, n] : expect.counts)
            EXPECT_EQ(static_cast<int>(m_store->modelsOfClass(className).size()), n) << className;
        if (!exhaustive) return;
        // In exhaustive mode every other registered class must have no models at all.
        for (const std::string& className : m_store->registeredClassNames()) {
            if (expect.counts.count(className)) continue;
            EXPECT_TRUE(m_store->modelsOfClass(className).empty()) << "unexpected models of " << className;
        }
    }

    static void expectLogs(const Expectation& expect, const LogCapture& log)
    {
        // Each listed text must appear in some captured line, and each nolog text in none.
        for (const std::string& text : expect.logs) EXPECT_TRUE(log.contains(text)) << "missing log: " << text;
        for (const std::string& text : expect.nologs) EXPECT_FALSE(log.contains(text)) << "unexpected log: " << text;
    }

    QZModelController* m_store = nullptr;
};

TEST_F(ProjectLoadTest, DemoLoadsEveryFileInBothPassesWithoutAnErrorLine)
{
    LogCapture log;
    ASSERT_GT(load(kDemoData), 0);

    for (const std::string& name : filesUnder(kDemoData)) {
        if (name.find('/') != std::string::npos) continue; // atlases, fonts, sounds
        // Attribute files are logged with data(0) and the rest with data(1), and each top-level
        // file must be logged exactly once.
        const bool attributes = name.find(".attributes.xml") != std::string::npos;
        const std::string line = std::string("[QZModelController] load data(") + (attributes ? "0" : "1") +
                                 ") for class from file: " + kDemoData + "/" + name;
        EXPECT_EQ(log.count(line), 1) << line;
    }
    for (const std::string& line : log.lines()) {
        // No captured line may contain any of these texts, case as written.
        for (const char* bad : {"fail", "mismatch", "warning", "ERROR"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
    EXPECT_TRUE(m_store->lastError().empty());
    // A finished load reports its progress as 100.
    EXPECT_EQ(m_store->loadProgress(), 100);
}

TEST_F(ProjectLoadTest, DemoHasTheExpectedModelsPerClass)
{
    const Expectation expect = readExpectation(kFixtures + "/demo/expect.txt");
    ASSERT_FALSE(expect.counts.empty());
    ASSERT_GT(load(kDemoData), 0);
    expectCounts(expect, true);
}

TEST_F(ProjectLoadTest, DemoRoundTripsThroughItsOwnWriters)
{
    ASSERT_GT(load(kDemoData), 0);
    // dumpStore's result is kept per class so the reloaded store can be compared class by class.
    const auto first = dumpStore(*m_store);
    ASSERT_FALSE(first.empty());

    TempDir dir;
    // The store is written with its own writers, emptied, and loaded again from the written
    // folder.
    writeStore(*m_store, dir.file("data"));
    m_store->clean();
    ASSERT_GT(load(dir.file("data")), 0);
    const auto second = dumpStore(*m_store);

    ASSERT_EQ(first.size(), second.size());
    for (const auto& [className, models] : first) {
        const auto found = second.find(className);
        ASSERT_NE(found, second.end()) << className;
        ASSERT_EQ(models.size(), found->second.size()) << className;
        // Models are compared by position, so the reload must keep each class's order as well as
        // its content.
        for (size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ(models[i], found->second[i]) << className << " #" << i;
    }
}

TEST_F(ProjectLoadTest, DemoAtlasesSoundsAndFontsMatchTheirModels)
{
    ASSERT_GT(load(kDemoData), 0);
    const std::string demo = std::string(QZ_SOURCE_DIR) + "/demo/";
    const auto atlases = m_store->modelsOfClassAs<QZModelAtlas>("QZModelAtlas");
    ASSERT_FALSE(atlases.empty());
    for (QZModelAtlas* atlas : atlases) {
        // Each atlas's sheet is named after the atlas id.
        const std::string plist = demo + "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".plist";
        engine::RefPtr<engine::CCDictionary> sheet(engine::CCDictionary::createWithContentsOfFile(plist));
        ASSERT_TRUE(sheet) << plist;
        const engine::CCDictionary* frames = sheet->dictionaryForKey("frames");
        ASSERT_NE(frames, nullptr);
        // The sheet has exactly one frame per sprite of the atlas.
        EXPECT_EQ(frames->count(), static_cast<unsigned int>(atlas->spriteCount()));
        std::vector<engine::CCPoint> loaded;
        for (int i = 0; i < atlas->spriteCount(); ++i) {
            QZModelSprite* sprite = atlas->spriteAt(i);
            // A sprite's frame is found by its own id, and its rectangle and source width must
            // match the model.
            const std::string name = "QZModelSprite_ID" + std::to_string(sprite->id());
            const engine::CCDictionary* frame = frames->dictionaryForKey(name);
            ASSERT_NE(frame, nullptr) << name;
            const engine::CCRect rect = frame->valueForKey("frame")->rectValue();
            EXPECT_EQ(rect.origin.x, sprite->pos().x) << name;
            EXPECT_EQ(rect.origin.y, sprite->pos().y) << name;
            EXPECT_EQ(rect.size.width, sprite->size().width) << name;
            EXPECT_EQ(rect.size.height, sprite->size().height) << name;
            EXPECT_EQ(frame->valueForKey("sourceSize")->sizeValue().width, sprite->sourceSize().width) << name;
            // The loaded positions are kept so packing can be checked against them below.
            loaded.push_back(sprite->pos());
        }
        // The model's own packing puts every sprite where the sheet has it.
        atlas->packSprites();
        for (int i = 0; i < atlas->spriteCount(); ++i) {
            EXPECT_EQ(atlas->spriteAt(i)->pos().x, loaded[i].x) << "sprite #" << i;
            EXPECT_EQ(atlas->spriteAt(i)->pos().y, loaded[i].y) << "sprite #" << i;
        }
        EXPECT_TRUE(std::filesystem::exists(demo + "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png"));
    }
    for (QZModelSound* sound : m_store->modelsOfClassAs<QZModelSound>("QZModelSound"))
        EXPECT_TRUE(std::filesystem::exists(demo + sound->path())) << sound->path();
    for (QZModel* font : m_store->modelsOfClass("QZModelFont")) {
        const std::string stem = demo + "data/fonts/QZModelFont_ID" + std::to_string(font->id());
        EXPECT_TRUE(std::filesystem::exists(stem + ".fnt"));
        EXPECT_TRUE(std::filesystem::exists(stem + ".png"));
    }
    EXPECT_TRUE(std::filesystem::exists(demo + "Default.png"));
    engine::CCPoolManager::sharedPoolManager()->finalize();
}

// The key of the screen a node stands for, else empty.
std::string screenKey(const QZModel* node)
{
    // Gives empty text for a model that is not a node, a node with no screen, or a screen that is
    // not a QZModelScreen.
    const auto* graphNode = dynamic_cast<const QZNode*>(node);
    const auto* screen = graphNode ? dynamic_cast<const QZModelScreen*>(graphNode->screenModel()) : nullptr;
    return screen ? screen->key() : std::string();
}

// The node that a node's output of that name leads to, or null.
QZModel* follow(const QZModel* node, const std::string& output)
{
    const auto* graphNode = dynamic_cast<const QZNode*>(node);
    // Each step passes null on, so follow can be chained and a missing output gives null rather
    // than a crash.
    QZPAttributeAction* attribute = graphNode ? graphNode->outputNamed(output) : nullptr;
    QZPAttributeAction* target = attribute ? attribute->target() : nullptr;
    return target ? target->model() : nullptr;
}

TEST_F(ProjectLoadTest, DemoScreenGraphLeadsFromTheSplashToEveryOverlay)
{
    ASSERT_GT(load(kDemoData), 0);
    // The first start node in the store is taken as the splash.
    QZModel* start = m_store->firstModelOfClass("QZNodeUIStart");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(screenKey(start), "QZPScreenStart");
    QZModel* menu = follow(start, "Load");
    EXPECT_EQ(screenKey(menu), "QZPScreenMainMenu");
    QZModel* field = follow(menu, "Play");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->className(), "QZNodeScene");
    EXPECT_EQ(screenKey(field), "QZPScreenField");
    QZModel* hud = follow(field, "UI");
    EXPECT_EQ(screenKey(hud), "QZPScreenHud");
    EXPECT_EQ(screenKey(follow(hud, "Pause")), "QZPScreenPause");
    EXPECT_EQ(screenKey(follow(hud, "Game Over")), "QZPScreenGameOver");
    EXPECT_EQ(follow(follow(hud, "Pause"), "Resume"), nullptr); // resume is no navigating button
}

// Every fixture folder: the load ends, gives the expected models and log lines,
// and every model can write its dictionaries afterwards.
class FixtureLoadTest : public ProjectLoadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FixtureLoadTest, LoadsToTheEndAsExpected)
{
    const std::string folder = kFixtures + "/" + GetParam();
    const Expectation expect = readExpectation(folder + "/expect.txt");
    LogCapture log;
    EXPECT_GT(load(folder + "/data"), 0) << "the loader did not finish";
    expectCounts(expect, false);
    expectLogs(expect, log);
    // Labels any failure raised while dumping, so it reads as a failure to write dictionaries
    // back.
    SCOPED_TRACE("every model writes its dictionaries back");
    dumpStore(*m_store);
}

TEST_P(FixtureLoadTest, LoadingAgainAfterTheEndReloadsTheSameModels)
{
    const std::string data = kFixtures + "/" + GetParam() + "/data";
    ASSERT_GT(load(data), 0);
    const auto first = dumpStore(*m_store);
    ASSERT_GT(load(data), 0); // the first step after a complete load empties the store
    EXPECT_EQ(dumpStore(*m_store), first);
}

std::vector<std::string> fixtureFolders()
{
    // The named fixtures come first, then every damaged subfolder in sorted order, so the test
    // list and names stay stable.
    std::vector<std::string> result = {"minimal", "combined", "forms", "twoscreens", "powerups"};
    std::vector<std::string> damaged;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures + "/damaged"))
        if (entry.is_directory()) damaged.push_back("damaged/" + entry.path().filename().string());
    std::sort(damaged.begin(), damaged.end());
    result.insert(result.end(), damaged.begin(), damaged.end());
    return result;
}

std::string fixtureName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    // Test names may hold only letters, digits and underscores, so "damaged/x" becomes
    // "damaged_x".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureLoadTest, ::testing::ValuesIn(fixtureFolders()), fixtureName);

TEST_F(ProjectLoadTest, MinimalAndCombinedFormsGiveTheSameModels)
{
    // The split and combined fixture forms must produce the same dump, class by class.
    ASSERT_GT(load(kFixtures + "/minimal/data"), 0);
    const auto split = dumpStore(*m_store);
    m_store->clean();
    ASSERT_GT(load(kFixtures + "/combined/data"), 0);
    EXPECT_EQ(dumpStore(*m_store), split);
}

} // namespace
