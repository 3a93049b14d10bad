// Why a picture could not be read, as its log line tells it: the system's
// own reason, not a guess.
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

using namespace engine;

TEST(ImageFileReasonTest, APictureBehindALinkLoopIsLoggedWithTheSystemsReason)
{
    testing_support::TempDir dir;
    CCFileUtils::sharedFileUtils()->setResourceRoot(dir.path());
    ASSERT_EQ(::symlink("loop.png", dir.file("loop.png").c_str()), 0);
    struct Case {
        const char* name;
        std::string reason;
    };
    for (const Case& c : {Case{"loop.png", std::strerror(ELOOP)}, Case{"missing.png", std::strerror(ENOENT)}}) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_FALSE(texture->initWithImageFile(c.name));
        texture->release();
        std::string logged;
        for (const std::string& line : log.lines()) logged += line + "\n";
        EXPECT_TRUE(log.contains(std::string("cannot read image \"") + c.name + "\": " + c.reason)) << logged;
    }
    CCFileUtils::purgeFileUtils();
}
