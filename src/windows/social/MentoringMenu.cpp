/*
 * Drives the mentoring panels: a list of teachers to apply to, a list of existing relations with
 * gifts, a help form and an NPC panel. Open picks the teacher or relation panel by whether the
 * mentoring client holds any relation, and Update redraws whichever is open. Row clicks only store
 * an index; the buttons later pass that index or the matching record to the client or the chat
 * window. The client's change flags decide when rows are rebuilt, while selection marks and
 * buttons are worked out again every frame.
 */
#include "windows/social/MentoringMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/MentoringCfg.h"
#include "state/MentoringClient.h"
#include "state/TeamTable.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

const char kTeacher[] = "\xc0\xcf\xca\xa6";           // "老师"
const char kStudent[] = "\xd1\xa7\xc9\xfa";           // "学生"
const char kFellow[] = "\xcd\xac\xd1\xa7";            // "同学"
const char kTrainee[] = "\xbc\xfb\xcf\xb0\xd6\xfa\xbd\xcc";  // "见习助教"
const char kNone[] = "\xce\xde";                      // "无"
// The literal is split before the digits because a hex escape takes in every hex digit after it:
// "\xda45" would be read as one oversized character. The same split is needed wherever a digit or
// a letter from a to f follows an escape.
const char kTooHigh[] = "\xb5\xc8\xbc\xb6\xb4\xf3\xd3\xda" "45\xbc\xb6\xb2\xbb\xc4\xdc\xb0\xdd\xca\xa6\xa1\xa3";  // 等级大于45级不能拜师。
const char kTooLow[] = "\xb5\xc8\xbc\xb6\xd0\xa1\xd3\xda" "10\xbc\xb6\xb2\xbb\xc4\xdc\xb0\xdd\xca\xa6\xa1\xa3";  // 等级小于10级不能拜师。
const char kAskRegister[] =
    "\xb5\xbc\xca\xa6\xd0\xe8\xd2\xaa\xbe\xa1\xd0\xc4\xbe\xa1\xd4\xf0\xb5\xc4\xbd\xcc\xd3\xfd\xd1\xa7\xc9\xfa\xa1\xa3"  // 导师需要尽心尽责的教育学生。
    "\xca\xc7\xb7\xf1\xc8\xb7\xb6\xa8\xd2\xaa\xd4\xda\xd1\xa7\xd4\xba\xb5\xc7\xbc\xc7\xd1\xb0\xd5\xd2\xd1\xa7\xc9\xfa\xa1\xa3";  // 是否确定要在学院登记寻找学生。
const char kNpcTooLow[] =
    "\xc4\xfa\xb5\xc8\xbc\xb6\xbb\xb9\xb5\xcd\xa3\xac\xb2\xbb\xc4\xdc\xc9\xea\xc7\xeb\xb3\xc9\xce\xaa\xb5\xbc\xca\xa6\xa1\xa3";  // 您等级还低，不能申请成为导师。
const char kHasTeacher[] =
    "\xc4\xfa\xd2\xd1\xd5\xd2\xb5\xbd\xb5\xbc\xca\xa6\xa3\xac\xba\xc3\xba\xc3\xba\xcd\xb5\xbc\xca\xa6\xd1\xa7\xcf\xb0\xb0\xc9"  // 您已找到导师，好好和导师学习吧
    "\xa1\xa3";  // 。
const char kHasStudents[] =
    "\xc4\xfa\xd2\xd1\xca\xd5\xc2\xfa\xd1\xa7\xc9\xfa\xa3\xac\xbd\xf8\xc8\xeb\xc8\xcb\xce\xef\xd1\xa7\xd4\xba\xbd\xe7\xc3\xe6"  // 您已收满学生，进入人物学院界面
    "\xa3\xac\xba\xc3\xba\xc3\xbd\xcc\xb5\xbc\xc4\xfa\xb5\xc4\xd1\xa7\xc9\xfa\xb0\xc9\xa1\xa3";  // ，好好教导您的学生吧。
const char kNeedFifty[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "50\xbc\xb6\xa3\xac\xb2\xc5\xbf\xc9\xca\xd5\xd1\xa7\xc9\xfa";  // 等级达到50级，才可收学生
const char kNeedTeam[] = "\xc7\xeb\xd7\xe9\xb6\xd3\xb4\xf8\xc9\xcf\xc4\xe3\xca\xd5\xcd\xbd\xb5\xc4\xcd\xe6\xbc\xd2\xa1\xa3";  // 请组队带上你收徒的玩家。
const char kStudentTooHigh[] =
    "\xcb\xf9\xca\xd5\xcd\xe6\xbc\xd2\xb5\xc8\xbc\xb6\xb4\xf3\xd3\xda" "45\xbc\xb6\xa3\xac\xb2\xbb\xc4\xdc\xb3\xc9\xce\xaa\xcd\xbd"  // 所收玩家等级大于45级，不能成为徒
    "\xb5\xdc";  // 弟

constexpr int kTeacherLevel = 50;                  // registers and recruits from here
// Both ends are inclusive. Levels 46 to 49 fall between the two roles: too high to apply as a
// student, too low to register as a teacher.
constexpr int kStudyMin = 10, kStudyMax = 45;      // a student's levels
constexpr int kRows = 6;
constexpr int kMentoringTab = 2;

// Looked up on each use instead of being stored, because there may be no character, and callers
// must handle null.
MentoringClient* Client() { return pChar ? pChar->mentoring : nullptr; }
uint32_t MyUin() { return pChar ? pChar->uin : 0; }
int MyLevel() { return pChar ? int(pChar->level) : 0; }
void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}
bool Clicked(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The stored selection is not adjusted when the list shrinks, so the index is checked against the
// current count; a stale one yields null.
MCRequest* TeacherAt(int row) {
    MentoringClient* c = Client();
    if (!c || row < 0 || row >= c->pListTeacher->nCount) return nullptr;
    return static_cast<MCRequest*>(c->pListTeacher->pItems[row]);
}

MCData* RelationAt(int row) {
    MentoringClient* c = Client();
    if (!c || row < 0 || row >= c->pListRelation->nCount) return nullptr;
    return static_cast<MCData*>(c->pListRelation->pItems[row]);
}

void Show(DForm* form, const char* name, bool visible) {
    if (DComponent* cp = FormLookup::Comp(form, name)) cp->SetVisible(visible);
}

void RowVisible(CCtrlFrame* list, int row, const char* name, bool visible) {
    if (DComponent* cp = list->GetFPComp(row, name)) cp->SetVisible(visible);
}

void RowText(CCtrlFrame* list, int row, const char* name, const char* text) {
    list->SetFPCompCaption(row, name, text, 1);
}

// Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
// terminator.
void RowNumber(CCtrlFrame* list, int row, const char* name, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    RowText(list, row, name, text);
}

// The name fields are terminated by the mentoring client.
void OpenPrivateChat(MentoringMenu* menu, const char* name) {
    ChatMenu* chat = pMainMenu ? pMainMenu->pChatMenu : nullptr;
    if (!chat) return;
    menu->Close();
    // The buffer is zeroed and one byte longer than the copy limit, so the name stays terminated
    // even when it fills the whole width and strncpy adds no NUL.
    char target[MentoringClient::kNameWidth + 1] = {};
    std::strncpy(target, name, MentoringClient::kNameWidth);
    chat->Open();
    chat->SetTargent(target);
}

// Uses the form's "n1" component as the row template and makes the list six rows high, scrolling
// by one row's height. Returns null when the template is missing, and the caller then binds no row
// event.
CCtrlFrame* AttachRows(DForm* form, const char* const* parts, int count) {
    DComponent* row = FormLookup::Comp(form, "n1");
    if (!row) return nullptr;
    CCtrlFrame* list = gfun_AttachList(form, row->nX, row->nY, row->nW, row->nH * kRows, "n1", parts, count);
    if (list) list->nPageSize = row->nH;
    return list;
}

// A click on any part of the row selects it; the mark itself moves at the next Update.
void ClickTeacherRow(int row, char*, void* param) {
    if (MentoringMenu* menu = static_cast<MentoringMenu*>(param)) menu->nSelTeacher = row;
}

void ClickRelationRow(int row, char*, void* param) {
    if (MentoringMenu* menu = static_cast<MentoringMenu*>(param)) menu->nSelRelation = row;
}

void ClickRegister(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param && Client()) Client()->RequestInstruct();
}

// Runs when the message box is answered, which can be well after the click, so the client is
// looked up again. Any answer other than 1 sends nothing.
void AnswerRegister(void* param, int answer) {
    if (answer == 1 && param && Client()) Client()->RequestInstruct();
}

// The relation panel asks before registering, while the teacher panel's "st" button sends the same
// request at once. The menu pointer travels through the box as its parameter.
void ClickRegisterAsk(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param && pMainMenu) pMainMenu->PopAskMsgBox(kAskRegister, AnswerRegister, param, 1);
}

// Level 9 gets the too-low tip, 10 to 45 send the request for the selected row, and 46 or more
// gets the too-high tip. The button is shown up to level 49, so the upper check can be reached.
void ClickApply(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    if (!Clicked(ev) || !menu) return;
    if (MyLevel() > kStudyMax)
        Tip(kTooHigh);
    else if (MyLevel() >= kStudyMin) {
        if (Client()) Client()->RequestStudy(menu->nSelTeacher);
    } else
        Tip(kTooLow);
}

void ClickTeacherChat(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    MCRequest* teacher = menu && Clicked(ev) ? TeacherAt(menu->nSelTeacher) : nullptr;
    // The player's own entry can be selected in the teacher list; it opens no chat.
    if (teacher && uint32_t(teacher->nID) != MyUin()) OpenPrivateChat(menu, teacher->szName);
}

void ClickRelationChat(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    MCData* d = menu && Clicked(ev) ? RelationAt(menu->nSelRelation) : nullptr;
    // If the player is the student, the partner is the teacher. Otherwise the student's name is
    // right both for the player's own student and for a fellow student.
    if (d) OpenPrivateChat(menu, d->dwStudent == MyUin() ? d->szTeacher : d->szStudent);
}

// Serves both "lingqu" and "lingqu1". The two buttons differ only in when they are shown; the
// request carries just the selected row, not the player's role.
void ClickTakeGift(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    if (Clicked(ev) && menu && Client()) Client()->RequestGetItem(menu->nSelRelation);
}

// Serves both "song" and "song1", again with nothing but the selected row.
void ClickSendGift(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    if (Clicked(ev) && menu && Client()) Client()->RequestSendItem(menu->nSelRelation);
}

void ClickBreak(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    if (Clicked(ev) && menu && Client()) Client()->RequestBreakRelation(menu->nSelRelation);
}

void ClickHelp(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) static_cast<MentoringMenu*>(param)->OpenTip();
}

void ClickHelpClose(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) static_cast<MentoringMenu*>(param)->CloseTip();
}

void ClickNpcClose(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    if (Clicked(ev) && menu && menu->pFormNpc) menu->pFormNpc->Close();
}

void ClickNpcRegister(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev) || !param) return;
    if (MyLevel() < kTeacherLevel)
        Tip(kNpcTooLow);
    else if (Client())
        Client()->RequestInstruct();
}

// Without any relation this leads to the mentoring tab, where Open will show the teacher list.
// With one, the level alone chooses the tip: below 50 the player is addressed as a student, from
// 50 on as a teacher.
void ClickNpcFindTeacher(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev) || !param) return;
    MentoringClient* c = Client();
    if (c && c->pListRelation->nCount == 0) {
        if (pMainMenu && pMainMenu->pSocialTab) pMainMenu->pSocialTab->Open(1, kMentoringTab);
        return;
    }
    Tip(MyLevel() < kTeacherLevel ? kHasTeacher : kHasStudents);
}

// Each check answers with its own tip and stops, so the order decides which reason the player
// sees: level, then team size, then the student. The panel closes only once all of them have
// passed.
void ClickNpcRecruit(InterfaceEvent* ev, void* param) {
    MentoringMenu* menu = static_cast<MentoringMenu*>(param);
    if (!Clicked(ev) || !menu) return;
    TeamMenu* team = pMainMenu ? pMainMenu->pTeamMenu : nullptr;
    if (MyLevel() < kTeacherLevel) return Tip(kNeedFifty);
    const int members = team ? team->GetTeamCount() : 0;
    // A missing team menu counts as 0 members and is turned away here, which is why team can be
    // used without a null test below.
    if (members != 1 && members != 2) return Tip(kNeedTeam);
    const _TeamNet* student = team->GetStudentInfo();
    if (!student) return Tip(kStudentTooHigh);
    if (menu->pFormNpc) menu->pFormNpc->Close();
    if (Client()) Client()->RequestMsg(student->dwUin);
}

struct Binding {
    const char* name;
    void (*handler)(InterfaceEvent*, void*);
};

// Gives each named component its handler with the same parameter. Names the form lacks are
// skipped, so a reduced form still works with the buttons it has.
void Bind(DForm* form, const Binding* b, size_t n, void* param) {
    for (size_t i = 0; i < n; i++)
        if (DComponent* cp = FormLookup::Comp(form, b[i].name)) cp->SetEvent(b[i].handler, param);
}

}  // namespace

MentoringMenu::MentoringMenu()
    : pFormRelation(FormLookup::Form("shitu2")),
      pFormTeacher(FormLookup::Form("shitu1")),
      nSelTeacher(0),
      nSelRelation(0),
      pFormTip(FormLookup::Form("shitu4")),
      pFormNpc(FormLookup::Form("shitu5")) {
    // The base class's current form starts as the teacher list; Open chooses again each time.
    pForm = pFormTeacher;
    static const char* const kTeacherRow[] = {"xz", "y1", "x1", "name", "job", "lv", "org"};
    if (CCtrlFrame* list = AttachRows(pFormTeacher, kTeacherRow, 7)) list->SetEventEx(ClickTeacherRow, this);
    static const char* const kRelationRow[] = {"xz", "gx", "x1", "name", "job", "lv", "ch", "y", "y1"};
    if (CCtrlFrame* list = AttachRows(pFormRelation, kRelationRow, 9)) list->SetEventEx(ClickRelationRow, this);
    const Binding teacher[] = {{"st", ClickRegister}, {"qx", ClickApply}, {"sl", ClickTeacherChat}};
    Bind(pFormTeacher, teacher, 3, this);
    const Binding relation[] = {{"siliao", ClickRelationChat}, {"lingqu", ClickTakeGift}, {"lingqu1", ClickTakeGift},
                                {"song", ClickSendGift},       {"song1", ClickSendGift},  {"tuili", ClickBreak},
                                {"shuoming", ClickHelp},       {"st", ClickRegisterAsk}};
    Bind(pFormRelation, relation, 8, this);
    for (const char* name : {"z1", "sw", "z", "num"}) FormLookup::Comp(pFormRelation, name);
    const Binding npc[] = {{"a1", ClickNpcRegister}, {"a2", ClickNpcFindTeacher}, {"a3", ClickNpcRecruit},
                           {"close", ClickNpcClose}};
    Bind(pFormNpc, npc, 4, this);
    const Binding help[] = {{"close", ClickHelpClose}};
    Bind(pFormTip, help, 1, this);
}

// Copies the handlers for "page1" to "page<n>" and, on the last pass, "close": n = 3 gives page1,
// page2, page3 and close. The handlers are copied as they stand at the call, so the teacher form's
// own must be set first; later changes to them do not carry over.
void MentoringMenu::InitTabEvent(int n) {
    if (!pFormTeacher || !pFormRelation) return;
    for (int i = 0; i <= n; i++) {
        char name[16];
        if (i < n)
            std::snprintf(name, sizeof name, "page%d", i + 1);
        else
            std::snprintf(name, sizeof name, "close");
        DComponent* from = pFormTeacher->GetComponent(name);
        DComponent* to = pFormRelation->GetComponent(name);
        if (from && to) to->SetEvent(from->pfnEvent, from->pEventParam);
    }
}

// Raises the change flag of the panel it shows, so that the next Update rebuilds the rows even if
// the data has not changed since the last time. The teacher list is also requested afresh; until a
// reply arrives the rows show what the client already holds.
void MentoringMenu::Open(int nEffect) {
    MentoringClient* mentoring = Client();
    if (mentoring && mentoring->pListRelation->nCount > 0) {
        pForm = pFormRelation;
        mentoring->byRelationChanged = 1;
    } else {
        if (mentoring) {
            mentoring->RequestTeacherList();
            mentoring->byTeacherChanged = 1;
        }
        pForm = pFormTeacher;
    }
    if (pForm) pForm->Open(uint8_t(nEffect));
}

// Tests both forms rather than closing pForm, because Open may have switched pForm while the other
// panel was still up.
void MentoringMenu::Close() {
    if (pFormTeacher && pFormTeacher->bOpened) pFormTeacher->Close();
    if (pFormRelation && pFormRelation->bOpened) pFormRelation->Close();
}

bool MentoringMenu::CheckCanOpen() { return true; }

void MentoringMenu::OpenTip() {
    if (pFormTip) pFormTip->Open(2);
}

void MentoringMenu::CloseTip() {
    if (pFormTip) pFormTip->Close();
}

// Expects a non-null teacher form, which Update guarantees. Row texts are rewritten only after a
// change; marks and buttons follow on every call because level and selection can change without
// the list changing.
void MentoringMenu::_updateTeachers() {
    MentoringClient* c = Client();
    CCtrlFrame* list = pFormTeacher->pFrame;
    if (!c || !list) return;
    xnList* teachers = c->pListTeacher;
    if (c->byTeacherChanged) {
        c->byTeacherChanged = 0;
        list->SetFPCnt(teachers->nCount, false, false);
        // Looked up once, as every row gets the same text: the player's own country.
        const char* country = CountryText(pChar ? pChar->country : 0);
        for (int i = 0; i < teachers->nCount; i++) {
            const MCRequest* t = static_cast<const MCRequest*>(teachers->pItems[i]);
            RowText(list, i, "name", t->szName);
            RowText(list, i, "job", FriendMenu::JobText(t->byJob));
            RowNumber(list, i, "lv", t->byLv);
            RowText(list, i, "org", country);
            RowVisible(list, i, "y1", c->CheckTeacherUin(t->nID) != 0);
        }
    }
    // Offered from level 50, and only while byInstruct is not 1.
    Show(pFormTeacher, "st", MyLevel() >= kTeacherLevel && c->byInstruct != 1);
    bool apply = false;
    // The smaller count keeps the loop inside both the drawn rows and the client's list, should
    // they differ.
    const int rows = std::min(list->GetFPCnt(), teachers->nCount);
    for (int i = 0; i < rows; i++) {
        RowVisible(list, i, "xz", i == nSelTeacher);
        const MCRequest* t = static_cast<const MCRequest*>(teachers->pItems[i]);
        // One teacher whose check returns 0 is enough to show "qx"; the selected row plays no
        // part. With two teachers and one already checked the button shows; with both checked, or
        // an empty list, it is hidden.
        apply = apply || (MyLevel() < kTeacherLevel && !c->CheckTeacherUin(t->nID));
    }
    Show(pFormTeacher, "qx", apply);
}

// Expects a non-null relation form. A record is read from the player's side: the player may be its
// student, its teacher, or neither, in which case it is a fellow student's. The texts follow that
// role after a change, the gift buttons on every call.
void MentoringMenu::_updateRelations() {
    MentoringClient* c = Client();
    CCtrlFrame* list = pFormRelation->pFrame;
    if (!c || !list) return;
    xnList* relations = c->pListRelation;
    const uint32_t me = MyUin();
    MentoringCfg* levels = MentoringCfg::GetInstance();
    if (c->byRelationChanged) {
        c->byRelationChanged = 0;
        list->SetFPCnt(relations->nCount, false, false);
        // A single row with the player as student turns this off for the whole panel, hiding the
        // four teacher figures below. An empty list leaves it on.
        bool teacherView = true;
        for (int i = 0; i < relations->nCount; i++) {
            const MCData* d = static_cast<const MCData*>(relations->pItems[i]);
            int figure = 0;
            if (d->dwStudent == me) {
                RowText(list, i, "name", d->szTeacher);
                RowText(list, i, "job", FriendMenu::JobText(d->byTeacherJob));
                RowNumber(list, i, "lv", d->byTeacherLv);
                RowText(list, i, "gx", kTeacher);
                // The title comes from the teacher's value through the level table; if no level is
                // found, the trainee title stands in.
                const MentoringBase* level = levels ? levels->GetCurBase(d->nTeacherVal) : nullptr;
                RowText(list, i, "ch", level ? level->szName : kTrainee);
                RowVisible(list, i, "y1", false);
                RowVisible(list, i, "y", d->byTeacherGift != 0);
                teacherView = false;
            } else {
                const bool teacher = d->dwTeacher == me;
                RowText(list, i, "name", d->szStudent);
                RowText(list, i, "job", FriendMenu::JobText(d->byStudentJob));
                RowNumber(list, i, "lv", d->byStudentLv);
                RowText(list, i, "gx", teacher ? kStudent : kFellow);
                RowText(list, i, "ch", kNone);
                RowVisible(list, i, "y", false);
                RowVisible(list, i, "y1", teacher && d->byStudentGift != 0);
                if (teacher) figure = d->nTeacherVal;
            }
            // The last row's figure remains.
            if (DComponent* cp = FormLookup::Comp(pFormRelation, "sw")) cp->SetCaptionEx("%d", 1, figure);
        }
        for (const char* name : {"z1", "sw", "z", "num"}) Show(pFormRelation, name, teacherView);
    }
    Show(pFormRelation, "st", MyLevel() >= kTeacherLevel && c->byInstruct != 1);
    // Cleared before the loop, so it also stays hidden when the list is empty or no row is
    // selected; the loop shows it again if the selected row calls for it.
    Show(pFormRelation, "lingqu", false);
    DComponent* num = FormLookup::Comp(pFormRelation, "num");
    if (list->GetFPCnt() == 0) {
        if (num) num->SetCaption("0/0", 1);
        return;
    }
    const int rows = std::min(list->GetFPCnt(), relations->nCount);
    for (int i = 0; i < rows; i++) {
        RowVisible(list, i, "xz", i == nSelRelation);
        if (i != nSelRelation) continue;
        const MCData* d = static_cast<const MCData*>(relations->pItems[i]);
        const bool student = d->dwStudent == me, teacher = d->dwTeacher == me;
        // Taking is offered at gift state 1 and sending at state 0, each on a different side's
        // field. A student with byStudentGift 1 and byTeacherGift 0 sees "lingqu1" and "song"; a
        // teacher with the same values sees neither button pair. A fellow student's row shows none
        // of the four.
        if (student && d->byStudentGift == 1) {
            Show(pFormRelation, "lingqu1", true);
        } else {
            Show(pFormRelation, "lingqu1", false);
            Show(pFormRelation, "lingqu", teacher && d->byTeacherGift == 1);
        }
        if (student && d->byTeacherGift == 0) {
            // The teacher's send button of an earlier row would stand beside it, alike.
            Show(pFormRelation, "song", true);
            Show(pFormRelation, "song1", false);
        } else {
            Show(pFormRelation, "song", false);
            Show(pFormRelation, "song1", teacher && d->byStudentGift == 0);
        }
    }
    // All rows of a teacher share that teacher's value, so the first record is enough to find the
    // level.
    const MCData* first = relations->nCount > 0 ? static_cast<const MCData*>(relations->pItems[0]) : nullptr;
    const MentoringBase* level = first && levels ? levels->GetCurBase(first->nTeacherVal) : nullptr;
    if (!num) return;
    if (!level) {
        num->SetCaption("0/0", 1);
        return;
    }
    // Places left out of the level's total: 5 places and 2 rows give "3/5". More rows than places
    // give 0, not a negative number.
    num->SetCaptionEx("%d/%d", 1, std::max(level->nPupleCnt - rows, 0), level->nPupleCnt);
}

// The bOpened tests also protect the helpers from null forms. A change flag raised while a panel
// is closed stays set, so the change is drawn once the panel opens.
void MentoringMenu::Update() {
    if (pFormTeacher && pFormTeacher->bOpened) _updateTeachers();
    if (pFormRelation && pFormRelation->bOpened) _updateRelations();
}
