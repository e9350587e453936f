/*
 * Runs the carousel panels for pets and horses, where the tabs of one kind share a selection and a
 * facing. A tab registers itself on construction through g_pSlaveMenuCtrl, so the controller has
 * to exist first. Each Update redraws the heads if the center's list differs from the ids drawn
 * last, finds the open tab's record again by id, fills in its details and copies selection and
 * facing to the closed tabs. Clicks store an id or a facing, open other windows or pass requests
 * to the centers; the panels catch up at the next Update.
 */
#include "windows/hud/SlaveMenuCtrl.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "data/SkillConfig.h"
#include "data/SlaveBaseCfg.h"
#include "state/HorseCCenter.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/ChangePNameMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SkillMenu.h"

// Tabs test this before they register or unregister. One that is built while it is null joins no
// list and is not updated.
SlaveMenuCtrl* g_pSlaveMenuCtrl = nullptr;

namespace {

// Also bounds the index into nHorseOffY, which keeps one offset per horse tab.
constexpr int kMaxHorseTabs = 4;
constexpr int kCarouselCells = 4;
constexpr int kModelCycle = 600;
constexpr int kSkillSlots = 6;

// "是否确定放生当前宠物?", "是否确定放生当前坐骑?"
const char kAskReleasePet[] = "\xca\xc7\xb7\xf1\xc8\xb7\xb6\xa8\xb7\xc5\xc9\xfa\xb5\xb1\xc7\xb0\xb3\xe8\xce\xef?";  // 是否确定放生当前宠物?
const char kAskReleaseHorse[] = "\xca\xc7\xb7\xf1\xc8\xb7\xb6\xa8\xb7\xc5\xc9\xfa\xb5\xb1\xc7\xb0\xd7\xf8\xc6\xef?";  // 是否确定放生当前坐骑?
// "尚未学习技能，可通过宠物技能界面学习"
const char kTipNoSkill[] = "\xc9\xd0\xce\xb4\xd1\xa7\xcf\xb0\xbc\xbc\xc4\xdc\xa3\xac\xbf\xc9\xcd\xa8\xb9\xfd\xb3\xe8\xce\xef\xbc\xbc\xc4\xdc"  // 尚未学习技能，可通过宠物技能
                           "\xbd\xe7\xc3\xe6\xd1\xa7\xcf\xb0";  // 界面学习
const char* const kQualityText[5] = {
    "\xa1\xef\xa1\xee\xa1\xee\xa1\xee\xa1\xee", "\xa1\xef\xa1\xef\xa1\xee\xa1\xee\xa1\xee",  // ★☆☆☆☆ / ★★☆☆☆
    "\xa1\xef\xa1\xef\xa1\xef\xa1\xee\xa1\xee", "\xa1\xef\xa1\xef\xa1\xef\xa1\xef\xa1\xee",  // ★★★☆☆ / ★★★★☆
    "\xa1\xef\xa1\xef\xa1\xef\xa1\xef\xa1\xef"};  // ★★★★★
// The help form the pet tabs' "sm1" opens, and the summon window "zhaohuan" opens.
const char kPetHelpForm[] = "cwskill3";
// Not const, because bind hands it on as a plain void* parameter; ClickPGetButton reads it back as
// a form name.
char kSummonForm[] = "cwchoujiang";

// The order must match attrs[0] to attrs[5] of both pets and horses, since the index is shared.
const char* const kAttrComps[6] = {"hp", "mp", "wg", "wf", "mg", "mf"};

SlaveCCenter* pets() { return pChar ? pChar->slaveCenter : nullptr; }
HorseCCenter* horses() { return pChar ? pChar->horseCenter : nullptr; }

// AddObjS and AddObjH depend on this test: _bindPanel uses the form and its "gezi" cell without
// checking them again.
bool HasCarousel(SlaveMenuObj* tab) { return tab && tab->pForm && tab->pForm->GetComponent("gezi"); }

bool listed(xnList* list, void* item) {
    for (int i = 0; i < list->nCount; ++i)
        if (list->pItems[i] == item) return true;
    return false;
}

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// Null for anything but a click, so the handlers need a single test for both the event and the
// tab.
SlaveMenuObj* tabOf(InterfaceEvent* ev, void* param) {
    return isClick(ev) ? static_cast<SlaveMenuObj*>(param) : nullptr;
}

// A form that lacks the named part is simply skipped, which lets the tabs carry different sets of
// buttons.
void bind(DForm* form, const char* name, InterfaceEventFn fn, void* param) {
    if (DComponent* c = form->GetComponent(name)) c->SetEvent(fn, param);
}

// Switching off passes an empty picture with the same arguments, so the part that loses the
// selection is overwritten too.
void setMark(DComponent* c, bool on) {
    if (c) c->SetAddSprByTag(on ? "MB_XZ1.png" : "", -15, -15, 1, 100, 0, 10);
}

void setHead(DComponent* c, ObjSkinInfo* skin) {
    if (!c) return;
    char pic[32];
    std::snprintf(pic, sizeof pic, "head/%d.png", skin ? skin->nHead : 0);
    c->SetViewSpr(skin ? pic : "");
}

void setInt(DComponent* c, int value, int align) {
    if (c) c->SetCaptionEx("%d", align, value);
}

// Turns a facing of 1, 3, 5, 7 by one step; leaving the range wraps around.
uint8_t turn(uint8_t dir, int step) {
    // The sum is cut to 8 bits, so stepping below zero gives a large number: 1 - 2 becomes 255,
    // which is over 200 and wraps to 7. Upwards, 7 + 2 = 9 wraps to 1.
    const uint8_t next = uint8_t(dir + step);
    if (step > 0 && next > 7) return 1;
    if (step < 0 && next > 200) return 7;
    return next;
}

// Whether the carousels show the list's records in its order now.
template <class Data>
bool showsList(xnList* list, const std::vector<uint32_t>& shown) {
    // Equal sizes are required before the ids are compared, which keeps the index into shown
    // within range. The same records in another order count as a difference.
    if (size_t(list->nCount) != shown.size()) return false;
    for (int i = 0; i < list->nCount; ++i)
        if (static_cast<Data*>(list->pItems[i])->id != shown[size_t(i)]) return false;
    return true;
}

// The list changed: each tab's frame gets one row per entry, with the entry's head picture.
// Also after a re-sort, which the center does not report: the heads would name other records.
template <class Data>
void drawHeads(xnList* tabs, xnList* list, const char* comp, std::vector<uint32_t>& shown) {
    // The ids are recorded together with the heads because HeadId later translates a clicked part
    // through them. If the two drifted apart, a click would select a different record from the one
    // pictured.
    shown.clear();
    for (int i = 0; i < list->nCount; ++i) shown.push_back(static_cast<Data*>(list->pItems[i])->id);
    for (int t = tabs->nCount - 1; t >= 0; --t) {
        CCtrlFrame* frame = static_cast<SlaveMenuObj*>(tabs->pItems[t])->pForm->pFrame;
        if (!frame) continue;
        // The row count is set before the heads are written, since the loop below addresses one
        // row per list entry.
        frame->SetFPCnt(list->nCount, true, false);
        // An entry without a skin gets the empty picture, not the head left by another one.
        for (int i = 0; i < list->nCount; ++i) setHead(frame->GetFPComp(i, comp), static_cast<Data*>(list->pItems[i])->pSkin);
    }
}

// An open tab keeps showing its record wherever the list moved it; once that left (or none
// was shown), the first one, or none for an empty list.
template <class Data>
void keepSelection(SlaveMenuObj* tab, xnList* list) {
    // Positions count from 1 and 0 means none. If the selected id is found at index 2, number
    // becomes 3 and the loop ends; if the id is gone, number stays 0 and the first record takes
    // over.
    int number = 0;
    for (int i = 0; tab->dwSelectId && i < list->nCount && !number; ++i)
        if (static_cast<Data*>(list->pItems[i])->id == tab->dwSelectId) number = i + 1;
    if (!number && list->nCount > 0) {
        number = 1;
        tab->dwSelectId = static_cast<Data*>(list->pItems[0])->id;
    }
    if (!number) tab->dwSelectId = 0;
    // Written even when the id did not change, because the record may have moved within the list.
    tab->nSelect = number;
}

// The closed tabs follow the open one in the same frame, so a tab opened next shows it.
void followOpenTab(xnList* tabs, int32_t select, uint32_t id, uint8_t dir) {
    for (int t = tabs->nCount - 1; t >= 0; --t) {
        SlaveMenuObj* tab = static_cast<SlaveMenuObj*>(tabs->pItems[t]);
        // Open tabs own their selection and must not be overwritten. If none is open, every tab
        // receives the values kept from the one that was open last.
        if (tab->pForm->bOpened) continue;
        tab->nSelect = select;
        tab->dwSelectId = id;
        tab->byDir = dir;
    }
}

} // namespace

// Any kind other than 0 counts as a horse tab, both in byKind and in the choice of list.
// Registration comes last because it needs pForm.
SlaveMenuObj::SlaveMenuObj(const char* form, unsigned char kind)
    : nSelect(0), byDir(5), dwSelectId(0), byKind(kind == 0 ? 0 : 1) {
    pForm = FormLookup::Form(form);
    FormLookup::Comp(pForm, "gezi");
    if (!g_pSlaveMenuCtrl) return;
    if (kind == 0)
        g_pSlaveMenuCtrl->AddObjS(this);
    else
        g_pSlaveMenuCtrl->AddObjH(this);
}

// The lists hold plain pointers, so a destroyed tab has to leave them before the next Update walks
// through them. The check covers a controller that went away first.
SlaveMenuObj::~SlaveMenuObj() {
    if (!g_pSlaveMenuCtrl) return;
    g_pSlaveMenuCtrl->pListSlave->Remove(this);
    g_pSlaveMenuCtrl->pListHorse->Remove(this);
}

// Does nothing here; CFMIconEvent calls it once the new selection has been stored.
void SlaveMenuObj::CFmEvent() {}

// Searches the live list instead of returning nSelect, which may date from before a re-sort.
// Handlers use this so that a request names the current position; 0 means the record is gone.
int SlaveMenuObj::Selected() const {
    return byKind == 0 ? SlaveMenuCtrl::PetNumberOf(dwSelectId) : SlaveMenuCtrl::HorseNumberOf(dwSelectId);
}

// The id has to be stored first, as Selected looks up the position from it.
void SlaveMenuObj::Select(uint32_t id) {
    dwSelectId = id;
    nSelect = Selected();
}

SlaveMenuCtrl::SlaveMenuCtrl()
    : pListSlave(xnList::Create()), pListHorse(xnList::Create()), nSlaveSel(0), nHorseSel(0), bySlaveDir(5),
      byHorseDir(5), nHorseOffY{}, dwSlaveSelId(0), dwHorseSelId(0) {}

SlaveMenuCtrl::~SlaveMenuCtrl() {
    pListSlave->Free();
    pListHorse->Free();
    // Clearing the global lets tabs that are destroyed later skip the freed lists. Another
    // controller that has taken its place is left alone.
    if (g_pSlaveMenuCtrl == this) g_pSlaveMenuCtrl = nullptr;
}

// Needs a form with a "gezi" cell. It replaces the form's frame and binds the buttons, so running
// it twice for a tab would rebuild the carousel; the callers prevent that with listed.
void SlaveMenuCtrl::_bindPanel(SlaveMenuObj* tab, bool pet) {
    DForm* form = tab->pForm;
    DComponent* cell = form->GetComponent("gezi");
    DComponent* icon = FormLookup::Comp(form, pet ? "slave1" : "zuoqi1");
    // The frame starts at the template cell and is four cells wide: a cell 60 wide gives a frame
    // of 240, and a page step of 60 below.
    CCtrlFrame* frame = new CCtrlFrame(cell->nX, cell->nY, kCarouselCells * cell->nW, cell->nH);
    // The old frame is released before its pointer is replaced; deleting null is harmless for a
    // form that had none.
    delete form->pFrame;
    form->pFrame = frame;
    DComponent* kids[1] = {icon};
    // Without the icon part the count passed is 0, so the kids array holding a null is not handed
    // over.
    frame->InitFParts(cell, icon ? kids : nullptr, icon ? 1 : 0);
    frame->nPageSize = cell->nW;
    frame->SetEventEx(CFMIconEvent, tab);
    // These two buttons receive the frame, not the tab. They keep that raw pointer, so replacing
    // pFrame later means binding them again.
    bind(form, "left", MoveFrmLeft, frame);
    bind(form, "right", MoveFrmRight, frame);
    if (DComponent* name = form->GetComponent("name")) name->nFontSize = 24;
    if (pet) {
        bind(form, "chuzhan", ClickPActiveButton, tab);
        bind(form, "fangsheng", ClickPReleaseButton, tab);
        // The parameter here is a form name, unlike the tab passed to the neighbouring buttons.
        bind(form, "zhaohuan", ClickPGetButton, kSummonForm);
        bind(form, "gaiming", ClickChgPNameButton, tab);
        bind(form, "left1", ClickTurnDirectionLeft, tab);
        bind(form, "right1", ClickTurnDirectionRight, tab);
        bind(form, "zjsm", ClickSReviveButton, tab);
        for (int k = 1; k <= kSkillSlots; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "cw%d", k);
            bind(form, name, ClickSSkillIncoEvent, tab);
        }
    } else {
        bind(form, "chuzhan", ClickHEquipButton, tab);
        bind(form, "fangsheng", ClickHReleaseButton, tab);
        bind(form, "left1", ClickTurnDirectionLeft, tab);
        bind(form, "right1", ClickTurnDirectionRight, tab);
    }
}

// The duplicate check comes before _bindPanel, so a second call leaves the existing frame and its
// handlers untouched.
void SlaveMenuCtrl::AddObjS(SlaveMenuObj* tab) {
    if (!HasCarousel(tab) || listed(pListSlave, tab)) return;
    _bindPanel(tab, true);
    pListSlave->Add(tab);
    bind(tab->pForm, "sm1", ChickPetSkillHelpEvent, tab);
}

void SlaveMenuCtrl::AddObjH(SlaveMenuObj* tab) {
    // A fifth horse tab is refused before anything is bound, so its form stays as it was.
    if (!HasCarousel(tab) || listed(pListHorse, tab) || pListHorse->nCount >= kMaxHorseTabs) return;
    _bindPanel(tab, false);
    pListHorse->Add(tab);
}

void SlaveMenuCtrl::Update() {
    UpdateSlaveMenu();
    UpdateHorseMenu();
}

// Without a character or pet center it returns at once and the panels keep what they showed last.
void SlaveMenuCtrl::UpdateSlaveMenu() {
    SlaveCCenter* center = pets();
    if (!center) return;
    xnList* list = center->pList;
    const int n = list->nCount;
    if (center->byChanged || !showsList<SlaveCData>(list, m_petHeads)) {
        center->byChanged = 0;
        drawHeads<SlaveCData>(pListSlave, list, "slave1", m_petHeads);
    }
    for (int t = pListSlave->nCount - 1; t >= 0; --t) {
        SlaveMenuObj* tab = static_cast<SlaveMenuObj*>(pListSlave->pItems[t]);
        // Closed tabs skip the costly part; followOpenTab gives them their selection below.
        if (!tab->pForm->bOpened) continue;
        keepSelection<SlaveCData>(tab, list);
        nSlaveSel = tab->nSelect;
        dwSlaveSelId = tab->dwSelectId;
        bySlaveDir = tab->byDir;
        if (CCtrlFrame* frame = tab->pForm->pFrame) {
            // The smaller of the two counts keeps j valid for the frame and for the list alike.
            const int parts = frame->GetFPCnt() < n ? frame->GetFPCnt() : n;
            for (int j = 0; j < parts; ++j) {
                DComponent* icon = frame->GetFPComp(j, "slave1");
                if (!icon) continue;
                setMark(icon, j + 1 == tab->nSelect);
                SlaveCData* pet = static_cast<SlaveCData*>(list->pItems[j]);
                // Death takes precedence: a pet with no hp left shows the MB_CW_SIWANG picture
                // even while it is active. A living, inactive pet gets an empty name, which clears
                // an earlier state.
                const char* state = pet->hp <= 0 ? "MB_CW_SIWANG.png" : (pet->active ? "MB_CW_CHUZHAN.png" : "");
                icon->SetAddSprByTag(state, 43, 0, 2, 100, 0, 10);
            }
        }
        // PetAt returns null for selection 0, so an empty list ends up in the branch that blanks
        // the panel.
        _petDetails(tab, PetAt(tab->nSelect));
    }
    // Has to follow the loop, which has just stored the open tab's selection and facing.
    followOpenTab(pListSlave, nSlaveSel, dwSlaveSelId, bySlaveDir);
}

void SlaveMenuCtrl::_petDetails(SlaveMenuObj* tab, SlaveCData* pet) {
    DForm* f = tab->pForm;
    DComponent* lv = f->GetComponent("lv");
    DComponent* exp = f->GetComponent("exp");
    DComponent* model = f->GetComponent("model");
    DComponent* act = f->GetComponent("chuzhan");
    DComponent* dead = f->GetComponent("fh");
    char name[16];
    // A pet without its base record is handled like no pet at all, since quality and skin are read
    // from the base further down.
    if (!pet || !pet->pBase) {
        for (const char* c : {"lv", "pz", "hp", "mp", "wg", "wf", "mg", "mf"})
            if (DComponent* comp = f->GetComponent(c)) comp->SetCaption("", 0);
        if (DComponent* comp = f->GetComponent("name")) comp->SetCaption("", 1);
        if (exp) exp->SetProgress(0, 100, " ");
        if (DComponent* comp = f->GetComponent("sm")) comp->SetCaption("0/250", 0);
        ClearModel(model);
        if (dead) dead->SetVisible(false);
        if (act) {
            act->SetVisible(true);
            act->SetViewSpr("BT_CHUZHAN.png");
        }
        for (int k = 1; k <= kSkillSlots; ++k) {
            std::snprintf(name, sizeof name, "cw%d", k);
            if (DComponent* comp = f->GetComponent(name)) {
                comp->SetViewSpr("");
                comp->SetCaption("", 2);
            }
        }
        return;
    }
    if (lv) {
        setInt(lv, pet->level, 0);
        lv->nFontSize = 22;
        lv->SetSprColor(255, 255, 255);
    }
    if (DComponent* pz = f->GetComponent("pz")) pz->SetCaptionEx("%s", 0, QualityText(pet->pBase->quality));
    for (int i = 0; i < 6; ++i) setInt(f->GetComponent(kAttrComps[i]), pet->attrs[i], 0);
    if (DComponent* comp = f->GetComponent("name")) {
        comp->SetCaption(pet->name.c_str(), 1);
        SetQualityColor(comp, pet->pBase->quality);
    }
    if (DComponent* sm = f->GetComponent("sm")) sm->SetCaptionEx("%d/250", 0, pet->life);
    // Uses the same hp test as the state picture in the carousel, so the two agree.
    if (dead) dead->SetVisible(pet->hp <= 0);
    if (exp) {
        SlaveBaseCfg* cfg = SlaveBaseCfg::GetInstance();
        exp->SetProgress(pet->exp, cfg ? cfg->GetLvExp(pet->level) : 0, "");
    }
    if (act) act->SetViewSpr(pet->active ? "BT_XIUXI.png" : "BT_CHUZHAN.png");
    SetPetModel(model, pet->pBase->skin, pet->pSkin, tab->byDir);
    SkillConfig* skills = SkillConfig::GetInstance();
    for (int k = 1; k <= kSkillSlots; ++k) {
        std::snprintf(name, sizeof name, "cw%d", k);
        DComponent* comp = f->GetComponent(name);
        if (!comp) continue;
        // Parts are numbered from 1 and the arrays from 0, so "cw1" shows skillIds[0]. Ids below 1
        // mark an empty slot.
        const int id = pet->skillIds[k - 1];
        if (id < 1) {
            comp->SetViewSpr("");
            comp->SetCaption("", 2);
            continue;
        }
        SkillBase* skill = skills ? skills->GetSkillBase(id) : nullptr;
        if (!skill) continue;
        char pic[32];
        std::snprintf(pic, sizeof pic, "skill/%d.png", int(skill->ico));
        comp->SetViewSpr(pic);
        // Only the low byte of the level is used, the same part that ClickSSkillIncoEvent passes
        // to the popup.
        comp->SetCaptionEx("Lv%d", 2, pet->skillLvs[k - 1] & 0xff);
    }
}

// Follows the same steps as UpdateSlaveMenu, with its own head ids, selection and facing, so
// browsing horses does not disturb the pet tabs.
void SlaveMenuCtrl::UpdateHorseMenu() {
    HorseCCenter* center = horses();
    if (!center) return;
    xnList* list = center->pList;
    const int n = list->nCount;
    if (center->byChanged || !showsList<HorseCData>(list, m_horseHeads)) {
        center->byChanged = 0;
        drawHeads<HorseCData>(pListHorse, list, "zuoqi1", m_horseHeads);
    }
    for (int t = pListHorse->nCount - 1; t >= 0; --t) {
        SlaveMenuObj* tab = static_cast<SlaveMenuObj*>(pListHorse->pItems[t]);
        if (!tab->pForm->bOpened) continue;
        keepSelection<HorseCData>(tab, list);
        nHorseSel = tab->nSelect;
        dwHorseSelId = tab->dwSelectId;
        byHorseDir = tab->byDir;
        if (CCtrlFrame* frame = tab->pForm->pFrame) {
            const int parts = frame->GetFPCnt() < n ? frame->GetFPCnt() : n;
            for (int j = 0; j < parts; ++j) setMark(frame->GetFPComp(j, "zuoqi1"), j + 1 == tab->nSelect);
        }
        // The list position t goes along because _horseDetails keeps the model offset per tab.
        _horseDetails(tab, t, HorseAt(tab->nSelect));
    }
    followOpenTab(pListHorse, nHorseSel, dwHorseSelId, byHorseDir);
}

void SlaveMenuCtrl::_horseDetails(SlaveMenuObj* tab, int pos, HorseCData* horse) {
    DForm* f = tab->pForm;
    DComponent* model = f->GetComponent("model");
    DComponent* act = f->GetComponent("chuzhan");
    // Only a missing record blanks the panel. A horse without a base is still shown, with quality
    // 0, speed 0 and an empty name.
    if (!horse) {
        for (const char* c : {"lv", "pz", "speed", "ql", "hp", "mp", "wg", "wf", "mg", "mf", "name"})
            if (DComponent* comp = f->GetComponent(c)) comp->SetCaption("", 0);
        ClearModel(model);
        if (act) act->SetViewSpr("BT_QICHENG.png");
        return;
    }
    if (DComponent* lv = f->GetComponent("lv")) {
        setInt(lv, horse->level, 0);
        lv->nFontSize = 32;
        lv->SetSprColor(255, 255, 255);
    }
    const int quality = horse->pBase ? horse->pBase->quality : 0;
    if (DComponent* pz = f->GetComponent("pz")) pz->SetCaptionEx("%s", 0, QualityText(quality));
    setInt(f->GetComponent("speed"), horse->pBase ? horse->pBase->speed : 0, 0);
    setInt(f->GetComponent("ql"), horse->cult[6], 0);
    for (int i = 0; i < 6; ++i) setInt(f->GetComponent(kAttrComps[i]), horse->attrs[i], 0);
    if (DComponent* name = f->GetComponent("name")) {
        name->SetCaption(horse->pBase ? horse->pBase->name.c_str() : "", 1);
        SetQualityColor(name, quality);
    }
    if (act) act->SetViewSpr(horse->equipped ? "BT_XIUXI.png" : "BT_QICHENG.png");
    if (!model) return;
    char sheet[40], action[40];
    std::snprintf(sheet, sizeof sheet, "skin/%d/1.plist", horse->skinId);
    std::snprintf(action, sizeof action, "skin/%d/hstand/3", horse->skinId);
    model->SetCartoonAction(sheet, action, kModelCycle, horse->pSkin ? horse->pSkin->nScale : 100, false);
    // Without a part rectangle the model stands where the form puts it.
    const int bottom = horse->pSkin && !horse->pSkin->rects.empty() ? horse->pSkin->rects[0].nBottom : 0;
    // Moves the model up by the skin's bottom value, undoing the previous shift first. Going from
    // 0 to 12 lifts it by 12; a later skin with 20 adds 12 - 20 = -8, for 20 in total. Skipping
    // equal values and storing the new one keeps the model from drifting with each Update.
    if (pos >= 0 && pos < kMaxHorseTabs && bottom != nHorseOffY[pos]) {
        model->SetPos(model->nX, model->nY + nHorseOffY[pos] - bottom, 0);
        nHorseOffY[pos] = bottom;
    }
}

// Takes a position counted from 1, so 0 for no selection falls out of range and gives null. The
// pointer belongs to the center's list; callers look it up anew rather than keep it.
SlaveCData* SlaveMenuCtrl::PetAt(int n) {
    SlaveCCenter* center = pets();
    if (!center || n < 1 || n > center->pList->nCount) return nullptr;
    return static_cast<SlaveCData*>(center->pList->pItems[n - 1]);
}

HorseCData* SlaveMenuCtrl::HorseAt(int n) {
    HorseCCenter* center = horses();
    if (!center || n < 1 || n > center->pList->nCount) return nullptr;
    return static_cast<HorseCData*>(center->pList->pItems[n - 1]);
}

// Answers from the ids drawn last, not from the live list, because that is what the player saw
// when clicking. A part outside the drawn heads gives 0.
uint32_t SlaveMenuCtrl::HeadId(bool pet, int part) const {
    const std::vector<uint32_t>& shown = pet ? m_petHeads : m_horseHeads;
    return part >= 0 && size_t(part) < shown.size() ? shown[size_t(part)] : 0;
}

// Id 0 means no record, so the loop does not start and the result is 0, the same as for an id that
// is no longer in the list.
int SlaveMenuCtrl::PetNumberOf(uint32_t id) {
    SlaveCCenter* center = pets();
    for (int i = 0; id && center && i < center->pList->nCount; ++i)
        if (static_cast<SlaveCData*>(center->pList->pItems[i])->id == id) return i + 1;
    return 0;
}

int SlaveMenuCtrl::HorseNumberOf(uint32_t id) {
    HorseCCenter* center = horses();
    for (int i = 0; id && center && i < center->pList->nCount; ++i)
        if (static_cast<HorseCData*>(center->pList->pItems[i])->id == id) return i + 1;
    return 0;
}

int SlaveMenuCtrl::PetCount() { return pets() ? pets()->pList->nCount : 0; }
int SlaveMenuCtrl::HorseCount() { return horses() ? horses()->pList->nCount : 0; }

// Out-of-range qualities are pulled to the nearest end: -1 gives one star, 9 gives five.
const char* SlaveMenuCtrl::QualityText(int q) { return kQualityText[q < 0 ? 0 : (q > 4 ? 4 : q)]; }

void SlaveMenuCtrl::SetQualityColor(DComponent* comp, int q) {
    if (!comp) return;
    const uint8_t* rgb = QualityColor(q);
    comp->SetSprColor(rgb[0], rgb[1], rgb[2]);
}

// Facing 7 plays the animation of facing 3 with the last argument set to true, while other facings
// load their own number. Skin 12 at facing 7 therefore loads "skin/12/stand/3". Without skin info
// the scale is 100.
void SlaveMenuCtrl::SetPetModel(DComponent* comp, int skin, ObjSkinInfo* info, int dir) {
    if (!comp) return;
    char sheet[40], action[40];
    std::snprintf(sheet, sizeof sheet, "skin/%d/1.plist", skin);
    std::snprintf(action, sizeof action, "skin/%d/stand/%d", skin, dir == 7 ? 3 : dir);
    comp->SetCartoonAction(sheet, action, kModelCycle, info ? info->nScale : 100, dir == 7);
}

void SlaveMenuCtrl::ClearModel(DComponent* comp) {
    if (comp) comp->SetCartoonAction("", "", 0, 100, false);
}

void SlaveMenuCtrl::ShowIcon(DComponent* comp, int id, unsigned char kind) {
    if (!comp) return;
    // Stays -1 if the kind is neither 0 nor 1 or the id has no base; setHead then receives null
    // and empties the picture.
    int skin = -1;
    if (kind == 0) {
        SlaveBaseCfg* cfg = SlaveBaseCfg::GetInstance();
        if (SlaveBasic* base = cfg ? cfg->GetBaseInfo(id) : nullptr) skin = base->skin;
    } else if (kind == 1) {
        HorseBaseCfg* cfg = HorseBaseCfg::GetInstance();
        if (HorseBasic* base = cfg ? cfg->GetBasic(id) : nullptr) skin = base->skin[0];
    }
    CfgObjSkin* skins = CfgObjSkin::GetInstance();
    setHead(comp, skin >= 0 && skins ? skins->GetObjSkin(skin) : nullptr);
}

void CFMIconEvent(int index, char* name, void* param) {
    SlaveMenuObj* tab = static_cast<SlaveMenuObj*>(param);
    if (!tab || !name) return;
    // Clicks on other parts of a carousel cell leave the selection alone.
    if (std::strcmp(name, "slave1") != 0 && std::strcmp(name, "zuoqi1") != 0 && std::strcmp(name, "gezi") != 0) return;
    // The part names the record whose head it shows, wherever the list has moved it since.
    tab->Select(g_pSlaveMenuCtrl ? g_pSlaveMenuCtrl->HeadId(tab->byKind == 0, index) : 0);
    tab->CFmEvent();
}

void ClickPActiveButton(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (!tab || !pets()) return;
    pets()->RequestActiveSlave(tab->Selected());
    if (pMainMenu && pMainMenu->pAutoMenu) pMainMenu->pAutoMenu->bPetStateRq = true;
}

void ClickPReleaseButton(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (!tab || !pMainMenu) return;
    // The id, not the position: the list may re-sort before the answer comes.
    SlaveCData* pet = SlaveMenuCtrl::PetAt(tab->Selected());
    pMainMenu->PopAskMsgBox(kAskReleasePet, MsgbosReturnEvent, reinterpret_cast<void*>(uintptr_t(pet ? pet->id : 0)), 1);
}

// Turns the id back into a position only now. If the pet stood third when the question appeared
// and has since moved to first, the request carries 1; if it has left the list, it carries 0.
void MsgbosReturnEvent(void* param, int answer) {
    if (answer != 1 || !pets()) return;
    pets()->RequestRelease(SlaveMenuCtrl::PetNumberOf(uint32_t(uintptr_t(param))));
}

// Tests the event with isClick because the parameter is a form name and must not be cast to a tab.
void ClickPGetButton(InterfaceEvent* ev, void* param) {
    if (!isClick(ev) || !param || !pMainInterface) return;
    if (DForm* form = pMainInterface->GetDForm(static_cast<const char*>(param))) form->Open(1);
}

void ClickChgPNameButton(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (tab && pMainMenu && pMainMenu->pChangePNameMenu) pMainMenu->pChangePNameMenu->Open(tab->Selected());
}

// Left adds 2, so from the starting facing the order is 5, 7, 1, 3 and back to 5. Right runs
// through it in reverse.
void ClickTurnDirectionLeft(InterfaceEvent* ev, void* param) {
    if (SlaveMenuObj* tab = tabOf(ev, param)) tab->byDir = turn(tab->byDir, 2);
}

void ClickTurnDirectionRight(InterfaceEvent* ev, void* param) {
    if (SlaveMenuObj* tab = tabOf(ev, param)) tab->byDir = turn(tab->byDir, -2);
}

void ClickSReviveButton(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (tab && pets()) pets()->RequestRivive(tab->Selected());
}

// Finds the slot from the name of the clicked part, since all six slots share this handler and the
// same tab parameter.
void ClickSSkillIncoEvent(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (!tab || !ev->pComponent || !ev->pComponent->szName) return;
    SlaveCData* pet = SlaveMenuCtrl::PetAt(tab->Selected());
    if (!pet) return;
    const char* name = ev->pComponent->szName;
    if (std::strncmp(name, "cw", 2) != 0) return;
    const int k = name[2] - '0';
    // The range test comes first: for a bare "cw" the third character is the terminator, k is
    // negative, and name[3] is not read. "cw3" leads to index 2, while "cw10" is rejected for its
    // extra character.
    if (k < 1 || k > kSkillSlots || name[3]) return;
    SkillConfig* skills = SkillConfig::GetInstance();
    // A slot for which the config returns no skill leads to the tip; a known skill opens the popup
    // with its level.
    SkillBase* skill = skills ? skills->GetSkillBase(pet->skillIds[k - 1]) : nullptr;
    if (skill && pMainMenu && pMainMenu->pSkillMenu)
        pMainMenu->pSkillMenu->ViewPetSkillInfo(skill, uint8_t(pet->skillLvs[k - 1] & 0xff));
    else if (!skill && pMainMenu)
        pMainMenu->PopTipMsg("%s", kTipNoSkill);
}

// The tab serves only as a test for a genuine click; the form to open is fixed.
void ChickPetSkillHelpEvent(InterfaceEvent* ev, void* param) {
    if (!tabOf(ev, param) || !pMainInterface) return;
    if (DForm* form = pMainInterface->GetDForm(kPetHelpForm)) form->Open(1);
}

void ClickHEquipButton(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (tab && horses()) horses()->RequestEquipHorse(tab->Selected());
}

// As with pets, the box carries the horse's id, and 0 if nothing is selected.
void ClickHReleaseButton(InterfaceEvent* ev, void* param) {
    SlaveMenuObj* tab = tabOf(ev, param);
    if (!tab || !pMainMenu) return;
    HorseCData* horse = SlaveMenuCtrl::HorseAt(tab->Selected());
    pMainMenu->PopAskMsgBox(kAskReleaseHorse, HMsgbosReturnEvent, reinterpret_cast<void*>(uintptr_t(horse ? horse->id : 0)), 1);
}

// Looks up the position when the answer arrives, so a re-sort while the box was open does not
// release a different horse.
void HMsgbosReturnEvent(void* param, int answer) {
    if (answer != 1 || !horses()) return;
    horses()->RequestReleaseHorse(SlaveMenuCtrl::HorseNumberOf(uint32_t(uintptr_t(param))));
}
