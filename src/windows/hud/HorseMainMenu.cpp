/*
 * Opens the mount overview only when client flag 3 is above 1. A lower flag, a missing character
 * or a missing flag center brings up the locked tip instead, and without a form Open returns
 * silently, before the flag is even read.
 */
#include "windows/hud/HorseMainMenu.h"

#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr unsigned short kOpenFlag = 3;   // the mount window needs it above 1, pets above 0
// "等级达到18级，完成剧情任务<坐骑>后开启坐骑界面。"
const char kTipLocked[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "18\xbc\xb6\xa3\xac\xcd\xea\xb3\xc9\xbe\xe7\xc7\xe9\xc8\xce\xce\xf1<\xd7\xf8\xc6\xef>"  // 等级达到18级，完成剧情任务<坐骑>
                          "\xba\xf3\xbf\xaa\xc6\xf4\xd7\xf8\xc6\xef\xbd\xe7\xc3\xe6\xa1\xa3";  // 后开启坐骑界面。

}  // namespace

HorseMainMenu::HorseMainMenu()
    : SlaveMenuObj("zuoqi", 1) {
}

void HorseMainMenu::Open(int effect) {
    if (!pForm) return;
    if (pChar && pChar->flagCenter && pChar->flagCenter->GetFlag(kOpenFlag) > 1) {
        pForm->Open(uint8_t(effect));
        return;
    }
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kTipLocked);
}
