/*
 * Runs the form for founding a guild: a name and a choice between two options. The option lives in
 * byOption, a click flips it and Refresh shows it, while the name stays in the edit field until
 * Create reads it. Create checks the name, sends the request and closes the form.
 */
#include "windows/social/FamilyCreateMenu.h"

#include <cstring>

#include "net/PacketWriter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/WindowAheadCenter.h"

namespace {

namespace FP = FamilyPacket;


// 军团名长度不正确
const char kBadName[] = "\xbe\xfc\xcd\xc5\xc3\xfb\xb3\xa4\xb6\xc8\xb2\xbb\xd5\xfd\xc8\xb7";  // 军团名长度不正确

// Both option buttons share this handler, so a click on either one switches to the other option,
// even on the one already chosen.
void ClickOption(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    FamilyCreateMenu* menu = static_cast<FamilyCreateMenu*>(param);
    menu->byOption = menu->byOption ? 0 : 1;
    menu->Refresh();
}

void ClickCreate(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<FamilyCreateMenu*>(param)->Create();
}

}  // namespace

FamilyCreateMenu::FamilyCreateMenu() : byOption(0), pForm(FormLookup::Form("juntuan7")) {
    if (DComponent* cp = FormLookup::Comp(pForm, "ok")) cp->SetEvent(ClickCreate, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "gg1")) cp->SetEvent(ClickOption, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "gg2")) cp->SetEvent(ClickOption, this);
    for (const char* c : {"name", "g1", "g2"}) FormLookup::Comp(pForm, c);
}

// byOption is not reset here, so a form opened again shows the earlier choice; Refresh brings the
// marks in line with it.
void FamilyCreateMenu::Open() {
    if (!pForm) return;
    if (DComponent* cp = FormLookup::Comp(pForm, "name")) cp->SetEdit("");
    pForm->Open(1);
    Refresh();
}

// byOption is 0 or 1, so exactly one of the two marks is visible.
void FamilyCreateMenu::Refresh() {
    if (DComponent* cp = FormLookup::Comp(pForm, "g1")) cp->SetVisible(byOption == 0);
    if (DComponent* cp = FormLookup::Comp(pForm, "g2")) cp->SetVisible(byOption == 1);
}

void FamilyCreateMenu::Create() {
    if (!pForm || !pChar) return;
    DComponent* edit = pForm->GetComponent("name");
    const char* name = edit ? edit->GetEdit() : nullptr;
    // Length is counted in bytes, as the packet field is, so a two-byte character counts as two. A
    // missing edit field or text counts as 0 and is refused like an empty name.
    const size_t len = name ? std::strlen(name) : 0;
    // Refused, never cut: a cut name would not be the one the player typed.
    if (len == 0 || len > size_t(kNameMax)) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kBadName);
        return;
    }
    PacketWriter w(FP::kGroup, FP::REQ_CREATE, FP::kCreateSize);
    w.PutText(FP::kCreateName, FP::kCreateNameWidth, name);
    w.PutU8(FP::kCreateOption, byOption);
    // The form closes once the request is handed over, without waiting for the result; a refused
    // name returns earlier and leaves it open for correction.
    pChar->SendPacket(w.Packet());
    pForm->Close();
    // The founding's answer opens the guild's window.
    if (pMainMenu && pMainMenu->pWindowAhead) pMainMenu->pWindowAhead->Ask("juntuan1");
}
