/*
 * Serves as a hub whose buttons lead to other windows. Each click handler runs its own gates in
 * order and stops at the first that fails, after a tip to the player. The level is tested first,
 * then, for the arena and the dream realm, fighting and the current map. The target windows are
 * reached through pMainMenu, and a missing one is skipped.
 */
#include "windows/activity/FortMenu.h"

#include "state/ClientQuestCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/StarSysMenu.h"
#include "world/MapControl.h"

namespace {

// The literal is split before the digits because a hex escape takes in every hex digit that
// follows: joined, "\xbd" and "20" would read as one escape. The other texts with a number are
// split for the same reason.
const char kManorLevel[] =
    "\xd0\xe8\xd2\xaa\xb4\xef\xb5\xbd"  // 需要达到
    "20\xbc\xb6\xb2\xc5\xbf\xc9\xbf\xaa\xc6\xf4\xd7\xaf\xd4\xb0";  // 20级才可开启庄园
const char kArenaLevel[] =
    "\xd0\xe8\xd2\xaa\xb5\xc8\xbc\xb6"  // 需要等级
    "30";
const char kDreamLevel[] =
    "\xd0\xe8\xb4\xef\xb5\xbd"  // 需达到
    "36\xbc\xb6\xb2\xc5\xc4\xdc\xbf\xaa\xc6\xf4\xa3\xa1";  // 36级才能开启！
const char kInFight[] =
    "\xd5\xbd\xb6\xb7\xd7\xb4\xcc\xac\xcf\xc2\xb2\xbb\xbf\xc9\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 战斗状态下不可打开该界面!
const char kActivityMap[] =
    "\xb8\xc3\xbb\xee\xb6\xaf\xb5\xd8\xcd\xbc\xc4\xda\xa3\xac\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 该活动地图内，无法打开该界面!
const char kEscorting[] =
    "\xc4\xe3\xd5\xfd\xd4\xda\xbb\xa4\xcb\xcd\xc9\xcc\xb6\xd3\xa3\xac\xce\xde\xb7\xa8\xbd\xf8\xc8\xeb\xc3\xce\xbe\xb3"  // 你正在护送商队，无法进入梦境
    "\xa3\xa1";  // ！
const char kNotOpen[] =
    "\xb9\xa6\xc4\xdc\xd4\xdd\xce\xb4\xbf\xaa\xb7\xc5\xa3\xac\xbe\xb4\xc7\xeb\xc6\xda\xb4\xfd\xa3\xa1";  // 功能暂未开放，敬请期待！
// The same numbers stand inside the refusal texts above, so a changed level needs both places
// edited.
constexpr int kManorLevelNeed = 20, kArenaLevelNeed = 30, kDreamLevelNeed = 36;
constexpr int kActivityMapIndex = 66;
const unsigned short kEscortQuests[] = {5001, 5002, 5003};

// Returns false so that a gate can show its tip and fail in one statement.
bool Refuse(const char* tip) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", tip);
    return false;
}

// Without a character the level is 0, which fails every level gate here.
int Level() { return pChar ? pChar->level : 0; }

// The arena's and the dream realm's common gates, in their order.
bool FightAndMapAllow() {
    // Fighting is tested first, so a player who fails both gates sees only the fight tip.
    if (pChar && pChar->CheckInFight()) return Refuse(kInFight);
    if (g_pMapCenter && g_pMapCenter->mapIndex == kActivityMapIndex) return Refuse(kActivityMap);
    return true;
}

void ClickArena(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (Level() < kArenaLevelNeed) {
        Refuse(kArenaLevel);
        return;
    }
    // The tip has already been shown inside the call, so leaving is enough.
    if (!FightAndMapAllow()) return;
    if (pMainMenu && pMainMenu->pWarRankMenu) pMainMenu->pWarRankMenu->Open();
}

void ClickDream(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (Level() < kDreamLevelNeed) {
        Refuse(kDreamLevel);
        return;
    }
    if (!FightAndMapAllow()) return;
    ClientQuestCenter* quests = pChar ? pChar->questCenter : nullptr;
    // One current quest out of the three is enough to refuse. Without a quest center the check
    // passes.
    for (unsigned short quest : kEscortQuests)
        if (quests && quests->GetCurQuest(quest)) {
            Refuse(kEscorting);
            return;
        }
    if (pMainMenu && pMainMenu->pGreenModeMenu) pMainMenu->pGreenModeMenu->OpenForm(2);
    // The hub closes only once all gates are passed, so a refused player stays on it. The arena
    // and manor handlers leave it open.
    if (param) static_cast<FortMenu*>(param)->Close();
}

void ClickManor(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    // The manor has a level gate only; it can be opened during a fight and on the activity map.
    if (Level() < kManorLevelNeed) {
        Refuse(kManorLevel);
        return;
    }
    if (pMainMenu && pMainMenu->pManorMenu) pMainMenu->pManorMenu->Open();
}

void ClickStars(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (pMainMenu && pMainMenu->pStarSysMenu) pMainMenu->pStarSysMenu->Open();
}

void ClickNotOpen(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    Refuse(kNotOpen);
}

}  // namespace

// A component that the form lacks just gets no handler. Each handler receives this, though only
// ClickDream reads it, to close the hub.
FortMenu::FortMenu() : pForm(FormLookup::Form("yaosai")) {
    if (DComponent* cp = FormLookup::Comp(pForm, "zy")) cp->SetEvent(ClickManor, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "jjc")) cp->SetEvent(ClickArena, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "jjc2")) cp->SetEvent(ClickDream, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "ps")) cp->SetEvent(ClickStars, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "sd")) cp->SetEvent(ClickNotOpen, this);
}

void FortMenu::Open() {
    if (pForm) pForm->Open(1);
}

void FortMenu::Close() {
    if (pForm) pForm->Close();
}
