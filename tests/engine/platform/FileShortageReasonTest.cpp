// A file read while the player has run out of file descriptors is there
// but cannot be read: it is told with the system's reason ("Too many open
// files"), whichever step of the walk below the game folder meets the
// shortage, never as a missing file (which the loader passes over without a
// line, ending that class's files).
#include "engine/platform/CCFileUtils.h"

#include "tests/support/ChildCheck.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace engine;

namespace {

// What `openFile` tells of the name when `free` descriptors are left, in a
// child whose descriptors are used up to that: "opened", or whether it said
// the file is there and its reason.
std::string openWithFreeDescriptors(const std::string& name, int free)
{
    return testing_support::checkInAChild([&name, free] {
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit");
        std::vector<int> held;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
        for (int i = 0; i < free && !held.empty(); ++i) {
            ::close(held.back());
            held.pop_back();
        }
        bool exists = false;
        std::string error;
        const bool opened = CCFileUtils::sharedFileUtils()->openFile(name, &exists, &error).get() >= 0;
        for (int fd : held) ::close(fd);
        return opened ? std::string("opened") : std::string(exists ? "there: " : "not there: ") + error;
    });
}

} // namespace

TEST(FileShortageReason, AFileMetWithoutAFreeDescriptorIsThereWithTheSystemsReason)
{
    testing_support::TempDir folder;
    folder.write("game/data/a.xml", "<a/>");
    CCFileUtils::sharedFileUtils()->setResourceRoot(folder.file("game"));
    // The game folder itself is held open from the first read on.
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist("data/a.xml"));
    const std::string shortage = std::string("there: ") + std::strerror(EMFILE);
    struct Case {
        int free;      // descriptors left
        std::string said;
    };
    // The walk holds data/ open, then opens the file: with one left, the file's own open meets the shortage.
    for (const Case& c : {Case{0, shortage}, Case{1, shortage}, Case{2, "opened"}}) {
        SCOPED_TRACE(c.free);
        EXPECT_EQ(openWithFreeDescriptors("data/a.xml", c.free), c.said);
    }
    CCFileUtils::purgeFileUtils();
}
