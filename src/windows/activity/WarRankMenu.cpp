/*
 * Runs the arena window: six opponents to pick from, the player's own standing, and the starting
 * and buying of challenges. Open marks the window dirty and asks the server for fresh data; Update
 * redraws only when the form is open and byDirty is set, so code that changes the data must set
 * that flag. Each redraw also records whom every slot shows, and StartChallenge looks up that
 * record instead of trusting list positions. WarRankSlot holds the row drawing, which the top-ten
 * window shares.
 */
#include "windows/activity/WarRankMenu.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "data/RandNameConfig.h"
#include "state/ClientFlagCenter.h"
#include "state/FortCenter.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/WarRankMenuEx.h"
#include "windows/activity/WarRankPosMenu.h"
#include "windows/activity/WarRankRewardMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

const char kNoTries[] = "\xca\xa3\xd3\xe0\xb4\xce\xca\xfd\xb2\xbb\xd7\xe3";  // 剩余次数不足
const char kUnknown[] = "\xce\xb4\xd6\xaa\xb4\xed\xce\xf3";                  // 未知错误
// 次数为满，请先消耗次数后再购买
const char kTriesFull[] =
    "\xb4\xce\xca\xfd\xce\xaa\xc2\xfa\xa3\xac\xc7\xeb\xcf\xc8\xcf\xfb\xba\xc4\xb4\xce\xca\xfd\xba\xf3\xd4\xd9\xb9\xba"  // 次数为满，请先消耗次数后再购
    "\xc2\xf2";  // 买
// 钻石不足，是否前往充值
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb3\xe4\xd6\xb5";  // 钻石不足，是否前往充值
// 购买次数为零，是否前往提升VIP等级，获得更多可购买次数？
const char kNoBuys[] =
    "\xb9\xba\xc2\xf2\xb4\xce\xca\xfd\xce\xaa\xc1\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xcc\xe1\xc9\xfdVIP\xb5\xc8"  // 购买次数为零，是否前往提升VIP等
    "\xbc\xb6\xa3\xac\xbb\xf1\xb5\xc3\xb8\xfc\xb6\xe0\xbf\xc9\xb9\xba\xc2\xf2\xb4\xce\xca\xfd\xa3\xbf";  // 级，获得更多可购买次数？
const char kUnranked[] = "\xce\xb4\xbd\xf8\xc8\xeb\xc5\xc5\xc3\xfb";  // 未进入排名
const char kRobot[] = "robot";
constexpr uint8_t kCmdArenaState = 119, kCmdOpponents = 78, kCmdBuyTry = 105;
constexpr int kRechargeMode = 2, kStandDir = 5;
constexpr int kAwardCap = 500;

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// Without a player or flag center a flag reads 0, which the callers take as nothing used or
// bought.
int Flag(unsigned short id) { return pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(id) : 0; }

FortCenter* Fort() { return pChar ? pChar->fortCenter : nullptr; }

// A non-null fortress center implies a player, so the id can be read without another check.
WarRankData* OwnStanding() {
    FortCenter* fort = Fort();
    return fort ? fort->GetWarRankData(pChar->uin) : nullptr;
}

DComponent* Numbered(DForm* form, const char* format, int n) {
    char name[16];
    std::snprintf(name, sizeof name, format, n);
    return FormLookup::Comp(form, name);
}

// Body and weapon in two components; a full-body skin draws no weapon layer.
void ShowFigure(DComponent* body, DComponent* weapon, int bodySkin, int weaponSkin) {
    if (body) {
        body->SetVisible(true);
        SetCharToDCom(body, bodySkin, "stand", kStandDir);
    }
    if (!weapon) return;
    if (ItemCenter::CheckSkin(bodySkin)) {
        weapon->SetVisible(false);
        return;
    }
    // Shown again explicitly, because an earlier figure in the same components may have hidden the
    // weapon.
    weapon->SetVisible(true);
    SetWeaponToDCom(weapon, weaponSkin, "stand", kStandDir);
}

// Highest rank number (the weakest opponent) first.
int ByRankDescending(const void* a, const void* b) {
    const ArenaEntry* x = *static_cast<ArenaEntry* const*>(a);
    const ArenaEntry* y = *static_cast<ArenaEntry* const*>(b);
    // Ranks 4 and 9 compare as 9 - 4 = 5, which is positive and puts 9 first.
    return int(y->wRank) - int(x->wRank);
}

// Shared by the box for missing diamonds and the box for used-up purchases; both lead to the
// recharge window.
void AskRecharge(void*, int answer) {
    if (answer && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(kRechargeMode);
}

// The parameter carries the slot index 0 to 5 itself, not a pointer, so the menu has to be reached
// through pMainMenu.
void ClickSlot(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !pMainMenu || !pMainMenu->pWarRankMenu) return;
    pMainMenu->pWarRankMenu->Select(int(reinterpret_cast<intptr_t>(param)));
}

void StartWarRankEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<WarRankMenu*>(param)->StartChallenge();
}

void AddChallengeTimes(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<WarRankMenu*>(param)->BuyChallenge();
}

void OpenRewardEvent(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pWarRankRewardMenu) pMainMenu->pWarRankRewardMenu->Open();
}

void ClickOpenTenRankButton(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param && pMainMenu && pMainMenu->pWarRankMenuEx) pMainMenu->pWarRankMenuEx->Open();
}

void OpenWarrankPos(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<WarRankMenu*>(param)->pWarRankPosMenu->Open();
}

}  // namespace

// The number is appended to the name, so n = 3 looks up "model13" and "model23". The arena window
// counts from 1, the top ten from 0.
void WarRankSlot::Find(DForm* form, int n) {
    pPower = Numbered(form, "zhanli%d", n);
    pModel1 = Numbered(form, "model1%d", n);
    pName = Numbered(form, "name%d", n);
    pJob = Numbered(form, "zy%d", n);
    pRank = Numbered(form, "pm%d", n);
    pLv = Numbered(form, "lv%d", n);
    pAward = Numbered(form, "huode%d", n);
    pModel2 = Numbered(form, "model2%d", n);
    pSel = Numbered(form, "x%d", n);
}

void WarRankSlot::Show(const ArenaEntry* e) {
    // This pass must come before ShowFigure, which may hide the weapon component again. pSel is
    // left out, so the slot marker keeps its state on an empty slot.
    DComponent* const parts[] = {pPower, pModel1, pName, pJob, pRank, pLv, pAward, pModel2};
    for (DComponent* c : parts)
        if (c) c->SetVisible(e != nullptr);
    if (!e) return;
    if (pLv) pLv->SetCaptionEx("%d", 0, e->byLevel);
    if (pJob) {
        char spr[32];
        std::snprintf(spr, sizeof spr, "MB_ZHIYE%d.png", e->byJob);
        pJob->SetViewSpr(spr);
    }
    if (pName) {
        // The drawn name lives in the table's shared buffer: copy it out at once, bounded to
        // the row's name width.
        char name[FortCenter::kEntryNameWidth + 1] = {0};
        const char* source = e->szName;
        RandNameConfig* names = RandNameConfig::GetInstance();
        // Without the name table the row falls back to the stored text "robot".
        if (std::strcmp(e->szName, kRobot) == 0 && names) source = names->GetRndName(e->bySex);
        std::snprintf(name, sizeof name, "%s", source ? source : "");
        pName->SetCaption(name, 0);
    }
    // Ranks are stored from 0 and shown from 1; GetAwardScore also expects the rank from 1.
    if (pRank) pRank->SetCaptionEx("%d", 0, e->wRank + 1);
    if (pPower) pPower->SetCaptionEx("%d", 0, e->nPower);
    if (pAward) pAward->SetCaptionEx("%d", 0, WarRankMenu::GetAwardScore(e->wRank + 1));
    // Job 3 with sex 1 draws the body in pModel1 and the weapon in pModel2; other rows use the
    // components the other way round.
    const bool bodyFirst = e->byJob == 3 && e->bySex == 1;
    ShowFigure(bodyFirst ? pModel1 : pModel2, bodyFirst ? pModel2 : pModel1, e->wBodySkin, e->wWeaponSkin);
}

WarRankMenu::WarRankMenu()
    : pForm(FormLookup::Form("jjc")), nSelect(0), byDirty(0), szLastName{}, pSel{}, pWarRankPosMenu(nullptr) {
    // Components count from 1 and slots from 0: slot 0 is "x1". Without the form the loop does not
    // run and the slot pointers stay null.
    for (int i = 0; pForm && i < kSlots; i++) {
        slots[i].Find(pForm, i + 1);
        pSel[i] = slots[i].pSel;
        if (pSel[i]) pSel[i]->SetEvent(ClickSlot, reinterpret_cast<void*>(intptr_t(i)));
    }
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"kaishi", StartWarRankEvent},
                    {"duihuan", OpenRewardEvent},
                    {"goumai", AddChallengeTimes},
                    {"ph", ClickOpenTenRankButton},
                    {"jl", OpenWarrankPos}};
    for (const auto& b : kButtons)
        if (DComponent* c = FormLookup::Comp(pForm, b.name)) c->SetEvent(b.handler, this);
    for (const char* c : {"zy", "lv", "jf", "zhanli", "model", "model3", "pm", "cishu", "huode", "gcishu"})
        FormLookup::Comp(pForm, c);
    pWarRankPosMenu = new WarRankPosMenu();
}

WarRankMenu::~WarRankMenu() { delete pWarRankPosMenu; }

int WarRankMenu::GetAwardScore(int rank) {
    if (rank <= 0) return 0;
    // Rank 1 earns 599 * 649 / 5000 = 77, rank 100 earns 55, and rank 500 or worse earns 3. The
    // cap matters: past 650 both factors would be negative and the points would climb again.
    const int m = rank > kAwardCap ? kAwardCap : rank;
    return (600 - m) * (650 - m) / 5000;
}

// The first redraw uses the data already held, since the two requests are only sent here. Their
// answers become visible once byDirty is set again.
void WarRankMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    Select(0);
    if (pChar) {
        pChar->SendCmd(UserData::kGroup, kCmdArenaState);
        pChar->SendCmd(UserData::kGroup, kCmdOpponents);
    }
    pForm->Open(1);
}

void WarRankMenu::Close() {
    if (pForm) pForm->Close();
}

// The marker changes at once, without waiting for Update. A slot outside 0 to 5 clears the
// markers, and StartChallenge then refuses it.
void WarRankMenu::Select(int slot) {
    byDirty = 1;
    nSelect = slot;
    for (int i = 0; i < kSlots; i++)
        if (pSel[i]) pSel[i]->SetViewSpr(i == slot ? "BT_JJC_XUAN.png" : "");
}

void WarRankMenu::StartChallenge() {
    if (Flag(kUsedFlag) >= kDailyTries) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoTries);
        return;
    }
    FortCenter* fort = Fort();
    // This also covers a missing fortress center, so fort can be used below.
    if (!OwnStanding()) return;
    xnList* list = fort->pListChallenger;
    for (int i = 0; nSelect >= 0 && nSelect < kSlots && i < list->nCount; i++) {
        const ArenaEntry* e = static_cast<ArenaEntry*>(list->pItems[i]);
        // Both id and rank must match what was drawn. If the slot shows a player at rank 40 and a
        // newer list has him at 38, the loop finds nobody and the error tip appears instead of a
        // fight the player did not choose. An empty slot keeps id 0 and rank -1 so that it matches
        // nobody.
        if (e->dwUin != m_shownUin[nSelect] || int32_t(e->wRank) != m_shownRank[nSelect]) continue;
        // Cut to 19 bytes and a terminator if longer.
        std::snprintf(szLastName, sizeof szLastName, "%s", e->szName);
        fort->WarRankPos(e->wRank);
        return;
    }
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kUnknown);
}

void WarRankMenu::BuyChallenge() {
    if (!pChar || !pMainMenu) return;
    // With no challenge used, the day's tries are still full and there is nothing to refill.
    if (Flag(kUsedFlag) <= 0) {
        pMainMenu->PopTipMsg("%s", kTriesFull);
        return;
    }
    if (pChar->rmb < kBuyPrice) {
        pMainMenu->PopAskMsgBox(kNoDiamonds, AskRecharge, nullptr, 1);
        return;
    }
    // A day allows as many purchases as the VIP level: VIP 0 never buys.
    if (Flag(kBoughtFlag) > int(pChar->vipLvl) - 1) {
        // At VIP 2 the flag may be 0 or 1; a value of 2 is greater than 2 - 1 and stops the third
        // purchase. The level is made signed first, so VIP 0 compares with -1.
        pMainMenu->PopAskMsgBox(kNoBuys, AskRecharge, nullptr, 1);
        return;
    }
    // Neither the diamonds nor the counters are changed here; the purchase is only requested.
    pChar->SendCmd(UserData::kGroup, kCmdBuyTry);
}

void WarRankMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    // Cleared before the data checks, so a call that finds no standing uses the flag up. It must
    // be set again when the standing arrives.
    byDirty = 0;
    FortCenter* fort = Fort();
    if (!fort) return;
    xnList* list = fort->pListChallenger;
    // Sorts the center's own list in place, so list positions change for its other readers too.
    // Slot i then shows item i.
    list->Sort(ByRankDescending);
    const WarRankData* mine = OwnStanding();
    if (!mine) return;
    if (DComponent* c = pForm->GetComponent("zy")) {
        char spr[32];
        std::snprintf(spr, sizeof spr, "MB_ZHIYE%d.png", pChar->job);
        c->SetViewSpr(spr);
    }
    if (DComponent* c = pForm->GetComponent("lv")) c->SetCaptionEx("%d", 0, pChar->level);
    if (DComponent* c = pForm->GetComponent("jf")) c->SetCaptionEx("%d", 0, mine->nScore);
    if (DComponent* c = pForm->GetComponent("zhanli")) c->SetCaptionEx("%d", 0, pChar->GetScore());
    DComponent* body = pForm->GetComponent("model");
    DComponent* weapon = pForm->GetComponent("model3");
    // For job 2 the two components trade roles.
    if (pChar->job == 2) std::swap(body, weapon);
    ItemCenter* items = pChar->itemCenter;
    ShowFigure(body, weapon, items ? items->GetClothSkin() : 0, items ? items->GetWeaponSkin() : 0);
    if (DComponent* c = pForm->GetComponent("pm")) {
        // Rank -1 means unranked. Other ranks count from 0 and are widened before adding 1.
        if (mine->nRank == -1)
            c->SetCaption(kUnranked, 0);
        else
            c->SetCaptionEx("%lld", 0, (long long)mine->nRank + 1);
    }
    // With 3 challenges used this shows 7. The subtraction runs in 64 bits, so an odd flag value
    // cannot overflow it.
    if (DComponent* c = pForm->GetComponent("cishu")) c->SetCaptionEx("%d", 0, xnClampI32(int64_t(kDailyTries) - Flag(kUsedFlag)));
    // Stored rank 499 becomes 500; from 500 on the cap is used without adding 1, so a huge rank
    // cannot overflow. A negative rank becomes 0 and earns 0 points.
    if (DComponent* c = pForm->GetComponent("huode"))
        c->SetCaptionEx("%d", 0, GetAwardScore(mine->nRank < 0 ? 0 : mine->nRank >= kAwardCap ? kAwardCap : mine->nRank + 1));
    // Purchases left today: VIP 3 with 1 bought shows 2.
    if (DComponent* c = pForm->GetComponent("gcishu")) c->SetCaptionEx("%d", 0, xnClampI32(int64_t(pChar->vipLvl) - Flag(kBoughtFlag)));
    for (int i = 0; i < kSlots; i++) {
        const ArenaEntry* e = i < list->nCount ? static_cast<ArenaEntry*>(list->pItems[i]) : nullptr;
        slots[i].Show(e);
        // Recorded together with the drawing, because StartChallenge relies on it matching what
        // the player sees.
        m_shownUin[i] = e ? e->dwUin : 0;
        m_shownRank[i] = e ? int32_t(e->wRank) : -1;
    }
}
