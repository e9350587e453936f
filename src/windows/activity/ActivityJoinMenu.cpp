/*
 * Draws the started activities with the row helpers of the activity window and lets the player
 * enter one from its row. _fill draws the rows and notes their ids in one go; Update compares
 * those ids with the live list and fills again when they differ. Button clicks pass through
 * ShownIndex, because a drawn row and a list position can drift apart between two updates.
 */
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
    auto* menu = static_cast<ActivityJoinMenu*>(param);
    if (!center || !name || !menu) return;
    // A new list may have come since the rows were drawn: the row enters what it shows.
    const int index = menu->ShownIndex(row);
    if (index < 0) return;
    if (std::strcmp(name, "go") == 0)
        center->RequestEnterEx(index);
    else
        menu->nSel = row;
}

void ClickJoinFramDown(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    DForm* form = static_cast<ActivityJoinMenu*>(param)->pForm;
    // nPageSize is one row height, set by ActivityAttachRows, so a click moves the list on by one
    // row.
    if (CCtrlFrame* list = form ? form->pFrame : nullptr) list->nMoveY += list->nPageSize;
}

}  // namespace

ActivityJoinMenu::ActivityJoinMenu() : nSel(0), pForm(FormLookup::Form("huodong2")) {
    ActivityAttachRows(pForm, ActivityJoinButtonEvent, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "down")) cp->SetEvent(ClickJoinFramDown, this);
    FormLookup::Comp(pForm, "ms");
}

void ActivityJoinMenu::_fill() {
    GameActivityCenter* center = Center();
    xnList* started = center ? center->pListStarted : nullptr;
    ActivityFillRows(pForm->pFrame, started, false);
    // Taken from the very list just drawn, so entry r names the activity on row r.
    m_shownIds = ActivityIds(started);
}

void ActivityJoinMenu::OpenFrom() {
    if (!pForm) return;
    _fill();
    pForm->Open(1);
}

void ActivityJoinMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    GameActivityCenter* center = Center();
    xnList* started = center ? center->pListStarted : nullptr;
    // Order counts as well as content: ids 3, 7 turning into 7, 3 also draw the rows again.
    if (ActivityIds(started) != m_shownIds) _fill();
    ActivityShowSelection(pForm, started, nSel);
}

int ActivityJoinMenu::ShownIndex(int row) const {
    GameActivityCenter* center = Center();
    if (!center || row < 0 || row >= int(m_shownIds.size())) return -1;
    // If ids 3 and 7 were drawn and 3 has since left the list, row 1 now gives index 0 and row 0
    // gives -1.
    return ActivityIndexOf(center->pListStarted, m_shownIds[size_t(row)]);
}

void ActivityJoinMenu::CloseForm() {
    if (pForm) pForm->Close();
}
