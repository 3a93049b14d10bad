// A field asked for while the sheets only it draws are on their way (see
// LateScreenFixture.h), with those sheets damaged after loading: gone, cut
// short, a header that declares more than the file holds, or a link leading
// out of the game folder. The field still shows, after a bounded wait, and
// each damaged sheet it could not have whole is said not to be drawn once,
// after the reason its reading gives; the menu's own sheets damaged before
// the start still let the splash end; a game folder moved after loading
// still gives every sheet whole; a big game of 240 more sheets shows its
// menu and field with every sheet whole from one storage, as does a sheet
// two waiting screens share.
#include "engine/render/StorageRecord.h"
#include "engine/scene/NodeTextures.h"
#include "tests/desktop/LateScreenFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace late_screen;
namespace fs = std::filesystem;

namespace {

enum class Damage { Gone, CutShort, HeaderLies, LinkOut };

struct DamageCase {
    const char* name;
    Damage damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The PNG's header made to declare four times its height (its CRC right).
void headerLies(const std::string& path)
{
    std::vector<char> bytes = bytesOf(path);
    ASSERT_GT(bytes.size(), 33u);
    auto* b = reinterpret_cast<unsigned char*>(bytes.data());
    uint32_t height = (uint32_t(b[20]) << 24) | (uint32_t(b[21]) << 16) | (uint32_t(b[22]) << 8) | b[23];
    height *= 4;
    for (int i = 0; i < 4; ++i) b[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    const uLong crc = crc32(0, b + 12, 17); // chunk type and data
    for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    write(path, bytes);
}

// The sheet at `path` damaged so; a link out leads to a copy in `outside`.
void damage(const std::string& path, Damage how, const testing_support::TempDir& outside)
{
    switch (how) {
    case Damage::Gone:
        fs::remove(path);
        break;
    case Damage::CutShort:
        fs::resize_file(path, fs::file_size(path) / 3);
        break;
    case Damage::HeaderLies:
        headerLies(path);
        break;
    case Damage::LinkOut: {
        const std::string away = outside.file(fs::path(path).filename().string());
        fs::copy_file(path, away);
        fs::remove(path);
        fs::create_symlink(away, path);
        break;
    }
    }
}

class DamagedSheets : public LateScreenTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The sheets (their keys) the menu on show does not draw.
    static std::vector<std::string> sheetsTheMenuDoesNotDraw()
    {
        std::set<std::string> drawn;
        for (engine::CCTexture2D* texture :
             engine::texturesOfTree(engine::CCDirector::sharedDirector()->getRunningScene()))
            drawn.insert(texture->path());
        std::vector<std::string> others;
        for (const std::string& key : sheetKeys())
            if (sheet(key) && !drawn.count(sheet(key)->path())) others.push_back(key);
        return others;
    }

    testing_support::TempDir outside;
};

} // namespace

TEST_P(DamagedSheets, TheFieldStillShowsAndEachDamagedSheetIsSaidNotDrawnOnce)
{
    const DamageCase& c = GetParam();
    ASSERT_TRUE(startAtMenu());
    const std::vector<std::string> damaged = sheetsTheMenuDoesNotDraw();
    ASSERT_FALSE(damaged.empty());
    for (const std::string& key : damaged) damage(bigDemo.file(key), c.damage, outside);
    testing_support::LogCapture log;
    press(kOisSpace);
    release(kOisSpace);
    untilShown();
    EXPECT_FALSE(waiting()) << "the field waits on";
    frames(120);
    ASSERT_TRUE(fieldOnShow()) << "the field never showed";
    int dropped = 0;
    for (const std::string& key : damaged) {
        engine::CCTexture2D* texture = sheet(key);
        ASSERT_NE(texture, nullptr) << key;
        int lines = 0;
        int notDrawn = 0;
        for (const std::string& line : log.lines()) {
            if (line.find(key) == std::string::npos) continue;
            ++lines;
            if (line.find("it is not drawn") != std::string::npos) ++notDrawn;
        }
        if (texture->decodeFailed()) {
            ++dropped;
            // The reason the file's reading gives, and that it is not drawn: once each.
            EXPECT_EQ(notDrawn, 1) << key;
            EXPECT_LE(lines, 3) << key;
        } else {
            // Up whole before the damage: nothing to say.
            EXPECT_EQ(lines, 0) << key;
        }
    }
    EXPECT_GT(dropped, 0) << "every damaged sheet was up before its damage: nothing probed";
}

INSTANTIATE_TEST_SUITE_P(LateScreen, DamagedSheets,
                         ::testing::Values(DamageCase{"Gone", Damage::Gone}, DamageCase{"CutShort", Damage::CutShort},
                                           DamageCase{"HeaderLies", Damage::HeaderLies},
                                           DamageCase{"LinkOut", Damage::LinkOut}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

namespace {

class MovedFolder : public LateScreenTest {};

} // namespace

// The game folder moved once the menu shows, while the field's sheets are on
// their way: the field shows with every sheet whole, none dropped.
TEST_F(MovedFolder, AGameFolderMovedAfterLoadingStillGivesEverySheetWhole)
{
    ASSERT_TRUE(startAtMenu());
    testing_support::TempDir elsewhere;
    const std::string moved = elsewhere.file("moved");
    fs::rename(bigDemo.path(), moved);
    testing_support::LogCapture log;
    press(kOisSpace);
    release(kOisSpace);
    untilShown();
    frames(300);
    fs::rename(moved, bigDemo.path()); // for the fixture's clean-up
    ASSERT_TRUE(fieldOnShow());
    for (const std::string& key : sheetKeys()) {
        ASSERT_NE(sheet(key), nullptr) << key;
        EXPECT_FALSE(sheet(key)->decodeFailed()) << key;
    }
    EXPECT_EQ(log.count("[CCTexture2D]"), 0);
}

namespace {

class BigGame : public LateScreenTest {
protected:
    // Adds `count` atlases to the copy of the demo, each a sheet of `side`
    // x `side` that no screen draws (no frames).
    void addSheets(int count, int side)
    {
        const auto insertBeforeLastArray = [](const std::string& path, const std::string& entries) {
            std::ifstream in(path);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t at = text.rfind("</array>");
            ASSERT_NE(at, std::string::npos) << path;
            text.insert(at, entries);
            std::ofstream(path, std::ios::trunc) << text;
        };
        std::string attributes;
        std::string connections;
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(900000 + i);
            attributes += "<dict><key>id</key><string>" + id + "</string><key>className</key>" +
                          "<string>QZModelAtlas</string><key>Name</key><dict><key>value</key><string>Extra " + id +
                          "</string></dict></dict>\n";
            connections += "<dict><key>id</key><string>" + id + "</string><key>sprites</key><array></array></dict>\n";
            const std::string png = "atlas_ID" + id + ".png";
            std::ofstream(bigDemo.file("data/atlases/atlas_ID" + id + ".plist"))
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict/>"
                   "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>"
                << png << "</string><key>size</key><string>{" << side << "," << side
                << "}</string></dict></dict></plist>\n";
            ASSERT_TRUE(render_test::writePng(bigDemo.file("data/atlases/" + png), side, side, [i](int x, int y) {
                return render_test::Rgba{uint8_t(i), uint8_t(x), uint8_t(y), 255};
            }));
        }
        insertBeforeLastArray(bigDemo.file("data/QZModelAtlas.0.attributes.xml"), attributes);
        insertBeforeLastArray(bigDemo.file("data/QZModelAtlas.0.connections.xml"), connections);
    }
};

} // namespace

TEST_F(BigGame, TheMenuAndTheFieldShowWithEverySheetWholeFromOneStorage)
{
    constexpr int kExtra = 240;
    ASSERT_TRUE(useDemoWithSheetsOf(1024));
    addSheets(kExtra, 128);
    ASSERT_TRUE(loadUntilShown());
    ASSERT_GE(sheetKeys().size(), static_cast<size_t>(kExtra + 12));
    press(kOisSpace);
    release(kOisSpace);
    untilShown(5000);
    EXPECT_FALSE(waiting());
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_TRUE(fieldOnShow());
    frames(600);
    ASSERT_NE(character(), nullptr);
    for (const std::string& key : sheetKeys()) {
        engine::CCTexture2D* texture = sheet(key);
        ASSERT_NE(texture, nullptr) << key;
        EXPECT_NE(engine::HeadlessRenderer::copyOf(texture), nullptr) << key << " never went up";
        int storages = 0;
        for (const engine::StorageRecord::Entry& entry : copies.storageRecord().entries())
            if (entry.texture == texture) ++storages;
        EXPECT_EQ(storages, 1) << key;
    }
}

// The menu with the lights out waits for its sheets, one of which its field
// draws too; its field then waits for the rest: every sheet is made from one
// storage, and each screen shows in its turn.
TEST_F(BigGame, ASheetSharedByTwoScreensThatWaitIsMadeOnce)
{
    ASSERT_TRUE(startAtMenu());
    ASSERT_TRUE(click("Lights"));
    EXPECT_TRUE(waiting()) << "the menu with the lights out had its pictures: nothing to wait for";
    untilShown();
    frames(2);
    ASSERT_EQ(uiKey(), "QZPScreenMainMenuDark");
    press(kOisSpace);
    release(kOisSpace);
    EXPECT_TRUE(waiting()) << "the field had its pictures: nothing to wait for";
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_TRUE(fieldOnShow());
    EXPECT_EQ(uiKey(), "QZPScreenHudDark");
    frames(300);
    for (const std::string& key : sheetKeys()) {
        engine::CCTexture2D* texture = sheet(key);
        ASSERT_NE(texture, nullptr) << key;
        EXPECT_NE(engine::HeadlessRenderer::copyOf(texture), nullptr) << key;
        int storages = 0;
        for (const engine::StorageRecord::Entry& entry : copies.storageRecord().entries())
            if (entry.texture == texture) ++storages;
        EXPECT_EQ(storages, 1) << key;
    }
}

namespace {

class DamagedMenuSheets : public LateScreenTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    testing_support::TempDir outside;
};

} // namespace

// The sheets the menu draws damaged before the start: the splash still ends
// with the menu on show, each sheet that could not be read said not to be
// drawn at most once, and Space still starts a game.
TEST_P(DamagedMenuSheets, TheMenuStillShowsAfterTheSplash)
{
    const DamageCase& c = GetParam();
    ASSERT_TRUE(useDemoWithSheetsOf(1024));
    const std::vector<std::string> menuSheets = {"data/atlases/atlas_ID10009.png", "data/atlases/atlas_ID10082.png"};
    for (const std::string& key : menuSheets) damage(bigDemo.file(key), c.damage, outside);
    testing_support::LogCapture log;
    ASSERT_TRUE(loadUntilShown()) << "the splash never ended";
    EXPECT_EQ(uiKey(), "QZPScreenMainMenu");
    for (const std::string& key : menuSheets)
        EXPECT_LE(log.count("cannot read the pixels of \"" + key + "\""), 1) << key;
    frames(60);
    press(kOisSpace);
    release(kOisSpace);
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    EXPECT_TRUE(fieldOnShow());
}

INSTANTIATE_TEST_SUITE_P(LateScreen, DamagedMenuSheets,
                         ::testing::Values(DamageCase{"Gone", Damage::Gone}, DamageCase{"CutShort", Damage::CutShort},
                                           DamageCase{"HeaderLies", Damage::HeaderLies},
                                           DamageCase{"LinkOut", Damage::LinkOut}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
