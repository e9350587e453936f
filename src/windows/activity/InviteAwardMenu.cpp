/*
 * Shows the player's invitation record and turns it into the state of four claim buttons.
 * SetInvInfo takes in each record: it stores the values, has InitMenu refill the gift slots and
 * reset the buttons, then works out each button from the thresholds in kNeed. A tap sends a
 * request and marks no gift as claimed; that state comes from a later record.
 */
#include "windows/activity/InviteAwardMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/GameAwardConfig.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/AwardDisplay.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kLevelTip[] =
    "\xd0\xe8\xd2\xaa\xb4\xef\xb5\xbd"  // 需要达到
    "30\xbc\xb6!";  // "需要达到30级!"
constexpr uint8_t kPlayerGroup = 50, kClaimCmd = 104;

// The server picks the gift; the touched button waits for the next record.
void IAGetAwardEvent(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !pChar) return;
    pChar->SendCmd(kPlayerGroup, kClaimCmd);
    if (ev->pComponent) SetAwardButton(ev->pComponent, nullptr, AWARD_WAITING);
}

}  // namespace

const int InviteAwardMenu::kNeed[InviteAwardMenu::kGifts] = {1, 3, 5, 10};

InviteAwardMenu::InviteAwardMenu() : szCode{}, nInvited(0), nClaimed(0) {
    pForm = FormLookup::Form("jiangli6");
    if (DComponent* cp = FormLookup::Comp(pForm, "fx")) cp->SetVisible(false);
    for (const char* c : {"num", "ma"}) FormLookup::Comp(pForm, c);
    char name[16];
    for (int i = 1; i <= kGifts; i++) {
        for (const char* fmt : {"icon%d", "get%d", "yi%d"}) {
            std::snprintf(name, sizeof name, fmt, i);
            FormLookup::Comp(pForm, name);
        }
    }
}

bool InviteAwardMenu::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) return true;
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelTip);
    return false;
}

void InviteAwardMenu::InitMenu() {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    xnList* prizes = table ? table->pListInvite : nullptr;
    // Gift numbers start at 1 and list entries at 0. A list with fewer than four prizes leaves the
    // remaining slots as they were.
    for (int i = 1; i <= kGifts && prizes && i <= prizes->nCount; i++) {
        const AwardItem* prize = static_cast<AwardItem*>(prizes->pItems[i - 1]);
        ShowGiftPrize(NumberedComp(pForm, "icon%d", i), prize->item, prize->count);
        if (DComponent* get = NumberedComp(pForm, "get%d", i)) {
            get->SetEvent(IAGetAwardEvent, this);
            SetAwardButton(get, nullptr, AWARD_WAITING);
        }
        if (DComponent* mark = NumberedComp(pForm, "yi%d", i)) mark->SetVisible(false);
    }
}

void InviteAwardMenu::SetInvInfo(char* code, int invited, int claimed) {
    std::memset(szCode, 0, sizeof szCode);
    // The buffer is zeroed and its last byte held back, so a longer code is cut to 31 bytes and
    // stays terminated.
    if (code) std::strncpy(szCode, code, sizeof szCode - 1);
    nInvited = invited;
    nClaimed = claimed;
    // This resets the buttons, so it must run before the states are set below.
    InitMenu();
    if (!pForm) return;
    if (DComponent* c = pForm->GetComponent("num")) c->SetCaptionEx("%d", 1, invited);
    if (DComponent* c = pForm->GetComponent("ma")) c->SetCaptionEx("%s", 1, szCode);
    for (int i = 0; i < kGifts; i++) {
        int state = AWARD_WAITING;
        // The claimed value is a threshold and covers the smaller gifts too. With 5 invited and 3
        // claimed, the gifts for 1 and 3 are claimed, 5 is claimable and 10 waits.
        if (claimed >= kNeed[i]) state = AWARD_CLAIMED;
        else if (invited >= kNeed[i]) state = AWARD_CLAIMABLE;
        SetAwardButton(NumberedComp(pForm, "get%d", i + 1), NumberedComp(pForm, "yi%d", i + 1), state);
    }
}
