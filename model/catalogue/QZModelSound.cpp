/*
 * Wraps one sound file of the project, found by model id and file format, and drives the current
 * sound backend for it as either a short effect or background music. Effects play through play2d
 * and keep the last audio id. Music uses the backend's single background track, so playing music
 * first stops every other sound marked as music. Mute state comes from the current mute source and
 * is checked before anything plays. Finish callbacks hold only a weak pointer to the sound, so
 * they do nothing once the model is destroyed.
 */
#include "model/catalogue/QZModelSound.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZSoundBackend.h"
#include "model/catalogue/QZSoundMuteSource.h"
#include "model/framework/QZModelController.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelLoadCursor.h"

using engine::CCDictionary;

namespace {

// With no mute source installed, neither effects nor music count as muted.
bool effectsMuted()
{
    const QZSoundMuteSource* source = QZSoundMuteSource::current();
    return source && source->effectsMuted();
}

bool musicMuted()
{
    const QZSoundMuteSource* source = QZSoundMuteSource::current();
    return source && source->musicMuted();
}

} // namespace

// m_self is the token that finish callbacks hold weakly to tell whether this sound still exists.
QZModelSound::QZModelSound(const std::string& name)
    : QZModel("QZModelSound", name), m_self(std::make_shared<QZModelSound*>(this))
{
}

QZModelSound::~QZModelSound()
{
    // The token is reset first, so any finish callback that runs later finds the sound gone.
    m_self.reset();
    if (m_isMusic) {
        QZSoundBackend::current()->stopBackgroundMusic(true);
    } else {
        QZSoundBackend::current()->uncache(path());
    }
}

void QZModelSound::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    if (!dictionary) return;
    const std::string_view format = dictionary.valueForKey("fileFormat").view();
    if (!format.empty()) m_fileFormat = format;
}

CCDictionary* QZModelSound::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    dictionary->setObject(engine::CCString::create(m_fileFormat), "fileFormat");
    return dictionary;
}

std::string QZModelSound::path() const
{
    // For example, id 12 with format mp3 gives sounds/QZModelSound_ID12.mp3 under the data path.
    return QZModelLoadCursor::dataPath(
        engine::formatC("sounds/QZModelSound_ID%d.%s", static_cast<int>(id()), m_fileFormat.c_str()));
}

int QZModelSound::playEffect(bool loop)
{
    // Returns -1 without playing when effects are muted; a sound marked as music is switched off
    // as music before playing as an effect.
    if (effectsMuted()) return -1;
    QZSoundBackend* backend = QZSoundBackend::current();
    if (m_isMusic) {
        m_isMusic = false;
        backend->stopBackgroundMusic(true);
    }
    m_audioId = backend->play2d(path(), loop, 1.0f);
    m_playing = true;
    // Only one-shot effects get a watcher. It clears m_audioId when that id finishes, but not if a
    // newer play has replaced the id.
    if (!loop) watchFinish(m_audioId);
    return m_audioId;
}

void QZModelSound::watchFinish(int audioId)
{
    std::weak_ptr<QZModelSound*> self = m_self;
    QZSoundBackend::current()->setFinishCallback(audioId, [self](int finishedId, const std::string&) {
        if (auto alive = self.lock()) {
            QZModelSound* sound = *alive;
            if (sound->m_audioId == finishedId) sound->m_audioId = -1;
        }
    });
}

void QZModelSound::playMusic(bool loop)
{
    // A sound already marked as playing is left alone.
    if (m_playing) return;
    stopAllMusic();
    m_isMusic = true;
    m_playing = true;
    m_looping = loop;
    // When music is muted, the sound keeps its music mark and loop setting but is not played.
    if (musicMuted()) {
        // Stays marked as music, so it starts when music is unmuted.
        m_playing = false;
        return;
    }
    QZSoundBackend* backend = QZSoundBackend::current();
    // An effect id still held is dropped and its file uncached before the same file starts as
    // background music.
    if (m_audioId >= 0) {
        m_audioId = -1;
        backend->uncache(path());
    }
    stopAllMusic();
    backend->stopBackgroundMusic(true);
    backend->playBackgroundMusic(path(), loop);
}

void QZModelSound::stopMusicMarks()
{
    QZSoundBackend* backend = QZSoundBackend::current();
    backend->stop(m_audioId);
    m_audioId = -1;
    m_playing = false;
    backend->stopBackgroundMusic(true);
}

void QZModelSound::stopAllMusic()
{
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelSound")) {
        auto* sound = dynamic_cast<QZModelSound*>(model);
        if (sound && sound->m_isMusic) sound->stopMusicMarks();
    }
}

void QZModelSound::stop(int audioId)
{
    // A negative id means this sound's own last id, and the stored id is cleared either way.
    const int target = audioId >= 0 ? audioId : m_audioId;
    m_audioId = -1;
    QZSoundBackend* backend = QZSoundBackend::current();
    backend->stop(target);
    m_playing = false;
    if (m_isMusic) backend->stopBackgroundMusic(true);
}

void QZModelSound::stopLooping()
{
    // Only a looping current sound is affected. The watcher is installed before looping is turned
    // off, so the final pass clears the id.
    if (m_audioId == -1) return;
    QZSoundBackend* backend = QZSoundBackend::current();
    if (!backend->isLoop(m_audioId)) return;
    watchFinish(m_audioId);
    backend->setLoop(m_audioId, false);
}

void QZModelSound::setVolume(int audioId, float volume)
{
    // A negative id falls back to the stored one, and with no id stored nothing changes.
    const int target = audioId < 0 ? m_audioId : audioId;
    if (target < 0) return;
    QZSoundBackend::current()->setVolume(target, volume);
}

float QZModelSound::volume(int audioId) const
{
    return QZSoundBackend::current()->volume(audioId < 0 ? m_audioId : audioId);
}

QZModel* QZModelSound::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelSound(""), this);
}
