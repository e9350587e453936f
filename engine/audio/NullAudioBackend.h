/*
 * Models a sound device with plain state that can be read back: an ordered event log, the music
 * state, and the sets of active and preloaded effects. Play and stop calls update log and state
 * together, while volume changes only overwrite the stored value and leave no event.
 */
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and records what was asked, for tests.
class NullAudioBackend : public AudioBackend {
public:
    struct Event {
        std::string what;  // "music", "effect", "stopMusic", "stopEffect", ...
        // Music events carry the path of the track; stopEffect and stopAllEffects leave this
        // empty.
        std::string path;
        bool loop = false;
        // Nonzero only for "effect" and "stopEffect", which share the handle and so can be paired.
        unsigned handle = 0;
    };
    enum class MusicState { Stopped, Playing, Paused };

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return m_state == MusicState::Playing; }
    void setMusicVolume(float volume) override { m_musicVolume = volume; }

    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override { m_effectsVolume = volume; }

    const std::vector<Event>& events() const { return m_events; }
    MusicState musicState() const { return m_state; }
    const std::string& music() const { return m_music; }
    bool musicLoops() const { return m_musicLoop; }
    float musicVolume() const { return m_musicVolume; }
    float effectsVolume() const { return m_effectsVolume; }
    // Handles of effects started and not stopped (a one-shot counts until stopped).
    const std::set<unsigned>& activeEffects() const { return m_active; }
    const std::set<std::string>& preloadedEffects() const { return m_preloaded; }

private:
    void record(const char* what, const std::string& path = std::string(), bool loop = false, unsigned handle = 0);

    std::vector<Event> m_events;
    MusicState m_state = MusicState::Stopped;
    std::string m_music;
    bool m_musicLoop = false;
    // Full volume, the same start as in AudioEngine, which sends its volumes only when a backend
    // is set or a volume changes.
    float m_musicVolume = 1, m_effectsVolume = 1;
    // Starts at 1 because a zero handle means the effect could not play.
    unsigned m_nextHandle = 1;
    std::set<unsigned> m_active;
    std::set<std::string> m_preloaded;
};

} // namespace engine
