#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer: music streams (mp3, ogg, wav) and effect chunks on mixing channels.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Null when no audio device can be opened (the engine then stays silent).
    static std::unique_ptr<SdlMixerAudioBackend> create();
    ~SdlMixerAudioBackend() override;

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    // Channel an effect handle still plays on, or -1.
    int channelOf(unsigned handle) const;

private:
    SdlMixerAudioBackend() = default;
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);

    std::map<std::string, _Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<unsigned> m_channelHandles;  // handle last started on each channel
    unsigned m_nextHandle = 1;
    int m_effectsVolume = 128;
};

} // namespace engine
