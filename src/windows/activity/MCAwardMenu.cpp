/*
 * Runs the dungeon result window, from the result message to the leave command. OpenForm fills the
 * cards and starts a delay, and Update, called each frame, then opens the form or sends the leave.
 * A press sends a flip and starts the turn, and the server's answer later puts the item on the
 * card through SetCardItem or SetCardItems. nBusy ties these steps together: it names the card or
 * batch in progress, blocks new single flips and tells the answer where to go. The timers hold
 * ticks, with 0 meaning not running.
 */
#include "windows/activity/MCAwardMenu.h"

#include <cstdio>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "data/VipConfig.h"
#include "net/PacketWriter.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/WindowAheadCenter.h"
#include "world/MapControl.h"

namespace {

namespace PP = PlayerPacket;

// kCmdFlipAll and kTurnIn share the value 89 but are unrelated: the first is a command number sent
// to the server, the second goes into a component's byAction.
constexpr uint8_t kCmdFlip = 51, kCmdFlipAll = 89;
constexpr uint8_t kTurnAway = 88, kTurnIn = 89;
constexpr uint8_t kAskOkCancel = 1, kAskRecharge = 3;
// Copies with these ids never show the cards: the result effect plays and the player leaves after
// kDelayMs.
constexpr uint16_t kNoWindowCopies[] = {404, 410, 412};
// Despite the name, this kind also waits kDelayMs before the leave; it only skips the result
// effect.
constexpr uint8_t kKindLeaveAtOnce = 3;
// Indexed by the rating, which OpenForm first cuts to kMaxRating. Products are cut to whole
// numbers: 101 gold at rating 0 gives 75.
const double kRatingFactor[MCAwardMenu::kMaxRating + 1] = {0.75, 1.0, 1.5, 2.0};

// 钻石不足，是否前往充值？
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb3\xe4\xd6\xb5"  // 钻石不足，是否前往充值
                           "\xa3\xbf";  // ？
// 是否花费 %d 钻石继续翻牌？
const char kAskPrice[] = "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1 %d \xd7\xea\xca\xaf\xbc\xcc\xd0\xf8\xb7\xad\xc5\xc6\xa3\xbf";  // 是否花费 %d 钻石继续翻牌？
// 你已经选择过了翻牌奖励！
const char kPicked[] = "\xc4\xe3\xd2\xd1\xbe\xad\xd1\xa1\xd4\xf1\xb9\xfd\xc1\xcb\xb7\xad\xc5\xc6\xbd\xb1\xc0\xf8\xa3\xa1";  // 你已经选择过了翻牌奖励！
const char kNoCards[] = "\xce\xde\xbf\xc9\xb7\xad\xbf\xa8\xc5\xc6\xa3\xa1";  // 无可翻卡牌！
// 是否确定离开副本?
const char kAskLeave[] = "\xca\xc7\xb7\xf1\xc8\xb7\xb6\xa8\xc0\xeb\xbf\xaa\xb8\xb1\xb1\xbe?";  // 是否确定离开副本?

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

MCAwardMenu* menuOf(void* param) { return static_cast<MCAwardMenu*>(param); }

// A tick that is never 0, which means "none" in the window's timers.
uint32_t nowTick() {
    const uint32_t t = xnGetTickCount();
    return t ? t : 1;
}

uint32_t diamonds() { return pChar ? pChar->rmb : 0; }

// Free flips of the player's VIP level; false when the level has no record.
bool freeFlips(int* out) {
    // On false, out is left untouched, so a caller must set it first or ignore it.
    VipConfig* vip = VipConfig::GetInstance();
    VipInfoObj* rec = vip && pChar ? vip->GetObjByLv(pChar->GetVipLvl()) : nullptr;
    if (rec) *out = rec->freeCards;
    return rec != nullptr;
}

// The price of the next flip after the given number of flips. With freeCards 2, counts 0 to 2 cost
// 0, count 3 costs 5 and count 4 costs 10. Without a VIP record the first flip costs 0 and the
// second 5.
int priceAt(int flips) {
    int free = 0;
    // The flips count the server's cards: the price of a far one stops at the most an int holds.
    const int64_t paid = freeFlips(&free) ? int64_t(flips) - free : flips;
    // The product is taken in 64 bits and the clamp also lifts negatives: count 0 with 2 free
    // cards gives -10, returned as 0.
    return int(xnClampI64(paid * MCAwardMenu::kFlipPrice, 0, INT32_MAX));
}

void sendLeave() {
    if (!pChar) return;
    pChar->SendCmd(PP::kGroup, PP::REQ_LEAVE_COPY);
    if (g_pMapCenter) g_pMapCenter->HoldLeaveFiguresAhead();
}

void askRecharge() {
    if (pMainMenu) pMainMenu->PopAskMsgBox(kNoDiamonds, ItemCenter::RechargeReturnEvent, nullptr, kAskRecharge);
}

// One handler serves all eight backs, so the card is read from the component's name. In pick mode
// the first press also sets dwPickedAt, which refuses later presses and starts the leave timer
// that Update checks.
void MCAOpenCardEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param || !ev->pComponent) return;
    MCAwardMenu* menu = menuOf(param);
    if (menu->bPickMode) {
        if (menu->dwPickedAt) {
            if (pMainMenu) pMainMenu->PopTipMsg("%s", kPicked);
            return;
        }
        menu->dwPickedAt = nowTick();
    }
    // Names count from 1 and cards from 0: "g3" requests card 2. Should the name not parse,
    // nothing is requested.
    int n = 0;
    const char* name = ev->pComponent->GetName();
    if (name && std::sscanf(name, "g%d", &n) == 1) menu->RequestOpenCard(n - 1);
}

void MCAOpenAllCardEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    if (pMainMenu) pMainMenu->ShowNetWaiting(0);
    menuOf(param)->RequestOpenAllCard();
}

void onLeaveAnswer(void* param, int answer) {
    if (answer == 1 && param) menuOf(param)->Leave();
}

void MCALeaveMCopy(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    if (pMainMenu) pMainMenu->PopAskMsgBox(kAskLeave, onLeaveAnswer, param, kAskOkCancel);
}

// Passes a refusal on too, so that FlipAsked forgets the card that was asked about.
void onPriceAnswer(void* param, int answer) {
    if (param) menuOf(param)->FlipAsked(answer == 1);
}

}  // namespace

MCAwardMenu::MCAwardMenu()
    : pForm(nullptr), pBack{}, pFace{}, pPic{}, pName{}, nBusy(-1), dwFlipStart(0), bItemArrived(false), nFlips(0),
      pTime(nullptr), dwShownAt(0), dwDelayAt(0), nAllPrice(0), nAllLeft(0), byOpened{}, bPickMode(false),
      bLeavePending(false), dwPickedAt(0), nAskCard(-1) {
    pForm = FormLookup::Form("fuben2");
    _bind(pForm, true);
    for (const char* c : {"total", "need", "money", "exp", "assess"}) FormLookup::Comp(pForm, c);
}

// Called again whenever Init chooses a form, because the card pointers must belong to the form in
// use. Parts the form lacks stay null, hence the null checks throughout.
void MCAwardMenu::_bind(DForm* form, bool bindAll) {
    for (int i = 0; i < kCards; i++) {
        char name[8];
        DComponent** slots[] = {&pBack[i], &pFace[i], &pPic[i], &pName[i]};
        const char* parts[] = {"g%d", "a%d", "d%d", "n%d"};
        for (int k = 0; k < 4; k++) {
            std::snprintf(name, sizeof name, parts[k], i + 1);
            *slots[k] = FormLookup::Comp(form, name);
        }
        if (pBack[i]) pBack[i]->SetEvent(MCAOpenCardEvent, this);
    }
    for (const char* c : {"ok", "close"})
        if (DComponent* cp = FormLookup::Comp(form, c)) cp->SetEvent(MCALeaveMCopy, this);
    // Only the constructor asks for this, with "fuben2"; the "quan" button gets no handler on
    // "meng1".
    if (bindAll)
        if (DComponent* cp = FormLookup::Comp(form, "quan")) cp->SetEvent(MCAOpenAllCardEvent, this);
    pTime = FormLookup::Comp(form, "time");
    if (pTime) {
        pTime->nFontSize = 22;
        pTime->SetSprColor(0, 222, 0);
    }
}

// Stops the timers and any flip in progress, so OpenForm must call it before it sets its own
// ticks.
void MCAwardMenu::Init(bool pick) {
    DForm* form = FormLookup::Form(pick ? "meng1" : "fuben2");
    if (form != pForm && pForm) pForm->Close();
    pForm = form;
    bPickMode = pick;
    _bind(pForm, false);
    nBusy = -1;
    dwShownAt = 0;
    dwDelayAt = 0;
}

void MCAwardMenu::CloseForm() {
    if (pForm) pForm->Close();
}

void MCAwardMenu::Leave() {
    CloseForm();
    sendLeave();
}

void MCAwardMenu::OpenForm(unsigned short copyId, unsigned char rating) {
    MCopyConfig* table = MCopyConfig::GetInstance();
    MCopyBase* copy = table ? table->GetMCopy(copyId) : nullptr;
    if (!copy) return;
    // Leaves after the delay without showing the cards.
    const auto leaveLater = [this](bool effect) {
        // Update runs the delay only while the form is closed and drops it when the form is open,
        // so the form is closed before the leave is scheduled.
        CloseForm();
        if (effect && pMainMenu) pMainMenu->PlayEffect(kResultEffect);
        dwDelayAt = nowTick();
        bLeavePending = true;
    };
    for (uint16_t id : kNoWindowCopies)
        if (copyId == id) return leaveLater(true);
    if (copy->byKind == kKindLeaveAtOnce) return leaveLater(false);
    Init(copy->byKind == MCOPY_KIND_DREAM);
    // Checked after Init, which would otherwise clear the delay that leaveLater sets.
    if (copy->drops->nCount == 0) return leaveLater(true);
    if (!pForm) return;
    // The factor table stops at 3: a higher rating is paid as 3.
    const int r = rating > kMaxRating ? kMaxRating : rating;
    _showNeed(0);
    if (DComponent* cp = pForm->GetComponent("money")) cp->SetCaptionEx("%d", 1, int(copy->nGold * kRatingFactor[r]));
    if (DComponent* cp = pForm->GetComponent("exp")) cp->SetCaptionEx("%d", 1, int(copy->nExp * kRatingFactor[r]));
    if (DComponent* cp = pForm->GetComponent("assess")) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "MB_FB_RLT%d.png", r);
        cp->SetViewSpr(pic);
    }
    dwFlipStart = 0;
    for (int i = 0; i < kCards; i++) {
        byOpened[i] = 0;
        if (pBack[i]) pBack[i]->SetVisible(true);
        if (pPic[i]) {
            pPic[i]->SetViewSpr("");
            pPic[i]->SetVisible(false);
        }
        if (pName[i]) {
            pName[i]->SetCaption("", 1);
            pName[i]->SetVisible(false);
        }
    }
    nAllPrice = nAllLeft = nFlips = 0;
    nBusy = -1;
    nAskCard = -1;
    dwPickedAt = 0;
    bItemArrived = false;
    // The countdown starts with the result, not with the opening, so part of it has passed when
    // the form appears.
    dwShownAt = nowTick();
    if (pMainMenu) pMainMenu->PlayEffect(kResultEffect);
    dwDelayAt = dwShownAt;
    bLeavePending = false;
    // The window opens after the delay: its pictures are decoded meanwhile.
    if (pMainMenu && pMainMenu->pWindowAhead) pMainMenu->pWindowAhead->Ask(pForm->szName);
}

// Starts only the motion. The visibility is swapped by Update once kShowFaceMs has passed.
void MCAwardMenu::_turn(int card) {
    if (pBack[card]) pBack[card]->byAction = kTurnAway;
    for (DComponent* cp : {pFace[card], pPic[card], pName[card]})
        if (cp) cp->byAction = kTurnIn;
}

// May run while the card is still turning, as it sets picture and name but not their visibility.
// An item without a config record leaves the card blank, as OpenForm cleared it.
void MCAwardMenu::_showItem(int card, unsigned long item) {
    ItemConfig* items = ItemConfig::GetInstance();
    ItemExBase* base = items ? items->GetItemBase(uint16_t(item & 0xFFFF)) : nullptr;
    if (!base) return;
    if (pPic[card]) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
        pPic[card]->SetViewSpr(pic);
    }
    if (pName[card]) {
        const uint8_t* rgb = QualityColor(base->quality);
        pName[card]->SetCaption(base->name.c_str(), 1);
        pName[card]->SetSprColor(rgb[0], rgb[1], rgb[2]);
    }
}

void MCAwardMenu::_showNeed(int value) {
    DComponent* need = pForm ? pForm->GetComponent("need") : nullptr;
    if (!need) return;
    if (value >= 1)
        need->SetCaptionEx("%d", 1, value);
    else
        need->SetCaption("0", 1);
}

int MCAwardMenu::GetNextNeedRmb() { return priceAt(nFlips); }

// Walks the unopened cards with a rising price and stops at the first that does not fit. With
// nFlips 2, freeCards 2 and 20 diamonds the prices run 0, 5, 10, 15: three cards for 15, as the
// fourth would make 30.
void MCAwardMenu::GetAllOpenParam(int* total, int* count) {
    int64_t sum = 0;
    int n = 0, b = nFlips;
    const int64_t have = xnClampI64(diamonds(), 0, INT32_MAX);
    for (int i = 0; i < kCards; i++) {
        if (byOpened[i]) continue;
        const int price = priceAt(b);
        if (sum + price > have) break;
        sum += price;
        ++n;
        if (b < INT32_MAX) ++b;
    }
    if (total) *total = int(sum);
    if (count) *count = n;
}

void MCAwardMenu::RequestOpenCard(int index) {
    // A single flip waits until the one before has finished, and pick mode allows no second flip
    // once one has been answered.
    if (nBusy != -1 || index < 0 || index >= kCards || (bPickMode && nFlips > 0)) return;
    const int price = GetNextNeedRmb();
    if (price > 0 && diamonds() <= uint32_t(price)) {
        askRecharge();
        return;
    }
    if (price > 0) {
        // Stored before the question is shown, because the answer brings only yes or no and
        // FlipAsked takes the card from here.
        nAskCard = index;
        char text[96];
        std::snprintf(text, sizeof text, kAskPrice, price);
        if (pMainMenu) pMainMenu->PopAskMsgBox(text, onPriceAnswer, this, kAskOkCancel);
        return;
    }
    // A free flip takes the same path as a paid one that was confirmed.
    nAskCard = index;
    FlipAsked(true);
}

void MCAwardMenu::FlipAsked(bool yes) {
    // The card is taken and cleared at once, so a repeated answer finds -1 and sends nothing.
    const int card = nAskCard;
    nAskCard = -1;
    if (!yes || card < 0 || card >= kCards || nBusy != -1) {
        // A refusal must not end an open-all, whose cards Update still has to finish.
        if (nBusy != kBusyAll) nBusy = -1;
        return;
    }
    byOpened[card] = 1;
    // The command names no card. The answer's item goes to the card in nBusy, which is why one
    // flip must end before the next starts.
    if (pChar) pChar->SendCmd(PP::kGroup, kCmdFlip);
    _turn(card);
    nBusy = card;
    bItemArrived = false;
    dwFlipStart = nowTick();
}

void MCAwardMenu::RequestOpenAllCard() {
    // One open-all at a time: a second one would pay for the same cards again.
    if (bPickMode || nBusy == kBusyAll) return;
    if (diamonds() < uint32_t(GetNextNeedRmb())) {
        askRecharge();
        return;
    }
    int total = 0, count = 0;
    GetAllOpenParam(&total, &count);
    // The next price was found affordable above, so the first unopened card fits the balance; a
    // count of 0 means that no card is left unopened.
    if (count == 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoCards);
        return;
    }
    if (pChar) {
        PacketWriter w(PP::kGroup, kCmdFlipAll, 4);
        w.PutU16(0, uint16_t(total));
        w.PutU16(2, uint16_t(count));
        pChar->SendPacket(w.Packet());
    }
    nAllPrice = total;
    nAllLeft = count;
    // Turns the first unopened cards in index order but does not mark them opened. SetCardItems
    // and Update find the same cards by walking in that order, and Update marks them when the turn
    // ends.
    for (int i = 0, n = 0; i < kCards && n < count; i++) {
        if (byOpened[i]) continue;
        _turn(i);
        ++n;
    }
    nBusy = kBusyAll;
    bItemArrived = false;
    dwFlipStart = nowTick();
}

void MCAwardMenu::SetCardItem(unsigned long item) {
    if (nBusy == kBusyAll) return;
    if (nBusy >= 0 && nBusy < kCards) {
        // Flips are counted when the server answers, not when they are requested, so the price
        // shown below already includes this one.
        nFlips = xnClampI32(int64_t(nFlips) + 1);
        _showItem(nBusy, item);
        bItemArrived = true;
    }
    _showNeed(GetNextNeedRmb());
}

void MCAwardMenu::SetCardItems(unsigned long* items, int count) {
    if (nBusy == kBusyAll && items && count > 0) {
        nFlips = xnClampI32(int64_t(nFlips) + count);
        // Items are dealt from the end of the list: with three items and cards 1, 3 and 4
        // unopened, card 1 gets the last item and card 4 the first.
        int next = count - 1;
        for (int i = 0; i < kCards && next >= 0; i++) {
            if (byOpened[i]) continue;
            _showItem(i, items[next--]);
        }
    }
    _showNeed(nAllPrice);
}

// With the form closed only the delay runs; with it open come the turn, the pick's leave, the
// balance and the countdown, in that order.
void MCAwardMenu::Update() {
    if (!pForm) return;
    const uint32_t now = xnGetTickCount();
    if (!pForm->bOpened) {
        if (dwDelayAt && now - dwDelayAt > kDelayMs) {
            if (bLeavePending)
                sendLeave();
            else
                pForm->Open(1);
            bLeavePending = false;
            dwDelayAt = 0;
        }
        return;
    }
    // Once the form is open a leftover delay is dropped, so it cannot fire after the form is
    // closed.
    dwDelayAt = 0;
    const uint32_t gone = now - dwFlipStart;
    if (nBusy >= 0 && nBusy < kCards) {
        DComponent* back = pBack[nBusy];
        // The swap and the end of the flip fall in different frames, even after a long frame. The
        // flip ends only when the turn time is over and the item has arrived; until then nBusy
        // blocks the next single flip.
        if (gone >= kShowFaceMs && back && back->bVisible) {
            back->SetVisible(false);
            if (pPic[nBusy]) pPic[nBusy]->SetVisible(true);
            if (pName[nBusy]) pName[nBusy]->SetVisible(true);
        } else if (gone >= kFlipMs && bItemArrived) {
            nBusy = -1;
        }
    } else if (nBusy == kBusyAll) {
        // The count is copied because the loop lowers nAllLeft. With three cards ending together,
        // the live count would stop the loop after two and leave the third for a later frame.
        const int turning = nAllLeft;
        for (int i = 0, n = 0; i < kCards && n < turning; i++) {
            if (byOpened[i]) continue;
            ++n;
            if (gone >= kShowFaceMs && pBack[i] && pBack[i]->bVisible) {
                // The faces show with the backs turned, as for a single flip.
                pBack[i]->SetVisible(false);
                if (pPic[i]) pPic[i]->SetVisible(true);
                if (pName[i]) pName[i]->SetVisible(true);
            } else if (gone >= kFlipMs) {
                byOpened[i] = 1;
                --nAllLeft;
            }
        }
        if (nAllLeft <= 0) nBusy = -1;
    }
    if (dwPickedAt && now - dwPickedAt > kPickLeaveMs) {
        dwPickedAt = 0;
        Leave();
        return;
    }
    if (DComponent* total = pForm->GetComponent("total")) total->SetCaptionEx("%d", 1, int(diamonds()));
    // Whole seconds are used: just over 3000 ms after the result it shows 117. It still shows 0
    // during second 120, and the leave follows at 121.
    const int left = kSeconds - int((now - dwShownAt) / 1000);
    if (left < 0) {
        Leave();
        return;
    }
    if (pTime) pTime->SetCaptionEx("%d", 1, left);
}
