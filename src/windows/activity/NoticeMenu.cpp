#include "windows/activity/NoticeMenu.h"

#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr uint8_t kCmdNotice = 120;

}  // namespace

NoticeMenu::NoticeMenu() {
    pForm = FormLookup::Form("hdgx");
    FormLookup::Comp(pForm, "txt");
}

void NoticeMenu::Open(int) {
    if (!pForm) return;
    if (pChar) pChar->SendCmd(UserData::kGroup, kCmdNotice);
    pForm->Open(1);
}

void NoticeMenu::InitNotice(char* text) {
    strNotice = text ? text : "";
    if (pForm)
        if (DComponent* cp = pForm->GetComponent("txt")) cp->SetCaption(strNotice.c_str(), 0);
}
