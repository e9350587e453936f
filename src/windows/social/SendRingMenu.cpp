/*
 * Lets the player pick one of three rings and send it, and shows how many may still be given
 * today. The radio group holds the choice, SendChosenRing passes it to the marriage client, and
 * Update derives the remaining count from a server flag.
 */
#include "windows/social/SendRingMenu.h"

#include "core/xnClamp.h"
#include "state/ClientFlagCenter.h"
#include "state/MarryClient.h"
#include "state/UserData.h"
#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

void ClickSendRingButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<SendRingMenu*>(param)->SendChosenRing();
}

}  // namespace

SendRingMenu::SendRingMenu() : pForm(FormLookup::Form("jiehun5")), pRadio(nullptr) {
    DComponent* rings[3] = {FormLookup::Comp(pForm, "g1"), FormLookup::Comp(pForm, "g2"),
                            FormLookup::Comp(pForm, "g3")};
    // The radio group needs all three buttons; otherwise pRadio stays null and sending falls back
    // to choice 0.
    if (rings[0] && rings[1] && rings[2]) {
        pRadio = new CCtrlRadio(rings, 3);
        pRadio->SetSel(0);
    }
    if (DComponent* song = FormLookup::Comp(pForm, "song")) song->SetEvent(ClickSendRingButton, this);
    FormLookup::Comp(pForm, "ci");
}

SendRingMenu::~SendRingMenu() { delete pRadio; }

void SendRingMenu::Open() {
    if (pForm) pForm->Open(2);
}

void SendRingMenu::Update() {
    if (!pForm) return;
    const int given = pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(kRingFlag) : 0;
    // Widened so that an extreme flag value cannot overflow the subtraction. 2 given shows 3; 7
    // given shows 0.
    const int64_t left = int64_t(kRingsPerDay) - given;
    if (DComponent* cp = pForm->GetComponent("ci")) cp->SetCaptionEx("%d", 1, int(xnClampI64(left, 0, INT32_MAX)));
}

int SendRingMenu::SendChosenRing() {
    MarryClient* marry = pChar ? pChar->marryClient : nullptr;
    const int choice = pRadio ? pRadio->GetSel() : 0;
    if (!marry || choice < 0 || choice > 2) return 0;
    return marry->SendRing(static_cast<unsigned char>(choice));
}
