/*
 * Offers newly gained equipment in a bubble and runs a bar of candidate and event icons. GetEquip
 * filters a piece, queues its index in pListItems and opens the bubble; the click handlers equip
 * or drop it, then bring bubble and bar back in line through OfferNext and ResetTipsEquip. The
 * queue holds item indexes, not pointers, so an item is looked up again at each use and may turn
 * out to be gone. Event icons lead to a window, a question or a request. For activities,
 * UpdateActivityIcon clears byNoticeReady and fun_cbJoinActivity sets it again after the answer.
 */
#include "windows/hud/FastEquipMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "data/ItemConfig.h"
#include "net/PacketWriter.h"
#include "state/GameActivityCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/CharacterPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FRequestMenu.h"
#include "windows/social/FamilyJoinMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/MRequestMenu.h"
#include "windows/social/MarryAskMenu.h"
#include "world/MapAIObj.h"

namespace {

// "物品不存在！装备失败"
const char kGoneEquip[] = "\xce\xef\xc6\xb7\xb2\xbb\xb4\xe6\xd4\xda\xa3\xa1\xd7\xb0\xb1\xb8\xca\xa7\xb0\xdc";  // 物品不存在！装备失败
// "您已装备该装备"
const char kWorn[] = "\xc4\xfa\xd2\xd1\xd7\xb0\xb1\xb8\xb8\xc3\xd7\xb0\xb1\xb8";  // 您已装备该装备
// "物品不存在！请打开包裹"
const char kGoneBag[] = "\xce\xef\xc6\xb7\xb2\xbb\xb4\xe6\xd4\xda\xa3\xa1\xc7\xeb\xb4\xf2\xbf\xaa\xb0\xfc\xb9\xfc";  // 物品不存在！请打开包裹
// "%s赠送你1点体力，是否前去领取？"
const char kGiftAsk[] =
    "%s\xd4\xf9\xcb\xcd\xc4\xe3" "1\xb5\xe3\xcc\xe5\xc1\xa6\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xc8\xa5\xc1\xec\xc8\xa1\xa3\xbf";  // %s赠送你1点体力，是否前去领取？
// "%s活动已经开始啦，快去活动吧！"
const char kActivityAsk[] =
    "%s\xbb\xee\xb6\xaf\xd2\xd1\xbe\xad\xbf\xaa\xca\xbc\xc0\xb2\xa3\xac\xbf\xec\xc8\xa5\xbb\xee\xb6\xaf\xb0\xc9\xa3\xa1";  // %s活动已经开始啦，快去活动吧！
// "包裹内缺少钓鱼物品"
const char kNoRod[] = "\xb0\xfc\xb9\xfc\xc4\xda\xc8\xb1\xc9\xd9\xb5\xf6\xd3\xe3\xce\xef\xc6\xb7";  // 包裹内缺少钓鱼物品

constexpr int kRodItem = 22000;
constexpr int kEquipEffect = 205;
// The byAction value the notice icons start with; HideIcon writes it again so that an icon shown
// later starts from the same state.
constexpr uint8_t kPulse = 16;
constexpr int kViewOnly = 6;

// Null until the main menu and its bar exist. A handler that got a bar from here may therefore use
// pMainMenu without testing it again.
FastEquipMenu* Bar() { return pMainMenu ? pMainMenu->pFastEquipMenu : nullptr; }
ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }
// Null when there is no character, no item center or no item under this index, so callers need one
// test for all three.
ItemObj* ItemOf(int index) { return Items() ? Items()->GetItemByIndex(index) : nullptr; }
int Index(const ItemObj* item) { return item->GetVal(1); }
int BaseId(const ItemObj* item) { return item->GetVal(2); }
// An item without base data yields -1 in place of a slot.
int Slot(const ItemObj* item) { return item->pBase ? item->pBase->slot : -1; }
ItemObj* WornIn(int slot) { return Items() ? Items()->GetEquipBySlot(slot) : nullptr; }
// The worn piece is the same as the item: same score and same base.
bool SameAsWorn(const ItemObj* item) {
    const ItemObj* worn = WornIn(Slot(item));
    return worn && worn->GetScore() == item->GetScore() && BaseId(worn) == BaseId(item);
}

void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

// A fixed-width text of the server's, up to its first zero or its end.
std::string Field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

bool IsClick(InterfaceEvent* event) { return event && event->byEvent == INTERFACE_EVENT_CLICK; }

// The format must hold exactly one %s, which takes the name. A result longer than 255 bytes is cut
// by snprintf and still ends in a zero. The user value reaches fn together with the answer.
void Ask(const char* format, const std::string& name, MainMenu::AskFn fn, void* user) {
    if (!pMainMenu) return;
    char text[256];
    std::snprintf(text, sizeof text, format, name.c_str());
    pMainMenu->PopAskMsgBox(text, fn, user, 1);
}

// Equips the piece in the bubble. The user value is the item index stored by OpenTipEquip, and the
// item is looked up now because it may have been used or lost since the bubble opened.
void ClickTipEquip(InterfaceEvent* event, void* param) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    const int index = int(reinterpret_cast<intptr_t>(param));
    ItemObj* item = ItemOf(index);
    if (!item || SameAsWorn(item)) {
        Tip(item ? kWorn : kGoneEquip);
        // A piece that is gone or already worn leaves the queue and the bubble closes; no other
        // candidate is offered on this path.
        bar->DropCandidate(index);
        bar->ResetTipsEquip();
        if (bar->pForm) bar->pForm->Close();
        return;
    }
    Items()->UseItem(item, true);
    // The used piece has to leave the queue before OfferNext, which takes the last entry and could
    // otherwise offer the same piece again.
    bar->DropCandidate(index);
    bar->OfferNext();
    bar->ResetTipsEquip();
    if (MapAIObj* me = UserData::GetMyMapObj()) me->AddEff(kEquipEffect, 0, 0, 0, true);
}

void ClickTipEquipClose(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    // Every queued copy of the dismissed piece goes with it.
    if (const ItemObj* shown = ItemOf(bar->nShowItem)) {
        // Runs from the end because Delete moves later entries down. With matches at 1 and 2,
        // removing 2 first leaves the other at 1, where the next pass finds it.
        for (int i = bar->CandidateCount() - 1; i >= 0; i--) {
            const ItemObj* c = ItemOf(bar->Candidate(i));
            if (c && BaseId(c) == BaseId(shown) && c->GetScore() == shown->GetScore()) bar->pListItems->Delete(i);
        }
    }
    bar->OfferNext();
    bar->ResetTipsEquip();
}

// A click on a candidate in the bar moves it into the bubble; it stays queued until it is equipped
// or dismissed there. If it is gone or already worn, it is dropped with a message instead.
void ClickTipsEquipIcon(InterfaceEvent* event, void* param) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    const int index = int(reinterpret_cast<intptr_t>(param));
    ItemObj* item = ItemOf(index);
    if (item && !SameAsWorn(item)) {
        bar->OpenTipEquip(item);
        bar->ResetTipsEquip();
        return;
    }
    Tip(item ? kWorn : kGoneBag);
    bar->DropCandidate(index);
    bar->ResetTipsEquip();
    bar->CheckListFormClose();
}

void ClickTipEquipIcon(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !event->pComponent || !pMainMenu || !pMainMenu->pEquipInfoMenu) return;
    // The item comes from the component itself, where OpenTipEquip put it with SetItemToDCom, so
    // no user value is needed.
    if (ItemObj* item = ItemOfDCom(event->pComponent)) pMainMenu->pEquipInfoMenu->Open(item, kViewOnly);
}

void ClickHomeIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    if (pMainMenu->pFamilyJoinMenu) pMainMenu->pFamilyJoinMenu->Open(1);
    if (bar->pHome) bar->pHome->SetVisible(false);
}

void ClickDuelIcon(InterfaceEvent* event, void*) {
    if (IsClick(event) && pChar) pChar->DealFightRequest(true);
}

void ClickTeamIcon(InterfaceEvent* event, void*) {
    if (IsClick(event) && pChar) pChar->DealTeamRequest(true);
}

void ClickMentorAskIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    if (pMainMenu->pMRequestMenu) pMainMenu->pMRequestMenu->Open();
    bar->HideIcon(bar->pMentorAsk);
}

void ClickMarryIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    if (MarryClient* marry = pChar ? pChar->marryClient : nullptr) {
        // The title and text are copied into local strings, which bounds them by their field width
        // even without a closing zero. The strings own the writable buffers passed to PopMsgbox
        // and live until this block ends.
        std::string title = Field(marry->szMsgTitle, sizeof marry->szMsgTitle);
        std::string text = Field(marry->szMsgText, sizeof marry->szMsgText);
        if (pMainMenu->pMarryAskMenu) pMainMenu->pMarryAskMenu->PopMsgbox(&title[0], &text[0], nullptr, nullptr, 1);
        // Marks the message as taken, also when there was no menu to show it in.
        marry->byMsgWaiting = 0;
    }
    bar->HideIcon(bar->pMarry);
}

void ClickStaminaIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    FriendMenu* friends = pMainMenu->pFriendMenu;
    // The giver's name is copied before the notice is cleared and the question is built. Without a
    // friend menu the name is empty and the question is still asked.
    const std::string giver = friends ? Field(friends->szGiftName, sizeof friends->szGiftName) : std::string();
    if (friends) friends->byGiftNotice = 0;
    bar->HideIcon(bar->pStamina);
    Ask(kGiftAsk, giver, cb_GoGetGiftPow, nullptr);
}

void ClickFriendAskIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    if (pMainMenu->pFRequestMenu) pMainMenu->pFRequestMenu->Open();
    bar->HideIcon(bar->pFriendAsk);
}

void ClickMentorGiftIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    bar->HideIcon(bar->pMentorGift);
    if (pMainMenu->pSocialTab) pMainMenu->pSocialTab->Open(2, 2);
}

void ClickActivityIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar) return;
    bar->HideIcon(bar->pActivity);
    GameActivityCenter* acts = pChar ? pChar->activityCenter : nullptr;
    // The icon is already hidden here, so a click with nothing queued just removes it.
    if (!acts || !acts->pListNotice || acts->pListNotice->nCount == 0) return;
    const int id = xnListGetInt(acts->pListNotice, 0);
    GameActivityCfg* table = GameActivityCfg::GetInstance();
    GameActivity* act = id != 0 && table ? table->GetObj(id) : nullptr;
    // The activity stays at the head of the queue while the question is open; fun_cbJoinActivity
    // removes it. The id travels inside the pointer value, so nothing has to be kept alive or
    // freed.
    if (act) Ask(kActivityAsk, act->strName, fun_cbJoinActivity, reinterpret_cast<void*>(intptr_t(act->nID)));
}

void ClickFishIcon(InterfaceEvent* event, void*) {
    FastEquipMenu* bar = Bar();
    if (!IsClick(event) || !bar || !pChar) return;
    // A riding character is asked to dismount before the rod is looked up, so this request goes
    // out even when no rod is found.
    if (pChar->horseCenter && pChar->horseCenter->byRide) pChar->horseCenter->RequestRide(false, true);
    ItemObj* rod = Items() ? Items()->GetItemByTypeID(kRodItem, 1) : nullptr;
    if (!rod) {
        Tip(kNoRod);
        bar->HideIcon(bar->pFish);
        return;
    }
    // The rod is used first and the cast command follows it. The icon stays visible on this path;
    // it is hidden above when the rod is missing.
    Items()->UseItem(rod, true);
    pChar->SendCmd(CharacterPacket::kGroup, CharacterPacket::REQ_FISH_CAST);
    // The catch request follows the end of the cast bar.
    pChar->catchPending = 1;
}

void Bind(DComponent* c, InterfaceEventFn fn, void* user) {
    if (c) c->SetEvent(fn, user);
}

}  // namespace

FastEquipMenu::FastEquipMenu()
    : pListItems(xnList::Create()), nShowItem(0), pForm(FormLookup::Form("tip")), pFormTips(FormLookup::Form("tips")),
      pHome(FormLookup::Comp(pFormTips, "tip5")), pDuel(FormLookup::Comp(pFormTips, "tip7")),
      pMentorAsk(FormLookup::Comp(pFormTips, "tip6")), pTeam(FormLookup::Comp(pFormTips, "dui")),
      pMarry(FormLookup::Comp(pFormTips, "fq")), pStamina(FormLookup::Comp(pFormTips, "add")),
      pFriendAsk(FormLookup::Comp(pFormTips, "haoyou")), pMentorGift(FormLookup::Comp(pFormTips, "shitu")),
      pActivity(FormLookup::Comp(pFormTips, "hd")), pFish(FormLookup::Comp(pFormTips, "tip8")) {
    if (pForm) pForm->byZOrder = 0;
    if (pFormTips) pFormTips->byZOrder = 0;
    // Matched by position with Icons(): handlers[i] serves icons[i]. A new notice icon has to go
    // into both lists at the same place, and the array sizes and the loop bound have to grow with
    // them.
    const InterfaceEventFn handlers[10] = {ClickHomeIcon,    ClickDuelIcon,      ClickMentorAskIcon, ClickTeamIcon,
                                           ClickMarryIcon,   ClickStaminaIcon,   ClickFriendAskIcon, ClickMentorGiftIcon,
                                           ClickActivityIcon, ClickFishIcon};
    const std::array<DComponent*, 10> icons = Icons();
    for (int i = 0; i < 10; i++) {
        if (!icons[i]) continue;
        icons[i]->SetEvent(handlers[i], nullptr);
        icons[i]->SetVisible(false);
        icons[i]->byAction = kPulse;
    }
    Bind(FormLookup::Comp(pForm, "icon"), ClickTipEquipIcon, nullptr);
    FormLookup::Comp(pForm, "name");
    FormLookup::Comp(pForm, "zb");
    FormLookup::Comp(pForm, "close");
    // Candidate icons are named "tip1" to "tip4", while "tip5" to "tip8" are notice icons. Raising
    // kCandidates above 4 would make candidates share components with those, starting with pHome.
    for (int i = 1; i <= kCandidates; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "tip%d", i);
        FormLookup::Comp(pFormTips, name);
    }
}

// The list was created by the constructor and is released here; the forms and components were
// looked up and are left alone.
FastEquipMenu::~FastEquipMenu() { pListItems->Free(); }

std::array<DComponent*, 10> FastEquipMenu::Icons() const {
    return {pHome, pDuel, pMentorAsk, pTeam, pMarry, pStamina, pFriendAsk, pMentorGift, pActivity, pFish};
}

int FastEquipMenu::Candidate(int i) const { return xnListGetInt(pListItems, i); }
int FastEquipMenu::CandidateCount() const { return pListItems->nCount; }

// Removes the first entry with this index and stops. An index that is not queued changes nothing,
// so handlers can call it without checking.
void FastEquipMenu::DropCandidate(int index) {
    for (int i = 0; i < pListItems->nCount; i++)
        if (Candidate(i) == index) {
            pListItems->Delete(i);
            return;
        }
}

void FastEquipMenu::ShowIcon(DComponent* icon) {
    if (!pFormTips || !icon) return;
    pFormTips->Open(1);
    icon->SetVisible(true);
}

void FastEquipMenu::HideIcon(DComponent* icon) {
    if (!icon) return;
    icon->SetVisible(false);
    icon->byAction = kPulse;
    CheckListFormClose();
}

// Can be called repeatedly with the same state: an icon that is already hidden is left alone, so
// its action is not reset and the bar is not checked for closing again.
void FastEquipMenu::FollowIcon(DComponent* icon, bool waiting) {
    if (!icon) return;
    if (waiting)
        ShowIcon(icon);
    else if (icon->bVisible)
        HideIcon(icon);
}

void FastEquipMenu::CheckListFormClose() {
    if (!pFormTips) return;
    for (DComponent* icon : Icons())
        if (icon && icon->bVisible) return;
    pFormTips->Close();
}

void FastEquipMenu::NewHomeTips() { ShowIcon(pHome); }

// Decides whether a new piece is worth offering. It passes the exclusions, then the queued pieces
// of its slot, then job, sex, level and the worn piece; a failure at any stage ends without
// opening the bubble.
void FastEquipMenu::GetEquip(ItemObj* item) {
    if (!item || !item->pBase || !pChar) return;
    const int base = BaseId(item);
    if (base == 10000 || base == 11000 || base == 12000 || base == 13000 || item->GetVal(4) != 0) return;
    // Makes room by dropping the oldest entry, so the append below never takes the queue past
    // kCandidates.
    if (pListItems->nCount >= kCandidates) pListItems->Delete(0);
    const int slot = Slot(item);
    // Keeps the best piece per slot. With 100 queued, a new score of 100 or less returns here,
    // while 120 deletes the old entry. After a delete i stays put, because the next entry has
    // moved into its place. Entries that are gone or for another slot are passed over.
    for (int i = 0; i < pListItems->nCount;) {
        const ItemObj* queued = ItemOf(Candidate(i));
        if (!queued || Slot(queued) != slot) {
            i++;
            continue;
        }
        if (item->GetScore() <= queued->GetScore()) return;
        pListItems->Delete(i);
        ResetTipsEquip();
    }
    // Queued before the remaining checks, so the rejections below undo it by deleting the last
    // entry.
    xnListAddInt(pListItems, Index(item));
    const ItemExBase* b = item->pBase;
    // Bit n of the mask admits job n: a mask of 5, binary 101, admits jobs 0 and 2. The test
    // against 32 comes first to keep the shift from running past a 32-bit mask.
    const bool forJob = pChar->GetJob() < 32 && ((b->jobMask >> pChar->GetJob()) & 1u);
    // A base sex of 0 fits anyone. Otherwise it is one higher than the character's value: 1 fits
    // GetSex() 0 and 2 fits GetSex() 1.
    const bool forSex = b->sex == 0 || b->sex == pChar->GetSex() + 1;
    if (!forJob || !forSex) {
        pListItems->Delete(pListItems->nCount - 1);
        return;
    }
    const ItemObj* worn = WornIn(slot);
    // The required level itself is enough, but the score has to be strictly higher than the worn
    // one. An empty slot accepts any score.
    if (b->level <= pChar->GetLevel() && (!worn || item->GetScore() > worn->GetScore())) {
        // The bar is redrawn here when other candidates wait beside the new one; a lone candidate
        // goes straight to the bubble.
        if (pListItems->nCount > 1) ResetTipsEquip();
        OpenTipEquip(item);
    } else {
        pListItems->Delete(pListItems->nCount - 1);
    }
}

void FastEquipMenu::OpenTipEquip(ItemObj* item) {
    if (!item || !pForm) return;
    // Remembered so that ClickTipEquipClose knows which piece is being dismissed.
    nShowItem = Index(item);
    if (DComponent* name = pForm->GetComponent("name")) {
        name->SetCaptionEx("%s", 1, item->pBase ? item->pBase->name.c_str() : "");
        // Qualities 0 to 6 select their own colour row; anything else, or a missing base, falls
        // back to row 0 and keeps the index inside the table.
        const int q = item->pBase && item->pBase->quality >= 0 && item->pBase->quality < 7 ? item->pBase->quality : 0;
        name->SetSprColor(g_QualityColor[q][0], g_QualityColor[q][1], g_QualityColor[q][2]);
    }
    SetItemToDCom(pForm->GetComponent("icon"), item);
    pForm->Open(1);
    void* user = reinterpret_cast<void*>(intptr_t(nShowItem));
    // The buttons are bound again on each opening because their user value is the item's index,
    // which changes with the offer.
    Bind(pForm->GetComponent("zb"), ClickTipEquip, user);
    Bind(pForm->GetComponent("close"), ClickTipEquipClose, user);
}

// Candidate i is drawn in the icon named "tip" plus i + 1, so the oldest one sits in "tip1". Icons
// past the end of the queue are emptied.
void FastEquipMenu::ResetTipsEquip() {
    for (int i = 0; pFormTips && i < kCandidates; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "tip%d", i + 1);
        DComponent* icon = pFormTips->GetComponent(name);
        if (!icon) continue;
        if (i >= pListItems->nCount) {
            SetItemToDCom(icon, nullptr);
            continue;
        }
        // A candidate that is gone keeps its icon until it is looked up and dropped.
        if (ItemObj* item = ItemOf(Candidate(i))) {
            SetItemToDCom(icon, item);
            icon->SetEvent(ClickTipsEquipIcon, reinterpret_cast<void*>(intptr_t(Candidate(i))));
        }
    }
    // Candidates or a visible guild icon open the bar. Otherwise CheckListFormClose decides, and
    // it keeps the bar open while another notice icon is visible.
    if (pListItems->nCount > 0 || (pHome && pHome->bVisible)) {
        if (pFormTips) pFormTips->Open(1);
    } else {
        CheckListFormClose();
    }
}

void FastEquipMenu::OfferNext() {
    if (pListItems->nCount == 0) {
        if (pForm) pForm->Close();
        return;
    }
    // The newest candidate is offered first, though the bar lists them oldest first. If it no
    // longer exists, it is removed and the bubble closes.
    const int last = Candidate(pListItems->nCount - 1);
    if (ItemObj* item = ItemOf(last)) {
        OpenTipEquip(item);
        return;
    }
    pListItems->Delete(pListItems->nCount - 1);
    if (pForm) pForm->Close();
    CheckListFormClose();
}

void FastEquipMenu::UpdateActivityIcon() {
    GameActivityCenter* acts = pChar ? pChar->activityCenter : nullptr;
    if (!acts || !acts->pListNotice || acts->pListNotice->nCount == 0 || !acts->byNoticeReady) return;
    const int id = xnListGetInt(acts->pListNotice, 0);
    GameActivityCfg* table = GameActivityCfg::GetInstance();
    GameActivity* act = (id != 0 && table) ? table->GetObj(id) : nullptr;
    if (!act) return;
    const int lv = pChar->GetLevel();
    // A limit of 0 means no limit on that side: minimum 20 with maximum 0 admits level 20 and up.
    // On a mismatch byNoticeReady stays set, so a later call tests the same activity again,
    // perhaps after a level gain.
    if ((act->nLvMin != 0 && act->nLvMin > lv) || (act->nLvMax != 0 && act->nLvMax < lv)) return;
    // Cleared so that repeated calls do not show the icon again before the question has been
    // answered.
    acts->byNoticeReady = 0;
    ShowIcon(pActivity);
}

void FastEquipMenu::CheckMentoringTip() {
    MentoringClient* mentoring = pChar ? pChar->mentoring : nullptr;
    if (mentoring && mentoring->byRequestTip && mentoring->pListRequest && mentoring->pListRequest->nCount > 0) {
        // Update repeats this check, so the bar is opened just when it is not open yet.
        if (pFormTips && !pFormTips->bOpened) pFormTips->Open(1);
        if (pMentorAsk) pMentorAsk->SetVisible(true);
    } else if (pMentorAsk) {
        pMentorAsk->SetVisible(false);
    }
}

void FastEquipMenu::CheckFriendTip() {
    FRequestMenu* requests = pMainMenu ? pMainMenu->pFRequestMenu : nullptr;
    if (requests && requests->GetCount() > 0) {
        if (pFormTips && !pFormTips->bOpened) pFormTips->Open(1);
        if (pFriendAsk) pFriendAsk->SetVisible(true);
    } else if (pFriendAsk) {
        pFriendAsk->SetVisible(false);
    }
}

void FastEquipMenu::Update() {
    CheckMentoringTip();
    CheckFriendTip();
}

// The user value is the activity id packed by ClickActivityIcon; it is sent as a 4-byte payload
// when the answer is 1.
void fun_cbJoinActivity(void* param, int answer) {
    if (answer == 1 && pChar) {
        PacketWriter w(GameActivityCenter::kGroup, 11, 4);
        w.PutU32(0, uint32_t(int32_t(reinterpret_cast<intptr_t>(param))));
        pChar->SendPacket(w.Packet());
    }
    GameActivityCenter* acts = pChar ? pChar->activityCenter : nullptr;
    if (!acts) return;
    acts->byNoticeReady = 1;
    // Removing the answered activity, whatever the answer was, brings the next one to the head,
    // where UpdateActivityIcon looks.
    if (acts->pListNotice && acts->pListNotice->nCount > 0) acts->pListNotice->Delete(0);
}

void cb_GoGetGiftPow(void*, int answer) {
    // Any answer other than 0 counts as agreement here, unlike the activity question, which wants
    // exactly 1.
    if (answer != 0 && pMainMenu && pMainMenu->pSocialTab) pMainMenu->pSocialTab->Open(1, 0);
}
