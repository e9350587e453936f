/*
 * Drives the guild information page and its four buttons, which edit the notice, open the quest
 * tab, enter the guild copy and dissolve the guild. Opening the page requests the guild data and
 * marks the page dirty; Update then redraws whenever that mark is set or the guild center's
 * counter differs from the one last drawn. Entering the copy passes local checks before the
 * command goes out, and dissolving waits for the answer to a question box. The duty names and
 * member caps defined here also serve the guild list and member pages.
 */
#include "windows/social/FamilyInfoMenu.h"

#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FamilyNoticeMenu.h"

const char* const szHomeDuty[4] = {
    "\xb3\xc9\xd4\xb1",  // 成员
    "\xd4\xaa\xc0\xcf",  // 元老
    "\xb8\xb1\xb9\xd9",  // 副官
    "\xcd\xc5\xb3\xa4",  // 团长
};

// From level 1 on the cap is 25 + 5 * level, so level 4 allows 45; entry 0 covers a guild without
// a level.
const int nHomeMemberMax[11] = {0, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75};

const char* HomeDutyText(int duty) { return duty >= 0 && duty < 4 ? szHomeDuty[duty] : ""; }

// Clamping keeps the index inside the table: -1 reads entry 0 and gives 0, 12 reads entry 10 and
// gives 75.
int HomeMemberMax(int level) { return nHomeMemberMax[level < 0 ? 0 : level > 10 ? 10 : level]; }

namespace {

namespace FP = FamilyPacket;

constexpr unsigned short kGuildCopy = 404;
constexpr unsigned short kCaravanQuests[] = {5001, 5002, 5003};
constexpr int kQuestTab = 4;

// 本日已进入过，无法再次挑战！
const char kEnteredToday[] =
    "\xb1\xbe\xc8\xd5\xd2\xd1\xbd\xf8\xc8\xeb\xb9\xfd\xa3\xac\xce\xde\xb7\xa8\xd4\xd9\xb4\xce\xcc\xf4\xd5\xbd\xa3\xa1";  // 本日已进入过，无法再次挑战！
// 你正在护送商队，无法进入副本！
const char kEscorting[] =
    "\xc4\xe3\xd5\xfd\xd4\xda\xbb\xa4\xcb\xcd\xc9\xcc\xb6\xd3\xa3\xac\xce\xde\xb7\xa8\xbd\xf8\xc8\xeb\xb8\xb1\xb1\xbe\xa3\xa1";  // 你正在护送商队，无法进入副本！
// 是否确认解散公会？
const char kAskDissolve[] = "\xca\xc7\xb7\xf1\xc8\xb7\xc8\xcf\xbd\xe2\xc9\xa2\xb9\xab\xbb\xe1\xa3\xbf";  // 是否确认解散公会？

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickEditNotice(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pFamilyNoticeMenu) pMainMenu->pFamilyNoticeMenu->Open();
}

void ClickQuestTab(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Open(1, kQuestTab);
}

void ClickGuildCopy(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<FamilyInfoMenu*>(param)->EnterCopy();
}

// Only the answer 1 dissolves the guild. pLeague is tested here because the answer comes later
// than the click that asked.
void AnswerDissolve(void*, int answer) {
    if (answer == 1 && pLeague) pLeague->DissolveHome();
}

void ClickDissolve(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu) pMainMenu->PopAskMsgBox(kAskDissolve, AnswerDissolve, nullptr, 1);
}

}  // namespace

FamilyInfoMenu::FamilyInfoMenu() : byDirty(1), dwSeenCnt(0) {
    pForm = FormLookup::Form("juntuan1");
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"bj", ClickEditNotice}, {"add", ClickQuestTab}, {"fb", ClickGuildCopy}, {"js", ClickDissolve}};
    // Each handler receives the menu as param, and ClickGuildCopy casts it straight back, so the
    // pointer registered here must stay a FamilyInfoMenu.
    for (const auto& b : kButtons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.handler, this);
    // The results are dropped; _redraw looks these components up again by name at each draw.
    for (const char* c : {"nameC4", "lv", "contri", "post", "res", "gonggao", "cy"}) FormLookup::Comp(pForm, c);
}

void FamilyInfoMenu::Open(int nEffect) {
    // The mark makes the next Update draw what the guild center already holds, without waiting for
    // an answer to the request.
    byDirty = 1;
    if (pChar) pChar->SendCmd(FP::kGroup, FP::REQ_INFO);
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyInfoMenu::EnterCopy() {
    if (!pChar) return;
    // A nonzero limit flag for the copy means today's entry is used up. Without a flag center this
    // check is skipped and the request still goes out.
    if (pChar->flagCenter && pChar->flagCenter->GetCPlimitF(kGuildCopy) != 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kEnteredToday);
        return;
    }
    // One running caravan quest is enough to refuse: the return leaves the whole method, so
    // neither the command nor the closing below happens.
    if (pChar->questCenter)
        for (unsigned short quest : kCaravanQuests)
            if (pChar->questCenter->GetCurQuest(quest)) {
                if (pMainMenu) pMainMenu->PopTipMsg("%s", kEscorting);
                return;
            }
    pChar->SendCmd(FP::kPlayerGroup, FP::REQ_ENTER_COPY);
    if (pForm) pForm->Close();
}

// Uses pForm untested, so it may run only after Update has checked it. Components the form lacks
// are skipped one by one.
void FamilyInfoMenu::_redraw() {
    FamilyCenter* guild = pLeague;
    if (!guild) return;
    if (DComponent* cp = pForm->GetComponent("nameC4")) cp->SetCaptionEx("%s", 0, guild->szName);
    if (DComponent* cp = pForm->GetComponent("lv")) cp->SetCaptionEx("%d", 0, int(guild->byLv));
    if (DComponent* cp = pForm->GetComponent("contri"))
        cp->SetCaptionEx("%d/%u", 0, guild->GetContribute(), pChar ? pChar->contribCap : 0u);
    if (DComponent* cp = pForm->GetComponent("post")) cp->SetCaptionEx("%s", 0, HomeDutyText(guild->GetDuty()));
    if (DComponent* cp = pForm->GetComponent("res")) cp->SetCaptionEx("%d", 0, int(guild->dwResource));
    if (DComponent* cp = pForm->GetComponent("gonggao")) cp->SetCaptionEx("%s", 0, guild->szNotice);
    // Editing the notice is offered from elder upwards; a plain member has duty 0.
    if (DComponent* cp = pForm->GetComponent("bj")) cp->SetVisible(pChar && pChar->homeDuty != 0);
    const int members = guild->pListMember->nCount;
    const int cap = HomeMemberMax(guild->byLv);
    // The second number never falls below the first: at level 3 the cap is 40, so 38 members read
    // 38/40 but 42 read 42/42.
    if (DComponent* cp = pForm->GetComponent("cy")) cp->SetCaptionEx("%d/%d", 0, members, members > cap ? members : cap);
}

void FamilyInfoMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    // Testing for a difference rather than a larger value keeps this working when the counter
    // wraps, and several changes between two calls cost one redraw.
    if (pLeague && pLeague->dwUpdateCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwUpdateCnt;
        byDirty = 1;
    }
    if (byDirty) {
        byDirty = 0;
        _redraw();
    }
    // Stands outside the dirty check, so the dissolve button follows the leader's duty (3) on each
    // call while the form is open.
    if (DComponent* cp = pForm->GetComponent("js")) cp->SetVisible(pLeague && pLeague->GetDuty() == 3);
}
