#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Background music and sound effects. Names are resource names resolved through FileUtils,
// or full paths below the resource root; a missing or refused name plays nothing. Without a backend set it records into a
// NullAudioBackend, so a process with no audio device stays silent and works.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Replaces the backend (null puts a fresh recording backend back).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return m_backend.get(); }
    // Tries SDL2_mixer; keeps the silent backend when no device opens.
    bool useDefaultDevice();

    void preloadBackgroundMusic(const std::string& name);
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    unsigned playEffect(const std::string& name, bool loop = false);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

private:
    AudioEngine();
    std::string resolve(const std::string& name) const;

    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1, m_effectsVolume = 1;
};

} // namespace engine
