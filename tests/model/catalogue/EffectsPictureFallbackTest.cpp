// An effects image is read from data/effects/ first and from data/images/
// when the effects picture is not there to be read: missing, a link loop or
// a chain of more links than the system follows, a FIFO or a folder in its
// place, a link leading nowhere or outside the game folder, or a folder on
// its way that the player may not search.
#include "CatalogueFixture.h"

#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "tests/support/ChildCheck.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class EffectsPictureFallback : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        ASSERT_EQ(::chmod(m_dir.path().c_str(), 0755), 0);
    }
    void TearDown() override
    {
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        CatalogueTest::TearDown();
    }

    // The path of the texture an effects container of one sprite gets, with
    // the effects picture made by `make` and a good one in data/images/.
    std::string pictureRead(const std::function<void(const std::string& effects)>& make, bool asAnotherUser)
    {
        auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
        auto* sprite = create<QZModelSprite>("QZModelSprite");
        container->addSprite(sprite);
        container->setUseEffects(true);
        const std::string game = m_dir.file("game-" + std::to_string(++m_games));
        const std::string name = "QZModelSprite_ID" + std::to_string(sprite->id()) + ".png";
        fs::create_directories(game + "/data/effects");
        fs::create_directories(game + "/data/images");
        fs::copy_file(std::string(QZ_SOURCE_DIR) + "/demo/data/effects/QZModelSprite_ID10477.png",
                      game + "/data/images/" + name);
        make(game + "/data/effects/" + name);
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(game);
        const auto read = [container] {
            engine::CCTexture2D* texture = container->texture();
            return texture ? texture->path() : std::string("none");
        };
        const std::string path = asAnotherUser ? testing_support::checkAsAnotherUser(read) : read();
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        return path;
    }

    testing_support::TempDir m_dir;
    std::string m_oldRoot;
    int m_games = 0;
};

void linkChain(const std::string& from, int links, const std::string& target)
{
    for (int i = 0; i < links; ++i) {
        const std::string link = i == 0 ? from : from + "." + std::to_string(i);
        const std::string next =
            i + 1 == links ? target : fs::path(from).filename().string() + "." + std::to_string(i + 1);
        fs::create_symlink(next, link);
    }
}

} // namespace

TEST_F(EffectsPictureFallback, AnEffectsPictureThatCannotBeReadGivesWayToTheImagesOne)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& effects)> make;
        bool asAnotherUser;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, false},
        {"a link to itself", [](const std::string& effects) { fs::create_symlink(fs::path(effects).filename(), effects); },
         false},
        {"a chain of 41 links",
         [](const std::string& effects) { linkChain(effects, 41, "../images/" + fs::path(effects).filename().string()); },
         false},
        {"a FIFO", [](const std::string& effects) { ASSERT_EQ(::mkfifo(effects.c_str(), 0644), 0); }, false},
        {"a folder", [](const std::string& effects) { fs::create_directory(effects); }, false},
        {"a dangling link", [](const std::string& effects) { fs::create_symlink("nowhere.png", effects); }, false},
        {"a link outside", [](const std::string& effects) { fs::create_symlink("/dev/zero", effects); }, false},
        {"behind a folder others may not search",
         [](const std::string& effects) {
             fs::copy_file(std::string(QZ_SOURCE_DIR) + "/demo/data/effects/QZModelSprite_ID10477.png", effects);
             ASSERT_EQ(::chmod(fs::path(effects).parent_path().c_str(), 0700), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = pictureRead(c.make, c.asAnotherUser);
        EXPECT_EQ(path.rfind("data/images/QZModelSprite_ID", 0), 0u) << path;
    }
    // A good effects picture is the one read.
    const std::string path = pictureRead(
        [](const std::string& effects) {
            fs::copy_file(std::string(QZ_SOURCE_DIR) + "/demo/data/effects/QZModelSprite_ID10477.png", effects);
        },
        false);
    EXPECT_EQ(path.rfind("data/effects/QZModelSprite_ID", 0), 0u) << path;
}
