/*
 * Offers queued loot items one after another and reports the player's roll or pass to the server.
 * Updata shows the head of the queue and runs its countdown; a button click or the timeout ends in
 * Answer, which sends the choice, removes the head and closes the form. The show tick, zero again
 * after that, lets the next Updata present the following item.
 */
#include "windows/social/TeamDropMenu.h"

#include "core/xnList.h"
#include "core/xnTime.h"
#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/social/DropShowMenu.h"

namespace {

constexpr uint8_t kCmdLoot = 57;
constexpr uint8_t kRoll = 1, kPass = 2;

void ClickNeed(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<TeamDropMenu*>(param)->Answer(kRoll);
}

void ClickPass(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<TeamDropMenu*>(param)->Answer(kPass);
}

}  // namespace

TeamDropMenu::TeamDropMenu()
    : pForm(FormLookup::Form("zuduidiaoluo")), dwShowTick(0), dwCurItem(0), pListItem(xnList::Create()), bDropLogged(false) {
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickPass, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "need")) cp->SetEvent(ClickNeed, this);
    for (const char* c : {"icon", "name", "time"}) FormLookup::Comp(pForm, c);
}

TeamDropMenu::~TeamDropMenu() { pListItem->Free(); }

void TeamDropMenu::AddItem(uint32_t item) { QueueBounded(pListItem, int(item), kMaxQueued, bDropLogged, "loot"); }

// Leaves the queue alone: without Answer's removal, the next Updata shows the same head again with
// a full countdown.
void TeamDropMenu::Close() {
    dwShowTick = 0;
    if (pForm) pForm->Close();
}

void TeamDropMenu::Answer(uint8_t answer) {
    if (pChar) {
        PacketWriter w(UserData::kGroup, kCmdLoot, 9);
        w.PutU8(0, answer);
        w.PutU32(1, pChar->uin);
        w.PutU32(5, dwCurItem);
        pChar->SendPacket(w.Packet());
    }
    if (pListItem->nCount > 0) pListItem->Delete(0);
    Close();
}

void TeamDropMenu::Updata() {
    if (pListItem->nCount == 0) return;
    const uint32_t now = xnGetTickCount();
    if (dwShowTick == 0) {
        dwShowTick = now ? now : 1;
        dwCurItem = uint32_t(xnListGetInt(pListItem, 0));
        if (pForm) pForm->Open(4);
        // The display gets only the low 16 bits of the value, while Answer sends all 32.
        DropShowItem(pForm, uint16_t(dwCurItem));
    }
    const uint32_t gone = now - dwShowTick;
    // At 500 ms the caption reads 19; at exactly 20000 it reads 0, and from 20001 the item is
    // passed.
    if (gone <= kAnswerMs) {
        if (pForm)
            if (DComponent* cp = pForm->GetComponent("time")) cp->SetCaptionEx("%d", 1, int((kAnswerMs - gone) / 1000));
        return;
    }
    Answer(kPass);
}
