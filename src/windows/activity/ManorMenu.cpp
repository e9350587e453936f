/*
 * Draws one manor, the player's own or a friend's, and turns clicks on its plots into requests to
 * the FortCenter. dwShowUin says whose manor is shown; SetUin changes it and sets byDirty, so that
 * the next Update rebuilds the friend list, the buttons and the owner's levels before it draws.
 * The picture that _drawPlot gives a plot also serves as its state: ClickPlot, AutoSeed and
 * OneTouch read the picture's name to decide what may be done. Watering or stealing on all plots
 * is queued by OneTouch and sent by Update one plot at a time.
 */
#include "windows/activity/ManorMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "state/FortCenter.h"
#include "state/FriendObj.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/ManorAwardMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/trade/VipMenu.h"

// Level and VIP level that _drawPlot tests the plot gates with. _rebuildFriends sets both to the
// player's values, then to the friend's when the shown manor belongs to a listed friend.
int nLv = 0;
int nVipLv = 0;

namespace {

// The two commands go out in different groups: the first in UserData::kGroup, the second in
// FortCenter::kGroup.
constexpr uint8_t kCmdManorState = 119, kCmdAskRecords = 37;
constexpr int kListX = 711, kListY = 234, kListW = 220, kListH = 340, kListGap = 11, kListStep = 50;
// The last digit of a seed id, 0 to 5, is its kind, and each step of kind adds 7200 s of growth.
constexpr int kGrowKinds = 6, kGrowUnit = 7200;
// Indexed by how many paid plots are already open, not by the plot that was clicked.
const int kUnlockPrice[ManorMenu::kPaidPlots] = {20, 100, 500};

// These picture names are compared again when a plot is clicked, so a change here changes what
// clicks do. An unlocked plot without a seed carries this single space.
const char kEmptyPlot[] = " ";
const char kPaidClosed[] = "BT_KAIKENG.png";
// Compared nowhere, so a click on a plot with this picture does nothing in ClickPlot.
const char kLocked[] = "BT_KAIK1233123ENG.png";
// Prefixes only: the seed's skin number and ".png" follow, and the click code tests just the
// prefix.
const char kGrowing[] = "farm/cz/";
const char kRipePic[] = "farm/cs/";

const char kNotRipe[] = "\xbb\xb9\xce\xb4\xb3\xc9\xca\xec\xa3\xac\xce\xde\xb7\xa8\xca\xd5\xbb\xf1\xa3\xa1";  // 还未成熟，无法收获！
const char kNeedDiamonds[] = "\xd0\xe8\xd2\xaa%d\xd7\xea\xca\xaf";                                          // 需要%d钻石
// 是否花费%d钻石开启下一块土地
const char kAskUnlock[] = "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1%d\xd7\xea\xca\xaf\xbf\xaa\xc6\xf4\xcf\xc2\xd2\xbb\xbf\xe9\xcd\xc1\xb5\xd8";  // 是否花费%d钻石开启下一块土地
// 包裹内缺少可种植种子，可通过参加活动“运送资源”获得。运送资源可通过打开日常活动界面点击立即前往接取任务。
const char kNoSeeds[] =
    "\xb0\xfc\xb9\xfc\xc4\xda\xc8\xb1\xc9\xd9\xbf\xc9\xd6\xd6\xd6\xb2\xd6\xd6\xd7\xd3\xa3\xac\xbf\xc9\xcd\xa8\xb9\xfd"  // 包裹内缺少可种植种子，可通过
    "\xb2\xce\xbc\xd3\xbb\xee\xb6\xaf\xa1\xb0\xd4\xcb\xcb\xcd\xd7\xca\xd4\xb4\xa1\xb1\xbb\xf1\xb5\xc3\xa1\xa3\xd4\xcb\xcb\xcd"  // 参加活动“运送资源”获得。运送
    "\xd7\xca\xd4\xb4\xbf\xc9\xcd\xa8\xb9\xfd\xb4\xf2\xbf\xaa\xc8\xd5\xb3\xa3\xbb\xee\xb6\xaf\xbd\xe7\xc3\xe6\xb5\xe3"  // 资源可通过打开日常活动界面点
    "\xbb\xf7\xc1\xa2\xbc\xb4\xc7\xb0\xcd\xf9\xbd\xd3\xc8\xa1\xc8\xce\xce\xf1\xa1\xa3";  // 击立即前往接取任务。
const char kAllPlanted[] = "\xd2\xd1\xd6\xd6\xd6\xb2\xc2\xfa\xa3\xac\xc7\xeb\xca\xd5\xbb\xf1\xba\xf3\xd4\xd9\xd6\xd6\xd6\xb2";  // 已种植满，请收获后再种植
const char kNoWater[] = "\xc3\xbb\xd3\xd0\xbf\xc9\xbd\xbd\xcb\xae\xb5\xc4\xd6\xb2\xce\xef\xa1\xa3";  // 没有可浇水的植物。
const char kNoSteal[] = "\xc3\xbb\xd3\xd0\xbf\xc9\xcd\xb5\xc8\xa1\xb5\xc4\xd6\xb2\xce\xef\xa1\xa3";  // 没有可偷取的植物。
// VIP等级不足，是否前往提升VIP等级？
const char kAskVip[] = "VIP\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xcc\xe1\xc9\xfdVIP\xb5\xc8\xbc\xb6\xa3\xbf";  // VIP等级不足，是否前往提升VIP等级？
const char kRipe[] = "\xbf\xc9\xca\xd5\xbb\xf1";                 // 可收获
const char kManorOf[] = "%s\xb5\xc4\xd7\xaf\xd4\xb0";             // %s的庄园
const char kBonus[] = "\xca\xd5\xd2\xe6\xbc\xd3\xb3\xc9%d%%";    // 收益加成%d%%

// Plots 0 to 6 open by the player's level (0 to 3) or VIP level (4 to 6).
struct PlotGate {
    // Selects which of the two levels need is compared with: the VIP level when true, the player's
    // level when false.
    bool vip;
    int need;
    const char* caption;
};
const PlotGate kGates[7] = {
    {false, 20, "LV20\xbf\xaa\xc6\xf4"}, {false, 20, "LV20\xbf\xaa\xc6\xf4"}, {false, 25, "LV25\xbf\xaa\xc6\xf4"},  // LV20开启 / LV20开启 / LV25开启
    {false, 30, "LV30\xbf\xaa\xc6\xf4"}, {true, 2, "VIP2\xbf\xaa\xc6\xf4"},   {true, 4, "VIP4\xbf\xaa\xc6\xf4"},  // LV30开启 / VIP2开启 / VIP4开启
    {true, 6, "VIP6\xbf\xaa\xc6\xf4"},  // VIP6开启
};
// From this plot on, a bit in dwBought decides instead of a level: plot 7 is bit 0, plot 8 is bit
// 1.
constexpr int kFirstPaid = 7;

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

FortCenter* Fort() { return pChar ? pChar->fortCenter : nullptr; }

uint32_t MyUin() { return pChar ? pChar->uin : 0; }

bool Starts(const char* text, const char* prefix) { return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Never null, so the results can go straight into strcmp.
const char* PictureOf(DComponent* c) { return c && c->szSprName ? c->szSprName : ""; }

int ClampLevel(int level) { return level < 0 ? 0 : level > ManorMenu::kMaxLevel ? ManorMenu::kMaxLevel : level; }

ItemExBase* SeedBase(uint32_t seed) {
    // The seed is cut to 16 bits for the item table; an unknown seed gives null, which _drawPlot
    // has to allow for.
    ItemConfig* items = ItemConfig::GetInstance();
    return items ? items->GetItemBase(uint16_t(seed)) : nullptr;
}

bool HasHelper(const int32_t (&slots)[MANOR_HELPERS], uint32_t uin) {
    for (int32_t s : slots)
        if (uint32_t(s) == uin) return true;
    return false;
}

// A slot holding 0 is free; any other value is a helper's user id.
int TakenSlots(const int32_t (&slots)[MANOR_HELPERS]) {
    int n = 0;
    for (int32_t s : slots)
        if (s != 0) ++n;
    return n;
}

// Quickest seed kind first.
int SeedCompare(const void* a, const void* b) {
    // The list sorts an array of pointers, so each argument points to an ItemObj pointer and needs
    // one more dereference.
    const ItemObj* x = *static_cast<ItemObj* const*>(a);
    const ItemObj* y = *static_cast<ItemObj* const*>(b);
    return x->GetVal(ItemObj::VAL_BASE) % 10 - y->GetVal(ItemObj::VAL_BASE) % 10;
}

void ManorVipEvent(InterfaceEvent* ev, void* param) {
    // param is the plot number stored in a pointer, not the menu. Plot 0 arrives as a null
    // pointer, so param must not be tested for null here.
    if (IsClick(ev) && pMainMenu && pMainMenu->pManorMenu) pMainMenu->pManorMenu->ClickVip(int(reinterpret_cast<intptr_t>(param)));
}

void ManorDoEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pManorMenu) pMainMenu->pManorMenu->ClickPlot(int(reinterpret_cast<intptr_t>(param)));
}

void BackToOwnEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<ManorMenu*>(param)->SetUin(MyUin());
}

void AutoSeedEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<ManorMenu*>(param)->AutoSeed();
}

void GetAllRewardEvent(InterfaceEvent* ev, void*) {
    if (!IsClick(ev) || !pChar) return;
    pChar->fortNotice = 0;
    if (FortCenter* fort = Fort()) fort->GetAllReward();
}

void OneTouchStealEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<ManorMenu*>(param)->OneTouch(false);
}

void OneTouchWaterEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<ManorMenu*>(param)->OneTouch(true);
}

void ChickManorAwardEvent(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pManorAwardMenu) pMainMenu->pManorAwardMenu->Open();
}

void GetManorRecordEvent(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pChar) pChar->SendCmd(FortCenter::kGroup, kCmdAskRecords);
}

// The row's tag carries the friend's user id.
void ClickFriendRow(int part, char* name, void* param) {
    // The name test keeps clicks on other parts of the list from loading a manor.
    if (!Starts(name, "friend") || !param) return;
    DForm* form = static_cast<ManorMenu*>(param)->pForm;
    CCtrlFrame* list = form ? form->pFrame : nullptr;
    if (!list || part < 0 || part >= list->GetFPCnt()) return;
    const uint32_t uin = uint32_t(reinterpret_cast<uintptr_t>(list->GetFPTag(part)));
    // Only requests the friend's data; dwShowUin isn't changed in this handler.
    if (FortCenter* fort = Fort()) fort->GetFriendManorData(uin);
}

void CBAskUnlock(void*, int answer) {
    // No plot number is sent, so the click only matters for asking the question.
    if (answer)
        if (FortCenter* fort = Fort()) fort->UnlockManorPos();
}

void GoVipEvent(void*, int answer) {
    if (answer == 1 && pMainMenu && pMainMenu->pVipMenu) pMainMenu->pVipMenu->Open();
}

void PetGoActionEvent(void*, int answer) {
    if (answer != 1 || !pMainMenu) return;
    // Both windows are closed before the activity tab opens at its first page.
    if (pMainMenu->pManorMenu) pMainMenu->pManorMenu->Close();
    if (pMainMenu->pFortMenu) pMainMenu->pFortMenu->Close();
    if (pMainMenu->pActivityTab) pMainMenu->pActivityTab->Open(0, -1);
}

void ClearBatch(ManorBatch& b) {
    b.byPending = 0;
    b.dwStart = 0;
}

}  // namespace

// Finds the parts of every plot, attaches the handlers and creates the list template and the batch
// queues. Nothing is drawn yet: byDirty starts at 1, so the first Update with the form open does
// the full rebuild.
ManorMenu::ManorMenu()
    : pForm(FormLookup::Form("zhuangyuan")), pPlot{}, pCaption{}, pLock{}, pMark{}, byDirty(1), dwShowUin(0), nSeedPos(-1) {
    for (ManorBatch* b : {&water, &steal}) {
        // Each batch keeps two lists in step: entry i of pListTime is the due time of the plot in
        // entry i of pListPos.
        b->pListTime = xnList::Create();
        b->pListPos = xnList::Create();
    }
    for (int i = 0; i < kPlots; i++) {
        char name[8];
        // Part names count from 1 but the handlers get the index from 0: "k3" carries plot 2.
        void* plot = reinterpret_cast<void*>(intptr_t(i));
        std::snprintf(name, sizeof name, "yq%d", i + 1);
        if ((pCaption[i] = FormLookup::Comp(pForm, name))) pCaption[i]->SetEvent(ManorVipEvent, plot);
        std::snprintf(name, sizeof name, "k%d", i + 1);
        if ((pPlot[i] = FormLookup::Comp(pForm, name))) pPlot[i]->SetEvent(ManorDoEvent, plot);
        std::snprintf(name, sizeof name, "h%d", i + 1);
        pLock[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "j%d", i + 1);
        // Marks start hidden; _drawPlot shows them only on a friend's plot that the player can
        // water or steal from.
        if ((pMark[i] = FormLookup::Comp(pForm, name))) pMark[i]->SetVisible(false);
    }
    static const char* const kRow[] = {"x", "xz"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "friend", kRow, 2)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(ClickFriendRow, this);
    }
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"back", BackToOwnEvent},       {"auto", AutoSeedEvent},        {"harv", GetAllRewardEvent},
                    {"tou", OneTouchStealEvent},    {"water", OneTouchWaterEvent},  {"jl", ChickManorAwardEvent},
                    {"jilu", GetManorRecordEvent}};
    for (const auto& b : kButtons)
        if (DComponent* c = FormLookup::Comp(pForm, b.name)) c->SetEvent(b.handler, this);
    for (const char* c : {"lv1", "name1", "jc", "name2", "lv2", "dj"}) FormLookup::Comp(pForm, c);
}

// The entries are plain numbers stored as pointers, so only the lists themselves have to be freed.
ManorMenu::~ManorMenu() {
    for (ManorBatch* b : {&water, &steal}) {
        b->pListTime->Free();
        b->pListPos->Free();
    }
}

// A percentage with the base included: level 0 gives 100 and each level up to kMaxLevel adds 10.
int ManorMenu::HarvestBonus(int level) { return 100 + 10 * ClampLevel(level); }

// Triples with each level: 100 at level 0, 300 at level 1, 900 at level 2, as long as kMaxLevel is
// higher. At kMaxLevel it returns 0, as there is no next level.
int ManorMenu::NextLevelExp(int level) {
    level = ClampLevel(level);
    if (level >= kMaxLevel) return 0;
    int exp = 100;
    for (int i = 0; i < level; i++) exp *= 3;
    return exp;
}

// A seed id ending in 2 grows for 7200 * 3 = 21600 s. Last digits 6 to 9 give 0, which _drawPlot
// treats as a plant that doesn't ripen and shows without a clock.
int ManorMenu::GrowSeconds(uint32_t seed) {
    const int kind = int(seed % 10);
    return kind < kGrowKinds ? kGrowUnit * (kind + 1) : 0;
}

// The first paid plot costs 20, the second 100 and the third 500; any count outside the table
// gives 0.
int ManorMenu::UnlockPrice(int opened) { return opened >= 0 && opened < kPaidPlots ? kUnlockPrice[opened] : 0; }

// Accepts seeds in the bag that the player's level allows. The seed picker and AutoSeed share it,
// so both offer the same items.
bool ManorMenu::SeedFilter(ItemObj* item, void*) {
    if (!item || !item->pBase || !pChar) return false;
    const int base = item->GetVal(ItemObj::VAL_BASE);
    return item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG && item->pBase->level <= pChar->level &&
           base >= kSeedFirst && base <= kSeedLast;
}

// Always starts on the player's own manor, whichever one was shown before, and asks the server for
// the current state.
void ManorMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    if (pChar) {
        pChar->SendCmd(UserData::kGroup, kCmdManorState);
        SetUin(pChar->uin);
    }
    pForm->Open(1);
}

void ManorMenu::Close() {
    if (pForm) pForm->Close();
}

// Changes no window part itself; the next Update does that when it sees byDirty.
void ManorMenu::SetUin(unsigned long uin) {
    byDirty = 1;
    dwShowUin = uint32_t(uin);
}

bool ManorMenu::IsOwn() const { return dwShowUin == MyUin(); }

// Kind 0 asks whether the player may plant here, 1 whether he may water and 2 whether he may
// steal. Any other kind is accepted once the plot number is valid and the manor's data is present.
bool ManorMenu::CheckPos(int pos, int kind) {
    FortCenter* fort = Fort();
    ManorDataEx* shown = fort ? fort->GetManorData(dwShowUin) : nullptr;
    if (pos < 0 || pos >= kPlots || !shown) return false;
    switch (kind) {
    case 1:
        return CheckFastPos(pos);
    case 2:
        return CheckStealPos(pos);
    case 0:
        break;
    default:
        return true;
    }
    // Planting needs the player's own manor and a plot without a seed; the rest of the method
    // checks that the plot is unlocked.
    if (!IsOwn() || shown->dwSeed[pos] != 0) return false;
    if (pos >= kFirstPaid) return (shown->dwBought >> (pos - kFirstPaid)) & 1;
    const PlotGate& g = kGates[pos];
    // pChar needs no null test here: Fort() gives null without a player, and then shown would have
    // been null above.
    return (g.vip ? int(pChar->vipLvl) : int(pChar->level)) >= g.need;
}

bool ManorMenu::CheckFastPos(int pos) { return _checkHelper(pos, false); }

bool ManorMenu::CheckStealPos(int pos) { return _checkHelper(pos, true); }

// A friend's seeded plot takes the player as a waterer (stealer) once, up to five of them.
bool ManorMenu::_checkHelper(int pos, bool steal) {
    FortCenter* fort = Fort();
    ManorDataEx* shown = fort ? fort->GetManorData(dwShowUin) : nullptr;
    // Ripeness isn't checked here. The callers do that, by the plot's picture or by the elapsed
    // time, before they ask about watering or stealing.
    if (pos < 0 || pos >= kPlots || IsOwn() || !shown || shown->dwSeed[pos] == 0) return false;
    const int32_t(&slots)[MANOR_HELPERS] = steal ? shown->nRobber[pos] : shown->nWaterer[pos];
    return !HasHelper(slots, MyUin()) && TakenSlots(slots) < MANOR_HELPERS;
}

// Counts the bits of the shown manor. ClickPlot calls it only after ruling out a friend's manor,
// so there the result picks the player's next price.
int ManorMenu::GetRmbUnLockCount() {
    FortCenter* fort = Fort();
    ManorDataEx* shown = fort ? fort->GetManorData(dwShowUin) : nullptr;
    if (!shown) return 0;
    int n = 0;
    for (int b = 0; b < kPaidPlots; b++)
        if ((shown->dwBought >> b) & 1) ++n;
    return n;
}

// The plot's current picture selects the action. On a friend's manor a growing plot is watered and
// a ripe one is stolen from; on the player's own, an empty plot opens the seed picker, a ripe one
// is harvested and a closed paid one leads to the unlock question.
void ManorMenu::ClickPlot(int pos) {
    if (pos < 0 || pos >= kPlots || !pPlot[pos] || !pChar || !pMainMenu) return;
    FortCenter* fort = Fort();
    if (!fort) return;
    const char* pic = PictureOf(pPlot[pos]);
    if (!IsOwn()) {
        if (Starts(pic, kGrowing) && CheckPos(pos, 1))
            fort->FastManorPos(dwShowUin, pos);
        else if (Starts(pic, kRipePic) && CheckPos(pos, 2))
            fort->GetManorReward(dwShowUin, pos);
        return;
    }
    if (Starts(pic, kGrowing)) {
        pMainMenu->PopTipMsg("%s", kNotRipe);
        return;
    }
    if (std::strcmp(pic, kEmptyPlot) == 0 && CheckPos(pos, 0)) {
        ItemChooseMenu* picker = pMainMenu->pChatMenu ? pMainMenu->pChatMenu->pItemChoose : nullptr;
        if (!picker) return;
        // The picker doesn't know the plot, so its number is kept here before the picker opens.
        nSeedPos = pos;
        // The picker belongs to the chat window, so its mode, filter and layout are all set here
        // before each opening.
        picker->SetType(kSeedMode);
        picker->SetFilter(SeedFilter, nullptr);
        picker->bCompact = true;
        picker->SetLockEquip(true);
        picker->Open();
    } else if (Starts(pic, kRipePic)) {
        fort->GetManorReward(pos);
    } else if (std::strcmp(pic, kPaidClosed) == 0 && pos >= kFirstPaid) {
        // Any closed paid plot leads to the same offer: the price depends on how many are open, so
        // the second one costs 100 whichever is clicked.
        const int opened = GetRmbUnLockCount();
        if (opened >= kPaidPlots) return;
        const int price = UnlockPrice(opened);
        // Having exactly the price is enough to be asked; only fewer diamonds bring the tip.
        if (pChar->rmb < unsigned(price))
            pMainMenu->PopTipMsg(kNeedDiamonds, price);
        else {
            char text[128];
            std::snprintf(text, sizeof text, kAskUnlock, price);
            pMainMenu->PopAskMsgBox(text, CBAskUnlock, nullptr, 1);
        }
    }
}

// Plants as many seeds as there are free plots, the quickest kinds first. With 2 quick and 5 slow
// seeds and plots 0, 1 and 3 free, the quick ones go to 0 and 1 and a slow one to 3.
void ManorMenu::AutoSeed() {
    FortCenter* fort = Fort();
    // Uses the player's own data together with the pictures on screen. The two belong together
    // because _rebuildFriends shows the "auto" button only on the player's own manor.
    ManorDataEx* own = fort ? fort->GetManorData(MyUin()) : nullptr;
    if (!own || !pChar->itemCenter || !pMainMenu) return;
    xnList* stacks = xnList::Create();
    pChar->itemCenter->GetItemInBagByFilter(stacks, SeedFilter, nullptr);
    stacks->Sort(SeedCompare);
    int plot = 0, planted = 0;
    // plot isn't reset between stacks, so the next stack goes on where the last one stopped.
    for (int s = 0; s < stacks->nCount && plot < kPlots; s++) {
        ItemObj* stack = static_cast<ItemObj*>(stacks->pItems[s]);
        for (int used = 0; used < stack->GetVal(ItemObj::VAL_COUNT);) {
            while (plot < kPlots && own->dwSeed[plot] != 0) ++plot;
            if (plot >= kPlots) break;
            // dwSeed is 0 for locked plots as well; only the empty picture tells that a plot can
            // be planted.
            if (std::strcmp(PictureOf(pPlot[plot]), kEmptyPlot) == 0) {
                fort->SeedManorPos(plot, stack);
                ++used;
                ++planted;
            }
            // Moves on even after planting, so a plot can't get a second seed in this pass,
            // whether or not dwSeed has been updated yet.
            ++plot;
        }
    }
    // Read before the list is freed, to choose between the two messages below.
    const bool anyStack = stacks->nCount > 0;
    stacks->Free();
    // Nothing was planted for one of two reasons: no usable seed in the bag, which offers the way
    // to the activities, or no free plot, which gives just a tip.
    if (planted) return;
    if (!anyStack)
        pMainMenu->PopAskMsgBox(kNoSeeds, PetGoActionEvent, nullptr, 1);
    else
        pMainMenu->PopTipMsg("%s", kAllPlanted);
}

// Queues the matching plots of the shown manor instead of sending the requests at once; _runBatch
// sends them later. If no plot matches, only a tip appears.
void ManorMenu::OneTouch(bool bWater) {
    ManorBatch& batch = bWater ? water : steal;
    const uint32_t now = xnGetTickCount();
    bool queued = false;
    for (int p = 0; p < kPlots; p++) {
        if (!Starts(PictureOf(pPlot[p]), bWater ? kGrowing : kRipePic)) continue;
        // The picture tells whether the plot is growing or ripe, and this check whether the player
        // may still help there or take from it.
        if (!(bWater ? CheckFastPos(p) : CheckStealPos(p))) continue;
        batch.dwStart = now;
        // All plots of one press get the same due time; they are spread out because _runBatch
        // handles one entry per call.
        xnListAddInt(batch.pListTime, int(now + kBatchDelayMs));
        xnListAddInt(batch.pListPos, p);
        queued = true;
    }
    if (queued)
        batch.byPending = 1;
    else if (pMainMenu)
        pMainMenu->PopTipMsg("%s", bWater ? kNoWater : kNoSteal);
}

void ManorMenu::ClickVip(int pos) {
    // Plots 4 to 6 are the ones with vip set in kGates, so these limits have to change together
    // with that table.
    if (!IsOwn() || !pChar || !pMainMenu || pos < 4 || pos > 6) return;
    if (int(pChar->vipLvl) < kGates[pos].need) pMainMenu->PopAskMsgBox(kAskVip, GoVipEvent, nullptr, 1);
}

// Runs only when byDirty was set. Besides the friend list it sets which buttons show and the
// levels that decide which plots are drawn as locked.
void ManorMenu::_rebuildFriends() {
    // Starts from the player's own levels; the loop below replaces them when it meets the friend
    // whose manor is shown.
    nLv = pChar->level;
    nVipLv = pChar->vipLvl;
    const bool own = IsOwn();
    // Watering, stealing and going back make sense only on another manor, planting and harvesting
    // all only on the own one.
    for (const char* name : {"back", "water", "tou"})
        if (DComponent* c = pForm->GetComponent(name)) c->SetVisible(!own);
    for (const char* name : {"auto", "harv"})
        if (DComponent* c = pForm->GetComponent(name)) c->SetVisible(own);
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    auto listed = [](const FriendObj& f) { return f.byRelation == 0 && f.byLv >= kFriendLevel; };
    // The list needs its row count before the rows can be filled, so the friends are walked twice
    // with the same test.
    int n = 0;
    for (const auto& entry : pChar->friends)
        if (listed(entry.second)) ++n;
    list->SetFPCnt(n, false, false);
    int part = 0;
    for (const auto& entry : pChar->friends) {
        const FriendObj& f = entry.second;
        if (!listed(f) || part >= n) continue;
        // One byte longer than szName and zeroed, so the text ends properly even when the name
        // fills the whole field.
        char name[sizeof f.szName + 1] = {0};
        std::memcpy(name, f.szName, sizeof f.szName);
        if (DComponent* base = list->GetFPCompBase(part)) {
            base->SetCaption(name, 1);
            // Friends who are offline are drawn at about half brightness.
            const int shade = pChar->CheckFriendOnline(f.dwUin) ? 255 : 125;
            base->SetSprColor(shade, shade, shade);
        }
        // ClickFriendRow reads the user id back from this tag, so a click doesn't depend on the
        // order of the friends.
        list->SetFPTag(part, reinterpret_cast<void*>(uintptr_t(f.dwUin)));
        const bool shown = f.dwUin == dwShowUin;
        if (DComponent* mark = list->GetFPComp(part, "xz")) mark->SetVisible(shown);
        if (shown) {
            nLv = f.byLv;
            nVipLv = f.byVipLv;
        }
        ++part;
    }
}

// Sends at most one queued request per call. Update calls it for both batches, so watering and
// stealing move forward independently.
void ManorMenu::_runBatch(ManorBatch& b, bool bWater) {
    if (!b.byPending) return;
    if (b.pListTime->nCount == 0) {
        ClearBatch(b);
        return;
    }
    const uint32_t due = uint32_t(reinterpret_cast<intptr_t>(b.pListTime->pItems[0]));
    // The signed difference is negative before the due time and stays right when the tick counter
    // wraps. An entry therefore waits kBatchDelayMs and then more than kBatchWaitMs.
    if (int32_t(xnGetTickCount() - due) <= kBatchWaitMs) return;
    const int plot = int(reinterpret_cast<intptr_t>(b.pListPos->pItems[0]));
    // Both lists lose their first entry together; deleting from only one would pair the remaining
    // times with the wrong plots.
    b.pListTime->Delete(0);
    b.pListPos->Delete(0);
    // Not null here: Update returns before the batches when there is no FortCenter.
    FortCenter* fort = Fort();
    if (bWater)
        fort->FastManorPos(dwShowUin, plot);
    else
        fort->GetManorReward(dwShowUin, plot);
    if (b.pListTime->nCount == 0) ClearBatch(b);
}

// Draws one plot on each Update: first the seeded ones, growing or ripe, then the locked, the
// unbought and the empty ones. The picture it sets is what the click handlers go by, so each case
// must set its own.
void ManorMenu::_drawPlot(int p, ManorDataEx* shown, bool own, uint32_t now) {
    DComponent* caption = pCaption[p];
    DComponent* plot = pPlot[p];
    DComponent* mark = pMark[p];
    if (pLock[p]) pLock[p]->SetVisible(false);
    const uint32_t seed = shown->dwSeed[p];
    char spr[48];
    if (seed != 0) {
        if (caption) caption->SetVisible(true);
        ItemExBase* base = SeedBase(seed);
        std::string text = base ? base->name : std::string();
        text += " ";
        const int grow = GrowSeconds(seed);
        // Unsigned on purpose: a plant time in the future reads as ripe; the server refuses
        // the harvest.
        const uint32_t elapsed = now - uint32_t(shown->nPlantTime[p]);
        const int skin = base ? base->skin : 0;
        // A growth time of 0 falls in this branch as well, so such a plant is drawn as growing and
        // gets no clock.
        if (grow == 0 || elapsed < uint32_t(grow)) {
            if (grow != 0) {
                const uint32_t left = uint32_t(grow) - elapsed;
                char clock[16];
                // With 21600 s to grow and 3725 s gone, 17875 s are left: 4 hours, 57 minutes and
                // 55 seconds, shown as 04:57:55.
                std::snprintf(clock, sizeof clock, "%.2u:%.2u:%.2u", left / 3600, left / 60 % 60, left % 60);
                text += clock;
            }
            std::snprintf(spr, sizeof spr, "%s%d.png", kGrowing, skin);
            if (plot) plot->SetViewSpr(spr);
            if (mark) {
                // The mark disappears once the player is among the waterers or all their slots are
                // taken.
                const bool waterable = !own && CheckFastPos(p);
                if (waterable) mark->SetViewSpr("MB_ZY_JIAOSHUI2.png");
                mark->SetVisible(waterable);
            }
        } else {
            // The word for ripe is added only for the owner; a visitor sees the plant's name
            // alone.
            if (own) text += kRipe;
            std::snprintf(spr, sizeof spr, "%s%d.png", kRipePic, skin);
            if (plot) plot->SetViewSpr(spr);
            if (mark) {
                const bool stealable = !own && CheckStealPos(p);
                if (stealable) mark->SetViewSpr("BT_ZY_YT.png");
                mark->SetVisible(stealable);
            }
        }
        if (caption) caption->SetCaption(text.c_str(), 1);
        return;
    }
    if (mark) mark->SetVisible(false);
    // On a friend's manor the captions of unseeded plots are hidden, as unlock conditions concern
    // only the owner.
    if (caption) caption->SetVisible(own);
    if (p < kFirstPaid) {
        const PlotGate& g = kGates[p];
        // Tests the levels kept by _rebuildFriends and not pChar's, so that a friend's plots are
        // drawn by the friend's levels.
        if ((g.vip ? nVipLv : nLv) < g.need) {
            if (caption) caption->SetCaption(own ? g.caption : "", 1);
            if (plot) plot->SetViewSpr(kLocked);
            if (pLock[p]) pLock[p]->SetVisible(true);
            return;
        }
    } else if (!((shown->dwBought >> (p - kFirstPaid)) & 1)) {
        if (caption) {
            caption->SetCaption("", 1);
            caption->SetVisible(false);
        }
        // ClickPlot recognises this picture and offers the plot for diamonds.
        if (plot) plot->SetViewSpr(kPaidClosed);
        if (pLock[p]) pLock[p]->SetVisible(true);
        return;
    }
    if (caption) {
        caption->SetCaption("", 1);
        caption->SetVisible(false);
    }
    // Reached only by an unlocked plot without a seed; this picture is what allows planting on it.
    if (plot) plot->SetViewSpr(kEmptyPlot);
}

// The first name and level, the bonus and the progress bar always describe the player's own manor;
// the second name and level describe the friend's and are emptied when the player is at home.
void ManorMenu::_drawHeader(ManorDataEx* shown, ManorDataEx* own) {
    const int level = ClampLevel(own->byLevel);
    if (DComponent* c = pForm->GetComponent("lv1")) {
        c->nFontSize = 26;
        c->SetCaptionEx("Lv.%d", 1, level);
        c->SetSprColor(224, 224, 26);
    }
    char name[sizeof pChar->name + 1] = {0};
    // The name is copied into a zeroed buffer one byte longer, as the field itself may lack a
    // terminator.
    std::memcpy(name, pChar->name, sizeof pChar->name);
    if (DComponent* c = pForm->GetComponent("name1")) c->SetCaptionEx(kManorOf, 1, name);
    if (DComponent* c = pForm->GetComponent("jc")) {
        c->SetCaptionEx(kBonus, 1, HarvestBonus(level));
        c->SetSprColor(224, 17, 17);
    }
    DComponent* name2 = pForm->GetComponent("name2");
    DComponent* lv2 = pForm->GetComponent("lv2");
    if (IsOwn()) {
        if (name2) name2->SetCaption("", 0);
        if (lv2) lv2->SetCaption("", 0);
    } else {
        char friendName[sizeof(FriendObj::szName) + 1] = {0};
        auto it = pChar->friends.find(int(dwShowUin));
        // The owner may be missing from the friend map; the name then comes from the FortCenter's
        // records.
        if (it != pChar->friends.end())
            std::memcpy(friendName, it->second.szName, sizeof it->second.szName);
        else
            std::snprintf(friendName, sizeof friendName, "%s", Fort()->GetManorRocordName(dwShowUin));
        if (name2) name2->SetCaptionEx(kManorOf, 1, friendName);
        if (lv2) {
            lv2->nFontSize = 26;
            lv2->SetCaptionEx("Lv.%d", 1, ClampLevel(shown->byLevel));
            lv2->SetSprColor(224, 224, 26);
        }
    }
    // At the top level NextLevelExp is 0, so the bar is given a maximum of 0.
    if (DComponent* bar = pForm->GetComponent("dj")) bar->SetProgress(own->nExp, NextLevelExp(level), "");
}

void ManorMenu::Update() {
    if (!pForm || !pForm->bOpened || !pChar) return;
    // Has to come before the plots are drawn, because they are tested against the levels that the
    // rebuild sets.
    if (byDirty) {
        byDirty = 0;
        _rebuildFriends();
    }
    FortCenter* fort = Fort();
    ManorDataEx* shown = fort ? fort->GetManorData(dwShowUin) : nullptr;
    ManorDataEx* own = fort ? fort->GetManorData(MyUin()) : nullptr;
    // Until both manors' data are there nothing is drawn, and queued requests stay in their lists.
    if (!shown || !own) return;
    _runBatch(water, true);
    _runBatch(steal, false);
    const bool mine = IsOwn();
    // Plant times are compared with the server's clock, while the batches use the local tick
    // counter; the two must not be mixed.
    const uint32_t now = pChar->GetServerTime();
    for (int p = 0; p < kPlots; p++) _drawPlot(p, shown, mine, now);
    _drawHeader(shown, own);
}
