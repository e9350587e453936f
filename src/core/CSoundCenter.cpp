/*
 * Turns short sound names into full paths under one root and hands them to the audio engine. The
 * constructor must run before a play call, since it fills the root that both play methods prepend.
 */
#include "core/CSoundCenter.h"

#include <cstdio>

#include "core/JniUtil.h"
#include "engine/audio/AudioEngine.h"

CSoundCenter* g_pSoundCenter = nullptr;

CSoundCenter::CSoundCenter() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setEffectsVolume(1.0f);
    // The same level as SetMusicVal(80): 80 * 0.5 / 100 = 0.4.
    audio->setBackgroundMusicVolume(0.4f);
    // The root ends in a slash, so names are appended without a separator.
    std::snprintf(szSoundRoot, sizeof szSoundRoot, "%s/duskmere/res/", JniUtil().getAndSDpath());
}

unsigned CSoundCenter::PlayerEffect(const char* szName, bool bLoop) {
    if (!szName) return 0;
    char path[512];
    std::snprintf(path, sizeof path, "%s%s%s", szSoundRoot, szName, ".ogg");
    return engine::AudioEngine::getInstance()->playEffect(path, bLoop);
}

void CSoundCenter::StopEffect(unsigned nID) { engine::AudioEngine::getInstance()->stopEffect(nID); }

void CSoundCenter::PlayerBackMp3(const char* szName, bool bLoop) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Stopping comes before the null check, which makes a null name the way to silence the music.
    audio->stopBackgroundMusic(true);
    if (!szName) return;
    char path[256];
    std::snprintf(path, sizeof path, "%s%s", szSoundRoot, szName);
    audio->preloadBackgroundMusic(path);
    audio->playBackgroundMusic(path, bLoop);
}

void CSoundCenter::SetSoundVal(int nVal) { engine::AudioEngine::getInstance()->setEffectsVolume(nVal / 100.0f); }

void CSoundCenter::SetMusicVal(int nVal) {
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(nVal * 0.5f / 100.0f);
}

void CSoundCenter::PauseBackMap3() { engine::AudioEngine::getInstance()->pauseBackgroundMusic(); }
void CSoundCenter::ResumeBackMap3() { engine::AudioEngine::getInstance()->resumeBackgroundMusic(); }
