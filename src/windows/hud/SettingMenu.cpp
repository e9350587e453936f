#include "windows/hud/SettingMenu.h"

#include "engine/storage/UserDefaults.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

SettingMenu::SettingMenu()
    : pForm(FormLookup::Form("music")), nSoundVal(50), nMusicVal(50), bySwitch{}, byDirty(1) {
    _loadCfg();
}

void SettingMenu::_loadCfg() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    nMusicVal = store->getIntegerForKey("set_music", 50);
    nSoundVal = store->getIntegerForKey("set_sound", 50);
    static const char* const kKeys[4] = {"set_hideuser", "set_hidetitle", "set_hideteam", "set_hideskill"};
    for (int i = 0; i < 4; i++) bySwitch[i] = store->getBoolForKey(kKeys[i], false) ? 1 : 0;
}

void SettingMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(2);
}

void SettingMenu::Close() {
    if (pForm) pForm->Close();
}

void SettingMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
