/*
 * Fills the visit record list from the player's record map and lets a row lead to that visitor's
 * manor. The constructor builds the scrolling list from the template row "n", and InitMenu refills
 * it on each opening. The two halves meet in the row tag: InitMenu stores the visitor's id there,
 * and the click handler reads it back to request the manor data.
 */
#include "windows/activity/ManorRecordMenu.h"

#include <cstdint>
#include <cstring>

#include "data/ItemConfig.h"
#include "state/FortCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

// One field tells both kinds of visit apart: 9999 or less is a watering, while 10000 and up is
// looked up as an item.
constexpr int kWateringMax = 9999;  // a value above is the id of the stolen item
const char kWatered[] = "%s\xc0\xb4\xd7\xaf\xd4\xb0\xb0\xef\xc3\xa6\xbd\xbd\xcb\xae\xa1\xa3";             // %s来庄园帮忙浇水。
const char kStoleItem[] = "%s\xc0\xb4\xd7\xaf\xd4\xb0\xcd\xb5\xc8\xa1\xc1\xcb\xce\xd2\xb5\xc4%s";       // %s来庄园偷取了我的%s
const char kStole[] = "%s\xc0\xb4\xd7\xaf\xd4\xb0\xcd\xb5\xc8\xa1\xc1\xcb\xce\xd2\xb5\xc4\xb6\xab\xce\xf7";  // %s来庄园偷取了我的东西
const char kNoName[] = "\xd5\xe2\xbc\xd2\xbb\xef\xbe\xd3\xc8\xbb\xc3\xbb\xc1\xf4\xcf\xc2\xc3\xfb\xd7\xd6\xa3\xa1";  // 这家伙居然没留下名字！

// The part's tag is the visitor's user id.
void GoToFriendManorEvent(int part, char* name, void* param) {
    if (!name || std::strncmp(name, "go", 2) != 0 || !param) return;
    ManorRecordMenu* menu = static_cast<ManorRecordMenu*>(param);
    CCtrlFrame* list = menu->pForm ? menu->pForm->pFrame : nullptr;
    const uint32_t uin = list ? uint32_t(reinterpret_cast<uintptr_t>(list->GetFPTag(part))) : 0;
    // An id of 0 sends no request, yet the window still closes below.
    if (uin && pChar && pChar->fortCenter) pChar->fortCenter->GetFriendManorData(uin);
    menu->pForm->Close();
}

}  // namespace

ManorRecordMenu::ManorRecordMenu() : pForm(FormLookup::Form("zyjilu")) {
    static const char* const kRow[] = {"name", "go"};
    if (DComponent* row = FormLookup::Comp(pForm, "n")) {
        // The list is four template rows high, and one page step is one row.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 4 * row->nH, "n", kRow, 2)) {
            list->nPageSize = row->nH;
            list->SetEventEx(GoToFriendManorEvent, this);
        }
    }
    FormLookup::Comp(pForm, "num");
}

void ManorRecordMenu::InitMenu() {
    if (!pForm) return;
    FortCenter* fort = pChar ? pChar->fortCenter : nullptr;
    CCtrlFrame* list = pForm->pFrame;
    if (fort && list) {
        const int n = int(fort->mapRecord.size());
        list->SetFPCnt(n, false, false);
        if (DComponent* num = pForm->GetComponent("num")) num->SetCaptionEx("%d/%d", 1, n, kMaxRecords);
        ItemConfig* items = ItemConfig::GetInstance();
        // The map is walked in key order while the part index counts down: with three records the
        // first entry takes part 2 and the last part 0.
        int part = n - 1;
        for (const auto& entry : fort->mapRecord) {
            const NetManorRecord& rec = entry.second;
            DComponent* name = list->GetFPComp(part, "name");
            DComponent* go = list->GetFPComp(part, "go");
            list->SetFPTag(part, reinterpret_cast<void*>(uintptr_t(rec.dwUin)));
            if (go) go->SetVisible(rec.dwUin != 0);
            if (name) {
                ItemExBase* stolen = rec.wItem > kWateringMax && items ? items->GetItemBase(rec.wItem) : nullptr;
                // Tested first, so a record without a visitor id gets the nameless text whatever
                // its item value.
                if (rec.dwUin == 0)
                    name->SetCaption(kNoName, 0);
                else if (rec.wItem <= kWateringMax)
                    name->SetCaptionEx(kWatered, 0, rec.szName);
                else if (stolen)
                    name->SetCaptionEx(kStoleItem, 0, rec.szName, stolen->name.c_str());
                else
                    name->SetCaptionEx(kStole, 0, rec.szName);
            }
            --part;
        }
    }
    // Opens even without a list or record data; the rows then stay as they were.
    pForm->Open(1);
}
