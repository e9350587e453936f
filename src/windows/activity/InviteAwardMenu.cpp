#include "windows/activity/InviteAwardMenu.h"

#include <cstring>

#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kLevelTip[] =
    "\xd0\xe8\xd2\xaa\xb4\xef\xb5\xbd"
    "30\xbc\xb6!";  // "需要达到30级!"

}  // namespace

InviteAwardMenu::InviteAwardMenu() : szCode{}, nInvited(0), nClaimed(0) {
    pForm = FormLookup::Form("jiangli6");
    if (DComponent* cp = FormLookup::Comp(pForm, "fx")) cp->SetVisible(false);
}

bool InviteAwardMenu::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) return true;
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelTip);
    return false;
}

void InviteAwardMenu::SetInvInfo(char* code, int invited, int claimed) {
    std::memset(szCode, 0, sizeof szCode);
    if (code) std::strncpy(szCode, code, sizeof szCode - 1);
    nInvited = invited;
    nClaimed = claimed;
}
