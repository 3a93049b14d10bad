// Why a sound could not be read, as its log line tells it for an effect and
// for the music alike: the system's own reason for a name that is there but
// cannot be reached, never "No such file or directory" for it.
#include "AudioTestSupport.h"

#include "engine/audio/silent/SilentBackend.h"
#include "tests/support/ChildCheck.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using audio_test::AudioTest;

namespace {

class SoundFileReasonTest : public AudioTest {
protected:
    void SetUp() override
    {
        // Others may reach the game folder below the temporary one.
        ASSERT_EQ(::chmod(m_dir.path().c_str(), 0755), 0);
        CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.path());
        AudioDevice::install(std::make_unique<SilentBackend>());
        m_dir.write("sounds/good.wav", audio_test::silentWav(20));
    }

    // What is wrong with the lines an effect and the music of that name
    // leave: each must give `reason`. Empty when nothing.
    static std::string reasonsFor(const std::string& name, const std::string& reason)
    {
        testing_support::LogCapture log;
        std::string wrong;
        if (AudioEngine::play2d(name) >= 0) wrong += "the effect played; ";
        SimpleAudioEngine::sharedEngine()->playBackgroundMusic(name.c_str(), true);
        if (SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying()) wrong += "the music played; ";
        for (const char* player : {"[AudioEngine]", "[SimpleAudioEngine]"})
            if (!log.contains(std::string(player) + " - cannot load \"" + name + "\": " + reason)) {
                wrong += std::string(player) + " did not say \"" + reason + "\":";
                for (const std::string& line : log.lines()) wrong += " | " + line;
                wrong += "; ";
            }
        SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(true);
        return wrong;
    }

    testing_support::TempDir m_dir;
};

} // namespace

TEST_F(SoundFileReasonTest, ASoundThatCannotBeReachedKeepsTheSystemsReason)
{
    ASSERT_EQ(::symlink("loop.wav", m_dir.file("sounds/loop.wav").c_str()), 0);
    ASSERT_EQ(::symlink("loop", m_dir.file("loop").c_str()), 0);
    // 41 links one after the other to a good sound.
    for (int i = 0; i < 41; ++i) {
        const std::string link = m_dir.file("sounds/chain" + std::to_string(i) + ".wav");
        const std::string next = i == 40 ? "good.wav" : "chain" + std::to_string(i + 1) + ".wav";
        ASSERT_EQ(::symlink(next.c_str(), link.c_str()), 0);
    }
    ASSERT_EQ(::mkdir(m_dir.file("sounds/folder.wav").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::string reason;
    };
    const Case cases[] = {
        {"sounds/loop.wav", std::strerror(ELOOP)},
        {"sounds/chain0.wav", std::strerror(ELOOP)},
        {"loop/good.wav", std::strerror(ELOOP)},             // a folder on the way
        {"sounds/good.wav/x.wav", std::strerror(ENOTDIR)},  // a file where a folder should be
        {"sounds/missing.wav", std::strerror(ENOENT)},
        {"sounds/folder.wav", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reasonsFor(c.name, c.reason), "");
    }
    // The chain's last link is a sound the reads reach.
    EXPECT_GE(AudioEngine::play2d("sounds/chain1.wav"), 0);
    AudioEngine::stopAll();
}

TEST_F(SoundFileReasonTest, ASoundOthersMayNotReadIsNamedWithThatReasonForThem)
{
    m_dir.write("locked/good.wav", audio_test::silentWav(20));
    m_dir.write("sounds/private.wav", audio_test::silentWav(20));
    ASSERT_EQ(::chmod(m_dir.file("sounds/private.wav").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(m_dir.file("locked").c_str(), 0700), 0);
    const std::string denied = std::strerror(EACCES);
    EXPECT_EQ(testing_support::checkAsAnotherUser([&denied] {
                  return reasonsFor("sounds/private.wav", denied) + reasonsFor("locked/good.wav", denied);
              }),
              "");
}
