/*
 * Gates a feature by character level; with no character the gate stays shut.
 */
#include "windows/hud/LevelGate.h"

#include "state/UserData.h"
#include "windows/hud/MainMenu.h"

bool gfun_LevelGate(int minLevel, const char* tip) {
    if (pChar && pChar->GetLevel() >= minLevel) return true;
    if (pMainMenu && tip) pMainMenu->PopTipMsg("%s", tip);
    return false;
}
