/*
 * Offers the emoticons of FaceConfig as buttons and hands the chosen one to the chat input. The
 * button number ties it together: Open puts table entry n - 1 on button "bn", the click handler
 * reads n back from the component's name, and Choose turns it into a code.
 */
#include "windows/social/FaceChooseMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnList.h"
#include "data/FaceConfig.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"

namespace {

// Counts as 0 without a table, so Open never touches the list and Choose refuses each number.
int FaceCount() {
    FaceConfig* faces = FaceConfig::GetInstance();
    return faces ? faces->pList->nCount : 0;
}

void ClickFaceIconButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !ev->pComponent) return;
    const char* name = ev->pComponent->GetName();
    // "b12" gives 12. A name with no digits after the "b" gives 0, which Choose rejects.
    if (!name || name[0] != 'b') return;
    static_cast<FaceChooseMenu*>(param)->Choose(std::atoi(name + 1));
}

}  // namespace

// The form may hold fewer buttons than 48; those it has are bound.
FaceChooseMenu::FaceChooseMenu() : pForm(FormLookup::Form("biaoqing")) {
    if (!pForm) return;
    pForm->byZOrder = FORM_ZORDER_CHAT_TIP;
    for (int n = 1; n <= kButtons; n++) {
        char name[8];
        std::snprintf(name, sizeof name, "b%d", n);
        if (DComponent* cp = pForm->GetComponent(name)) cp->SetEvent(ClickFaceIconButton, this);
    }
}

void FaceChooseMenu::Open() {
    if (!pForm) return;
    FaceConfig* faces = FaceConfig::GetInstance();
    const int count = FaceCount();
    for (int n = 1; n <= kButtons; n++) {
        char name[8];
        std::snprintf(name, sizeof name, "b%d", n);
        DComponent* cp = pForm->GetComponent(name);
        if (!cp) continue;
        // Entries are counted from 0 and buttons from 1. Buttons past the end of the table get
        // their picture replaced, so none keeps one from before.
        if (n <= count) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "face/%d/1.png", static_cast<FaceObj*>(faces->pList->pItems[n - 1])->id);
            cp->SetViewSpr(pic);
        } else {
            cp->SetViewSpr("");
        }
    }
    pForm->Open(2);
}

void FaceChooseMenu::Close() {
    if (pForm) pForm->Close();
}

void FaceChooseMenu::Choose(int n) {
    // The number comes from a component's name, so it is checked against both the buttons and the
    // table; a refused one leaves the picker open. Button 5 inserts code 1005.
    if (n < 1 || n > kButtons || n > FaceCount()) return;
    if (pMainMenu && pMainMenu->pChatMenu) pMainMenu->pChatMenu->InsertFace(kFirstCode + n);
    Close();
}
