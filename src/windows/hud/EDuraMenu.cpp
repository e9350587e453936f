/*
 * Keeps a warning form with one icon per worn piece at durability 0, and the repair dialog that a
 * click on it opens. The constructor looks up both forms and binds their components with the menu
 * as user data, so the free click handlers can get back to it. A handler closes the dialog and
 * passes the work on, as a server command, a call to the item centre or another window. Update()
 * derives the icons from the worn items again on each call, so no durability is cached here.
 */
#include "windows/hud/EDuraMenu.h"

#include <cstdio>

#include "core/CSoundCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/trade/VipMenu.h"

namespace {

// "钻石不足"
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3";  // 钻石不足
const char kHammer[] = "Sound/hammer";

// Gives null for anything but a click, so a handler needs one test for both a wrong event and a
// missing menu. The cast is unchecked: param must be the EDuraMenu passed when the handler was
// bound.
EDuraMenu* Window(InterfaceEvent* event, void* param) {
    return event && event->byEvent == INTERFACE_EVENT_CLICK ? static_cast<EDuraMenu*>(param) : nullptr;
}

void CloseFix(EDuraMenu* w) {
    if (w->pFormFix) w->pFormFix->Close();
}

void Hammer() {
    if (g_pSoundCenter) g_pSoundCenter->PlayerEffect(kHammer, false);
}

void ClickOpenFixMenu(InterfaceEvent* event, void* param) {
    EDuraMenu* w = Window(event, param);
    if (!w || !w->pFormFix) return;
    // The price is worked out at the click and is not refreshed while the dialog stays open.
    if (DComponent* money = w->pFormFix->GetComponent("money")) money->SetCaptionEx("%d", 0, GetFixNeedGold());
    w->pFormFix->Open(2);
}

void ClickGoFixMenu(InterfaceEvent* event, void* param) {
    EDuraMenu* w = Window(event, param);
    if (!w) return;
    CloseFix(w);
    if (!pChar) return;
    // VIP level 2 ends in GoForFix() without a command; level 3 is the first that sends the repair
    // command from here.
    if (pChar->GetVipLvl() < EDuraMenu::kFixVipLevel) {
        if (pChar->itemCenter) pChar->itemCenter->GoForFix();
        return;
    }
    // The gold test is the server's.
    Hammer();
    pChar->SendCmd(EDuraMenu::kItemGroup, EDuraMenu::kFixGoldCmd);
}

void ClickGoFixExMenu(InterfaceEvent* event, void* param) {
    EDuraMenu* w = Window(event, param);
    if (!w || !pChar) return;
    // Diamonds, unlike gold, are tested before sending. With too few the dialog stays open,
    // because CloseFix() comes after this return.
    if (pChar->GetRmb() < EDuraMenu::kFixDiamonds) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoDiamonds);
        return;
    }
    Hammer();
    pChar->SendCmd(EDuraMenu::kItemGroup, EDuraMenu::kFixDiamondCmd);
    CloseFix(w);
}

void ClickCloseFixMenu(InterfaceEvent* event, void* param) {
    if (EDuraMenu* w = Window(event, param)) CloseFix(w);
}

void ClickFixVip(InterfaceEvent* event, void* param) {
    EDuraMenu* w = Window(event, param);
    if (!w) return;
    CloseFix(w);
    if (pMainMenu && pMainMenu->pVipMenu) pMainMenu->pVipMenu->Open();
}

void Bind(DForm* form, const char* name, InterfaceEventFn fn, void* user) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetEvent(fn, user);
}

}  // namespace

EDuraMenu::EDuraMenu() : pForm(FormLookup::Form("xiuli2")), pFormFix(FormLookup::Form("xiuli")), pIcon{} {
    // Missing icons are skipped: the file may give fewer than ten.
    for (int i = 0; pForm && i < kSlots; i++) {
        // The longest name is "di10", five bytes with its terminator.
        char name[8];
        std::snprintf(name, sizeof name, "di%d", i + 1);
        pIcon[i] = pForm->GetComponent(name);
        if (pIcon[i]) pIcon[i]->SetEvent(ClickOpenFixMenu, this);
    }
    // "di0" opens the dialog too but is not in pIcon, so Update() leaves its visibility alone.
    Bind(pForm, "di0", ClickOpenFixMenu, this);
    Bind(pFormFix, "ok", ClickGoFixMenu, this);
    Bind(pFormFix, "ok2", ClickGoFixExMenu, this);
    Bind(pFormFix, "no", ClickCloseFixMenu, this);
    Bind(pFormFix, "vip", ClickFixVip, this);
    FormLookup::Comp(pFormFix, "money");
}

void EDuraMenu::Open() {
    if (pForm) pForm->Open(1);
}

void EDuraMenu::Close() {
    if (pForm) pForm->Close();
}

void EDuraMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    for (int i = 0; i < kSlots; i++) {
        if (!pIcon[i]) continue;
        const ItemObj* worn = items ? items->GetEquipBySlot(i) : nullptr;
        // An empty slot hides its icon, and so does a missing character or item centre, since worn
        // is then null for all slots.
        pIcon[i]->SetVisible(worn && worn->GetVal(3) == 0);
    }
}
