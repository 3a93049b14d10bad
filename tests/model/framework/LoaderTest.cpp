#include "FrameworkTestSupport.h"
#include "engine/platform/CCFileUtils.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelLoadCursor.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZNodeUIStart.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace framework_test;
using engine::CCDictionary;

namespace {

class LoaderTest : public FrameworkTest {
protected:
    std::string folder() const { return m_dir.path() + "/data"; }
    void write(const std::string& name, const std::string& text) const { m_dir.write("data/" + name, text); }

    // Runs the loader to the end; the number of calls it took.
    int loadAll()
    {
        for (int calls = 1; calls < 100000; ++calls)
            if (store()->loadStep(folder())) return calls;
        ADD_FAILURE() << "the loader never finished";
        return -1;
    }

    static CCDictionary* model(const char* className, const char* id, const char* name = nullptr)
    {
        CCDictionary* element = dict({{"className", className}, {"id", id}});
        if (name) element->setObject(dict({{"value", name}}), "Name");
        return element;
    }

    testing_support::TempDir m_dir;
};

TEST_F(LoaderTest, EmptyFolderEndsOneClassPerCall)
{
    m_dir.write("data/.keep", "");
    const int classes = static_cast<int>(store()->registeredClassCount());
    for (int call = 1; call <= 2 * classes; ++call) {
        const bool done = store()->loadStep(folder());
        EXPECT_EQ(done, call == 2 * classes) << call;
        if (call == 1) {
            EXPECT_EQ(store()->loadProgress(), 0);
        }
        if (call == classes + 1) {
            EXPECT_EQ(store()->loadProgress(), 50);
        }
    }
    EXPECT_EQ(store()->loadProgress(), 100);
}

TEST_F(LoaderTest, SplitFilesGiveValuesThenLinks)
{
    write("QZNodeUIStart.0.attributes.xml", projectFile({model("QZNodeUIStart", "5", "Start")}));
    write("QZNodeUI.0.attributes.xml", projectFile({model("QZNodeUI", "6", "Menu")}));
    write("QZNodeUIStart.0.connections.xml",
          projectFile({with(dict({{"id", "5"}}), "Load",
                            dict({{"connectedModelId", "6"}, {"attributeName", "Load"}, {"isAction", "true"}}))}));
    loadAll();
    auto* start = dynamic_cast<QZNodeUIStart*>(store()->modelById(5));
    QZModel* menu = store()->modelById(6);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(start->name(), "Start");
    ASSERT_NE(start->loadOutput()->target(), nullptr);
    EXPECT_EQ(start->loadOutput()->target()->model(), menu);
}

TEST_F(LoaderTest, CombinedFileServesBothPasses)
{
    write("QZModelAssetCharacter.0.xml",
          projectFile({with(model("QZModelAssetCharacter", "10", "Hero"), "components", array({"11"}))}));
    write("QZModelComponentMove.0.xml", projectFile({model("QZModelComponentMove", "11")}));
    loadAll();
    auto* hero = dynamic_cast<QZModelCompound*>(store()->modelById(10));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(hero->children(), (std::vector<QZModel*>{store()->modelById(11)}));
}

TEST_F(LoaderTest, AttributesOnlyFileLoadsValuesWithoutLinks)
{
    write("QZModelAssetCharacter.0.attributes.xml",
          projectFile({with(model("QZModelAssetCharacter", "10"), "components", array({"11"}))}));
    write("QZModelComponentMove.0.xml", projectFile({model("QZModelComponentMove", "11")}));
    loadAll();
    auto* hero = dynamic_cast<QZModelCompound*>(store()->modelById(10));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->childCount(), 0);
}

TEST_F(LoaderTest, ClassFilesStopAtTheFirstGap)
{
    write("QZModelSound.0.xml", projectFile({model("QZModelSound", "1")}));
    write("QZModelSound.1.xml", projectFile({model("QZModelSound", "2")}));
    write("QZModelSound.3.xml", projectFile({model("QZModelSound", "4")}));
    loadAll();
    EXPECT_EQ(store()->modelsOfClass("QZModelSound").size(), 2u);
    EXPECT_EQ(store()->modelById(4), nullptr);
}

TEST_F(LoaderTest, DamagedFileFallsBackAndKeepsTheError)
{
    write("QZModelSound.0.attributes.xml", "<plist><dict><key>ROOT</key><array>");
    write("QZModelSound.0.xml", projectFile({model("QZModelSound", "1")}));
    write("QZModelSprite.0.attributes.xml", "not xml at all");
    write("QZModelSprite.1.xml", projectFile({model("QZModelSprite", "2")}));
    testing_support::LogCapture log;
    loadAll();
    EXPECT_NE(store()->modelById(1), nullptr);
    EXPECT_EQ(store()->modelById(2), nullptr); // the damaged file ended its class
    EXPECT_EQ(store()->lastError(), "Unable to load data");
    EXPECT_TRUE(log.contains("[QZModelController] load data - fail"));
    EXPECT_TRUE(log.contains("[QZModelController] load data(0) for class from file: "));
    // Each failure names its file and the parser's reason.
    EXPECT_TRUE(log.contains("[QZModelController] cannot read " + folder() +
                             "/QZModelSound.0.attributes.xml: Start-end tags mismatch at byte"));
    EXPECT_TRUE(log.contains("[QZModelController] cannot read " + folder() +
                             "/QZModelSprite.0.attributes.xml: No document element found at byte"));
}

TEST_F(LoaderTest, LoadDataCodes)
{
    write("QZModelSound.0.xml", projectFile({model("QZModelSound", "1")}));
    write("broken.xml", "<plist><array></array></plist>");
    // The results keep the numbers callers were always given.
    static_assert(QZModelController::kLoaded == 0 && QZModelController::kNoSuchFile == 1 &&
                  QZModelController::kUnreadable == 2);
    EXPECT_EQ(store()->loadData(folder() + "/QZModelSound.0.xml", 0), QZModelController::kLoaded);
    EXPECT_EQ(store()->loadData(folder() + "/missing.xml", 0), QZModelController::kNoSuchFile);
    EXPECT_EQ(store()->loadData(folder() + "/broken.xml", 0), QZModelController::kUnreadable);
}

TEST_F(LoaderTest, ReloadAfterCompletionStartsOver)
{
    write("QZModelSound.0.xml", projectFile({model("QZModelSound", "7")}));
    const int calls = loadAll();
    QZModel* first = store()->modelById(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loadAll(), calls);
    EXPECT_EQ(store()->modelsOfClass("QZModelSound").size(), 1u);
    EXPECT_NE(store()->modelById(7), nullptr);
}

TEST_F(LoaderTest, AliasAndDuplicateIdsAcrossFiles)
{
    write("QZModelObjectAsset.0.xml", projectFile({model("QZModelObjectAsset", "20", "Placed")}));
    // Two elements with id 30 in two files of one class: the first one read is the model.
    write("QZModelSound.0.attributes.xml", projectFile({model("QZModelSound", "30", "first")}));
    write("QZModelSound.1.attributes.xml", projectFile({model("QZModelSound", "30", "second")}));
    loadAll();
    EXPECT_EQ(store()->modelById(20)->className(), "QZModelObject");
    EXPECT_TRUE(store()->modelsOfClass("QZModelObjectAsset").empty());
    EXPECT_EQ(store()->modelById(30)->name(), "first");
    EXPECT_EQ(store()->modelsOfClass("QZModelSound").size(), 1u);
}

TEST_F(LoaderTest, ModelMadeBeforeLoadingDoesNotHideTheFileModel)
{
    // The splash asks for a screen before the project is in: it draws id 1.
    QZModel* early = store()->createModel("QZModelScreen");
    ASSERT_EQ(early->id(), 1u);
    write("QZNodeUI.0.xml", projectFile({with(model("QZNodeUI", "1", "From file"), "Load", dict({}))}));
    write("QZNodeUIStart.0.xml",
          projectFile({with(model("QZNodeUIStart", "2"), "Load",
                            dict({{"connectedModelId", "1"}, {"attributeName", "Load"}, {"isAction", "true"}}))}));
    testing_support::LogCapture log;
    loadAll();
    QZModel* fileModel = store()->modelById(1);
    ASSERT_NE(fileModel, nullptr);
    EXPECT_EQ(fileModel->name(), "From file");
    EXPECT_EQ(fileModel->className(), "QZNodeUI");
    // The early model is still registered, under a free id.
    EXPECT_TRUE(store()->isRegistered(early));
    EXPECT_NE(early->id(), 1u);
    EXPECT_NE(early->id(), 2u);
    EXPECT_EQ(store()->modelById(early->id()), early);
    // The link of the file goes to the file's model.
    auto* start = dynamic_cast<QZNodeUIStart*>(store()->modelById(2));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->loadOutput()->target(), nullptr);
    EXPECT_EQ(start->loadOutput()->target()->model(), fileModel);
    EXPECT_TRUE(log.contains("moved QZModelScreen from id 1"));
}

TEST_F(LoaderTest, MalformedFilesAreSkippedWithALogLine)
{
    CCDictionary* rootNotArray = with(CCDictionary::create(), "ROOT", dict({{"className", "QZModelSound"}}));
    write("QZModelSound.0.xml", plistText(rootNotArray));
    engine::CCArray* mixed = engine::CCArray::create();
    mixed->addObject(engine::CCString::create("just text"));
    mixed->addObject(with(model("QZModelSprite", "3"), "Name", engine::CCString::create("not a dict")));
    mixed->addObject(dict({{"id", "4"}}));                              // no className: skipped
    mixed->addObject(model("QZModelNoSuchClass", "5"));                 // no creator: skipped
    write("QZModelSprite.0.xml", plistText(with(CCDictionary::create(), "ROOT", mixed)));
    // A compound naming a sprite as its component, a node naming a sprite as its screen.
    write("QZModelAssetCharacter.0.xml",
          projectFile({with(model("QZModelAssetCharacter", "10"), "components", array({"3", "abc"}))}));
    write("QZNodeUI.0.xml", projectFile({with(model("QZNodeUI", "12"), "modelId", engine::CCString::create("3"))}));
    write("QZModelScreen.0.xml", projectFile({model("QZModelScreen", "13")}));

    testing_support::LogCapture log;
    loadAll();
    EXPECT_TRUE(store()->modelsOfClass("QZModelSound").empty());
    EXPECT_TRUE(log.contains("skipped ROOT of"));
    EXPECT_TRUE(log.contains("not a dictionary"));
    ASSERT_NE(store()->modelById(3), nullptr);
    EXPECT_EQ(store()->modelById(3)->name(), "");
    EXPECT_EQ(store()->modelById(4), nullptr);
    EXPECT_EQ(store()->modelById(5), nullptr);
    EXPECT_EQ(dynamic_cast<QZModelCompound*>(store()->modelById(10))->childCount(), 0);
    EXPECT_TRUE(log.contains("is not a component"));
    EXPECT_EQ(dynamic_cast<QZNode*>(store()->modelById(12))->screenModel(), nullptr);
    EXPECT_TRUE(log.contains("is not a screen"));
}

// The connections pass reads ahead of the element it links: elements in
// another order than the values, for an id no model holds, for one id twice
// and a text among them still link exactly as their ids say.
TEST_F(LoaderTest, ConnectionsFollowTheirIdsWhateverTheOrder)
{
    write("QZModelAssetCharacter.0.attributes.xml",
          projectFile({model("QZModelAssetCharacter", "10"), model("QZModelAssetCharacter", "12"),
                       model("QZModelAssetCharacter", "14")}));
    write("QZModelComponentMove.0.attributes.xml",
          projectFile({model("QZModelComponentMove", "11"), model("QZModelComponentMove", "13"),
                       model("QZModelComponentMove", "15"), model("QZModelComponentMove", "16")}));
    engine::CCArray* links = engine::CCArray::create();
    links->addObject(with(dict({{"id", "14"}}), "components", array({"15"})));
    links->addObject(engine::CCString::create("just text"));
    links->addObject(with(dict({{"id", "99"}}), "components", array({"11"}))); // no such model
    links->addObject(with(dict({{"id", "10"}}), "components", array({"11"})));
    links->addObject(with(dict({{"id", "12"}}), "components", array({"13"})));
    links->addObject(with(dict({{"id", "12"}}), "components", array({"16"}))); // read too, after the first
    write("QZModelAssetCharacter.0.connections.xml", plistText(with(CCDictionary::create(), "ROOT", links)));

    testing_support::LogCapture log;
    loadAll();
    const auto childrenOf = [this](unsigned int id) {
        auto* compound = dynamic_cast<QZModelCompound*>(store()->modelById(id));
        return compound ? compound->children() : std::vector<QZModel*>{};
    };
    EXPECT_EQ(childrenOf(14), (std::vector<QZModel*>{store()->modelById(15)}));
    EXPECT_EQ(childrenOf(10), (std::vector<QZModel*>{store()->modelById(11)}));
    EXPECT_EQ(childrenOf(12), (std::vector<QZModel*>{store()->modelById(13), store()->modelById(16)}));
    EXPECT_EQ(store()->modelById(99), nullptr);
    EXPECT_TRUE(log.contains("skipped element 1 of"));
}

TEST_F(LoaderTest, RelativeFoldersAreTakenBelowTheResourceFolder)
{
    write("QZModelSound.0.xml", projectFile({model("QZModelSound", "1")}));
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string oldRoot = files->getResourceRoot();
    files->setResourceRoot(m_dir.path());
    EXPECT_EQ(store()->loadData("data/QZModelSound.0.xml", 0), 0);
    EXPECT_EQ(store()->loadData("../data/QZModelSound.0.xml", 0), 1); // outside the resource folder
    store()->clean();
    while (!store()->loadStep("data")) {
    }
    files->setResourceRoot(oldRoot);
    EXPECT_NE(store()->modelById(1), nullptr);
}

TEST_F(LoaderTest, ProjectFilesComeFromTheGameFolderOnly)
{
    const std::string game = m_dir.file("game");
    m_dir.write("game/data/QZModelSound.0.xml", projectFile({model("QZModelSound", "1")}));
    m_dir.write("elsewhere/data/QZModelSound.0.xml", projectFile({model("QZModelSound", "2")}));
    ASSERT_EQ(::symlink(m_dir.file("elsewhere/data/QZModelSound.0.xml").c_str(),
                        (game + "/data/QZModelSound.1.xml").c_str()), 0);
    ASSERT_EQ(::symlink("../../elsewhere/data/QZModelSound.0.xml", (game + "/data/QZModelSound.2.xml").c_str()), 0);
    ASSERT_EQ(::mkfifo((game + "/data/QZModelSound.3.xml").c_str(), 0600), 0);
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string oldRoot = files->getResourceRoot();
    files->setResourceRoot(game);
    // Links out of the folder and a FIFO are no project files (and the FIFO is not waited for).
    for (const char* name : {"data/QZModelSound.1.xml", "data/QZModelSound.2.xml", "data/QZModelSound.3.xml"})
        EXPECT_EQ(store()->loadData(name, 0), QZModelController::kNoSuchFile) << name;
    EXPECT_EQ(store()->modelById(2), nullptr);
    EXPECT_EQ(store()->loadData("data/QZModelSound.0.xml", 0), QZModelController::kLoaded);
    store()->clean();
    // While the game runs, its folder moves and a link to another folder takes its name.
    ASSERT_EQ(::rename(game.c_str(), m_dir.file("moved").c_str()), 0);
    ASSERT_EQ(::symlink(m_dir.file("elsewhere").c_str(), game.c_str()), 0);
    EXPECT_EQ(store()->loadData("data/QZModelSound.0.xml", 0), QZModelController::kLoaded);
    files->setResourceRoot(oldRoot);
    EXPECT_NE(store()->modelById(1), nullptr);
    EXPECT_EQ(store()->modelById(2), nullptr);
}

TEST_F(LoaderTest, FileModelsWinOnlyWhileRegistered)
{
    write("a.xml", projectFile({model("QZModelSound", "7", "first")}));
    write("b.xml", projectFile({model("QZModelSound", "7", "second")}));
    EXPECT_EQ(store()->loadData(folder() + "/a.xml", 0), 0);
    EXPECT_EQ(store()->loadData(folder() + "/b.xml", 0), 0);
    QZModel* first = store()->modelById(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "first");
    engine::RefPtr<QZModel> keep(first);
    first->release(); // ours again once it leaves the store
    store()->removeModel(first);
    EXPECT_EQ(store()->loadData(folder() + "/b.xml", 0), 0);
    ASSERT_NE(store()->modelById(7), nullptr);
    EXPECT_EQ(store()->modelById(7)->name(), "second");
}

TEST_F(LoaderTest, GeneralSettingsReadFirstAreSkippedByTheLoader)
{
    write("QZModelGeneralSettings.0.attributes.xml",
          projectFile({with(model("QZModelGeneralSettings", "1"), "_jwVersion", engine::CCString::create("1.4"))}));
    EXPECT_EQ(store()->loadData(folder() + "/QZModelGeneralSettings.0.attributes.xml", 0), 0);
    QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    ASSERT_NE(settings, nullptr);
    loadAll();
    EXPECT_EQ(store()->modelsOfClass("QZModelGeneralSettings").size(), 1u);
    EXPECT_EQ(QZModelGeneralSettings::instance(), settings);
}

} // namespace

TEST(LoadCursor, NamesEveryProjectFileInsideTheDataFolder)
{
    QZModelLoadCursor cursor;
    EXPECT_EQ(cursor.fileName(false), "QZModelGeneralSettings.0.attributes.xml");
    EXPECT_EQ(cursor.fileName(true), "QZModelGeneralSettings.0.xml");
    cursor.nextPass();
    EXPECT_EQ(cursor.fileName(false), "QZModelGeneralSettings.0.connections.xml");
    EXPECT_EQ(QZModelLoadCursor::dataPath("fonts/a.fnt"), "data/fonts/a.fnt");
    EXPECT_EQ(QZModelLoadCursor::firstFilePath(), "data/QZModelGeneralSettings.0.attributes.xml");
}
