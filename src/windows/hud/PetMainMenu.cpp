/*
 * Opens the pet overview "chongwu" only when flag 3 is set in the player's flag center. Otherwise,
 * also when there is no player or flag center, the form is left alone and the main menu pops the
 * locked tip.
 */
#include "windows/hud/PetMainMenu.h"

#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr unsigned short kPetFlag = 3;
// "等级达到12级，完成任务<宠物>后开启宠物界面。"
const char kTipLocked[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "12\xbc\xb6\xa3\xac\xcd\xea\xb3\xc9\xc8\xce\xce\xf1<\xb3\xe8\xce\xef>"  // 等级达到12级，完成任务<宠物>
                          "\xba\xf3\xbf\xaa\xc6\xf4\xb3\xe8\xce\xef\xbd\xe7\xc3\xe6\xa1\xa3";  // 后开启宠物界面。

}  // namespace

PetMainMenu::PetMainMenu()
    : SlaveMenuObj("chongwu", 0) {
}

void PetMainMenu::Open(int effect) {
    if (!pForm) return;
    if (pChar && pChar->flagCenter && pChar->flagCenter->GetFlag(kPetFlag) > 0) {
        pForm->Open(uint8_t(effect));
        return;
    }
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kTipLocked);
}
