/*
 * Runs the prize turntable: a spin is requested, a pointer turns, and the prize appears in a
 * pop-up. The start buttons check free spins, diamonds and pet space, then ask the player's
 * TurntableCenter, which holds the counters, results and spin end time the window reads.
 * ActionStart gives the pointer its target cell. Update, called repeatedly, locks the buttons
 * until the spin time is over, then shows one prize or ten and redraws the gifts for total spins.
 * The prize table numbers its cells from 1, so a result of 0 means no prize.
 */
#include "windows/activity/TurntableMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameActivityCfg.h"
#include "data/ItemConfig.h"
#include "data/SlaveBaseCfg.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "state/SlaveCCenter.h"
#include "state/TurntableCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SlaveInfoMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

constexpr int kFreeSpins = 3, kSpinPrice = 20, kGifts = 5;
constexpr int kPrizeExp = 555, kPrizeGold = 666, kPrizeDiamond = 888, kPrizeBound = 333, kPrizePet = 999;
// Divides the prize ids: from 1000 up they are item ids, below it they are the kinds listed above,
// which have no item entry to look up.
constexpr int kFirstItem = 1000;
constexpr int kEffectSlot = 2, kGlowRare = 238, kGlowGood = 223, kGlowGold = 236, kTenEffect = 275;
constexpr uint8_t kAskRecharge = 3, kAskOkCancel = 1;

const char kNoDiamonds[] =
    "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb3\xe4\xd6\xb5?";  // 钻石不足，是否前往充值?
const char kPetsFull[] = "\xc4\xfa\xb5\xc4\xb3\xe8\xce\xef\xca\xfd\xc1\xbf\xd2\xd1\xb4\xef\xc9\xcf\xcf\xde\xa3\xac"  // 您的宠物数量已达上限，
                         "\xca\xc7\xb7\xf1\xbc\xcc\xd0\xf8\xa3\xbf";  // 您的宠物数量已达上限，是否继续？

// The words of one prize in the single-prize pop-up and in the ten-prize list.
struct PrizeWords {
    int id;
    const char* picture;
    // Used as a snprintf format with the amount as its one argument, so each text needs exactly
    // one %d; the same holds for list.
    const char* got;   // "获得%d…"
    const char* list;  // "…x%d"
};
const PrizeWords kPrizes[] = {
    {kPrizeExp, "MB_ZI_EXP1.png", "\xbb\xf1\xb5\xc3%d\xbe\xad\xd1\xe9", "\xbe\xad\xd1\xe9x%d"},  // 获得%d经验 / 经验x%d
    {kPrizeGold, "MB_MONEY1.png", "\xbb\xf1\xb5\xc3%d\xbd\xf0\xb1\xd2", "\xbd\xf0\xb1\xd2x%d"},  // 获得%d金币 / 金币x%d
    {kPrizeDiamond, "MB_ZUANSHI1.png", "\xbb\xf1\xb5\xc3%d\xd7\xea\xca\xaf", "\xd7\xea\xca\xafx%d"},  // 获得%d钻石 / 钻石x%d
    {kPrizeBound, "MB_BANGZUAN1.png", "\xbb\xf1\xb5\xc3%d\xb0\xf3\xd7\xea", "\xb0\xf3\xd7\xeax%d"},  // 获得%d绑钻 / 绑钻x%d
};
const char kGotPet[] = "\xbb\xf1\xb5\xc3\xb3\xe8\xce\xef%s";  // 获得宠物%s
const char kListPet[] = "\xb3\xe8\xce\xef%s";                 // 宠物%s
const char kGotItem[] = "\xbb\xf1\xb5\xc3%s\xa1\xc1%d";       // 获得%s×%d
const char kListItem[] = "%sx%d";

const PrizeWords* WordsOf(int id) {
    for (const PrizeWords& w : kPrizes)
        if (w.id == id) return &w;
    return nullptr;
}

TurntableCenter* Center() { return pChar ? pChar->turntableCenter : nullptr; }

int FreeUsed() {
    TurntableCenter* c = Center();
    return c ? c->nToday : 0;
}

void AskRecharge() {
    if (pMainMenu) pMainMenu->PopAskMsgBox(kNoDiamonds, ItemCenter::RechargeReturnEvent, nullptr, kAskRecharge);
}

void SendSpin(bool ten) {
    if (TurntableCenter* c = Center()) ten ? c->RequestGetTen() : c->RequestStart();
}

// A non-null param stands for the ten-spin, as SpinAfterPetTest packs it; an answer other than 1
// drops the spin.
void PetsFullAnswer(void* param, int answer) {
    if (answer == 1) SendSpin(param != nullptr);
}

// A full pet list asks first: a pet prize would have no place.
void SpinAfterPetTest(bool ten) {
    // CheckCount returning false means the list is full. Without a pet center there is nothing to
    // test and the spin goes straight out.
    if (pChar && pChar->slaveCenter && !pChar->slaveCenter->CheckCount()) {
        if (pMainMenu)
            pMainMenu->PopAskMsgBox(kPetsFull, PetsFullAnswer, ten ? reinterpret_cast<void*>(1) : nullptr, kAskOkCancel);
        return;
    }
    SendSpin(ten);
}

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickTurntableBeginButton(InterfaceEvent* ev, void*) {
    if (!IsClick(ev) || !pChar) return;
    // Diamonds matter only when the free spins are gone: after 2 spins a balance of 0 passes,
    // after 3 a balance of 19 leads to the recharge question and 20 passes.
    if (FreeUsed() >= kFreeSpins && pChar->rmb < uint32_t(kSpinPrice)) {
        AskRecharge();
        return;
    }
    SpinAfterPetTest(false);
}

void ClickTurntableBeginTenButton(InterfaceEvent* ev, void*) {
    if (!IsClick(ev) || !pChar) return;
    // Here the balance is tested in every case, because even with all free spins left the ten-spin
    // costs 112.
    if (pChar->rmb < uint32_t(TurntableMenu::TenPrice(FreeUsed()))) {
        AskRecharge();
        return;
    }
    SpinAfterPetTest(true);
}

void ClickTurntableSeeButton(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    if (DForm* f = static_cast<TurntableMenu*>(param)->pFormTotal) f->Open(1);
}

void ClickTurntableGiftButton(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev)) return;
    // The parameter is the gift index from 0, so the first gift arrives as null and null is a
    // valid value.
    if (TurntableCenter* c = Center()) c->RequestForGift(int(reinterpret_cast<intptr_t>(param)));
}

void ClickCloseTurntableGet(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    static_cast<TurntableMenu*>(param)->CloseGet();
}

void ClickOKToCloseMenu(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    static_cast<TurntableMenu*>(param)->CloseGetTen();
}

void ShowSlaveInfoExEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !pMainMenu || !pMainMenu->pSlaveInfoMenu) return;
    pMainMenu->pSlaveInfoMenu->OpenByID(int(reinterpret_cast<intptr_t>(param)));
}

// Set on reused icons whose prize has no info window, so a tap does nothing, whatever handler an
// earlier prize left.
void NoTap(InterfaceEvent*, void*) {}

void QualityGlow(DComponent* c, int quality) {
    // Other qualities leave the slot as it is, which is why OpenGetTen clears it first.
    if (quality == 3) c->SetEffect(kGlowRare, kEffectSlot);
    else if (quality == 2) c->SetEffect(kGlowGood, kEffectSlot);
}

ItemExBase* ItemOf(int id) {
    ItemConfig* items = ItemConfig::GetInstance();
    return items ? items->GetItemBase(uint16_t(id)) : nullptr;
}

SlaveBasic* PetOf(int id) {
    SlaveBaseCfg* pets = SlaveBaseCfg::GetInstance();
    return pets ? pets->GetBaseInfo(id) : nullptr;
}

// A pet's head with its quality frame behind it.
void ShowPet(DComponent* c, int petId, bool tapForInfo) {
    c->SetEffect(kGlowRare, kEffectSlot);
    SlaveMenuCtrl::ShowIcon(c, petId, 0);
    if (SlaveBasic* pet = PetOf(petId)) {
        char frame[24];
        // Frame pictures count from 1: quality 0 uses MB_PZ1.png. A pet unknown to the table gets
        // neither frame nor tap.
        std::snprintf(frame, sizeof frame, "MB_PZ%d.png", pet->quality + 1);
        c->SetAddSprByTag(frame, -3, -3, 1, 100, 0, -1);
        if (tapForInfo) c->SetEvent(ShowSlaveInfoExEvent, reinterpret_cast<void*>(intptr_t(petId)));
    }
}

}  // namespace

// Gives 112 with no free spin used and 160 with all three used: (3 * 1600 + 11200) / 100. Each
// used free spin adds 16, the rate for one paid spin within the ten: 7 * 16 = 112 and 10 * 16 =
// 160, against kSpinPrice for a single one.
int TurntableMenu::TenPrice(int freeUsed) { return (freeUsed * 1600 + 11200) / 100; }

// pPointer is looked up inside pForm, and members are initialised in the order the class declares
// them, so pForm must stay declared before it.
TurntableMenu::TurntableMenu()
    : pForm(FormLookup::Form("zhuanzhuanle")),
      pFormTotal(FormLookup::Form("leijicishu")),
      pFormGet(FormLookup::Form("zzlhuode")),
      pPointer(FormLookup::Comp(pForm, "zhizhen")),
      pFormGetTen(FormLookup::Form("zzlhuode2")),
      pTenIcon{},
      pTenText{},
      byTen(0),
      byDirty(1) {
    for (int i = 0; i < kTen; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "sk%d", i + 1);
        pTenIcon[i] = FormLookup::Comp(pFormGetTen, name);
        std::snprintf(name, sizeof name, "s%d", i + 1);
        pTenText[i] = FormLookup::Comp(pFormGetTen, name);
    }
    for (int i = 1; i <= kCells; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "ico%d", i);
        FormLookup::Comp(pForm, name);
    }
    for (const char* c : {"cishu", "price", "zuan", "money", "leijicishu"}) FormLookup::Comp(pForm, c);
    if (DComponent* c = FormLookup::Comp(pForm, "kaishi")) c->SetEvent(ClickTurntableBeginButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "kaishi10")) c->SetEvent(ClickTurntableBeginTenButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "leiji")) c->SetEvent(ClickTurntableSeeButton, this);
    for (int i = 1; i <= kGifts; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "get%d", i);
        if (DComponent* c = FormLookup::Comp(pFormTotal, name))
            c->SetEvent(ClickTurntableGiftButton, reinterpret_cast<void*>(intptr_t(i - 1)));
        std::snprintf(name, sizeof name, "yi%d", i);
        FormLookup::Comp(pFormTotal, name);
    }
    FormLookup::Comp(pFormTotal, "num");
    FormLookup::Comp(pFormGet, "icon");
    FormLookup::Comp(pFormGet, "txtC5");
    if (DComponent* cp = FormLookup::Comp(pFormGet, "ok")) cp->SetEvent(ClickCloseTurntableGet, this);
    if (DComponent* cp = FormLookup::Comp(pFormGetTen, "ok")) cp->SetEvent(ClickOKToCloseMenu, this);
}

void TurntableMenu::Open(int nEffect) {
    byDirty = 1;
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    TurntableCfg* table = TurntableCfg::GetInstance();
    for (int k = 1; k <= kCells && table; k++) {
        char name[8];
        std::snprintf(name, sizeof name, "ico%d", k);
        DComponent* icon = pForm->GetComponent(name);
        const TurntableSlot* slot = table->GetSlot(k);
        if (!icon || !slot) continue;
        if (slot->nPrize >= kFirstItem) {
            if (ItemExBase* item = ItemOf(slot->nPrize)) QualityGlow(icon, item->quality);
            ShowItemInfoOnComp(icon, slot->nPrize, slot->nAmount);
            continue;
        }
        if (slot->nPrize == kPrizePet) {
            // For a pet prize nAmount holds the pet id, not a count, so the count caption is
            // emptied.
            ShowPet(icon, slot->nAmount, true);
            icon->SetCaption("", 0);
            continue;
        }
        if (slot->nPrize == kPrizeGold) icon->SetEffect(kGlowGold, kEffectSlot);
        if (const PrizeWords* w = WordsOf(slot->nPrize)) icon->SetViewSpr(w->picture);
        icon->bCountCaption = true;
        icon->SetCaptionEx("%d", 2, slot->nAmount);
    }
}

void TurntableMenu::ActionStart(unsigned char cell) {
    if (cell < 1 || cell > kCells || !pPointer) return;
    // Cell 1 becomes 0 and the last cell kCells - 1. The target is written before the action code,
    // so the action finds it ready when it starts.
    pPointer->pActionParam = reinterpret_cast<void*>(intptr_t(cell - 1));
    pPointer->byAction = kSpinAction;
}

void TurntableMenu::Update() {
    TurntableCenter* center = Center();
    if (!center) return;
    bool due = false;
    // The signed difference survives the wrap of the 32-bit tick counter: with an end of 5000,
    // tick 4000 gives -1000 and the spin goes on; with an end of 0xFFFFFFF0, tick 0x10 gives 32
    // and it is over. An end of 0 means no spin.
    const bool spinning = center->dwSpinEnd && int32_t(xnGetTickCount() - center->dwSpinEnd) < 0;
    if (spinning) {
        _enableSpin(false);
    } else if (center->CheckSpinEnd()) {
        // Done before the open check below, so the buttons unlock even while the window is closed.
        _enableSpin(true);
        due = true;
    }
    if (!pForm || !pForm->bOpened) return;
    center->RefreshFlag();
    if (DComponent* c = pForm->GetComponent("cishu")) c->SetCaptionEx("%d", 1, kFreeSpins - center->nToday);
    if (DComponent* c = pForm->GetComponent("price")) c->SetCaptionEx("%d", 1, kSpinPrice);
    if (pChar) {
        if (DComponent* c = pForm->GetComponent("zuan")) c->SetCaptionEx("%u", 1, pChar->rmb);
        if (DComponent* c = pForm->GetComponent("money")) c->SetCaptionEx("%u", 1, pChar->money);
    }
    if (due) {
        if (byTen) {
            // Cleared before the pop-up, so the next single spin is not taken for a ten-spin.
            byTen = 0;
            OpenGetTen(center->byTenResult, kTen);
        } else if (center->byResult != 0) {
            _showSingle(center->byResult);
        }
    }
    // Only the low 16 bits of nTotal count as the total: 0x10005 draws 5.
    _drawGifts(center->nTotal & 0xFFFF, center->nGifts);
}

void TurntableMenu::_enableSpin(bool enable) {
    if (!pForm) return;
    // Both buttons switch together, so neither can start a second spin while the pointer turns.
    for (const char* name : {"kaishi", "kaishi10"})
        if (DComponent* c = pForm->GetComponent(name)) c->SetEnable(enable);
}

void TurntableMenu::_showSingle(uint8_t cell) {
    TurntableCfg* table = TurntableCfg::GetInstance();
    const TurntableSlot* slot = table ? table->GetSlot(cell) : nullptr;
    if (!slot || !pFormGet) return;
    DComponent* icon = pFormGet->GetComponent("icon");
    char text[128] = "";
    if (icon) {
        // The one icon serves prize after prize: the glow and pet frame of the last one are
        // removed here, before the new prize draws its own.
        icon->ClearEffect();
        icon->SetAddSprByTag("", 0, 0, 1, 100, 0, -1);
    }
    if (slot->nPrize >= kFirstItem) {
        if (icon) ShowItemInfoOnComp(icon, slot->nPrize, slot->nAmount);
        if (ItemExBase* item = ItemOf(slot->nPrize)) std::snprintf(text, sizeof text, kGotItem, item->name.c_str(), slot->nAmount);
    } else if (icon) {
        icon->SetEvent(NoTap, nullptr);
        if (slot->nPrize == kPrizePet) {
            ShowPet(icon, slot->nAmount, false);
            if (SlaveBasic* pet = PetOf(slot->nAmount)) std::snprintf(text, sizeof text, kGotPet, pet->name.c_str());
            icon->SetCaption("", 0);
        } else {
            if (const PrizeWords* w = WordsOf(slot->nPrize)) {
                icon->SetViewSpr(w->picture);
                // An amount of 500 with the gold entry gives 获得500金币; an id without an entry
                // leaves the text empty.
                std::snprintf(text, sizeof text, w->got, slot->nAmount);
            }
            icon->bCountCaption = true;
            icon->SetCaptionEx("%d", 2, slot->nAmount);
        }
    }
    // The text goes through %s because an item or pet name could hold a percent sign.
    if (DComponent* c = pFormGet->GetComponent("txtC5")) c->SetCaptionEx("%s", 1, text);
    OpenGet();
}

// Uses pForm without a test of its own; Update has made that test before the call.
void TurntableMenu::_drawGifts(int total, int claimed) {
    if (DComponent* c = pForm->GetComponent("leijicishu")) c->SetCaptionEx("%d", 1, total);
    if (pFormTotal)
        if (DComponent* c = pFormTotal->GetComponent("num")) c->SetCaptionEx("%d", 1, total);
    DComponent* see = pForm->GetComponent("leiji");
    if (see) {
        see->SetViewSpr("MB_WUJIANGLI.png");
        see->SetCaption("", 1);
    }
    TurntableCfg* table = TurntableCfg::GetInstance();
    bool firstShown = false;
    for (int n = 1; n <= kGifts && pFormTotal; n++) {
        char name[8];
        std::snprintf(name, sizeof name, "get%d", n);
        DComponent* get = pFormTotal->GetComponent(name);
        std::snprintf(name, sizeof name, "yi%d", n);
        DComponent* mark = pFormTotal->GetComponent(name);
        const TurntableGift* gift =
            table && n <= table->pGiftList->nCount ? static_cast<TurntableGift*>(table->pGiftList->pItems[n - 1]) : nullptr;
        if (!gift || !get || !mark) continue;
        // The spin count is tested first, so a claimed bit matters only once the total is reached;
        // a total equal to nCount is enough.
        if (gift->nCount > total) {
            mark->SetVisible(false);
            get->SetVisible(true);
            get->bNoTouch = true;
            get->SetViewSpr("BT_LINGQU234_H.png");
        } else if (claimed & (1 << (n - 1))) {
            // Bit 0 is gift 1: a claimed value of 5 marks gifts 1 and 3.
            mark->SetVisible(true);
            get->SetVisible(false);
        } else {
            mark->SetVisible(false);
            get->SetVisible(true);
            get->bNoTouch = false;
            get->SetViewSpr("BT_LINGQU234.png");
            if (!firstShown && see) {
                // The "leiji" button shows only the first claimable gift in list order, so a later
                // one does not replace it.
                firstShown = true;
                char pic[24];
                ItemExBase* item = ItemOf(gift->nItem);
                std::snprintf(pic, sizeof pic, "item/%d.png", item ? item->icon : gift->nItem);
                see->SetViewSpr(pic);
                see->SetCaptionEx("%d", 2, gift->nNum);
            }
        }
    }
}

void TurntableMenu::OpenGet() {
    if (pFormGet) pFormGet->Open(2);
}

void TurntableMenu::CloseGet() {
    if (pFormGet) pFormGet->Close();
}

void TurntableMenu::OpenGetTen(unsigned char* results, int n) {
    TurntableCfg* table = TurntableCfg::GetInstance();
    for (int p = 0; p < n && p < kTen && results && table; p++) {
        // A result of 0 fills no place; its icon picture and text stay as the last ReFreshGiftTen
        // left them.
        const TurntableSlot* slot = results[p] ? table->GetSlot(results[p]) : nullptr;
        DComponent* icon = pTenIcon[p];
        if (!slot || !icon) continue;
        // Clears the glow of the last ten-spin, since QualityGlow sets none for lower qualities
        // and ReFreshGiftTen does not touch effects.
        icon->SetEffect(0, kEffectSlot);
        char text[128] = "";
        if (slot->nPrize >= kFirstItem) {
            ShowItemInfoOnComp(icon, slot->nPrize, slot->nAmount);
            if (ItemExBase* item = ItemOf(slot->nPrize)) {
                std::snprintf(text, sizeof text, kListItem, item->name.c_str(), slot->nAmount);
                QualityGlow(icon, item->quality);
            }
        } else {
            icon->SetEvent(NoTap, nullptr);
            if (slot->nPrize == kPrizePet) {
                ShowPet(icon, slot->nAmount, false);
                if (SlaveBasic* pet = PetOf(slot->nAmount)) std::snprintf(text, sizeof text, kListPet, pet->name.c_str());
            } else if (const PrizeWords* w = WordsOf(slot->nPrize)) {
                icon->SetViewSpr(w->picture);
                std::snprintf(text, sizeof text, w->list, slot->nAmount);
            }
        }
        if (pTenText[p]) pTenText[p]->SetCaptionEx("%s", 1, text);
    }
    if (pFormGetTen) pFormGetTen->Open(2);
    if (pMainMenu) pMainMenu->PlayEffect(kTenEffect);
}

void TurntableMenu::ReFreshGiftTen() {
    // CloseGetTen empties the places through this loop, so a place that the next ten results skip
    // shows no old picture or text.
    for (int i = 0; i < kTen; i++) {
        if (pTenIcon[i]) pTenIcon[i]->SetViewSpr("");
        if (pTenText[i]) pTenText[i]->SetCaption("", 0);
    }
}

void TurntableMenu::CloseGetTen() {
    ReFreshGiftTen();
    if (pFormGetTen) pFormGetTen->Close();
}
