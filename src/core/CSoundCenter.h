#pragma once

// The one way the game plays sound: short names below the resource root on external
// storage, effects as name + ".ogg", music by its own file name. One instance,
// g_pSoundCenter, made by the first scene that needs it.
class CSoundCenter {
public:
    CSoundCenter();

    // 0 for a null name; otherwise the engine's id of the playing effect.
    unsigned PlayerEffect(const char* szName, bool bLoop);
    void StopEffect(unsigned nID);
    // Stops and releases the music; with a name, plays that file.
    void PlayerBackMp3(const char* szName, bool bLoop);
    void SetSoundVal(int nVal);   // 0..100 -> effects volume 0..1
    void SetMusicVal(int nVal);   // 0..100 -> music volume 0..0.5
    void PauseBackMap3();
    void ResumeBackMap3();

    char szSoundRoot[256];
};

extern CSoundCenter* g_pSoundCenter;
