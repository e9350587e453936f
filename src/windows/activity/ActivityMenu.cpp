/*
 * Lists the open activities, lets the player enter one, and supplies the row helpers that the
 * invitation list uses too. Open asks the activity center for data; once byOpenChanged is set,
 * Update clears it, fills the rows and stores their ids. While the form is open, Update also
 * renews the selection mark, the description and the counters. A click on "go" is turned into a
 * current list index through the stored ids, then held back during a fight or on the activity map
 * before the request is sent.
 */
#include "windows/activity/ActivityMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/GameActivityCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "world/MapControl.h"

namespace {

constexpr int kActivityMapIndex = 66;
constexpr int kVisibleRows = 3;
constexpr unsigned char kActionCopy = 6;

// 战斗状态下无法前往活动!
const char kInFight[] = "\xd5\xbd\xb6\xb7\xd7\xb4\xcc\xac\xcf\xc2\xce\xde\xb7\xa8\xc7\xb0\xcd\xf9\xbb\xee\xb6\xaf!";  // 战斗状态下无法前往活动!
// 该活动地图内，无法打开该界面!
const char kActivityMap[] =
    "\xb8\xc3\xbb\xee\xb6\xaf\xb5\xd8\xcd\xbc\xc4\xda\xa3\xac\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 该活动地图内，无法打开该界面!
const char kNoBound[] = "\xce\xde";                                   // 无
const char kLvFrom[] = "%d\xbc\xb6\xd2\xd4\xc9\xcf";                  // %d级以上
const char kLvTo[] = "%d\xbc\xb6\xd2\xd4\xcf\xc2";                    // %d级以下
const char kLvRange[] = "%d\xbc\xb6~%d\xbc\xb6";                      // %d级~%d级
const char kDaily[] = "\xc3\xbf\xcc\xec%02d:%02d\xb5\xbd%02d:%02d";   // 每天%02d:%02d到%02d:%02d
const char kEvery[] = "\xc3\xbf";                                     // 每
const char kDaySep[] = "\xa1\xa2";                                    // 、
const char kTimes[] = "%02d:%02d\xb5\xbd%02d:%02d";                   // %02d:%02d到%02d:%02d
const char* const kDayNames[7] = {"\xd6\xdc\xd2\xbb", "\xd6\xdc\xb6\xfe", "\xd6\xdc\xc8\xfd", "\xd6\xdc\xcb\xc4",  // 周一 / 周二 / 周三 / 周四
                                  "\xd6\xdc\xce\xe5", "\xd6\xdc\xc1\xf9", "\xd6\xdc\xc8\xd5"};  // 周五 / 周六 / 周日: 周一..周日
const char* const kAwardPics[] = {"MB_HD_EXP.png", "MB_HD_MONEY.png", "MB_HD_DAOJU.png"};

GameActivityCenter* Center() { return pChar ? pChar->activityCenter : nullptr; }

GameActivity* At(xnList* list, int i) {
    // Null stands for a missing list and for an index outside it, so a selection or row that the
    // list no longer covers can be passed in.
    return list && i >= 0 && i < list->nCount ? static_cast<GameActivity*>(list->pItems[i]) : nullptr;
}

void tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void ActivityButtonEvent(int row, char* name, void* param) {
    GameActivityCenter* center = Center();
    if (!center || !name || !param || row < 0 || row >= center->pListOpen->nCount) return;
    if (std::strcmp(name, "go") != 0) {
        static_cast<ActivityMenu*>(param)->nSel = row;
        return;
    }
    // A new list may have come since the rows were drawn: the row enters what it shows.
    const int index = static_cast<ActivityMenu*>(param)->ShownIndex(row);
    if (index < 0) return;
    // The fight is tested first, so a fighting player on the activity map gets the fight message
    // alone. Either refusal returns before a request is sent.
    if (pChar && pChar->CheckInFight()) {
        tip(kInFight);
        return;
    }
    if (g_pMapCenter && g_pMapCenter->mapIndex == kActivityMapIndex) {
        tip(kActivityMap);
        return;
    }
    center->RequestEnter(index);
}

void ClickFramDown(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    DForm* form = static_cast<ActivityMenu*>(param)->pForm;
    if (CCtrlFrame* list = form ? form->pFrame : nullptr) list->nMoveY += list->nPageSize;
}

}  // namespace

std::string ActivityLevelText(int lvMin, int lvMax) {
    char text[48];
    // A bound of 0 means no limit on that side: (10, 0) reads as level 10 and above, (0, 30) as
    // level 30 and below, (10, 30) as the range, and (0, 0) as the word for none.
    if (lvMin == 0 && lvMax == 0) return kNoBound;
    if (lvMin > 0 && lvMax == 0)
        std::snprintf(text, sizeof text, kLvFrom, lvMin);
    else if (lvMin == 0 && lvMax > 0)
        std::snprintf(text, sizeof text, kLvTo, lvMax);
    else
        std::snprintf(text, sizeof text, kLvRange, lvMin, lvMax);
    return text;
}

std::string ActivityScheduleText(const GameActivity* a) {
    if (!a) return "";
    // The hour sits above the low 16 bits and the minute within them: 19:30 is stored as 19 *
    // 65536 + 30 = 1245214.
    const int sh = a->nStart / 65536, sm = a->nStart & 0xFFFF, eh = a->nEnd / 65536, em = a->nEnd & 0xFFFF;
    char times[48];
    // Seven entries select the daily wording by their count alone; the day numbers are not looked
    // at.
    if (a->weekDays->nCount == 7) {
        std::snprintf(times, sizeof times, kDaily, sh, sm, eh, em);
        return times;
    }
    std::string out = kEvery;
    bool first = true;
    for (int i = 0; i < a->weekDays->nCount; i++) {
        const int day = xnListGetInt(a->weekDays, i);
        // A day number outside the week names no day.
        if (day < 1 || day > 7) continue;
        // The separator depends on a day already written, not on i, so a skipped number leaves no
        // stray one. Days 9, 1, 3 give Monday, separator, Wednesday.
        if (!first) out += kDaySep;
        out += kDayNames[day - 1];
        first = false;
    }
    std::snprintf(times, sizeof times, kTimes, sh, sm, eh, em);
    return out + times;
}

std::string ActivityNameText(const GameActivity* a, bool copyCounter) {
    if (!a) return "";
    // A flag of 0 marks an activity without a counter, which shows its bare name.
    if (a->nFlag == 0) return a->strName;
    ClientFlagCenter* flags = pChar ? pChar->flagCenter : nullptr;
    const uint16_t flag = uint16_t(a->nFlag);
    int count = 0;
    // GetCPlimitF is read only when the caller asks for it and the action is kActionCopy;
    // otherwise the plain flag counts. Without a flag center the count stays 0. A count of 1 with
    // nNumMax 3 adds (1/3) to the name.
    if (flags) count = copyCounter && a->byAction == kActionCopy ? flags->GetCPlimitF(flag) : flags->GetFlag(flag);
    char text[160];
    std::snprintf(text, sizeof text, "%s(%d/%d)", a->strName.c_str(), count, a->nNumMax);
    return text;
}

CCtrlFrame* ActivityAttachRows(DForm* form, void (*event)(int, char*, void*), void* user) {
    DComponent* row = FormLookup::Comp(form, "zi");
    if (!row) return nullptr;
    static const char* const kParts[] = {"name", "lv", "time", "go", "mb", "x1", "gezi", "icon", "leixing"};
    CCtrlFrame* list = gfun_AttachList(form, row->nX, row->nY, row->nW, kVisibleRows * row->nH, "zi", kParts, 9);
    if (!list) return nullptr;
    // The page step is one row although three are visible; the "down" buttons and
    // SetFramStepByActID both count in this unit.
    list->nPageSize = row->nH;
    list->SetEventEx(event, user);
    return list;
}

void ActivityFillRows(CCtrlFrame* list, xnList* activities, bool copyCounter) {
    if (!list) return;
    // A null activity list counts as empty, so the frame is set to no rows and old ones do not
    // linger.
    const int n = activities ? activities->nCount : 0;
    list->SetFPCnt(n, false, false);
    for (int i = 0; i < n; i++) {
        const GameActivity* a = At(activities, i);
        list->SetFPCompCaption(i, "name", ActivityNameText(a, copyCounter).c_str(), 1);
        list->SetFPCompSpr(i, "icon", a->strIcon.c_str());
        // Types count from 1 and the pictures from 0, so type 2 takes kAwardPics[1]. The test
        // keeps other values from indexing outside the array.
        const bool known = a->nAwardType >= 1 && a->nAwardType <= 3;
        list->SetFPCompSpr(i, "leixing", known ? kAwardPics[a->nAwardType - 1] : "");
        list->SetFPCompCaption(i, "lv", ActivityLevelText(a->nLvMin, a->nLvMax).c_str(), 1);
        list->SetFPCompCaption(i, "time", ActivityScheduleText(a).c_str(), 1);
        if (DComponent* go = list->GetFPComp(i, "go")) go->SetVisible(a->byAction != 0);
    }
}

void ActivityShowSelection(DForm* form, xnList* activities, int sel) {
    CCtrlFrame* list = form ? form->pFrame : nullptr;
    if (!list) return;
    // Every row is set, not just the chosen one, so the mark of the previous selection goes away.
    // A selection outside the list marks no activity and empties the description.
    for (int i = 0; i < list->GetFPCnt(); i++)
        if (DComponent* mb = list->GetFPComp(i, "mb")) mb->SetVisible(i == sel);
    DComponent* ms = form->GetComponent("ms");
    if (!ms) return;
    if (const GameActivity* a = At(activities, sel))
        ms->SetCaptionEx("%s", 0, a->strDesc.c_str());
    else
        ms->SetCaption("", 1);
}

std::vector<int> ActivityIds(xnList* activities) {
    std::vector<int> ids;
    for (int i = 0; activities && i < activities->nCount; i++) ids.push_back(At(activities, i)->nID);
    return ids;
}

int ActivityIndexOf(xnList* activities, int id) {
    for (int i = 0; activities && i < activities->nCount; i++)
        if (At(activities, i)->nID == id) return i;
    return -1;
}

ActivityMenu::ActivityMenu() : nSel(0) {
    pForm = FormLookup::Form("huodong");
    ActivityAttachRows(pForm, ActivityButtonEvent, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "down")) cp->SetEvent(ClickFramDown, this);
    FormLookup::Comp(pForm, "ms");
}

void ActivityMenu::Open(int nEffect) {
    if (!pForm) return;
    // The form opens with the rows of the last fill; newer data reaches them through byOpenChanged
    // in Update.
    pForm->Open(uint8_t(nEffect));
    if (GameActivityCenter* center = Center()) center->RequestForInfo();
}

void ActivityMenu::Update() {
    GameActivityCenter* center = Center();
    if (!center || !pForm) return;
    CCtrlFrame* list = pForm->pFrame;
    // This comes before the test for an open form, so a change that arrives while the form is
    // closed is drawn at once and the rows are ready when it opens.
    if (center->byOpenChanged) {
        center->byOpenChanged = 0;
        ActivityFillRows(list, center->pListOpen, true);
        m_shownIds = ActivityIds(center->pListOpen);
    }
    if (!pForm->bOpened || !list) return;
    ActivityShowSelection(pForm, center->pListOpen, nSel);
    // The counters follow the server's every frame.
    for (int i = 0; i < list->GetFPCnt(); i++)
        list->SetFPCompCaption(i, "name", ActivityNameText(At(center->pListOpen, i), true).c_str(), 1);
}

int ActivityMenu::ShownIndex(int row) const {
    GameActivityCenter* center = Center();
    // The row is checked against the stored ids and not the live list, since those describe what
    // was drawn.
    if (!center || row < 0 || row >= int(m_shownIds.size())) return -1;
    return ActivityIndexOf(center->pListOpen, m_shownIds[size_t(row)]);
}

void ActivityMenu::SetFramStepByActID(int id) {
    GameActivityCenter* center = Center();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!center || !list) return;
    int row = -1;
    for (int i = 0; i < center->pListOpen->nCount; i++)
        if (At(center->pListOpen, i)->nID == id) row = i;
    // An id that is not open leaves both selection and scroll position as they were.
    if (row < 0) return;
    nSel = row;
    if (row <= 2) return;
    list->ResetParts();
    // For row 5 and a page size of 40 this is (5 - 1) * 40 = 160, the offset of the row before the
    // target. nMoveY gets the same value, so the two agree after the jump.
    list->nScrollPos = (row - 1) * list->nPageSize;
    list->nMoveY = list->nScrollPos;
}
