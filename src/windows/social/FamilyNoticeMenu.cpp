#include "windows/social/FamilyNoticeMenu.h"

#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

const char kTitle[] = "\xca\xe4\xc8\xeb\xbe\xfc\xcd\xc5\xb9\xab\xb8\xe6";  // "输入军团公告"
constexpr uint8_t kGuildGroup = 51, kCmdNotice = 23;

void ClickNoticeOk(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<FamilyNoticeMenu*>(param)->SendNotice();
}

}  // namespace

FamilyNoticeMenu::FamilyNoticeMenu() : pForm(FormLookup::Form("juntuan9")) {
    if (DComponent* cp = FormLookup::Comp(pForm, "ok")) cp->SetEvent(ClickNoticeOk, this);
    FormLookup::Comp(pForm, "title");
    FormLookup::Comp(pForm, "txt");
}

void FamilyNoticeMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    if (DComponent* cp = FormLookup::Comp(pForm, "title")) cp->SetCaption(kTitle, 1);
    if (DComponent* cp = FormLookup::Comp(pForm, "txt")) cp->SetEdit("");
}

void FamilyNoticeMenu::SendNotice() {
    if (!pChar || !pForm) return;
    DComponent* edit = FormLookup::Comp(pForm, "txt");
    const char* text = edit ? edit->GetEdit() : nullptr;
    PacketWriter w(kGuildGroup, kCmdNotice, kNoticeBytes);
    w.PutText(0, kNoticeBytes, text ? text : "");
    pChar->SendPacket(w.Packet());
}
