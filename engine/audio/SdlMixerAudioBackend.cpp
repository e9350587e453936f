/*
 * Plays sound through the process-wide SDL mixer and caches loaded files by path until they are
 * released. create() opens the device and the destructor closes it. Effects are tracked in
 * m_channelHandles: playEffect writes a new handle into the slot of the channel it got, and
 * channelOf looks it up again, which keeps an old handle from reaching a newer sound on the same
 * channel.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr int kChannels = 32;
// Rounds to the nearest mixer step: with a maximum of 128, 0.3 gives 38.4 + 0.5, cut to 38.
int toMix(float v) { return v <= 0 ? 0 : v >= 1 ? MIX_MAX_VOLUME : int(v * MIX_MAX_VOLUME + 0.5f); }
} // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(LogLevel::Warn, "audio: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logf(LogLevel::Warn, "audio: cannot open the device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Built only once the device is open, because the destructor closes everything
    // unconditionally; the failures above undo their own steps instead.
    std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend);
    Mix_AllocateChannels(kChannels);
    b->m_channelHandles.assign(kChannels, 0);
    return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before the data is freed, and the data is freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& m : m_music) Mix_FreeMusic(m.second);
    for (auto& c : m_chunks) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache owns the loaded music. A failed load is not remembered, so the next call tries the
// file again.
_Mix_Music* SdlMixerAudioBackend::music(const std::string& path) {
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        logf(LogLevel::Warn, "audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_music[path] = m;
    return m;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        logf(LogLevel::Warn, "audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path] = c;
    return c;
}

bool SdlMixerAudioBackend::preloadMusic(const std::string& path) { return music(path) != nullptr; }

bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* m = music(path);
    if (!m) return false;
    // Here 1 means play once, while Mix_PlayChannel counts extra repeats, so playEffect passes 0
    // for the same result.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        logf(LogLevel::Warn, "audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) {
        // Every cached track is freed, not just the one that was playing.
        for (auto& m : m_music) Mix_FreeMusic(m.second);
        m_music.clear();
    }
}

void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
// Mix_PlayingMusic stays true while the music is paused, hence the second test.
bool SdlMixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
void SdlMixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(toMix(volume)); }

bool SdlMixerAudioBackend::preloadEffect(const std::string& path) { return chunk(path) != nullptr; }

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= int(m_channelHandles.size())) return 0;  // every channel busy
    Mix_Volume(channel, m_effectsVolume);
    unsigned h = m_nextHandle++;
    // Skips 0 when the counter wraps, since 0 reports failure.
    if (m_nextHandle == 0) m_nextHandle = 1;
    m_channelHandles[size_t(channel)] = h;
    return h;
}

int SdlMixerAudioBackend::channelOf(unsigned handle) const {
    // A finished sound leaves its handle in the slot, so Mix_Playing decides whether it still
    // counts. Handle 0 is refused because unused slots hold 0.
    for (size_t i = 0; i < m_channelHandles.size(); ++i)
        if (handle && m_channelHandles[i] == handle && Mix_Playing(int(i))) return int(i);
    return -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned handle) {
    int channel = channelOf(handle);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_channelHandles[size_t(channel)] = 0;
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    m_channelHandles.assign(m_channelHandles.size(), 0);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    // Channels playing this chunk must stop before its memory goes. Mix_GetChunk can also name a
    // chunk that has finished, so Mix_Playing is asked too.
    for (int i = 0; i < int(m_channelHandles.size()); ++i)
        if (Mix_GetChunk(i) == it->second && Mix_Playing(i)) Mix_HaltChannel(i);
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Kept in mixer units because playEffect applies it to each channel it starts.
    m_effectsVolume = toMix(volume);
    Mix_Volume(-1, m_effectsVolume);
}

} // namespace engine
