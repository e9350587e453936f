/*
 * Lets an officer type a new guild notice and sends it. Opening the dialog clears the field; the
 * confirm button checks the text's length and the player's duty, and the dialog closes only once
 * the notice has gone out.
 */
#include "windows/social/FamilyNoticeMenu.h"

#include <cstring>

#include "net/PacketWriter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kTitle[] = "\xca\xe4\xc8\xeb\xbe\xfc\xcd\xc5\xb9\xab\xb8\xe6";  // "输入军团公告"
// 军团公告不得超过100个字符
const char kTooLong[] = "\xbe\xfc\xcd\xc5\xb9\xab\xb8\xe6\xb2\xbb\xb5\xc3\xb3\xac\xb9\xfd" "100\xb8\xf6\xd7\xd6\xb7\xfb";  // 军团公告不得超过100个字符
// 没有相应的权限
const char kNoRight[] = "\xc3\xbb\xd3\xd0\xcf\xe0\xd3\xa6\xb5\xc4\xc8\xa8\xcf\xde";  // 没有相应的权限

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
    // Title and field are set again at each opening, so a draft left from an earlier one is lost.
    pForm->Open(1);
    if (DComponent* cp = FormLookup::Comp(pForm, "title")) cp->SetCaption(kTitle, 1);
    if (DComponent* cp = FormLookup::Comp(pForm, "txt")) cp->SetEdit("");
}

void FamilyNoticeMenu::SendNotice() {
    if (!pChar || !pForm) return;
    DComponent* edit = FormLookup::Comp(pForm, "txt");
    const char* text = edit ? edit->GetEdit() : nullptr;
    // A missing field counts as empty text, and empty text passes the length check, so it goes out
    // as an empty notice.
    if (!text) text = "";
    // Refused rather than cut: the field keeps one terminating zero.
    if (std::strlen(text) >= size_t(kNoticeBytes)) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTooLong);
        return;
    }
    // Duty 0 is a plain member. Both refusals return before Close, so the typed text stays in the
    // field.
    if (pChar->homeDuty == 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoRight);
        return;
    }
    PacketWriter w(FamilyPacket::kGroup, FamilyPacket::REQ_NOTICE, FamilyPacket::kNoticeSize);
    w.PutText(0, kNoticeBytes, text);
    pChar->SendPacket(w.Packet());
    pForm->Close();
}
