/*
 * Lists the players seeking a partner and lets the player join or leave that search or chat with a
 * seeker. Open asks MarryClient for the list, and the rows are built later, when Update finds
 * byRequestChanged set on an open form. A row click only stores its index in nSelect; Update draws
 * the mark from it and TalkToSelected uses it to pick the record. Joining and leaving go through a
 * confirmation box first, whose callbacks look MarryClient up again instead of holding a pointer
 * while the box is open.
 */
#include "windows/social/MarryListMenu.h"

#include "core/xnList.h"
#include "state/MarryClient.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/social/ChatMenu.h"

namespace {

const char kAskSeek[] =
    "\xd5\xf7\xbb\xe9\xba\xf3\xa3\xac\xc4\xfa\xbf\xc9\xd2\xd4\xb5\xc8\xb4\xfd\xd3\xd0\xd4\xb5\xc8\xcb\xb3\xf6\xcf\xd6"  // 征婚后，您可以等待有缘人出现
    "\xa3\xac\xca\xc7\xb7\xf1\xc8\xb7\xb6\xa8\xd5\xf7\xbb\xe9\xa3\xbf";  // 征婚后，您可以等待有缘人出现，是否确定征婚？
const char kAskCancel[] = "\xca\xc7\xb7\xf1\xc8\xa1\xcf\xfb\xd5\xf7\xbb\xe9\xa3\xbf";  // 是否取消征婚？
const char kMale[] = "\xc4\xd0";    // 男
const char kFemale[] = "\xc5\xae";  // 女
constexpr unsigned char kAskOkCancel = 1;

MarryClient* Marry() { return pChar ? pChar->marryClient : nullptr; }

const char* JobName(int job) { return job >= 0 && job < 5 ? szJobTxt[job] : szJobTxt[0]; }

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// Only answer 1 sends the request; any other answer leaves the search as it was.
void MakesureMarryInstruct(void*, int answer) {
    if (answer == 1)
        if (MarryClient* m = Marry()) m->RequestInstruct();
}

void MakesureCancelInstruct(void*, int answer) {
    if (answer == 1)
        if (MarryClient* m = Marry()) m->CancelInstruct();
}

void ClickMarryInstructButton(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu) pMainMenu->PopAskMsgBox(kAskSeek, MakesureMarryInstruct, nullptr, kAskOkCancel);
}

void ClickCancelInstructButton(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu) pMainMenu->PopAskMsgBox(kAskCancel, MakesureCancelInstruct, nullptr, kAskOkCancel);
}

void ClickMarryTalkButton(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryListMenu*>(param)->TalkToSelected();
}

void MarryCFClickEvent(int row, char*, void* param) {
    if (param) static_cast<MarryListMenu*>(param)->nSelect = row;
}

void Show(DForm* form, const char* name, bool shown) {
    if (DComponent* c = form ? form->GetComponent(name) : nullptr) c->SetVisible(shown);
}

}  // namespace

MarryListMenu::MarryListMenu() : nSelect(-1) {
    pForm = FormLookup::Form("jiehun1");
    static const char* const kRow[] = {"xz", "x1", "name", "job", "lv", "org", "gender"};
    if (DComponent* row = FormLookup::Comp(pForm, "n1")) {
        // The row component "n1" serves as the measure: with a row 40 high the list gets 6 * 40 =
        // 240.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "n1", kRow, 7)) {
            list->nPageSize = row->nH;
            list->SetEventEx(MarryCFClickEvent, this);
        }
    }
    if (DComponent* st = FormLookup::Comp(pForm, "st")) st->SetEvent(ClickMarryInstructButton, this);
    if (DComponent* qx = FormLookup::Comp(pForm, "qx")) qx->SetEvent(ClickCancelInstructButton, this);
    if (DComponent* sl = FormLookup::Comp(pForm, "sl")) sl->SetEvent(ClickMarryTalkButton, this);
}

void MarryListMenu::Open(int nEffect) {
    MarryClient* marry = Marry();
    // Once a marriage record exists the couple tab group opens at its tab 0 instead. The return
    // applies even when that group is missing, so the seeker form stays shut for such a player.
    if (marry && marry->pListMarry->nCount > 0) {
        if (pMainMenu && pMainMenu->pMarryTab) pMainMenu->pMarryTab->Open(nEffect, 0);
        return;
    }
    // The form opens without waiting for the answer and shows the rows it already has until the
    // change flag is set.
    if (marry) marry->GetRequestList();
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarryListMenu::Close() {
    if (pForm) pForm->Close();
}

void MarryListMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    MarryClient* marry = Marry();
    CCtrlFrame* list = pForm->pFrame;
    if (!marry) return;
    xnList* seekers = marry->pListRequest;
    // The flag is cleared only when the rows can really be rebuilt. A change that comes in while
    // the form is closed or has no list frame stays pending for a later Update.
    if (marry->byRequestChanged && list) {
        marry->byRequestChanged = 0;
        list->SetFPCnt(seekers->nCount, false, false);
        // One text serves every row: the country is the player's own and is not read from the
        // seeker's record.
        const char* country = CountryText(pChar ? pChar->country : 0);
        for (int i = 0; i < seekers->nCount; i++) {
            const MarryRequest* s = static_cast<const MarryRequest*>(seekers->pItems[i]);
            list->SetFPCompCaption(i, "name", s->szName, 1);
            list->SetFPCompCaption(i, "job", JobName(s->byJob), 1);
            if (DComponent* lv = list->GetFPComp(i, "lv")) lv->SetCaptionEx("%d", 1, s->byLv);
            list->SetFPCompCaption(i, "org", country, 1);
            // Sex 1 shows as male and every other value as female.
            list->SetFPCompCaption(i, "gender", s->bySex == 1 ? kMale : kFemale, 1);
        }
    }
    Show(pForm, "st", marry->bySeeking != 1);
    Show(pForm, "qx", marry->bySeeking == 1);
    // Compared by row index, so -1 or an index past the last row leaves every mark hidden. After a
    // rebuild the mark stays on the same row number, whoever is now in it.
    for (int i = 0; list && i < seekers->nCount; i++)
        if (DComponent* xz = list->GetFPComp(i, "xz")) xz->SetVisible(i == nSelect);
}

void MarryListMenu::TalkToSelected() {
    MarryClient* marry = Marry();
    // nSelect is not reset when the list shrinks, so it is checked against the current count: with
    // 3 seekers left, a stored 4 ends here.
    if (!marry || nSelect < 0 || nSelect >= marry->pListRequest->nCount || !pChar) return;
    MarryRequest* s = static_cast<MarryRequest*>(marry->pListRequest->pItems[nSelect]);
    if (s->dwUin == pChar->uin) return;
    // The form closes even if no chat window is available. The record s lives in MarryClient's
    // list and not in the form, and its name is still needed below.
    Close();
    if (!pMainMenu || !pMainMenu->pChatMenu) return;
    pMainMenu->pChatMenu->Open();
    pMainMenu->pChatMenu->SetTargent(s->szName);
}
