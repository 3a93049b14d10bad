#include "engine/audio/sdlmixer/SdlMixerBackend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
// The mixer takes a plain function as its finish hook.
std::atomic<SdlMixerBackend*> g_active{nullptr};

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
// Lines about busy channels while the device is open.
constexpr int kMaxShortageLines = 100;

int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The sound file for the mixer, opened by us through the game folder: only a
// regular file below it (a FIFO would block the mixer's open for ever), and a
// missing file is named with the system's reason rather than the mixer's own
// words. Null after a log line.
SDL_RWops* openSound(const std::string& name, const char* player)
{
    RegularFile::Descriptor opened = AudioDevice::openSound(name, player);
    if (opened.get() < 0) return nullptr;
    std::string error;
    FILE* file = ::fdopen(opened.get(), "rb");
    if (file) opened.release(); // the stream owns it now
    else error = std::strerror(errno);
    SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (file && !stream) {
        error = SDL_GetError();
        std::fclose(file);
    }
    if (!stream) debugLog("[%s] - cannot load \"%s\": %s", player, name.c_str(), error.c_str());
    return stream;
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open()
{
    if (g_active.load()) return nullptr; // one device per process
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debugLog("[AudioDevice] - SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG); // WAV needs no decoder; a missing one fails per file
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        debugLog("[AudioDevice] - cannot open audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&backend->m_frequency, &format, &channels) != 0)
        backend->m_bytesPerFrame = std::max(1, (SDL_AUDIO_BITSIZE(format) / 8) * channels);
    backend->m_channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), -1);
    g_active.store(backend.get());
    Mix_ChannelFinished(&SdlMixerBackend::channelFinished);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend()
{
    {
        std::lock_guard<std::mutex> lock(m_channelMutex);
        std::fill(m_channelOwner.begin(), m_channelOwner.end(), -1); // stopping reports nothing
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    g_active.store(nullptr);
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    for (auto& entry : m_music) Mix_FreeMusic(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::channelFinished(int channel)
{
    if (SdlMixerBackend* backend = g_active.load()) backend->onChannelFinished(channel);
}

void SdlMixerBackend::onChannelFinished(int channel)
{
    int owner = -1;
    {
        std::lock_guard<std::mutex> lock(m_channelMutex);
        if (channel < 0 || channel >= static_cast<int>(m_channelOwner.size())) return;
        owner = m_channelOwner[static_cast<size_t>(channel)];
        m_channelOwner[static_cast<size_t>(channel)] = -1;
    }
    if (owner >= 0) reportFinished(owner);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& path)
{
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    SDL_RWops* stream = openSound(path, "AudioEngine");
    if (!stream) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (!chunk) {
        debugLog("[AudioEngine] - cannot load \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path] = chunk;
    return chunk;
}

Mix_Music* SdlMixerBackend::musicFor(const std::string& path)
{
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second;
    SDL_RWops* stream = openSound(path, "SimpleAudioEngine");
    if (!stream) return nullptr;
    Mix_Music* music = Mix_LoadMUS_RW(stream, 1);
    if (!music) {
        debugLog("[SimpleAudioEngine] - cannot load \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_music[path] = music;
    return music;
}

// Our own table decides which channel is free, so an id owns its channel
// before the mixer can report anything about it.
int SdlMixerBackend::reserveChannel(int audioId)
{
    std::lock_guard<std::mutex> lock(m_channelMutex);
    const auto free = std::find(m_channelOwner.begin(), m_channelOwner.end(), -1);
    if (free != m_channelOwner.end()) {
        *free = audioId;
        // A shortage is over once a channel is left free after this one.
        if (std::find(free + 1, m_channelOwner.end(), -1) != m_channelOwner.end()) m_short = false;
        return static_cast<int>(free - m_channelOwner.begin());
    }
    const int count = static_cast<int>(m_channelOwner.size());
    if (count >= kMaxChannels) return -1;
    const int grown = Mix_AllocateChannels(std::min(kMaxChannels, count * 2)); // adding channels halts none
    m_channelOwner.resize(static_cast<size_t>(grown), -1);
    if (grown <= count) return -1;
    m_channelOwner[static_cast<size_t>(count)] = audioId;
    m_short = false;
    return count;
}

// With every channel busy an effect waits: its caller asks again (a looping
// idle sound every frame until it gets one). A line each time would be
// thousands a second, so a shortage is told when it begins, and at most
// kMaxShortageLines times while the device is open.
void SdlMixerBackend::reportShortage(const std::string& path)
{
    if (m_short) return;
    m_short = true;
    if (m_shortageLines >= kMaxShortageLines) return;
    ++m_shortageLines;
    debugLog("[AudioEngine] - no free channel for \"%s\": all %d are playing; effects wait for one%s", path.c_str(),
             kMaxChannels, m_shortageLines == kMaxShortageLines ? " (further shortages are not logged)" : "");
}

void SdlMixerBackend::releaseChannel(int channel)
{
    std::lock_guard<std::mutex> lock(m_channelMutex);
    if (channel >= 0 && channel < static_cast<int>(m_channelOwner.size()))
        m_channelOwner[static_cast<size_t>(channel)] = -1;
}

const SdlMixerBackend::Voice* SdlMixerBackend::voice(int audioId) const
{
    auto it = m_voices.find(audioId);
    return it == m_voices.end() ? nullptr : &it->second;
}

Uint32 SdlMixerBackend::passLength(const Mix_Chunk* chunk) const
{
    const Uint64 frames = chunk->alen / static_cast<Uint32>(m_bytesPerFrame);
    return static_cast<Uint32>(frames * 1000 / static_cast<Uint64>(std::max(1, m_frequency)));
}

AudioBackend::EffectStart SdlMixerBackend::playEffect(int audioId, const std::string& path, bool loop, float volume)
{
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return EffectStart::Failed;
    // A looping effect switched on again after its last pass keeps its id.
    if (const Voice* old = voice(audioId)) releaseChannel(old->channel);
    m_voices.erase(audioId);
    const int channel = reserveChannel(audioId);
    if (channel < 0) {
        reportShortage(path);
        return EffectStart::NoChannel;
    }
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        releaseChannel(channel);
        debugLog("[AudioEngine] - cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return EffectStart::Failed;
    }
    m_voices[audioId] = Voice{channel, SDL_GetTicks(), 0, passLength(chunk)};
    return EffectStart::Playing;
}

void SdlMixerBackend::stopEffect(int audioId)
{
    const Voice* v = voice(audioId);
    if (!v) return;
    const int channel = v->channel;
    m_voices.erase(audioId);
    int owner = -1;
    {
        std::lock_guard<std::mutex> lock(m_channelMutex);
        owner = m_channelOwner[static_cast<size_t>(channel)];
        if (owner == audioId) m_channelOwner[static_cast<size_t>(channel)] = -1; // a stop reports nothing
    }
    if (owner == audioId) Mix_HaltChannel(channel);
}

void SdlMixerBackend::pauseEffect(int audioId)
{
    auto it = m_voices.find(audioId);
    if (it == m_voices.end() || it->second.pausedTicks != 0) return;
    it->second.pausedTicks = std::max<Uint32>(1, SDL_GetTicks());
    Mix_Pause(it->second.channel);
}

void SdlMixerBackend::resumeEffect(int audioId)
{
    auto it = m_voices.find(audioId);
    if (it == m_voices.end() || it->second.pausedTicks == 0) return;
    it->second.startTicks += SDL_GetTicks() - it->second.pausedTicks;
    it->second.pausedTicks = 0;
    Mix_Resume(it->second.channel);
}

void SdlMixerBackend::setEffectVolume(int audioId, float volume)
{
    if (const Voice* v = voice(audioId)) Mix_Volume(v->channel, mixerVolume(volume));
}

void SdlMixerBackend::setEffectLoop(int audioId, bool loop)
{
    const Voice* v = voice(audioId);
    // Switching a loop on mid-pass is finished by the player: it plays the
    // effect again when this pass reports its end.
    if (!v || loop) return;
    // The mixer cannot change a channel's loop count, so the channel is told
    // to end where the current pass ends.
    const Uint32 now = v->pausedTicks != 0 ? v->pausedTicks : SDL_GetTicks();
    const Uint32 elapsed = now - v->startTicks;
    const Uint32 left = v->passMs == 0 ? 1 : v->passMs - elapsed % v->passMs;
    Mix_ExpireChannel(v->channel, static_cast<int>(std::max<Uint32>(1, left)));
}

bool SdlMixerBackend::preloadEffect(const std::string& path) { return chunkFor(path) != nullptr; }

void SdlMixerBackend::uncacheEffect(const std::string& path)
{
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void SdlMixerBackend::uncacheAllEffects()
{
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    m_chunks.clear();
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop)
{
    Mix_Music* music = musicFor(path);
    if (!music) return false;
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        debugLog("[SimpleAudioEngine] - cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    m_musicPath = path;
    return true;
}

void SdlMixerBackend::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    if (releaseData && !m_musicPath.empty()) {
        auto it = m_music.find(m_musicPath);
        if (it != m_music.end()) {
            Mix_FreeMusic(it->second);
            m_music.erase(it);
        }
        m_musicPath.clear();
    }
}

void SdlMixerBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerBackend::resumeMusic() { Mix_ResumeMusic(); }
bool SdlMixerBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }
bool SdlMixerBackend::preloadMusic(const std::string& path) { return musicFor(path) != nullptr; }
void SdlMixerBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

} // namespace engine
