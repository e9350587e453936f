#include "windows/activity/NoticeMenu.h"

#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"

namespace {

const char kNoNotice[] = "\xd4\xdd\xce\xde\xb8\xfc\xd0\xc2";  // 暂无更新

}  // namespace

NoticeMenu::NoticeMenu() {
    pForm = FormLookup::Form("hdgx");
    FormLookup::Comp(pForm, "txt");
}

void NoticeMenu::Open(int) {
    if (!pForm) return;
    if (pChar) pChar->SendCmd(PlayerPacket::kGroup, PlayerPacket::REQ_NOTICE);
    pForm->Open(1);
}

void NoticeMenu::InitNotice(char* text) {
    if (!pForm) return;
    DComponent* cp = pForm->GetComponent("txt");
    SpecialTextCenter* runs = cp ? cp->pSText : nullptr;
    if (!runs) return;
    runs->ClearSText();
    const std::string all = text ? text : "";
    strNotice = all;
    if (all.empty()) {
        runs->AddSText(1, 0, true, kNoNotice, 255, 255, 255);
        return;
    }
    // One line per "|"-separated piece, empty pieces kept. The text is walked by whole GBK
    // characters: a "|" byte can also be the second half of a character.
    int id = 0;
    size_t start = 0, at = 0;
    while (at <= all.size()) {
        if (at == all.size() || all[at] == '|') {
            runs->AddSText(id++, 0, true, all.substr(start, at - start).c_str(), 255, 255, 255);
            start = at + 1;
            ++at;
            continue;
        }
        at += (static_cast<unsigned char>(all[at]) >= 0x81 && at + 1 < all.size()) ? 2 : 1;
    }
}
