/*
 * Checks the sound model against a recording backend and a switchable mute source, which the
 * fixture installs before each test and removes afterward. The fake backend hands out ids from 1
 * upward. It records each played path, stop, uncache and volume, and it holds finish callbacks so
 * a test can end an effect by hand with finish. The tests cover the file path built from id and
 * format, how effects and music exclude each other, muting, looping, volume, and a finish that
 * arrives after the store has freed the model.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZSoundBackend.h"
#include "model/catalogue/QZSoundMuteSource.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Records what the sound models ask of the players.
class FakeBackend : public QZSoundBackend {
public:
    int play2d(const std::string& path, bool loop, float) override
    {
        // Ids start at 1 and only grow, so within one fixture no id is handed out twice; the tests
        // use -1 to mean the model holds no effect.
        const int id = nextId++;
        effects[id] = {path, loop};
        played.push_back(path);
        return id;
    }
    void stop(int audioId) override
    {
        stopped.push_back(audioId);
        // Dropping the entry makes isLoop report false for a stopped id.
        effects.erase(audioId);
    }
    bool isLoop(int audioId) const override
    {
        auto it = effects.find(audioId);
        return it != effects.end() && it->second.loop;
    }
    // operator[] creates an entry for an unknown id, so this also works on an id that was never
    // played.
    void setLoop(int audioId, bool loop) override { effects[audioId].loop = loop; }
    void setVolume(int audioId, float volume) override { volumes[audioId] = volume; }
    float volume(int audioId) const override
    {
        auto it = volumes.find(audioId);
        // An id whose volume was never set reads as 0.
        return it == volumes.end() ? 0.0f : it->second;
    }
    void setFinishCallback(int audioId, FinishCallback callback) override { callbacks[audioId] = callback; }
    void uncache(const std::string& path) override { uncached.push_back(path); }
    void stopBackgroundMusic(bool) override
    {
        // Clearing music lets tests check empty() to see that no background music is running.
        ++musicStops;
        music.clear();
    }
    void playBackgroundMusic(const std::string& path, bool) override { music = path; }

    // Fires the callback the model registered for this id, as if the effect had ended. The
    // callback is copied and erased before it runs, so a second finish for the same id does
    // nothing. Because effects[audioId] inserts an empty entry for a stopped id, such a callback
    // receives an empty path.
    void finish(int audioId)
    {
        auto it = callbacks.find(audioId);
        if (it == callbacks.end()) return;
        FinishCallback callback = it->second;
        callbacks.erase(it);
        callback(audioId, effects[audioId].path);
    }

    struct Effect {
        std::string path;
        bool loop = false;
    };
    int nextId = 1;
    std::map<int, Effect> effects;
    std::map<int, float> volumes;
    std::map<int, FinishCallback> callbacks;
    std::vector<std::string> played;
    std::vector<int> stopped;
    std::vector<std::string> uncached;
    std::string music;
    int musicStops = 0;
};

class FakeMutes : public QZSoundMuteSource {
public:
    bool effectsMuted() const override { return effects; }
    bool musicMuted() const override { return music; }
    bool effects = false;
    bool music = false;
};

class SoundTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Installs pointers to this fixture's own fakes, so each test starts with fresh recordings
        // and unmuted sound.
        QZSoundBackend::install(&backend);
        QZSoundMuteSource::install(&mutes);
    }
    void TearDown() override
    {
        // The base teardown runs while the fakes are still installed, so anything it triggers in
        // the sound models still reaches them; only then are the global pointers cleared.
        CatalogueTest::TearDown();
        QZSoundBackend::install(nullptr);
        QZSoundMuteSource::install(nullptr);
    }

    QZModelSound* sound() { return create<QZModelSound>("QZModelSound"); }

    FakeBackend backend;
    FakeMutes mutes;
};

TEST_F(SoundTest, PathUsesIdAndFormat)
{
    QZModelSound* model = sound();
    engine::CCDictionary* values = model->attributesDictionary();
    // A new sound defaults to mp3.
    EXPECT_EQ(values->valueForKey("fileFormat")->m_sString, "mp3");
    values->setObject(engine::CCString::create("12"), "id");
    values->setObject(engine::CCString::create("wav"), "fileFormat");
    model->loadAttributes(values);
    // The path joins the sound folder, the class name, the id and the format: id 12 with wav gives
    // data/sounds/QZModelSound_ID12.wav.
    EXPECT_EQ(model->path(), "data/sounds/QZModelSound_ID12.wav");
    // An empty format is ignored on load, so the earlier wav is kept.
    values->setObject(engine::CCString::create(""), "fileFormat");
    model->loadAttributes(values);
    EXPECT_EQ(model->fileFormat(), "wav");
}

TEST_F(SoundTest, EffectEndsAndForgetsItsId)
{
    QZModelSound* model = sound();
    const int id = model->playEffect(false);
    EXPECT_GE(id, 1);
    EXPECT_EQ(model->audioId(), id);
    // Runs the model's finish callback; the model is expected to forget its id and report -1.
    backend.finish(id);
    EXPECT_EQ(model->audioId(), -1);
}

TEST_F(SoundTest, MutedEffectsPlayNothing)
{
    QZModelSound* model = sound();
    model->playMusic(true);
    // Muting effects after music has started leaves the music marked and still set on the backend,
    // while a new effect is refused with -1.
    mutes.effects = true;
    EXPECT_EQ(model->playEffect(false), -1);
    EXPECT_TRUE(model->isPlayingAsMusic());
    EXPECT_EQ(backend.music, model->path());
}

TEST_F(SoundTest, PlayMusicWhileAnEffectRunsDoesNothingUntilStopped)
{
    QZModelSound* model = sound();
    // While a looping effect runs, playMusic is expected to start nothing. Once the effect is
    // stopped, music starts with looping on, and isPlaying stays false because no effect is
    // running.
    model->playEffect(true);
    model->playMusic(true);
    EXPECT_TRUE(backend.music.empty());
    model->stop();
    model->playMusic(true);
    EXPECT_EQ(backend.music, model->path());
    EXPECT_TRUE(model->isLooping());
    EXPECT_FALSE(model->isPlaying());
}

TEST_F(SoundTest, SecondMusicStopsTheFirstWhichStaysMarked)
{
    QZModelSound* a = sound();
    QZModelSound* b = sound();
    a->playMusic(false);
    // Starting b's music replaces a's on the backend, yet a still reports itself as music;
    // stopping a then stops the background music, which is now b's.
    b->playMusic(false);
    EXPECT_EQ(backend.music, b->path());
    EXPECT_TRUE(a->isPlayingAsMusic());
    a->stop();
    EXPECT_TRUE(backend.music.empty());
}

TEST_F(SoundTest, MutedMusicStartsNothingButMarksMusic)
{
    // Music is muted before the model exists, so playMusic only marks the model as music and calls
    // nothing on the backend.
    mutes.music = true;
    QZModelSound* model = sound();
    model->playMusic(true);
    EXPECT_TRUE(backend.music.empty());
    EXPECT_TRUE(model->isPlayingAsMusic());
    EXPECT_FALSE(model->isPlaying());
}

TEST_F(SoundTest, StopLoopingLetsThePassEnd)
{
    QZModelSound* model = sound();
    const int id = model->playEffect(true);
    EXPECT_TRUE(backend.isLoop(id));
    // stopLooping clears the loop flag on the running effect instead of stopping it, so the
    // current pass ends normally through finish.
    model->stopLooping();
    EXPECT_FALSE(backend.isLoop(id));
    backend.finish(id);
    EXPECT_EQ(model->audioId(), -1);
}

TEST_F(SoundTest, FinishAfterTheModelIsGoneIsHarmless)
{
    QZModelSound* model = sound();
    const int id = model->playEffect(false);
    const std::string path = model->path();
    // Cleaning the store frees the model and uncaches its path. The later finish must reach a
    // callback that no longer refers to the freed model.
    store()->clean();
    EXPECT_EQ(backend.uncached.back(), path);
    backend.finish(id); // the model was freed: the callback must not touch it
}

TEST_F(SoundTest, VolumeOfOwnEffect)
{
    QZModelSound* model = sound();
    const int id = model->playEffect(true);
    // -1 addresses the model's own running effect; the volume goes to that effect's id on the
    // backend and reads back the same way.
    model->setVolume(-1, 0.25f);
    EXPECT_EQ(backend.volume(id), 0.25f);
    EXPECT_EQ(model->volume(-1), 0.25f);
}

} // namespace
