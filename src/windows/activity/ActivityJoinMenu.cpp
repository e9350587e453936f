#include "windows/activity/ActivityJoinMenu.h"

#include <cstring>

#include "core/xnList.h"
#include "state/GameActivityCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/ActivityMenu.h"

namespace {

GameActivityCenter* Center() { return pChar ? pChar->activityCenter : nullptr; }

void ActivityJoinButtonEvent(int row, char* name, void* param) {
    GameActivityCenter* center = Center();
    if (!center || !name || !param || row < 0 || row >= center->pListStarted->nCount) return;
    if (std::strcmp(name, "go") == 0)
        center->RequestEnterEx(row);
    else
        static_cast<ActivityJoinMenu*>(param)->nSel = row;
}

void ClickJoinFramDown(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    DForm* form = static_cast<ActivityJoinMenu*>(param)->pForm;
    if (CCtrlFrame* list = form ? form->pFrame : nullptr) list->nMoveY += list->nPageSize;
}

}  // namespace

ActivityJoinMenu::ActivityJoinMenu() : nSel(0), pForm(FormLookup::Form("huodong2")) {
    ActivityAttachRows(pForm, ActivityJoinButtonEvent, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "down")) cp->SetEvent(ClickJoinFramDown, this);
    FormLookup::Comp(pForm, "ms");
}

void ActivityJoinMenu::OpenFrom() {
    if (!pForm) return;
    GameActivityCenter* center = Center();
    ActivityFillRows(pForm->pFrame, center ? center->pListStarted : nullptr, false);
    pForm->Open(1);
}

void ActivityJoinMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    GameActivityCenter* center = Center();
    ActivityShowSelection(pForm, center ? center->pListStarted : nullptr, nSel);
}

void ActivityJoinMenu::CloseForm() {
    if (pForm) pForm->Close();
}
