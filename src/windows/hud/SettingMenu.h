#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The settings window "music": sound and music volume and four display switches, kept in
// the user-default store.
class SettingMenu {
public:
    SettingMenu();
    SettingMenu(const SettingMenu&) = delete;
    SettingMenu& operator=(const SettingMenu&) = delete;

    void _loadCfg();
    void Open();
    void Close();
    void Update();

    DForm* pForm;     // "music"
    int32_t nSoundVal;
    int32_t nMusicVal;
    uint8_t bySwitch[4];   // hide players, hide titles, refuse teams, hide the strike popup
    uint8_t byDirty;
};
