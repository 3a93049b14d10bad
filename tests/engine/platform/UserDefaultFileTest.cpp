// What tells one progress file from another, and the one name a file set
// aside is kept under.
#include "engine/base/AtomicFile.h"
#include "engine/platform/UserDefaultFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The names "<path>.damaged-*" beside `path`.
std::vector<std::string> asideNames(const std::string& path)
{
    const std::string prefix = fs::path(path).filename().string() + ".damaged-";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().string());
    return names;
}

ino_t inodeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A file replaced by another, or written again, is another stamp whichever
// one part of it alone differs: a file renamed over it may have the same
// size and times (as a copy that keeps times makes them, or within one tick
// of a coarse clock), but never the same inode.
TEST(UserDefaultFileTest, StampsDifferingInAnyOnePartAreOtherFiles)
{
    testing_support::TempDir folder;
    const std::string path = folder.file("UserDefault.xml");
    ASSERT_TRUE(AtomicFile::write(path, "<userDefaultRoot />\n"));
    const UserDefaultFile::Stamp stamp = UserDefaultFile::stampOf(path);
    ASSERT_TRUE(stamp.known);
    EXPECT_TRUE(UserDefaultFile::stampOf(path) == stamp) << "the same file, looked at again";
    struct Row {
        const char* part;
        std::function<void(UserDefaultFile::Stamp&)> change;
    };
    const Row rows[] = {
        {"known", [](UserDefaultFile::Stamp& s) { s.known = false; }},
        {"device", [](UserDefaultFile::Stamp& s) { ++s.device; }},
        {"inode", [](UserDefaultFile::Stamp& s) { ++s.inode; }},
        {"size", [](UserDefaultFile::Stamp& s) { ++s.size; }},
        {"modification time", [](UserDefaultFile::Stamp& s) { ++s.modifiedNanoseconds; }},
        {"change time", [](UserDefaultFile::Stamp& s) { ++s.changedNanoseconds; }},
    };
    for (const Row& row : rows) {
        UserDefaultFile::Stamp other = stamp;
        row.change(other);
        EXPECT_FALSE(other == stamp) << "a stamp with another " << row.part << " is taken for the same file";
        EXPECT_TRUE(other != stamp) << row.part;
    }
}

// A file given a second name "<path>.damaged-<time>" keeps that one name:
// a save killed after naming it and the save that follows, or two saves in
// a row, never name it twice. A name of another file (an older run's damaged
// file) is never taken. A symbolic link is named itself.
TEST(UserDefaultFileTest, AFileIsSetAsideUnderOneNameHoweverOftenItIsLinkedAside)
{
    enum class Form { File, Link };
    struct Row {
        const char* name;
        Form form;
        bool leftByAKilledSave; // the file has a name aside already, made long ago
    };
    const Row rows[] = {
        {"a file", Form::File, false},
        {"a file named aside by a killed save", Form::File, true},
        {"a link", Form::Link, false},
        {"a link named aside by a killed save", Form::Link, true},
    };
    for (const Row& row : rows) {
        testing_support::TempDir folder;
        const std::string path = folder.file("UserDefault.xml");
        const std::string otherAside = path + ".damaged-20190101-000000";
        const std::string killedAside = path + ".damaged-20200101-000000";
        ASSERT_TRUE(AtomicFile::write(otherAside, "an older run's damaged file")) << row.name;
        if (row.form == Form::File) {
            ASSERT_TRUE(AtomicFile::write(path, "<userDefaultRoot><entry k")) << row.name;
        } else {
            ASSERT_TRUE(AtomicFile::write(folder.file("elsewhere.xml"), "<userDefaultRoot><entry k")) << row.name;
            ASSERT_EQ(::symlink(folder.file("elsewhere.xml").c_str(), path.c_str()), 0) << row.name;
        }
        if (row.leftByAKilledSave) {
            ASSERT_EQ(::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, killedAside.c_str(), 0), 0) << row.name;
        }
        std::string error;
        const std::string first = UserDefaultFile::linkAside(path, error);
        ASSERT_FALSE(first.empty()) << row.name << ": " << error;
        if (row.leftByAKilledSave) {
            EXPECT_EQ(first, killedAside) << row.name << ": the name a killed save left is not used again";
        }
        EXPECT_EQ(UserDefaultFile::linkAside(path, error), first)
            << row.name << ": a file already set aside is named aside again";
        EXPECT_EQ(inodeOf(first), inodeOf(path)) << row.name;
        EXPECT_EQ(asideNames(path).size(), 2u) << row.name << ": the file is set aside under more than one name";
        std::string kept;
        EXPECT_TRUE(AtomicFile::read(otherAside, kept) && kept == "an older run's damaged file") << row.name;
    }
}

} // namespace
