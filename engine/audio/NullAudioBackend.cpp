/*
 * Keeps a small model of playback next to a log of calls. Calls that change nothing, such as
 * pausing stopped music or stopping an unknown effect, leave no event, while stopMusic and
 * stopAllEffects are logged even when nothing plays. No file is opened, so each path is accepted.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::record(const char* what, const std::string& path, bool loop, unsigned handle) {
    // Event is filled by position, so its field order must match this list.
    m_events.push_back({what, path, loop, handle});
}

bool NullAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
    return true;
}

bool NullAudioBackend::playMusic(const std::string& path, bool loop) {
    record("music", path, loop);
    m_music = path;
    m_musicLoop = loop;
    m_state = MusicState::Playing;
    return true;
}

void NullAudioBackend::stopMusic(bool) {
    // The path stays in m_music, so music() still names the last track after a stop.
    record("stopMusic", m_music);
    m_state = MusicState::Stopped;
}

void NullAudioBackend::pauseMusic() {
    if (m_state != MusicState::Playing) return;
    record("pauseMusic", m_music);
    m_state = MusicState::Paused;
}

void NullAudioBackend::resumeMusic() {
    if (m_state != MusicState::Paused) return;
    record("resumeMusic", m_music);
    m_state = MusicState::Playing;
}

bool NullAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    m_preloaded.insert(path);
    return true;
}

unsigned NullAudioBackend::playEffect(const std::string& path, bool loop) {
    unsigned h = m_nextHandle++;
    record("effect", path, loop, h);
    m_active.insert(h);
    return h;
}

void NullAudioBackend::stopEffect(unsigned handle) {
    if (!m_active.erase(handle)) return;
    record("stopEffect", std::string(), false, handle);
}

void NullAudioBackend::stopAllEffects() {
    // One event covers all active handles, however many there were.
    record("stopAllEffects");
    m_active.clear();
}

void NullAudioBackend::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    m_preloaded.erase(path);
}

} // namespace engine
