/*
 * Shows another player's worn items, power and figure from a record handed to Open, and offers
 * actions on that player. The constructor binds the slots and buttons with their index as the
 * event's user value; the callbacks find the window through pMainMenu and pass the index to
 * ClickSlot or ClickButton. Those two read the record pointer that Open stored, so the record must
 * stay alive until Close or until another Open replaces it.
 */
#include "windows/hud/SelObjInfoMenu.h"

#include <cstdint>
#include <cstring>

#include "state/RankCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjHandleMenu.h"
#include "windows/social/ChatMenu.h"

// The position is the index into the record's pItems, and the component numbers do not follow it:
// item 0 goes to "zb4" and item 9 to "zb5". Reordering the names would show items in the wrong
// boxes.
const char* const szSelObjEquipComp[SelObjInfoMenu::kSlots] = {"zb4", "zb2", "zb3", "zb1", "zb10",
                                                               "zb7", "zb6", "zb9", "zb8", "zb5"};

namespace {

const char kBlockTip[] = "\xcc\xed\xbc\xd3\xc6\xc1\xb1\xce";   // "添加屏蔽"
constexpr int kViewMode = 6;
constexpr int kStandDir = 5;
constexpr uint8_t kSecondWeaponJob = 2;
constexpr size_t kNameWidth = 20;

// The order must match kButtons in the constructor, whose index arrives here: "hy" is entry 2 and
// so BTN_FRIEND.
enum Button { BTN_CHAT, BTN_TEAM, BTN_FRIEND, BTN_MAIL, BTN_BLOCK };

// Null while there is no main menu; clicks are then ignored.
SelObjInfoMenu* Menu() { return pMainMenu ? pMainMenu->pSelObjInfoMenu : nullptr; }

void ClickViewEquipEvent(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (SelObjInfoMenu* m = Menu()) m->ClickSlot(int(reinterpret_cast<intptr_t>(param)));
}

void ClickViewPlayerButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (SelObjInfoMenu* m = Menu()) m->ClickButton(int(reinterpret_cast<intptr_t>(param)));
}

// This button has no index to carry, so its user value is the window itself and null can be
// refused.
void CloseViewPlayerEvent(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<SelObjInfoMenu*>(param)->Close();
}

// Index 0 becomes a null pointer. The slot and button callbacks therefore must not treat a null
// param as missing, or slot 0 and the chat button would stop working.
void* Value(int v) { return reinterpret_cast<void*>(intptr_t(v)); }

}  // namespace

SelObjInfoMenu::SelObjInfoMenu() : pForm(FormLookup::Form("chakan")), pEquip{}, pInfo(nullptr) {
    for (int i = 0; i < kSlots; i++) {
        pEquip[i] = FormLookup::Comp(pForm, szSelObjEquipComp[i]);
        if (pEquip[i]) pEquip[i]->SetEvent(ClickViewEquipEvent, Value(i));
    }
    static const char* const kButtons[] = {"sl", "zd", "hy", "xx", "pb"};
    for (int i = 0; i < 5; i++)
        if (DComponent* b = FormLookup::Comp(pForm, kButtons[i])) b->SetEvent(ClickViewPlayerButton, Value(i));
    if (DComponent* close = FormLookup::Comp(pForm, "close")) close->SetEvent(CloseViewPlayerEvent, this);
}

// Empties both weapon layers. Open does this first because a player without a weapon sets none,
// and the figure would otherwise keep the weapon of the player shown before.
void SelObjInfoMenu::ClearWeapon() {
    if (!pForm) return;
    for (const char* name : {"model3", "model2"})
        if (DComponent* c = pForm->GetComponent(name)) c->SetCartoonAction("", "", 0, 100, false);
}

void SelObjInfoMenu::Open(ClientUserInfo* info) {
    // With a null record the form and the record already shown stay as they are.
    if (!pForm || !info) return;
    ClearWeapon();
    pInfo = info;
    for (int i = 0; i < kSlots; i++) {
        DComponent* slot = pEquip[i];
        if (!slot) continue;
        if (info->pItems[i]) {
            SetItemToDCom(slot, info->pItems[i]);
        } else {
            // The components are reused from one player to the next, so an empty slot has to lose
            // the former item's effect, pictures and tag.
            slot->ClearEffect();
            slot->SetViewSpr("");
            slot->SetAddSprByTag("", 0, 0, 1, 100, 0, 10);
            slot->SetTag(nullptr);
        }
    }
    if (DComponent* power = pForm->GetComponent("zd1")) {
        // A power of zero or less is shown as blank, not as "0".
        if (info->nPower > 0)
            power->SetCaptionEx("%d", 1, info->nPower);
        else
            power->SetCaption("", 1);
    }
    DComponent* second = pForm->GetComponent("model2");
    DComponent* first = pForm->GetComponent("model3");
    // Picks the layer that carries the weapon: "model2" for this value of byModel, "model3" for
    // any other. The unused layer is hidden.
    const bool secondHand = info->byModel == kSecondWeaponJob;
    // A body skin of 1500 still shows the weapon; 1501 hides both layers.
    if (info->nBodySkin <= kFullBodySkin) {
        if (second) second->SetVisible(secondHand);
        if (first) first->SetVisible(!secondHand);
        if (info->nWeaponSkin > 0) SetWeaponToDCom(secondHand ? second : first, info->nWeaponSkin, "stand", kStandDir);
    } else {
        if (second) second->SetVisible(false);
        if (first) first->SetVisible(false);
    }
    SetCharToDCom(pForm->GetComponent("model"), info->nBodySkin, "stand", kStandDir);
    pForm->Open(1);
}

void SelObjInfoMenu::Close() {
    if (pForm) pForm->Close();
    // With the pointer gone, a late click on a slot or button returns at once instead of reading a
    // record that the caller may have dropped.
    pInfo = nullptr;
}

// Ignores an index outside 0 to 9 and an empty slot, so the tooltip opens only for an item that is
// there.
void SelObjInfoMenu::ClickSlot(int slot) {
    if (!pInfo || slot < 0 || slot >= kSlots || !pInfo->pItems[slot]) return;
    if (pMainMenu && pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Open(pInfo->pItems[slot], kViewMode);
}

// No case closes the window, so several actions can follow one another. The invitation goes by the
// player's id, while chat, friend and mail use the name copied below.
void SelObjInfoMenu::ClickButton(int button) {
    if (!pInfo) return;
    char name[kNameWidth + 1] = {0};
    // The field is copied at full width; the extra zero byte ends a name of exactly 20 bytes.
    std::memcpy(name, pInfo->szName, kNameWidth);
    switch (button) {
    case BTN_CHAT:
        if (pMainMenu && pMainMenu->pChatMenu) {
            pMainMenu->pChatMenu->Open();
            pMainMenu->pChatMenu->SetTargent(name);
        }
        break;
    case BTN_TEAM:
        if (pChar) pChar->InvitePlayer(pInfo->dwUin);
        break;
    case BTN_FRIEND:
        SelObjHandleMenu::RequestFriend(name);
        break;
    case BTN_MAIL:
        SelObjHandleMenu::WriteMailTo(name);
        break;
    case BTN_BLOCK:
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kBlockTip);
        break;
    default:
        break;
    }
}
