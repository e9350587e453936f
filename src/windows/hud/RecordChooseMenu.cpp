/*
 * Lets the player tick a limited number of pets or mounts and hands the chosen ids to a callback.
 * Open gathers the candidates from the player's center and ReFresh draws them; a row click runs
 * through RowClick and AddRlt back to ReFresh, and ClickOk delivers the choice. Records are looked
 * up again by id at the moment of use, and _prune drops the ids whose record has gone before the
 * rows are drawn or the choice is delivered. The bPet flag fixed at construction decides which
 * center is asked.
 */
#include "windows/hud/RecordChooseMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "data/SlaveBaseCfg.h"
#include "state/HorseCCenter.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

// Multiplied by the template's height to get the list's height: a template 80 high gives a list
// 240 high.
constexpr int kRowsInView = 3;

// Packs an id into a list slot. The result is a number in pointer form and must not be
// dereferenced; gfun_ChosenId turns it back.
void* slotOf(uint32_t id) { return reinterpret_cast<void*>(uintptr_t(id)); }

// What a row shows of a pet or a mount; false when the record is gone.
struct RowData {
    ObjSkinInfo* skin = nullptr;
    // Borrowed from the record's own string, so it has to be used before the record can change or
    // go.
    const char* name = "";
    int quality = 0;
    int level = 0;
};

// Writes to out only on success; after false it still holds the values of an earlier call. A
// record that the center still returns but that is marked removed counts as gone, and a missing
// base entry gives quality 0.
bool rowOf(bool pet, uint32_t id, RowData& out) {
    if (!pChar) return false;
    if (pet) {
        SlaveCData* p = pChar->slaveCenter ? pChar->slaveCenter->GetSlave(id) : nullptr;
        if (!p || p->state == SlaveCData::STATE_REMOVED) return false;
        out = {p->pSkin, p->name.c_str(), p->pBase ? p->pBase->quality : 0, p->level};
        return true;
    }
    HorseCData* h = pChar->horseCenter ? pChar->horseCenter->GetHorse(id) : nullptr;
    if (!h || h->state == HorseCData::STATE_REMOVED) return false;
    out = {h->pSkin, h->name.c_str(), h->pBase ? h->pBase->quality : 0, h->level};
    return true;
}

}  // namespace

// A null list or an index outside it gives 0, which RowClick takes as "no such row". With three
// entries, index 2 is the last that yields an id.
uint32_t gfun_ChosenId(xnList* list, int i) {
    if (!list || i < 0 || i >= list->nCount) return 0;
    return uint32_t(uintptr_t(list->pItems[i]));
}

RecordChooseMenu::RecordChooseMenu(const char* form, bool pet)
    : pForm(FormLookup::Form(form)), dwExclude(0), pListChoose(xnList::Create()), pListAll(xnList::Create()),
      pParam(nullptr), nMax(0), pfnResult(nullptr), bPet(pet) {
    if (!pForm) return;
    DComponent* row = FormLookup::Comp(pForm, "mb");
    if (!row) return;
    static const char* const kRow[] = {"icon", "name", "pz", "lv", "g"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRowsInView * row->nH, "mb", kRow, 5)) {
        list->nPageSize = row->nH;
        // The lambda captures nothing, so it can serve as a plain function callback; the picker
        // itself comes back through the user value.
        list->SetEventEx([](int index, char*, void* me) { static_cast<RecordChooseMenu*>(me)->RowClick(index); }, this);
    }
    if (DComponent* lv = pForm->GetComponent("lv")) {
        lv->nFontSize = bPet ? 20 : 24;
        if (bPet)
            lv->SetSprColor(250, 255, 255);
        else
            lv->SetSprColor(255, 255, 255);
    }
    FormLookup::Comp(pForm, "ok");
}

RecordChooseMenu::~RecordChooseMenu() {
    pListChoose->Free();
    pListAll->Free();
}

// Takes a snapshot: pets or mounts gained later do not appear until the next Open. With pets 5
// (fighting), 7 and 9 and an exclusion of 7, the only candidate is 9. The choice starts empty, and
// the lists are filled even when the form does not exist.
void RecordChooseMenu::Open(int exclude, void (*pfn)(xnList*, void*), void* user, int most) {
    pListChoose->Clear();
    pListAll->Clear();
    dwExclude = uint32_t(exclude);
    pParam = user;
    nMax = most;
    pfnResult = pfn;
    if (pChar && bPet && pChar->slaveCenter) {
        xnList* pets = pChar->slaveCenter->pList;
        for (int i = 0; i < pets->nCount; ++i) {
            auto* p = static_cast<SlaveCData*>(pets->pItems[i]);
            if (p->id != dwExclude && !p->active && p->state != SlaveCData::STATE_REMOVED) pListAll->Add(slotOf(p->id));
        }
    } else if (pChar && !bPet && pChar->horseCenter) {
        xnList* mounts = pChar->horseCenter->pList;
        for (int i = 0; i < mounts->nCount; ++i) {
            auto* h = static_cast<HorseCData*>(mounts->pItems[i]);
            if (h->id != dwExclude && !h->equipped && h->state != HorseCData::STATE_REMOVED) pListAll->Add(slotOf(h->id));
        }
    }
    if (!pForm) return;
    pForm->Open(1);
    ReFresh();
}

bool RecordChooseMenu::_chosen(uint32_t id) const {
    for (int i = 0; i < pListChoose->nCount; ++i)
        if (gfun_ChosenId(pListChoose, i) == id) return true;
    return false;
}

// Remove gives a negative result when the id is not in the list, so a ticked record is unticked
// and the method ends there. A new id is appended, or ignored at the maximum. With a maximum of 2
// and 7, 9 chosen, ticking 11 changes nothing; unticking 7 and then ticking 11 gives 9, 11.
void RecordChooseMenu::AddRlt(void* record) {
    if (!record) return;
    const uint32_t id = bPet ? static_cast<SlaveCData*>(record)->id : static_cast<HorseCData*>(record)->id;
    if (pListChoose->Remove(slotOf(id)) >= 0) return;
    if (pListChoose->nCount < nMax) pListChoose->Add(slotOf(id));
}

void RecordChooseMenu::_prune() {
    // Pets and mounts that left the list meanwhile leave the rows and the choice.
    RowData row;
    // Runs from the end, so a deletion moves only entries that were already checked and none is
    // skipped.
    for (int i = pListAll->nCount - 1; i >= 0; --i)
        if (!rowOf(bPet, gfun_ChosenId(pListAll, i), row)) pListAll->Delete(i);
    // The choice needs its own pass: an id left here would go on counting against nMax and would
    // reach the callback.
    for (int i = pListChoose->nCount - 1; i >= 0; --i)
        if (!rowOf(bPet, gfun_ChosenId(pListChoose, i), row)) pListChoose->Delete(i);
}

void RecordChooseMenu::ReFresh() {
    // Comes before the test for the list, so the choice is pruned even when there is nothing to
    // draw; ClickOk relies on that.
    _prune();
    RowData row;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    list->SetFPCnt(pListAll->nCount, false, false);
    for (int i = 0; i < pListAll->nCount; ++i) {
        const uint32_t id = gfun_ChosenId(pListAll, i);
        // The result can be ignored because _prune has just dropped the ids for which this call
        // fails.
        rowOf(bPet, id, row);
        if (DComponent* icon = list->GetFPComp(i, "icon")) {
            char pic[32];
            // A head number of 12 gives "head/12.png". The longest int takes 11 characters, which
            // makes 21 bytes with the terminator, well within the buffer.
            std::snprintf(pic, sizeof pic, "head/%d.png", row.skin ? row.skin->nHead : 0);
            icon->SetViewSpr(row.skin ? pic : "");
        }
        if (DComponent* name = list->GetFPComp(i, "name")) {
            name->SetCaption(row.name, 1);
            SlaveMenuCtrl::SetQualityColor(name, row.quality);
        }
        if (DComponent* pz = list->GetFPComp(i, "pz")) pz->SetCaptionEx("%s", 1, SlaveMenuCtrl::QualityText(row.quality));
        if (DComponent* lv = list->GetFPComp(i, "lv")) {
            lv->SetCaptionEx("%d", 1, row.level);
            if (!bPet) lv->nFontSize = 24;
        }
        if (DComponent* tick = list->GetFPComp(i, "g")) tick->SetVisible(_chosen(id));
        // Rows made from the template later carry the listed style.
        if (bPet && list->pBasePart)
            if (DComponent* lv = list->pBasePart->GetDComp("lv")) {
                lv->nFontSize = 18;
                lv->SetSprColor(250, 150, 20);
            }
    }
}

void RecordChooseMenu::RowClick(int row) {
    // The row names the candidate shown there; the ones gone since give up their places.
    const uint32_t id = gfun_ChosenId(pListAll, row);
    if (!id || !pChar) return;
    // The id has to be read before this call, because pruning moves the rows up. With rows 5, 7, 9
    // and 5 gone, a click on row 1 means 7, but after the prune row 1 holds 9.
    _prune();
    void* record = bPet ? static_cast<void*>(pChar->slaveCenter ? pChar->slaveCenter->GetSlave(id) : nullptr)
                        : static_cast<void*>(pChar->horseCenter ? pChar->horseCenter->GetHorse(id) : nullptr);
    // A null record is ignored. One that is marked removed could still be ticked here, but the
    // prune at the start of ReFresh takes it out again.
    AddRlt(record);
    ReFresh();
}

// Without a callback or with a null user value nothing happens and the form stays open, so Open
// needs both for "ok" to work. The refresh drops vanished ids before delivery. The callback gets
// the picker's own list, which the next Open clears, so it must copy what it wants to keep.
void RecordChooseMenu::ClickOk() {
    if (!pfnResult || !pParam) return;
    ReFresh();
    pfnResult(pListChoose, pParam);
    Close();
}

void RecordChooseMenu::Close() {
    if (pForm) pForm->Close();
}
