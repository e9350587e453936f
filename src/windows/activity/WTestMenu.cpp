/*
 * Drives the quiz window: it joins four answer buttons into one radio group, sends the touched
 * answer to the player's test center and copies that center's state into the form. Update is the
 * polling side. It consumes the center's new-question flag, which clears the selection and so
 * unlocks the buttons, then redraws the captions while the form is open. The close button goes
 * through a confirmation box, and agreeing there also gives up the quiz.
 */
#include "windows/activity/WTestMenu.h"

#include <cstdio>

#include "core/xnClamp.h"
#include "core/xnTime.h"
#include "data/TestLibraryCfg.h"
#include "state/UserData.h"
#include "state/WorldTestCenter.h"
#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr int kAnswers = 4, kStars = 3, kDefaultQuestions = 10;
const char kAskGiveUp[] = "\xca\xc7\xb7\xf1\xb7\xc5\xc6\xfa\xbd\xf1\xcc\xec\xb5\xc4\xb4\xf0\xcc\xe2\xa3\xbf";  // 是否放弃今天的答题？

WorldTestCenter* Center() { return pChar ? pChar->testCenter : nullptr; }

// One touch answers: the selection blocks the others until the next question clears it.
void ClickRadioButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    CtrlRadioEntry* entry = static_cast<CtrlRadioEntry*>(param);
    if (entry->pGroup->GetSel() >= 0) return;
    entry->pGroup->SetSel(entry->nIndex);
    if (WorldTestCenter* c = Center()) c->AnswerQuestion(uint8_t(entry->nIndex));
}

// Only answer 1 gives up. The window closes even without a test center, in which case no request
// goes out.
void MsgboxGiveupTest(void* param, int answer) {
    if (answer != 1 || !param) return;
    if (WorldTestCenter* c = Center()) c->RequestGiveup();
    static_cast<WTestMenu*>(param)->Close();
}

// The click only asks; the form stays open until MsgboxGiveupTest gets the answer. The menu
// pointer travels through the box as param, so the menu has to outlive it.
void ClickTCloseButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pMainMenu) return;
    pMainMenu->PopAskMsgBox(kAskGiveUp, MsgboxGiveupTest, param, 1);
}

// The text goes in as an argument of "%s", so a percent sign in a question or answer is drawn and
// not read as a format.
void Caption(DForm* form, const char* name, const char* text, int align) {
    if (DComponent* c = form->GetComponent(name)) c->SetCaptionEx("%s", align, text);
}

}  // namespace

WTestMenu::WTestMenu() : pForm(FormLookup::Form("dati")), pRadio(nullptr) {
    DComponent* answers[kAnswers];
    int found = 0;
    for (int i = 0; i < kAnswers; i++) {
        char name[4];
        std::snprintf(name, sizeof name, "k%d", i + 1);
        // A missing button leaves the index where it is, so found counts the hits and the array
        // has no gaps.
        if ((answers[found] = FormLookup::Comp(pForm, name))) ++found;
    }
    // The group is built from all four buttons or not at all. With one missing, pRadio stays null
    // and no answer gets a click handler.
    if (found == kAnswers) {
        pRadio = new CCtrlRadio(answers, kAnswers);
        pRadio->SetSel(-1);
        for (int i = 0; i < kAnswers; i++) answers[i]->SetEvent(ClickRadioButton, &pRadio->pEntry[i]);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "close")) c->SetEvent(ClickTCloseButton, this);
    for (const char* c : {"tishu", "paiming", "jifen", "dadui", "time", "timu", "x1", "x2", "x3", "d1", "d2", "d3", "d4"})
        FormLookup::Comp(pForm, c);
}

// The answer buttons hold pointers to this group's entries as click parameters, so the group must
// live as long as they can be clicked.
WTestMenu::~WTestMenu() { delete pRadio; }

void WTestMenu::Open() {
    if (pForm) pForm->Open(1);
}

void WTestMenu::Close() {
    if (pForm) pForm->Close();
}

void WTestMenu::Answer() {
    WorldTestCenter* c = Center();
    if (c && pRadio && pRadio->GetSel() >= 0) c->AnswerQuestion(uint8_t(pRadio->GetSel()));
}

void WTestMenu::Update() {
    WorldTestCenter* c = Center();
    if (!c) return;
    // Handled before the open check, so a question that arrives while the window is closed still
    // unlocks the buttons.
    if (c->byNewQuestion) {
        c->byNewQuestion = 0;
        if (pRadio) pRadio->SetSel(-1);
    }
    if (!pForm || !pForm->bOpened) return;
    const TestAwardCfg* awards = TestAwardCfg::GetInstance();
    char text[256];
    // The index counts from 0 and is widened before adding 1, so the largest value cannot
    // overflow. Index 0 without an award table shows "1/10".
    std::snprintf(text, sizeof text, "%d/%d", xnClampI32(int64_t(c->nIndex) + 1), awards ? awards->nCount : kDefaultQuestions);
    Caption(pForm, "tishu", text, 1);
    std::snprintf(text, sizeof text, "%d", c->nRank);
    Caption(pForm, "paiming", text, 1);
    std::snprintf(text, sizeof text, "%d", c->nScore);
    Caption(pForm, "jifen", text, 1);
    std::snprintf(text, sizeof text, "%d", c->nRight);
    Caption(pForm, "dadui", text, 1);
    // Deadline 1000 at second 995 shows "05"; from second 1000 on, or with deadline 0, the caption
    // is empty.
    const long long left = (long long)c->nDeadline - (long long)xnGetSecCount();
    if (c->nDeadline && left > 0)
        std::snprintf(text, sizeof text, "%02lld", left);
    else
        text[0] = 0;
    Caption(pForm, "time", text, 1);
    const TestQuestion* q = c->pQuestion;
    Caption(pForm, "timu", q ? q->strQuestion.c_str() : "", 1);
    for (int s = 1; s <= kStars; s++) {
        char name[4];
        std::snprintf(name, sizeof name, "x%d", s);
        // A question with 2 stars shows x1 and x2 and hides x3; without a question the three are
        // hidden.
        if (DComponent* star = pForm->GetComponent(name)) star->SetVisible(q && s <= q->nStar);
    }
    for (int p = 0; p < kAnswers; p++) {
        char name[4];
        std::snprintf(name, sizeof name, "d%d", p + 1);
        // An order byte the question cannot answer (0, or beyond the wrong answers) shows empty.
        const char* answer = q ? q->GetSlotText(c->byOrder[p]) : nullptr;
        if (answer) {
            // The letter follows the place on screen, not the order byte: the second place is "B."
            // whatever answer it holds.
            std::snprintf(text, sizeof text, "%c.%s", "ABCD"[p], answer);
            Caption(pForm, name, text, 0);
        } else {
            Caption(pForm, name, "", 1);
        }
    }
}
