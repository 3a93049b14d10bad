// A damaged, missing or unwritable progress file loses no progress.
#include "engine/base/AtomicFile.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string fileContent(const std::string& path)
{
    std::string content;
    return AtomicFile::read(path, content) ? content : std::string();
}

// Names in the folder that begin with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
}

// Files of a child standing for a full disk may not grow past this.
constexpr size_t kChildFileLimit = 4096;

class UserDefaultRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault::setFilePath(path);
    }
    void TearDown() override
    {
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault::setFilePath("");
        CCUserDefault::setGameIdentity("");
        CCFileUtils::purgeFileUtils();
    }
    CCUserDefault* reopen()
    {
        CCUserDefault::purgeSharedUserDefault();
        return CCUserDefault::sharedUserDefault();
    }
    // Saves entries "key0".."key<n-1>" with values "<tag>0"...
    void save(int count, const std::string& tag)
    {
        CCUserDefault* store = reopen();
        for (int i = 0; i < count; ++i) store->setStringForKey("key" + std::to_string(i), tag + std::to_string(i));
        ASSERT_TRUE(store->flush());
    }
    // Saves the session's name in `store`; the text written at `file`.
    static std::string saveSession(CCUserDefault* store, const std::string& session, const std::string& file)
    {
        store->setStringForKey("session", session);
        EXPECT_TRUE(store->flush()) << store->lastError();
        return fileContent(file);
    }
    void clearStoreFolder() const
    {
        fs::remove_all(storeFolder);
        fs::create_directories(storeFolder);
    }
    // The progress file and its backup are both whole and within the bound.
    void expectBothWholeWithinTheBound(const std::string& label) const
    {
        for (const std::string& file : {path, backup}) {
            const UserDefaultFile::Content read = UserDefaultFile::read(file);
            EXPECT_EQ(read.state, UserDefaultFile::State::Whole) << label << ": " << file << " " << read.reason;
            EXPECT_LE(fs::file_size(file), UserDefaultFile::kMaxFileBytes) << label << ": " << file;
        }
    }
    // A child standing for a run that ends in a save it never finishes got
    // to that save, not only as far as something before it: on a full disk
    // the save was refused for the file's size, or the child was killed in
    // the middle of writing the progress file (its temporary file left at the
    // limit).
    void expectEndedInItsSave(const testing_support::ChildEnd& end, bool killed, const std::string& label) const
    {
        if (!killed) {
            EXPECT_NE(end.output.find("CCUserDefault: cannot write " + path + ": File too large"), std::string::npos)
                << label << ": the child never reached the save it stands for; it logged:\n"
                << end.output;
            return;
        }
        size_t atTheLimit = 0;
        for (const std::string& name : filesStartingWith(storeFolder, "UserDefault.xml.tmp-"))
            if (fs::file_size(storeFolder + "/" + name) == kChildFileLimit) ++atTheLimit;
        EXPECT_EQ(end.status, 128 + SIGKILL) << label;
        EXPECT_EQ(atTheLimit, 1u) << label << ": the child was not killed writing the progress file; it logged:\n"
                                  << end.output;
    }

    testing_support::TempDir folder;
    std::string storeFolder = folder.file("store");
    std::string path = folder.file("store/UserDefault.xml");
    std::string backup = UserDefaultFile::backupPath(path);
};

// The damaged file stays in its place until a save replaces it, which keeps
// it aside.
TEST_F(UserDefaultRecoveryTest, TwoBytesMissingLoseNothingAndTheFileIsKeptAside)
{
    save(24, "v");
    std::string damaged = fileContent(path);
    damaged.resize(damaged.size() - 2);
    ASSERT_TRUE(AtomicFile::write(path, damaged));

    testing_support::LogCapture log;
    CCUserDefault* store = reopen();
    for (int i = 0; i < 24; ++i) EXPECT_EQ(store->getStringForKey("key" + std::to_string(i)), "v" + std::to_string(i));
    EXPECT_TRUE(log.contains("24 entries of the damaged file were read"));
    EXPECT_EQ(fileContent(path), damaged);
    EXPECT_TRUE(filesStartingWith(storeFolder, "UserDefault.xml.damaged-").empty());

    ASSERT_TRUE(store->flush()) << store->lastError();
    const std::vector<std::string> aside = filesStartingWith(storeFolder, "UserDefault.xml.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileContent(storeFolder + "/" + aside[0]), damaged);
    EXPECT_EQ(UserDefaultFile::read(path).state, UserDefaultFile::State::Whole);
    EXPECT_TRUE(log.contains("kept as " + storeFolder + "/" + aside[0]));
}

TEST_F(UserDefaultRecoveryTest, EachFlushKeepsThePreviousWholeFileAsTheBackup)
{
    save(3, "first");
    EXPECT_FALSE(fs::exists(path + ".bak")); // nothing was there before
    save(3, "second");
    EXPECT_EQ(fileContent(path + ".bak").find("second"), std::string::npos);
    EXPECT_NE(fileContent(path + ".bak").find("first2"), std::string::npos);
}

TEST_F(UserDefaultRecoveryTest, TheBackupStandsInForAnUnreadableOrMissingFile)
{
    struct Case {
        const char* name;
        std::string mainFile; // empty: no main file
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"garbage", "\x01\x02 not a store", {{"key0", "old0"}, {"key1", "old1"}}},
        {"missing", "", {{"key0", "old0"}, {"key1", "old1"}}},
        // The entry that could be read is newer than the backup's.
        {"one entry left", "<userDefaultRoot>\n  <entry key=\"key1\" value=\"new1\" />\n  <entry key=\"ke",
         {{"key0", "old0"}, {"key1", "new1"}}},
    };
    for (const Case& c : cases) {
        fs::remove_all(storeFolder);
        save(2, "old");
        save(2, "newer"); // the backup now holds "old"
        if (c.mainFile.empty())
            fs::remove(path);
        else
            ASSERT_TRUE(AtomicFile::write(path, c.mainFile));
        testing_support::LogCapture log;
        CCUserDefault* store = reopen();
        for (const auto& [key, value] : c.expected) EXPECT_EQ(store->getStringForKey(key), value) << c.name;
        EXPECT_TRUE(log.contains("starting from the backup")) << c.name;
    }
}

// A file far beyond any game's progress is damaged: the store starts from
// the backup with the entries of the file's first kMaxFileBytes, what lies
// beyond is not read, and the next save keeps the file aside.
TEST_F(UserDefaultRecoveryTest, AFileFarBeyondAnyGamesProgressIsKeptAsideAndItsHeadSalvaged)
{
    save(2, "old");
    save(2, "newer"); // the backup now holds "old"
    const std::string pad(1 << 20, 'p');
    std::string huge = "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n  <entry key=\"key0\" value=\"head\" />\n";
    int pads = 0;
    while (huge.size() <= UserDefaultFile::kMaxFileBytes + pad.size())
        huge += "  <entry key=\"pad" + std::to_string(pads++) + "\" value=\"" + pad + "\" />\n";
    huge += "  <entry key=\"key1\" value=\"tail\" />\n</userDefaultRoot>\n";
    ASSERT_TRUE(AtomicFile::write(path, huge));

    testing_support::LogCapture log;
    CCUserDefault* store = reopen();
    EXPECT_EQ(store->getStringForKey("key0"), "head");
    EXPECT_TRUE(store->getStringForKey("pad0") == pad);
    EXPECT_EQ(store->getStringForKey("key1"), "old1"); // beyond the bound: the backup's
    EXPECT_TRUE(store->getStringForKey("pad" + std::to_string(pads - 1)).empty());
    EXPECT_TRUE(log.contains("larger than " + std::to_string(UserDefaultFile::kMaxFileBytes) + " bytes"));
    EXPECT_TRUE(log.contains("starting from the backup"));
    // What is saved next is within the bound again.
    ASSERT_TRUE(store->flush());
    EXPECT_LE(fs::file_size(path), UserDefaultFile::kMaxFileBytes);
    EXPECT_EQ(UserDefaultFile::read(path).state, UserDefaultFile::State::Whole);
    const std::vector<std::string> aside = filesStartingWith(storeFolder, "UserDefault.xml.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(storeFolder + "/" + aside[0]), huge.size());
}

// The bound in absolute sizes: a well-formed store of 17 MiB is damaged, one
// of 15 MiB is read whole.
TEST_F(UserDefaultRecoveryTest, AWellFormedFileOf17MiBIsDamagedAndOneOf15MiBIsReadWhole)
{
    struct Case {
        size_t mebibytes;
        UserDefaultFile::State state;
    };
    for (const Case& c : {Case{15, UserDefaultFile::State::Whole}, Case{17, UserDefaultFile::State::Damaged}}) {
        const size_t bytes = c.mebibytes << 20;
        const std::string value(64 * 1024, 'v');
        UserDefaultFile::Values values;
        const size_t count = (bytes - (size_t(1) << 17)) / (value.size() + 40);
        for (size_t i = 0; i < count; ++i) values["entry" + std::to_string(100000 + i)] = value;
        const std::string text = UserDefaultFile::serialise(values);
        ASSERT_GT(text.size(), bytes - (size_t(1) << 18)) << c.mebibytes;
        ASSERT_LT(text.size(), bytes) << c.mebibytes;
        ASSERT_TRUE(AtomicFile::write(path, text));
        const UserDefaultFile::Content read = UserDefaultFile::read(path);
        EXPECT_EQ(read.state, c.state) << c.mebibytes << " MiB";
        if (c.state == UserDefaultFile::State::Whole) {
            EXPECT_EQ(read.values, values);
        }
    }
}

// When the store outgrows a file, what was salvaged from a damaged file gives
// way first, the largest first: a salvaged value laid over the backup's goes
// back to the backup's.
TEST_F(UserDefaultRecoveryTest, SalvagedEntriesGiveWayFirstAndTheBackupsValuesComeBack)
{
    save(2, "old");
    save(2, "newer"); // the backup now holds "old"
    UserDefaultFile::Values huge = {{"key0", std::string(9 << 20, 'k')}};
    for (int i = 0; i < 9; ++i) huge["pad" + std::to_string(i)] = std::string(1 << 20, 'p');
    ASSERT_TRUE(AtomicFile::write(path, UserDefaultFile::serialise(huge)));

    CCUserDefault* store = reopen();
    ASSERT_EQ(store->getStringForKey("key0").size(), size_t(9) << 20); // the damaged file's is newer
    store->setStringForKey("mine", std::string(1 << 20, 'm'));
    ASSERT_TRUE(store->flush()) << store->lastError();
    store = reopen();
    EXPECT_EQ(store->getStringForKey("key0"), "old0");
    EXPECT_EQ(store->getStringForKey("key1"), "old1");
    EXPECT_EQ(store->getStringForKey("mine").size(), size_t(1) << 20);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(store->getStringForKey("pad" + std::to_string(i)).size(), size_t(1) << 20);
}

// What this run writes is never left out; when it alone would take more than
// a file may hold, nothing is written and the previous file stays.
TEST_F(UserDefaultRecoveryTest, ASaveBeyondTheBoundIsRefusedAndThePreviousFileStays)
{
    save(2, "old");
    const std::string before = fileContent(path);
    testing_support::LogCapture log;
    CCUserDefault* store = reopen();
    store->setStringForKey("huge", std::string(17 << 20, 'h'));
    EXPECT_FALSE(store->flush());
    EXPECT_NE(store->lastError().find("more than the " + std::to_string(16 << 20) + " bytes"), std::string::npos)
        << store->lastError();
    EXPECT_TRUE(log.contains("CCUserDefault: cannot write " + path));
    EXPECT_EQ(fileContent(path), before);
    EXPECT_FALSE(fs::exists(path + ".bak")); // nothing was rotated either
}

// Entries of a file read whole that this run did not write give way, the
// largest first, when they and the run's own writes would take more than a
// file may hold: no game's progress comes near it.
TEST_F(UserDefaultRecoveryTest, StoredEntriesGiveWayToThisRunsWritesTheLargestFirst)
{
    CCUserDefault* store = reopen();
    for (int i = 0; i < 14; ++i) store->setStringForKey("stored" + std::to_string(i), std::string(1 << 20, 's'));
    store->setStringForKey("small", "kept");
    ASSERT_TRUE(store->flush());

    testing_support::LogCapture log;
    store = reopen();
    store->setStringForKey("mine", std::string(3 << 20, 'm'));
    ASSERT_TRUE(store->flush()) << store->lastError();
    EXPECT_LE(fs::file_size(path), size_t(16) << 20);
    store = reopen();
    EXPECT_EQ(store->getStringForKey("mine").size(), size_t(3) << 20);
    EXPECT_EQ(store->getStringForKey("small"), "kept");
    int stored = 0;
    for (int i = 0; i < 14; ++i) stored += store->getStringForKey("stored" + std::to_string(i)).empty() ? 0 : 1;
    EXPECT_EQ(stored, 12);
    EXPECT_TRUE(log.contains("2 entries read whole and not written in this run"));
}

// A file that cannot be read back whole never becomes the backup: after a
// recovery the next saves rotate only what this store wrote, and a file put
// in its place by someone else is not kept as the backup.
TEST_F(UserDefaultRecoveryTest, OnlyAFileThisStoreReadOrWroteWholeBecomesTheBackup)
{
    save(2, "old");
    save(2, "newer"); // the backup holds "old"
    CCUserDefault* store = reopen();
    store->setStringForKey("key0", "mine");
    ASSERT_TRUE(AtomicFile::write(path, "<userDefaultRoot><entry key=\"key0\" value=\"stranger\""));
    testing_support::LogCapture log;
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(UserDefaultFile::read(path + ".bak").state, UserDefaultFile::State::Whole);
    EXPECT_NE(fileContent(path + ".bak").find("old0"), std::string::npos) << fileContent(path + ".bak");
    EXPECT_TRUE(log.contains("changed since this store read or wrote it"));
    ASSERT_TRUE(store->flush()); // now the file is this store's own
    EXPECT_NE(fileContent(path + ".bak").find("mine"), std::string::npos);
}

TEST_F(UserDefaultRecoveryTest, AfterRecoveryTheNextSaveDoesNotReplaceTheBackup)
{
    save(2, "old");
    save(2, "newer");
    ASSERT_TRUE(AtomicFile::write(path, "damaged"));
    CCUserDefault* store = reopen();
    ASSERT_EQ(store->getStringForKey("key0"), "old0");
    ASSERT_TRUE(store->flush());
    // The backup is still the last whole save, not the damaged file.
    EXPECT_NE(fileContent(path + ".bak").find("old0"), std::string::npos);
}

TEST_F(UserDefaultRecoveryTest, SalvageTakesOnlyWholeEntries)
{
    const std::string text = "<userDefaultRoot>\n"
                             "  <entry key=\"a\" value=\"1/&gt;2\" />\n"
                             "  <entry key=\"b\" valu\x01garbage />\n"
                             "  <entry key=\"c\" value=\"3\" />\n"
                             "  <entry key=\"d\" value=\"cut/>";
    const UserDefaultFile::Values values = UserDefaultFile::salvage(text);
    EXPECT_EQ(values, (UserDefaultFile::Values{{"a", "1/>2"}, {"c", "3"}}));
}

// A damaged store: whole entries, then `broken` entries that never close
// (no "/>" anywhere among them), then whole entries again.
std::string storeWithBrokenEntries(int broken)
{
    std::string text = "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n"
                       "  <entry key=\"first\" value=\"1/&gt;2 &lt;&amp;&quot;\" />\n"
                       "  <entry key=\"QZP_Scores\" value=\"&lt;qzp_score_global&gt;:1 2 3\" />\n";
    for (int i = 0; i < broken; ++i) text += "  <entry key=\"broken" + std::to_string(i) + "\" value=\"cut\n";
    text += "  <entry key=\"last\" value=\"z\" />\n"
            "  <entry key=\"first\" value=\"again\" />\n";
    return text;
}

// The processor time this thread has used: other work on the machine does not count.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Salvage looks at each damaged entry once: the time a byte takes does not
// grow with the file (a scan back to the start for every entry made a file of
// 80,000 broken entries take half a minute). Times are compared between
// sizes of one run, the best of five each in processor time, with a generous
// margin.
TEST_F(UserDefaultRecoveryTest, SalvageTimeGrowsLinearlyWithTheDamagedFile)
{
    const UserDefaultFile::Values expected = {
        {"first", "again"}, {"QZP_Scores", "<qzp_score_global>:1 2 3"}, {"last", "z"}};
    struct Row {
        int broken;
        double secondsPerByte = 0;
    };
    std::vector<Row> rows = {{500}, {1000}, {2000}, {4000}};
    for (Row& row : rows) {
        const std::string text = storeWithBrokenEntries(row.broken);
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const double start = threadSeconds();
            const UserDefaultFile::Values values = UserDefaultFile::salvage(text);
            best = std::min(best, threadSeconds() - start);
            ASSERT_EQ(values, expected) << row.broken;
        }
        row.secondsPerByte = best / static_cast<double>(text.size());
    }
    // Growing by eight, a scan back to the start makes a byte about eight times as
    // dear; a linear salvage keeps it well within four.
    for (const Row& row : rows)
        EXPECT_LT(row.secondsPerByte, 4 * rows.front().secondsPerByte)
            << row.broken << " broken entries: " << row.secondsPerByte * 1e9 << " ns a byte against "
            << rows.front().secondsPerByte * 1e9 << " for " << rows.front().broken;
}

TEST_F(UserDefaultRecoveryTest, TemporaryFilesOfAnUnfinishedSaveAreRemovedAtLoad)
{
    save(1, "v");
    for (const char* name : {"UserDefault.xml.tmp-a1B2c3", "UserDefault.xml.tmp-XXXXXX", "UserDefault.xml.bak.tmp-link"})
        std::ofstream(storeFolder + "/" + name) << std::string(1000, 'x');
    std::ofstream(storeFolder + "/other.tmp-123456") << "not ours";
    testing_support::LogCapture log;
    EXPECT_EQ(reopen()->getStringForKey("key0"), "v0");
    EXPECT_TRUE(filesStartingWith(storeFolder, "UserDefault.xml.tmp-").empty());
    EXPECT_TRUE(filesStartingWith(storeFolder, "UserDefault.xml.bak.tmp-").empty());
    EXPECT_TRUE(fs::exists(storeFolder + "/other.tmp-123456"));
    EXPECT_TRUE(log.contains("removed 3 temporary file(s)"));
}

TEST_F(UserDefaultRecoveryTest, AFailedFlushSaysWhyAndLeavesThePreviousFile)
{
    // A folder that is a file: the store cannot be made there.
    ASSERT_TRUE(AtomicFile::write(folder.file("blocked"), "a file"));
    CCUserDefault::setFilePath(folder.file("blocked/UserDefault.xml"));
    testing_support::LogCapture log;
    CCUserDefault* store = reopen();
    store->setStringForKey("k", "v");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->lastError(), "Not a directory");
    EXPECT_TRUE(log.contains("CCUserDefault: cannot write " + folder.file("blocked/UserDefault.xml") +
                             ": Not a directory"));
}

TEST_F(UserDefaultRecoveryTest, AFullDiskFailsTheFlushWithTheSystemsReason)
{
    save(1, "previous");
    const std::string before = fileContent(path);
    EXPECT_EQ(testing_support::runInAChild(
                  [] {
                      CCUserDefault* store = CCUserDefault::sharedUserDefault();
                      store->setStringForKey("big", std::string(64 * 1024, 'x'));
                      return !store->flush() && store->lastError() == "File too large" ? 0 : 1;
                  },
                  kChildFileLimit)
                  .status,
              0);
    EXPECT_EQ(fileContent(path), before);
    EXPECT_TRUE(filesStartingWith(storeFolder, "UserDefault.xml.tmp-").empty());
}

// A save that fails after the previous file was kept as the backup leaves
// that file as this store wrote it: the next save keeps it again, with no
// word of another program.
TEST_F(UserDefaultRecoveryTest, AfterAFailedWriteTheNextSaveKeepsTheFileThisStoreWrote)
{
    save(1, "previous");
    CCUserDefault* store = reopen();
    saveSession(store, "1", path); // the store's own file, kept by the next save
    const std::string written = fileContent(path);
    EXPECT_EQ(testing_support::runInAChild(
                  [store] {
                      testing_support::LogCapture log;
                      store->setStringForKey("big", std::string(64 * 1024, 'x'));
                      if (store->flush()) return 1;
                      store->setStringForKey("big", "small");
                      if (!store->flush()) return 2;
                      return log.contains("changed since this store read or wrote it") ? 3 : 0;
                  },
                  kChildFileLimit)
                  .status,
              0)
        << "1: the big save, 2: the small save, 3: a changed file was logged";
    EXPECT_TRUE(fileContent(backup) == written);
}

class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        m_had = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~EnvOverride()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST_F(UserDefaultRecoveryTest, GamesInFoldersOfOneNameAreToldApartByTheirIdentity)
{
    CCUserDefault::setFilePath("");
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
    EnvOverride dataHome("XDG_DATA_HOME", folder.file("data"));
    const std::string older = folder.file("data/QZPlayer/run/UserDefault.xml");
    struct Case {
        std::string identity;
        std::string file;
    };
    for (const Case& c : {Case{"Sky Dash", folder.file("data/QZPlayer/run/Sky Dash/UserDefault.xml")},
                          Case{"a/b\n..", folder.file("data/QZPlayer/run/a_b_../UserDefault.xml")},
                          Case{"..", folder.file("data/QZPlayer/run/_./UserDefault.xml")},
                          Case{"", older}}) {
        CCUserDefault::setGameIdentity(c.identity);
        EXPECT_EQ(CCUserDefault::getXMLFilePath(), c.file) << c.identity;
    }
}

TEST_F(UserDefaultRecoveryTest, TheOlderLocationIsReadUntilTheGameSavesUnderItsIdentity)
{
    CCUserDefault::setFilePath("");
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
    EnvOverride dataHome("XDG_DATA_HOME", folder.file("data"));
    const std::string older = folder.file("data/QZPlayer/run/UserDefault.xml");
    const std::string first = folder.file("data/QZPlayer/run/First/UserDefault.xml");
    const std::string second = folder.file("data/QZPlayer/run/Second/UserDefault.xml");
    CCUserDefault* store = reopen(); // no identity: the older file
    store->setStringForKey("coins", "today");
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(fs::exists(older));

    CCUserDefault::setGameIdentity("First");
    store = reopen();
    EXPECT_EQ(store->getStringForKey("coins"), "today");
    store->setStringForKey("coins", "first");
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(fs::exists(first));

    CCUserDefault::setGameIdentity("Second");
    store = reopen();
    EXPECT_EQ(store->getStringForKey("coins"), "today");
    store->setStringForKey("coins", "second");
    ASSERT_TRUE(store->flush());

    CCUserDefault::setGameIdentity("First");
    EXPECT_EQ(reopen()->getStringForKey("coins"), "first");
    CCUserDefault::setGameIdentity("Second");
    EXPECT_EQ(reopen()->getStringForKey("coins"), "second");
    EXPECT_NE(fileContent(older).find("today"), std::string::npos); // left as it was
}

// A well-formed store past the bound: entries keyed "AAAA…" (before every
// other key) fill more than its first 16 MiB, then `values` follow.
std::string oversized(UserDefaultFile::Values values)
{
    const std::string filler(size_t(1) << 20, 'j');
    for (int i = 0; i < 17; ++i) values["AAAA" + std::to_string(10 + i)] = filler;
    return UserDefaultFile::serialise(values);
}

// A store of `bytes` exactly once serialised: one long entry sized to fit.
UserDefaultFile::Values storeOfSize(size_t bytes)
{
    UserDefaultFile::Values values = {{"coins", "42"}, {"fill", ""}};
    const size_t bare = UserDefaultFile::serialise(values).size();
    values["fill"] = std::string(bytes - bare, 'f');
    return values;
}

const UserDefaultFile::Values kBackupValues = {{"coins", "5"}, {"progress", "backup"}};
const UserDefaultFile::Values kMainValues = {{"coins", "7"}, {"progress", "main"}};
// A cut store: only its first entry is whole.
const char* const kDamagedText = "<userDefaultRoot>\n  <entry key=\"coins\" value=\"9\" />\n  <entry key=\"progr";

// Every way the store starts, then two saves in one run (closing the window
// saves twice): what is read, what the first save keeps as the backup, and
// that the second keeps the first save as the backup; both files read back
// whole and within the bound.
TEST_F(UserDefaultRecoveryTest, EveryWayTheStoreStartsEndsInAWholeFileAndAWholeBackup)
{
    enum class Backup { None, Unchanged, PreviousMain };
    enum class Main { None, Whole, Damaged, Oversized, Fifo };
    struct Case {
        const char* name;
        Main main;
        std::string backup; // empty: none
        bool leftoverTemporary;
        UserDefaultFile::Values expected; // "" for a key that must be missing
        Backup afterFirstSave;
        size_t damaged;
    };
    const std::string whole = UserDefaultFile::serialise(kBackupValues);
    const std::string big = oversized({{"coins", "11"}});
    const std::vector<Case> cases = {
        {"first start", Main::None, "", false, {{"coins", ""}}, Backup::None, 0},
        {"only a backup", Main::None, whole, false, kBackupValues, Backup::Unchanged, 0},
        {"a good main, a damaged backup", Main::Whole, kDamagedText, false, kMainValues, Backup::PreviousMain, 0},
        {"a good main, a backup over the bound", Main::Whole, big, false, kMainValues, Backup::PreviousMain, 0},
        {"a good main, an unfinished save's temporary file", Main::Whole, whole, true, kMainValues,
         Backup::PreviousMain, 0},
        {"a damaged main, a good backup", Main::Damaged, whole, false, {{"coins", "9"}, {"progress", "backup"}},
         Backup::Unchanged, 1},
        {"both damaged", Main::Damaged, kDamagedText, false, {{"coins", "9"}, {"progress", ""}}, Backup::Unchanged,
         1},
        {"a main over the bound, a good backup", Main::Oversized, whole, false, kBackupValues, Backup::Unchanged, 1},
        {"both over the bound", Main::Oversized, big, false, {{"coins", ""}, {"progress", ""}}, Backup::Unchanged, 1},
        {"a main that is a FIFO, a good backup", Main::Fifo, whole, false, kBackupValues, Backup::Unchanged, 0},
    };
    for (const Case& c : cases) {
        clearStoreFolder();
        switch (c.main) {
        case Main::None: break;
        case Main::Whole: ASSERT_TRUE(AtomicFile::write(path, UserDefaultFile::serialise(kMainValues))); break;
        case Main::Damaged: ASSERT_TRUE(AtomicFile::write(path, kDamagedText)); break;
        case Main::Oversized: ASSERT_TRUE(AtomicFile::write(path, oversized(kMainValues))); break;
        case Main::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        }
        if (!c.backup.empty()) {
            ASSERT_TRUE(AtomicFile::write(backup, c.backup));
        }
        if (c.leftoverTemporary) std::ofstream(path + ".tmp-Ab12Cd") << "<userDefaultRoot><entry key=\"x\"";
        const std::string mainBefore = c.main == Main::Fifo ? std::string() : fileContent(path);
        const std::string backupBefore = fileContent(backup);

        CCUserDefault* store = reopen();
        for (const auto& [key, value] : c.expected) EXPECT_EQ(store->getStringForKey(key), value) << c.name;

        const std::string first = saveSession(store, "1", path);
        switch (c.afterFirstSave) {
        case Backup::None: EXPECT_FALSE(fs::exists(backup)) << c.name; break;
        case Backup::Unchanged: EXPECT_TRUE(fileContent(backup) == backupBefore) << c.name; break;
        case Backup::PreviousMain: EXPECT_TRUE(fileContent(backup) == mainBefore) << c.name; break;
        }
        saveSession(store, "2", path);
        EXPECT_TRUE(fileContent(backup) == first) << c.name << ": the second save keeps the first as the backup";

        expectBothWholeWithinTheBound(c.name);
        EXPECT_EQ(filesStartingWith(storeFolder, "UserDefault.xml.damaged-").size(), c.damaged) << c.name;
        EXPECT_TRUE(filesStartingWith(storeFolder, "UserDefault.xml.tmp-").empty()) << c.name;
        store = reopen();
        EXPECT_EQ(store->getStringForKey("session"), "2") << c.name;
        for (const auto& [key, value] : c.expected) EXPECT_EQ(store->getStringForKey(key), value) << c.name;
    }
}

// Progress of the older location is read until the game saves in its own
// place: that file is never made the backup, written nor set aside, whole or
// damaged (another game may not have saved in its own place yet).
TEST_F(UserDefaultRecoveryTest, TheOlderLocationIsNeverMadeTheBackupNorWritten)
{
    struct Case {
        const char* name;
        std::string olderFile;
        std::string olderBackup; // empty: none
        std::string coins;       // read at the start
    };
    const std::vector<Case> cases = {
        {"a whole older file", UserDefaultFile::serialise({{"coins", "3"}}), "", "3"},
        {"a damaged older file with a backup", kDamagedText, UserDefaultFile::serialise({{"coins", "2"}}), "9"},
    };
    CCUserDefault::setFilePath("");
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
    EnvOverride dataHome("XDG_DATA_HOME", folder.file("data"));
    const std::string olderFolder = folder.file("data/QZPlayer/run");
    const std::string older = olderFolder + "/UserDefault.xml";
    const std::string own = olderFolder + "/Sky/UserDefault.xml";
    for (const Case& c : cases) {
        fs::remove_all(folder.file("data"));
        CCUserDefault::setGameIdentity("");
        ASSERT_TRUE(AtomicFile::write(older, c.olderFile));
        if (!c.olderBackup.empty()) {
            ASSERT_TRUE(AtomicFile::write(older + ".bak", c.olderBackup));
        }
        CCUserDefault::setGameIdentity("Sky");

        CCUserDefault* store = reopen();
        EXPECT_EQ(store->getStringForKey("coins"), c.coins) << c.name;
        const std::string first = saveSession(store, "1", own);
        EXPECT_FALSE(fs::exists(own + ".bak")) << c.name << ": nothing of the game's own place to keep";
        saveSession(store, "2", own);
        EXPECT_TRUE(fileContent(own + ".bak") == first) << c.name;
        EXPECT_TRUE(fileContent(older) == c.olderFile) << c.name;
        EXPECT_EQ(fileContent(older + ".bak"), c.olderBackup) << c.name;
        EXPECT_TRUE(filesStartingWith(olderFolder, "UserDefault.xml.damaged-").empty()) << c.name;
        store = reopen();
        EXPECT_EQ(store->getStringForKey("coins"), c.coins) << c.name;
        EXPECT_EQ(store->getStringForKey("session"), "2") << c.name;
    }
}

// Another program changes the file while the game runs: the game's next save
// writes its own progress, and a file that does not read back whole never
// becomes the backup.
TEST_F(UserDefaultRecoveryTest, AFileChangedByAnotherProgramIsNeverMadeTheBackup)
{
    struct Case {
        const char* name;
        bool inPlace; // written over the same file, else renamed over it
        std::string text;
        bool readsWhole; // may then become the backup
    };
    const std::vector<Case> cases = {
        {"a damaged file renamed over it", false, kDamagedText, false},
        {"a damaged file written in place", true, kDamagedText, false},
        {"an empty file written in place", true, "", false},
        {"another run's whole save renamed over it", false, UserDefaultFile::serialise({{"coins", "100"}}), true},
    };
    for (const Case& c : cases) {
        clearStoreFolder();
        CCUserDefault* store = reopen();
        saveSession(store, "0", path);
        saveSession(store, "1", path);
        const std::string backupBefore = fileContent(backup);
        if (c.inPlace)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        else
            ASSERT_TRUE(AtomicFile::write(path, c.text));

        testing_support::LogCapture log;
        saveSession(store, "2", path);
        if (!c.readsWhole) {
            EXPECT_TRUE(log.contains("changed since this store read or wrote it")) << c.name;
            EXPECT_TRUE(fileContent(backup) == backupBefore) << c.name;
        }
        EXPECT_EQ(UserDefaultFile::read(backup).state, UserDefaultFile::State::Whole) << c.name;
        EXPECT_EQ(reopen()->getStringForKey("session"), "2") << c.name;
    }
}

// The same game started twice: each player replaces the file whole, the last
// one to save wins, and neither leaves a file that does not read back whole.
TEST_F(UserDefaultRecoveryTest, TwoPlayersOnOneStoreLeaveOnlyWholeFiles)
{
    CCUserDefault* first = reopen();
    saveSession(first, "first 0", path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second player: starts after the first, saves twice and ends.
        CCUserDefault* second = reopen();
        second->setStringForKey("session", "second");
        const bool saved = second->flush() && second->flush();
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    saveSession(first, "first 1", path);
    saveSession(first, "first 2", path);
    for (const std::string& file : {path, backup})
        EXPECT_EQ(UserDefaultFile::read(file).state, UserDefaultFile::State::Whole) << file;
    EXPECT_TRUE(filesStartingWith(storeFolder, "UserDefault.xml.damaged-").empty());
    EXPECT_EQ(reopen()->getStringForKey("session"), "first 2");
}

// A save the bound refuses changes nothing on disk and leaves the run's
// progress in memory: a later save within the bound writes all of it.
TEST_F(UserDefaultRecoveryTest, ARefusedSaveKeepsTheRunsProgressForALaterSave)
{
    CCUserDefault* store = reopen();
    store->setStringForKey("stored", "earlier run");
    ASSERT_TRUE(store->flush());
    const std::string before = fileContent(path);

    store = reopen();
    store->setStringForKey("coins", "12");
    store->setStringForKey("huge", std::string(UserDefaultFile::kMaxFileBytes + 1, 'h'));
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(fileContent(path) == before);
    EXPECT_FALSE(fs::exists(backup));
    store->setStringForKey("huge", "small again");
    ASSERT_TRUE(store->flush()) << store->lastError();
    EXPECT_TRUE(store->lastError().empty());
    store = reopen();
    EXPECT_EQ(store->getStringForKey("stored"), "earlier run");
    EXPECT_EQ(store->getStringForKey("coins"), "12");
    EXPECT_EQ(store->getStringForKey("huge"), "small again");
    EXPECT_TRUE(fileContent(backup) == before);
}

// Files saved by earlier versions and by this one are the same text: every
// kind of entry is written as it always was, and reads back as it was set.
TEST_F(UserDefaultRecoveryTest, EveryKindOfEntryIsWrittenAsItAlwaysWas)
{
    struct Case {
        const char* name;
        UserDefaultFile::Values values;
        std::string entries; // the lines between the root's tags
    };
    const std::string longKey(10000, 'k');
    const std::vector<Case> cases = {
        {"no entry", {}, ""},
        {"numbers and flags",
         {{"QZP_selectedCharacter", "-2147483648"}, {"QZP_fullscreen", "true"}, {"QZP_Inventory_count", "0"}},
         "  <entry key=\"QZP_Inventory_count\" value=\"0\" />\n"
         "  <entry key=\"QZP_fullscreen\" value=\"true\" />\n"
         "  <entry key=\"QZP_selectedCharacter\" value=\"-2147483648\" />\n"},
        {"XML specials", {{"a<b>&\"c'", "<x y=\"1\"/> & ]]> 'q'"}},
         "  <entry key=\"a&lt;b>&amp;&quot;c'\" value=\"&lt;x y=&quot;1&quot;/> &amp; ]]> 'q'\" />\n"},
        {"blanks and control bytes", {{"tab\tline\nreturn\r", "\x01 bell\x07 \x1f"}},
         "  <entry key=\"tab&#09;line&#10;return&#13;\" value=\"&#01; bell&#07; &#31;\" />\n"},
        {"UTF-8 and high bytes", {{"ScreenPlayed-Ménu 日本", "√ 値 \xff\xfe"}},
         "  <entry key=\"ScreenPlayed-Ménu 日本\" value=\"√ 値 \xff\xfe\" />\n"},
        {"empty key and value", {{"", "the empty key"}, {"QZP_LockStates", ""}},
         "  <entry key=\"\" value=\"the empty key\" />\n"
         "  <entry key=\"QZP_LockStates\" value=\"\" />\n"},
        {"a very long key", {{longKey, "1"}}, "  <entry key=\"" + longKey + "\" value=\"1\" />\n"},
    };
    for (const Case& c : cases) {
        const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" +
                                     (c.entries.empty() ? std::string("<userDefaultRoot />\n")
                                                        : "<userDefaultRoot>\n" + c.entries + "</userDefaultRoot>\n");
        EXPECT_EQ(UserDefaultFile::serialise(c.values), expected) << c.name;
        clearStoreFolder();
        CCUserDefault* store = reopen();
        for (const auto& [key, value] : c.values) store->setStringForKey(key, value);
        ASSERT_TRUE(store->flush()) << c.name;
        EXPECT_EQ(fileContent(path), expected) << c.name;
        const UserDefaultFile::Content read = UserDefaultFile::read(path);
        EXPECT_EQ(read.state, UserDefaultFile::State::Whole) << c.name;
        EXPECT_EQ(read.values, c.values) << c.name;
    }
}

// A start reads a file of exactly 16 MiB whole and one of a byte more as
// damaged; a save writes up to exactly 16 MiB and refuses what is past it.
TEST_F(UserDefaultRecoveryTest, SixteenMebibytesExactlyIsTheLargestFileReadWholeAndWritten)
{
    constexpr size_t kBound = size_t(16) << 20;
    struct Case {
        size_t bytes;
        UserDefaultFile::State state;
        bool saved;
    };
    for (const Case& c : {Case{kBound - 1, UserDefaultFile::State::Whole, true},
                          Case{kBound, UserDefaultFile::State::Whole, true},
                          Case{kBound + 1, UserDefaultFile::State::Damaged, false}}) {
        const UserDefaultFile::Values values = storeOfSize(c.bytes);
        const std::string text = UserDefaultFile::serialise(values);
        ASSERT_EQ(text.size(), c.bytes);
        clearStoreFolder();
        ASSERT_TRUE(AtomicFile::write(path, text));
        EXPECT_EQ(UserDefaultFile::read(path).state, c.state) << c.bytes;

        clearStoreFolder();
        CCUserDefault* store = reopen();
        for (const auto& [key, value] : values) store->setStringForKey(key, value);
        EXPECT_EQ(store->flush(), c.saved) << c.bytes << ": " << store->lastError();
        EXPECT_EQ(fs::exists(path), c.saved) << c.bytes;
        if (c.saved) {
            EXPECT_EQ(fs::file_size(path), c.bytes);
        }
    }
}

// A store the size of the bound, read whole and saved with the same values,
// is written again byte for byte: nothing gives way.
TEST_F(UserDefaultRecoveryTest, AStoreAtTheBoundReadWholeIsSavedAgainUnchanged)
{
    const std::string text = UserDefaultFile::serialise(storeOfSize(size_t(16) << 20));
    ASSERT_TRUE(AtomicFile::write(path, text));
    CCUserDefault* store = reopen();
    store->setStringForKey("coins", "42"); // the game writes what it read
    ASSERT_TRUE(store->flush()) << store->lastError();
    EXPECT_TRUE(fileContent(path) == text);
    EXPECT_TRUE(fileContent(backup) == text);
}

// A progress file that is a link to a file elsewhere is read whole through
// the link; the first save keeps what it read as the backup, as every save
// does with a file read whole. The backup is a file of its own, and the file
// the link led to is left as it was.
TEST_F(UserDefaultRecoveryTest, ALinkedProgressFileReadWholeIsKeptAsTheBackup)
{
    const std::string elsewhere = folder.file("synced/UserDefault.xml");
    const std::string linkedText = UserDefaultFile::serialise({{"coins", "7"}});
    ASSERT_TRUE(AtomicFile::write(elsewhere, linkedText));
    fs::create_directories(storeFolder);
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);

    testing_support::LogCapture log;
    CCUserDefault* store = reopen();
    ASSERT_EQ(store->getStringForKey("coins"), "7");
    store->setStringForKey("coins", "8");
    ASSERT_TRUE(store->flush()) << store->lastError();
    const UserDefaultFile::Content kept = UserDefaultFile::read(backup);
    EXPECT_EQ(kept.state, UserDefaultFile::State::Whole) << "no backup of the progress read";
    EXPECT_EQ(kept.values, (UserDefaultFile::Values{{"coins", "7"}}));
    EXPECT_FALSE(log.contains("changed since this store read or wrote it"));
    EXPECT_FALSE(fs::is_symlink(backup));
    EXPECT_TRUE(fileContent(elsewhere) == linkedText);
    EXPECT_EQ(reopen()->getStringForKey("coins"), "8");

    // What becomes of the file elsewhere is not the backup's.
    ASSERT_TRUE(AtomicFile::write(elsewhere, "damaged"));
    EXPECT_EQ(UserDefaultFile::read(backup).values, (UserDefaultFile::Values{{"coins", "7"}}));
}

// A file written over in place with bytes of the same size and its time put
// back (as a copy that keeps times does) is another file: it does not read
// back whole, so it never becomes the backup.
TEST_F(UserDefaultRecoveryTest, AFileRewrittenInPlaceWithItsSizeAndTimeKeptIsNotMadeTheBackup)
{
    CCUserDefault* store = reopen();
    saveSession(store, "1", path);
    saveSession(store, "2", path);
    const std::string backupBefore = fileContent(backup);

    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::string damaged = fileContent(path);
    damaged.replace(damaged.find("<userDefaultRoot>"), 5, "<<<<<");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_NE(UserDefaultFile::read(path).state, UserDefaultFile::State::Whole);

    saveSession(store, "3", path);
    EXPECT_EQ(UserDefaultFile::read(backup).state, UserDefaultFile::State::Whole);
    EXPECT_TRUE(fileContent(backup) == backupBefore);
}

// A save refused for the run's own writes, or one whose file cannot be
// written, leaves out nothing: what was salvaged from a damaged file, newer
// than the backup, is still there for the next save once the run's writes fit.
TEST_F(UserDefaultRecoveryTest, ARefusedSaveKeepsTheSalvagedProgressForALaterSave)
{
    struct Case {
        const char* name;
        size_t salvagedBytes; // of a salvaged entry "filler" (0: none)
        size_t ownBytes;      // of the run's entry "huge" in the refused save
        bool unwritable;      // a folder stands where the file is written (the damaged file moved off meanwhile)
    };
    const std::vector<Case> cases = {
        {"its own writes beyond the bound", 0, UserDefaultFile::kMaxFileBytes + 1, false},
        // The filler would give way, but the file is not written.
        {"a file that cannot be written", size_t(9) << 20, size_t(8) << 20, true},
    };
    for (const Case& c : cases) {
        clearStoreFolder();
        ASSERT_TRUE(AtomicFile::write(backup, UserDefaultFile::serialise({{"level", "old"}, {"coins", "1"}})));
        std::string damaged = "<userDefaultRoot>\n  <entry key=\"level\" value=\"newest\" />\n";
        if (c.salvagedBytes)
            damaged += "  <entry key=\"filler\" value=\"" + std::string(c.salvagedBytes, 'f') + "\" />\n";
        ASSERT_TRUE(AtomicFile::write(path, damaged + "  <entry k"));
        CCUserDefault* store = reopen();
        ASSERT_EQ(store->getStringForKey("level"), "newest") << c.name; // salvaged over the backup's
        ASSERT_EQ(store->getStringForKey("filler").size(), c.salvagedBytes) << c.name;

        const std::string movedOff = folder.file("moved-off.xml");
        if (c.unwritable) {
            fs::rename(path, movedOff);
            fs::create_directories(path + "/in-the-way");
        }
        store->setStringForKey("huge", std::string(c.ownBytes, 'h'));
        ASSERT_FALSE(store->flush()) << c.name;
        if (c.unwritable) {
            fs::remove_all(path);
            fs::rename(movedOff, path);
        }
        store->setStringForKey("huge", "small");
        ASSERT_TRUE(store->flush()) << c.name << ": " << store->lastError();
        EXPECT_EQ(store->getStringForKey("level"), "newest") << c.name;
        store = reopen();
        EXPECT_EQ(store->getStringForKey("level"), "newest") << c.name;
        EXPECT_EQ(store->getStringForKey("coins"), "1") << c.name;
        EXPECT_EQ(store->getStringForKey("filler").size(), c.salvagedBytes) << c.name;
        EXPECT_EQ(filesStartingWith(storeFolder, "UserDefault.xml.damaged-").size(), 1u) << c.name;
    }
}

// A damaged file's entries are salvaged with every byte a key or value may
// hold (all but NUL, the XML specials and the ends of an element among them),
// and a NUL written in this run ends its key or value there, in the salvaged
// file as in a whole one.
TEST_F(UserDefaultRecoveryTest, SalvagedEntriesKeepEveryByteTheirFileHolds)
{
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    CCUserDefault* store = reopen();
    store->setStringForKey("key " + everyByte, everyByte);
    store->setStringForKey("ends/>inside", "<entry key=\"x\" value=\"y\" />");
    store->setStringForKey(std::string("nul\0after", 9), std::string("kept\0gone", 9));
    store->setStringForKey("zz last", "cut");
    ASSERT_TRUE(store->flush()) << store->lastError();
    std::string text = fileContent(path);
    ASSERT_TRUE(AtomicFile::write(path, text.substr(0, text.find("zz last") + 3))); // the last entry cut
    ASSERT_EQ(UserDefaultFile::read(path).state, UserDefaultFile::State::Damaged);

    store = reopen();
    EXPECT_EQ(store->getStringForKey("key " + everyByte, "missing"), everyByte);
    EXPECT_EQ(store->getStringForKey("ends/>inside", "missing"), "<entry key=\"x\" value=\"y\" />");
    EXPECT_EQ(store->getStringForKey("nul", "missing"), "kept");
    EXPECT_EQ(store->getStringForKey("zz last", "missing"), "missing");
}

// A run that salvaged a damaged progress file ends before any save went
// through (the player killed before its first save or in the middle of it, a
// full disk, or the run's own writes past the bound), three runs in a row, and
// the player starts again and saves twice (closing the window): what was
// salvaged, newer than the backup, reaches every start, the damaged file stays
// in its place until the first save that goes through, and that save sets it
// aside once.
TEST_F(UserDefaultRecoveryTest, ARunEndingWithoutASaveLeavesTheSalvagedProgressForTheNextStart)
{
    enum class End { Killed, KilledMidSave, FullDisk, BeyondTheBound };
    struct Ending {
        const char* name;
        End end;
    };
    struct Damage {
        const char* name;
        std::string text;
    };
    const Damage damages[] = {
        {"a cut file", "<userDefaultRoot>\n  <entry key=\"level\" value=\"newest\" />\n  <entry k"},
        // Whole, but the entry after "level" runs on past the head that is read.
        {"a file over the bound",
         UserDefaultFile::serialise({{"level", "newest"}, {"zz", std::string(UserDefaultFile::kMaxFileBytes, 'z')}})},
    };
    const Ending endings[] = {{"killed before its first save", End::Killed},
                              {"killed in the middle of its first save", End::KilledMidSave},
                              {"a full disk", End::FullDisk},
                              {"its own writes beyond the bound", End::BeyondTheBound}};
    for (const Damage& damage : damages) {
        for (const Ending& ending : endings) {
            const std::string name = std::string(damage.name) + ", " + ending.name;
            clearStoreFolder();
            ASSERT_TRUE(AtomicFile::write(backup, UserDefaultFile::serialise({{"level", "old"}, {"coins", "1"}})));
            ASSERT_TRUE(AtomicFile::write(path, damage.text));
            const auto run = [&ending] {
                CCUserDefault* store = CCUserDefault::sharedUserDefault();
                if (store->getStringForKey("level") != "newest") return 1;
                if (ending.end == End::Killed) return 0;
                const size_t huge = ending.end == End::BeyondTheBound ? UserDefaultFile::kMaxFileBytes + 1 : 64 * 1024;
                store->setStringForKey("huge", std::string(huge, 'h'));
                if (store->flush()) return 2;
                if (store->flush()) return 3; // closing the window saves twice
                return 0;
            };
            for (int start = 1; start <= 3; ++start) {
                const std::string label = name + ", start " + std::to_string(start);
                CCUserDefault::purgeSharedUserDefault();
                const bool killed = ending.end == End::KilledMidSave;
                int status = 0;
                if (ending.end == End::Killed || ending.end == End::BeyondTheBound) {
                    status = run();
                } else {
                    const testing_support::ChildEnd end = testing_support::runInAChild(run, kChildFileLimit, killed);
                    expectEndedInItsSave(end, killed, label);
                    status = end.status;
                }
                EXPECT_EQ(status, killed ? 128 + SIGKILL : 0)
                    << label << " (1: nothing salvaged, 2 or 3: a save went through)";
                EXPECT_TRUE(fileContent(path) == damage.text) << label << ": the damaged file left its place";
                // Nothing is set aside yet, but perhaps by the save killed as the file was to be replaced.
                EXPECT_LE(filesStartingWith(storeFolder, "UserDefault.xml.damaged-").size(), killed ? 1u : 0u)
                    << label << ": the damaged file was set aside under a second name, not the one a killed save left";
            }

            CCUserDefault* store = reopen();
            EXPECT_EQ(store->getStringForKey("level"), "newest") << name << ": the salvaged progress is gone";
            EXPECT_EQ(store->getStringForKey("coins"), "1") << name;
            const std::string first = saveSession(store, "1", path);
            saveSession(store, "2", path);
            const std::vector<std::string> aside = filesStartingWith(storeFolder, "UserDefault.xml.damaged-");
            ASSERT_EQ(aside.size(), 1u) << name << ": the damaged file is not set aside under one name";
            EXPECT_TRUE(fileContent(storeFolder + "/" + aside[0]) == damage.text) << name;
            EXPECT_TRUE(fileContent(backup) == first) << name;
            expectBothWholeWithinTheBound(name);
            store = reopen();
            EXPECT_EQ(store->getStringForKey("level"), "newest") << name;
            EXPECT_EQ(store->getStringForKey("coins"), "1") << name;
            EXPECT_EQ(store->getStringForKey("session"), "2") << name;
        }
    }
}

// The texts of the names "UserDefault.xml.damaged-*" in `folder`, read
// through a link.
std::vector<std::string> asideTexts(const std::string& folder)
{
    std::vector<std::string> texts;
    for (const std::string& name : filesStartingWith(folder, "UserDefault.xml.damaged-"))
        texts.push_back(fileContent(folder + "/" + name));
    return texts;
}

// A damaged progress file the player may read but not link (it belongs to
// another user, as after one run under sudo, and the system protects hard
// links): the first save that goes through still keeps it aside, as it did
// when the file was renamed aside at the start. Its entries past the head
// that is read, the game's own in a file over the bound, live nowhere else.
TEST_F(UserDefaultRecoveryTest, ADamagedFileThatCannotBeLinkedIsStillKeptAsideByTheFirstSave)
{
    std::string protectedLinks;
    std::ifstream("/proc/sys/fs/protected_hardlinks") >> protectedLinks;
    if (::geteuid() != 0 || protectedLinks != "1") GTEST_SKIP() << "needs root and protected hard links";
    constexpr uid_t kOther = 65534;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a cut file", "<userDefaultRoot>\n  <entry key=\"level\" value=\"newest\" />\n  <entry k"},
        {"a file over the bound, the game's entries past its head", oversized({{"level", "newest"}})},
    };
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        clearStoreFolder();
        ASSERT_TRUE(AtomicFile::write(path, c.text)) << c.name; // the root's, 0644
        ASSERT_EQ(::chown(storeFolder.c_str(), kOther, kOther), 0) << c.name;
        CCUserDefault::purgeSharedUserDefault();
        const int status = testing_support::runInAChild([] {
                               if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
                                   return 1;
                               CCUserDefault* store = CCUserDefault::sharedUserDefault();
                               store->setStringForKey("session", "1");
                               if (!store->flush()) return 2;
                               return store->flush() ? 0 : 3; // closing the window saves twice
                           }).status;
        ASSERT_EQ(status, 0) << c.name << " (1: not the other user, 2 or 3: a save failed)";
        EXPECT_EQ(UserDefaultFile::read(path).state, UserDefaultFile::State::Whole) << c.name;
        const std::vector<std::string> aside = asideTexts(storeFolder);
        EXPECT_EQ(aside.size(), 1u) << c.name << ": the damaged file is gone";
        EXPECT_EQ(std::count(aside.begin(), aside.end(), c.text), 1) << c.name;
    }
}

// The damaged file a store salvaged is changed by someone else before the
// store's first save: deleted, another file renamed over it (of the same
// size), another player of the same game saving twice, or a whole file
// written over it in place (the same file, as a copy over it does). The save
// writes this run's progress with what was salvaged, the backup stays a file
// that reads whole, and only the damaged file itself is ever kept aside,
// once. Two saves, as closing the window does.
TEST_F(UserDefaultRecoveryTest, ADamagedFileChangedBeforeTheFirstSaveLeavesOnlyItsOwnNameAside)
{
    enum class Change { Deleted, RenamedOver, AnotherPlayer, WrittenInPlace };
    struct Case {
        const char* name;
        Change change;
        int damaged; // names kept aside at the end (-1: at most one)
    };
    const std::string damagedText = "<userDefaultRoot>\n  <entry key=\"level\" value=\"newest\" />\n  <entry key=\"pad\" value=\"" +
                                    std::string(300, 'p') + "\" />\n  <entry k";
    const std::string good = UserDefaultFile::serialise({{"level", "old"}, {"coins", "1"}});
    UserDefaultFile::Values stranger = {{"stranger", ""}};
    stranger["stranger"] = std::string(damagedText.size() - UserDefaultFile::serialise(stranger).size(), 's');
    const std::string strangerText = UserDefaultFile::serialise(stranger);
    ASSERT_EQ(strangerText.size(), damagedText.size());
    const Case cases[] = {
        {"deleted", Change::Deleted, 0},
        {"another file of its size renamed over it", Change::RenamedOver, 0},
        {"another player saving twice", Change::AnotherPlayer, 1},
        {"a whole file written over it in place", Change::WrittenInPlace, -1},
    };
    for (const Case& c : cases) {
        clearStoreFolder();
        ASSERT_TRUE(AtomicFile::write(backup, good)) << c.name;
        ASSERT_TRUE(AtomicFile::write(path, damagedText)) << c.name;
        CCUserDefault* store = reopen();
        ASSERT_EQ(store->getStringForKey("level"), "newest") << c.name;
        switch (c.change) {
        case Change::Deleted: ASSERT_TRUE(fs::remove(path)) << c.name; break;
        case Change::RenamedOver: ASSERT_TRUE(AtomicFile::write(path, strangerText)) << c.name; break;
        case Change::AnotherPlayer:
            ASSERT_EQ(testing_support::runInAChild([] {
                          CCUserDefault::purgeSharedUserDefault();
                          CCUserDefault* other = CCUserDefault::sharedUserDefault();
                          other->setStringForKey("other", "played");
                          return other->flush() && other->flush() ? 0 : 1;
                      }).status,
                      0)
                << c.name;
            break;
        case Change::WrittenInPlace:
            std::ofstream(path, std::ios::binary | std::ios::trunc) << strangerText;
            break;
        }
        saveSession(store, "1", path);
        saveSession(store, "2", path);
        for (const std::string& file : {path, backup})
            EXPECT_EQ(UserDefaultFile::read(file).state, UserDefaultFile::State::Whole) << c.name << ": " << file;
        const std::vector<std::string> aside = asideTexts(storeFolder);
        if (c.damaged < 0)
            EXPECT_LE(aside.size(), 1u) << c.name;
        else
            EXPECT_EQ(aside.size(), static_cast<size_t>(c.damaged)) << c.name;
        if (c.change == Change::AnotherPlayer && !aside.empty()) {
            EXPECT_TRUE(aside[0] == damagedText) << c.name;
        }
        store = reopen();
        EXPECT_EQ(store->getStringForKey("level"), "newest") << c.name;
        EXPECT_EQ(store->getStringForKey("coins"), "1") << c.name;
        EXPECT_EQ(store->getStringForKey("session"), "2") << c.name;
    }
}

// One damaged file over runs that end without a save going through, in
// every order (killed in the middle of a save, a full disk), then a run that
// saves twice: after each run the damaged file is still in its place and has
// at most one name aside, and the save keeps it aside under one name. An
// older run's damaged file, set aside long ago, is never written over. The
// progress file is a file, or a link (absolute or relative) to a damaged file
// elsewhere, which is left as it was.
TEST_F(UserDefaultRecoveryTest, RunsOfOneDamagedFileInEveryOrderLeaveOneNameAsideOfIt)
{
    enum class Form { File, Link, RelativeLink };
    enum class End { KilledMidSave, FullDisk };
    struct Case {
        const char* name;
        Form form;
        std::vector<End> runs;
    };
    const std::vector<Case> cases = {
        {"a file: killed, full, killed, killed", Form::File,
         {End::KilledMidSave, End::FullDisk, End::KilledMidSave, End::KilledMidSave}},
        {"a file: full, killed, full", Form::File, {End::FullDisk, End::KilledMidSave, End::FullDisk}},
        {"a link: killed, full, killed", Form::Link, {End::KilledMidSave, End::FullDisk, End::KilledMidSave}},
        {"a relative link: killed, killed, full", Form::RelativeLink,
         {End::KilledMidSave, End::KilledMidSave, End::FullDisk}},
    };
    const std::string damagedText = "<userDefaultRoot>\n  <entry key=\"level\" value=\"newest\" />\n  <entry k";
    const std::string olderAside = "an older run's damaged file";
    const std::string elsewhere = folder.file("synced/UserDefault.xml");
    for (const Case& c : cases) {
        clearStoreFolder();
        fs::remove_all(folder.file("synced"));
        ASSERT_TRUE(AtomicFile::write(backup, UserDefaultFile::serialise({{"level", "old"}, {"coins", "1"}})));
        ASSERT_TRUE(AtomicFile::write(storeFolder + "/UserDefault.xml.damaged-20200101-000000", olderAside));
        if (c.form == Form::File) {
            ASSERT_TRUE(AtomicFile::write(path, damagedText));
        } else {
            ASSERT_TRUE(AtomicFile::write(elsewhere, damagedText));
            const std::string to = c.form == Form::Link ? elsewhere : std::string("../synced/UserDefault.xml");
            ASSERT_EQ(::symlink(to.c_str(), path.c_str()), 0) << c.name;
        }
        const auto run = [](bool full) {
            CCUserDefault::purgeSharedUserDefault();
            CCUserDefault* store = CCUserDefault::sharedUserDefault();
            if (store->getStringForKey("level") != "newest") return 1;
            store->setStringForKey("huge", std::string(64 * 1024, 'h'));
            if (store->flush()) return 2;
            if (full && store->flush()) return 3;
            return 0;
        };
        int n = 0;
        for (const End end : c.runs) {
            const std::string label = std::string(c.name) + ", run " + std::to_string(++n);
            const bool full = end == End::FullDisk;
            const testing_support::ChildEnd ended =
                testing_support::runInAChild([&] { return run(full); }, kChildFileLimit, !full);
            expectEndedInItsSave(ended, !full, label);
            EXPECT_EQ(ended.status, full ? 0 : 128 + SIGKILL)
                << label << " (1: nothing salvaged, 2 or 3: a save went through)";
            EXPECT_TRUE(fileContent(path) == damagedText) << label << ": the damaged file left its place";
            const std::vector<std::string> aside = asideTexts(storeFolder);
            EXPECT_LE(aside.size(), 2u)
                << label << ": the damaged file was set aside under a second name, not the one a killed save left";
            EXPECT_EQ(std::count(aside.begin(), aside.end(), olderAside), 1) << label;
        }

        CCUserDefault* store = reopen();
        EXPECT_EQ(store->getStringForKey("level"), "newest") << c.name;
        saveSession(store, "1", path);
        saveSession(store, "2", path);
        EXPECT_FALSE(fs::is_symlink(path)) << c.name;
        const std::vector<std::string> aside = asideTexts(storeFolder);
        EXPECT_EQ(aside.size(), 2u) << c.name;
        EXPECT_EQ(std::count(aside.begin(), aside.end(), olderAside), 1) << c.name;
        EXPECT_EQ(std::count(aside.begin(), aside.end(), damagedText), 1)
            << c.name << ": the damaged file is not set aside under one name";
        if (c.form != Form::File) {
            EXPECT_TRUE(fileContent(elsewhere) == damagedText) << c.name << ": the file the link led to changed";
        }
        store = reopen();
        EXPECT_EQ(store->getStringForKey("level"), "newest") << c.name;
        EXPECT_EQ(store->getStringForKey("coins"), "1") << c.name;
        EXPECT_EQ(store->getStringForKey("session"), "2") << c.name;
    }
}

// A damaged backup, under a damaged progress file or none, may hold progress
// no other file holds (the entries after the main file's cut): the start and
// its two saves (closing the window) never destroy it before what can be
// read of it is kept, its text in a file of the folder or its entries in the
// store; where both hold a key, the progress file's entry, the newer, wins.
TEST_F(UserDefaultRecoveryTest, ADamagedBackupIsNotDestroyedBeforeItsEntriesAreKept)
{
    struct Case {
        const char* name;
        std::string mainText; // empty: no progress file
        const char* coins;    // read at the start
    };
    const std::string backupText = "<userDefaultRoot>\n  <entry key=\"coins\" value=\"5\" />\n"
                                   "  <entry key=\"level\" value=\"seven\" />\n  <entry key=\"items\" value=\"3\" />\n"
                                   "  <entry k";
    const Case cases[] = {
        {"a progress file cut after its first entry", kDamagedText, "9"},
        {"no progress file", "", "5"},
    };
    for (const Case& c : cases) {
        clearStoreFolder();
        ASSERT_TRUE(AtomicFile::write(backup, backupText)) << c.name;
        if (!c.mainText.empty()) {
            ASSERT_TRUE(AtomicFile::write(path, c.mainText)) << c.name;
        }
        CCUserDefault* store = reopen();
        const bool salvaged = store->getStringForKey("level") == "seven" && store->getStringForKey("items") == "3";
        EXPECT_EQ(store->getStringForKey("coins"), c.coins) << c.name;
        saveSession(store, "1", path);
        saveSession(store, "2", path);
        size_t kept = 0;
        for (const auto& entry : fs::directory_iterator(storeFolder))
            if (entry.is_regular_file() && fileContent(entry.path().string()) == backupText) ++kept;
        EXPECT_TRUE(salvaged || kept > 0) << c.name << ": the damaged backup is gone and its entries with it";
        store = reopen();
        EXPECT_EQ(store->getStringForKey("session"), "2") << c.name;
    }
}

// A damaged progress file the player may read but not link (another user's,
// hard links protected) over a damaged backup of that user too: three starts
// of two saves each keep every session and the entries read from both files,
// leave the damaged file aside once, and both files read back whole.
TEST_F(UserDefaultRecoveryTest, AnUnlinkableDamagedFileOverADamagedBackupKeepsEverySessionOverThreeStarts)
{
    std::string protectedLinks;
    std::ifstream("/proc/sys/fs/protected_hardlinks") >> protectedLinks;
    if (::geteuid() != 0 || protectedLinks != "1") GTEST_SKIP() << "needs root and protected hard links";
    constexpr uid_t kOther = 65534;
    const std::string mainText = "<userDefaultRoot>\n  <entry key=\"level\" value=\"newest\" />\n  <entry k";
    const std::string backupText = "<userDefaultRoot>\n  <entry key=\"items\" value=\"3\" />\n"
                                   "  <entry key=\"level\" value=\"old\" />\n  <entry k";
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    clearStoreFolder();
    ASSERT_TRUE(AtomicFile::write(backup, backupText)); // the root's, 0644
    ASSERT_TRUE(AtomicFile::write(path, mainText));
    ASSERT_EQ(::chown(storeFolder.c_str(), kOther, kOther), 0);
    for (int start = 1; start <= 3; ++start) {
        CCUserDefault::purgeSharedUserDefault();
        const int status = testing_support::runInAChild([start] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0) return 1;
            CCUserDefault* store = CCUserDefault::sharedUserDefault();
            if (store->getStringForKey("level") != "newest") return 4;
            if (store->getStringForKey("items") != "3") return 5;
            if (start > 1 && store->getStringForKey("session") != std::to_string(start - 1) + "b") return 6;
            store->setStringForKey("session", std::to_string(start) + "a");
            if (!store->flush()) return 2;
            store->setStringForKey("session", std::to_string(start) + "b");
            return store->flush() ? 0 : 3; // closing the window saves twice
        }).status;
        const std::string label = "start " + std::to_string(start);
        ASSERT_EQ(status, 0) << label
                             << " (1: not the other user, 2 or 3: a save failed, 4: the file's entry, 5: the "
                                "backup's entry, 6: the last session lost)";
        expectBothWholeWithinTheBound(label);
        const std::vector<std::string> aside = asideTexts(storeFolder);
        ASSERT_EQ(aside.size(), 1u) << label;
        EXPECT_TRUE(aside[0] == mainText) << label;
    }
}

// A damaged progress file and a damaged backup, both over the bound, their
// game entries in their heads and different fillers after them: three starts
// of two saves each keep every session and the game entries of both files,
// never write a file over the bound, and set the damaged file aside once.
TEST_F(UserDefaultRecoveryTest, ADamagedFileAndADamagedBackupOverTheBoundKeepEverySessionOverThreeStarts)
{
    const auto over = [](const std::string& fillerKey, UserDefaultFile::Values values) {
        const std::string filler(size_t(1) << 20, 'j');
        for (int i = 0; i < 17; ++i) values[fillerKey + std::to_string(10 + i)] = filler;
        return UserDefaultFile::serialise(values); // game keys "0…" come before the fillers
    };
    const std::string mainText = over("AAAA", {{"0level", "newest"}});
    const std::string backupText = over("BBBB", {{"0items", "3"}, {"0level", "old"}});
    clearStoreFolder();
    ASSERT_TRUE(AtomicFile::write(backup, backupText));
    ASSERT_TRUE(AtomicFile::write(path, mainText));
    for (int start = 1; start <= 3; ++start) {
        const std::string label = "start " + std::to_string(start);
        CCUserDefault* store = reopen();
        EXPECT_EQ(store->getStringForKey("0level"), "newest") << label;
        EXPECT_EQ(store->getStringForKey("0items"), "3") << label;
        if (start > 1) {
            EXPECT_EQ(store->getStringForKey("session"), std::to_string(start - 1) + "b") << label;
        }
        store->setStringForKey("session", std::to_string(start) + "a");
        ASSERT_TRUE(store->flush()) << label << ": " << store->lastError();
        store->setStringForKey("session", std::to_string(start) + "b");
        ASSERT_TRUE(store->flush()) << label << ": " << store->lastError();
        expectBothWholeWithinTheBound(label);
        const std::vector<std::string> aside = asideTexts(storeFolder);
        ASSERT_EQ(aside.size(), 1u) << label;
        EXPECT_TRUE(aside[0] == mainText) << label;
    }
}

// The game's own place holds only a backup from which nothing can be read;
// the older location holds a whole file: its progress is read, as no file of
// the game's own place gives any.
TEST_F(UserDefaultRecoveryTest, AnOwnBackupGivingNothingDoesNotHideTheOlderLocation)
{
    CCUserDefault::setFilePath("");
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
    EnvOverride dataHome("XDG_DATA_HOME", folder.file("data"));
    const std::string older = folder.file("data/QZPlayer/run/UserDefault.xml");
    const std::string own = folder.file("data/QZPlayer/run/Sky/UserDefault.xml");
    const std::string olderText = UserDefaultFile::serialise({{"coins", "3"}, {"items", "9"}});
    ASSERT_TRUE(AtomicFile::write(older, olderText));
    ASSERT_TRUE(AtomicFile::write(UserDefaultFile::backupPath(own), "not a store at all"));
    CCUserDefault::setGameIdentity("Sky");
    CCUserDefault* store = reopen();
    EXPECT_EQ(store->getStringForKey("coins"), "3");
    EXPECT_EQ(store->getStringForKey("items"), "9");
    saveSession(store, "1", own);
    saveSession(store, "2", own);
    store = reopen();
    EXPECT_EQ(store->getStringForKey("coins"), "3") << "the older progress never comes back";
    EXPECT_EQ(store->getStringForKey("session"), "2");
    EXPECT_TRUE(fileContent(older) == olderText);
}
// The game's own place holds a damaged file that still gives entries over a
// backup that gives nothing, beside a whole file in the older location: the
// own file's entries are where the store starts, and two saves keep them,
// put the damaged file aside once and leave the older file as it was.
TEST_F(UserDefaultRecoveryTest, AnOwnDamagedFileGivingEntriesOverABackupGivingNothingIsKeptOverTwoSaves)
{
    CCUserDefault::setFilePath("");
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
    EnvOverride dataHome("XDG_DATA_HOME", folder.file("data"));
    const std::string older = folder.file("data/QZPlayer/run/UserDefault.xml");
    const std::string ownFolder = folder.file("data/QZPlayer/run/Sky");
    const std::string own = ownFolder + "/UserDefault.xml";
    const std::string olderText = UserDefaultFile::serialise({{"coins", "3"}, {"items", "9"}});
    std::string ownText = UserDefaultFile::serialise({{"coins", "7"}, {"stage", "4"}});
    ownText.resize(ownText.size() - 2);
    ASSERT_TRUE(AtomicFile::write(older, olderText));
    ASSERT_TRUE(AtomicFile::write(own, ownText));
    ASSERT_TRUE(AtomicFile::write(UserDefaultFile::backupPath(own), "not a store at all"));
    ASSERT_EQ(UserDefaultFile::read(own).state, UserDefaultFile::State::Damaged);
    CCUserDefault::setGameIdentity("Sky");
    CCUserDefault* store = reopen();
    EXPECT_EQ(store->getStringForKey("coins"), "7");
    EXPECT_EQ(store->getStringForKey("stage"), "4");
    saveSession(store, "1", own);
    saveSession(store, "2", own);
    store = reopen();
    EXPECT_EQ(store->getStringForKey("coins"), "7");
    EXPECT_EQ(store->getStringForKey("stage"), "4");
    EXPECT_EQ(store->getStringForKey("session"), "2");
    EXPECT_EQ(UserDefaultFile::read(own).state, UserDefaultFile::State::Whole);
    EXPECT_EQ(UserDefaultFile::read(UserDefaultFile::backupPath(own)).state, UserDefaultFile::State::Whole);
    const std::vector<std::string> aside = asideTexts(ownFolder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0] == ownText);
    EXPECT_TRUE(fileContent(older) == olderText);
}
} // namespace
