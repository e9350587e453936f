/*
 * Turns sound names into file paths and hands them to the backend it owns. Every call that takes a
 * name goes through resolve() first and ends there when the result is empty, so the engine passes
 * on only paths that were found. Both volumes are also kept here, which lets a new backend take
 * over at the same loudness. A backend is present from construction on, so the forwarding calls
 * need no null test.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

AudioEngine::AudioEngine() : m_backend(new NullAudioBackend) {}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// The old backend is destroyed, so effect handles it gave out must not be used with the new one;
// only the two volumes carry over.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::unique_ptr<AudioBackend>(new NullAudioBackend);
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

bool AudioEngine::useDefaultDevice() {
    auto sdl = SdlMixerAudioBackend::create();
    if (!sdl) return false;
    setBackend(std::move(sdl));
    return true;
}

std::string AudioEngine::resolve(const std::string& name) const {
    // The game names sounds by full path below the resource root ("<root>Sound/x.ogg");
    // a full path is taken only when what follows a root is a safe name inside it.
    FileUtils* fu = FileUtils::getInstance();
    if (!name.empty() && name[0] == '/') {
        // With a root of "/res/", the name "/res/Sound/x.ogg" leaves "Sound/x.ogg" to be checked.
        // The first root that matches decides: a refused remainder or a file that does not open
        // ends the search without trying the next root.
        for (const std::string& root : {fu->getResourceRoot(), fu->getWritablePath()}) {
            if (root.empty() || name.compare(0, root.size(), root) != 0) continue;
            std::string rest = name.substr(root.size());
            if (!FileUtils::isSafeRelativeName(rest)) break;
            if (FILE* f = std::fopen(name.c_str(), "rb")) {
                std::fclose(f);
                return name;
            }
            break;
        }
        logf(LogLevel::Warn, "audio: no sound file %s", name.c_str());
        return std::string();
    }
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) logf(LogLevel::Warn, "audio: no sound file %s", name.c_str());
    return path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    std::string path = resolve(name);
    if (!path.empty()) m_backend->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    std::string path = resolve(name);
    if (!path.empty()) m_backend->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) { m_backend->stopMusic(releaseData); }
void AudioEngine::pauseBackgroundMusic() { m_backend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_backend->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before it is stored, so 1.7 is kept and reported as 1, and -0.2 as 0.
    m_musicVolume = std::min(1.f, std::max(0.f, volume));
    m_backend->setMusicVolume(m_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
    std::string path = resolve(name);
    return path.empty() ? 0 : m_backend->playEffect(path, loop);
}

void AudioEngine::stopEffect(unsigned handle) {
    // Zero is what playEffect returns on failure, so that result can be passed in unchecked.
    if (handle) m_backend->stopEffect(handle);
}

void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }

void AudioEngine::preloadEffect(const std::string& name) {
    std::string path = resolve(name);
    if (!path.empty()) m_backend->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& name) {
    // Resolved again because backends know a loaded effect by its full path, not by the name used
    // here.
    std::string path = resolve(name);
    if (!path.empty()) m_backend->unloadEffect(path);
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = std::min(1.f, std::max(0.f, volume));
    m_backend->setEffectsVolume(m_effectsVolume);
}

} // namespace engine
