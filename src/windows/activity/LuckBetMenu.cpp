#include "windows/activity/LuckBetMenu.h"

#include <cstdio>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

// Bet digits of ore kinds 1 to 8.
const char kKindLetters[LuckBetMenu::kKinds + 1] = "abcdefhi";

}  // namespace

LuckBetMenu::LuckBetMenu()
    : pForm(FormLookup::Form("kuangshiji")),
      pFormEx(FormLookup::Form("kuodashouyi")),
      nBet{},
      byCurrency(1),
      dwSpinStart(0),
      bySpinPhase(2),
      byTarget(0),
      byCurCell(1),
      nTotalBet(0),
      nWin(0),
      byGuess(0),
      byNumber(0) {
    char name[8];
    for (int i = 1; i <= kCells; i++) {
        std::snprintf(name, sizeof name, "%d", i);
        FormLookup::Comp(pForm, name);
    }
    for (int k = 0; k < kKinds; k++) {
        std::snprintf(name, sizeof name, "bt%d", k + 1);
        FormLookup::Comp(pForm, name);
        for (int d = 1; d <= 3; d++) {
            std::snprintf(name, sizeof name, "%c%d", kKindLetters[k], d);
            FormLookup::Comp(pForm, name);
        }
    }
    for (const char* c : {"g1", "g2", "num", "kaishi", "close"}) FormLookup::Comp(pForm, c);
    if (DComponent* cp = FormLookup::Comp(pForm, "tu")) cp->SetViewSpr("MB_MONEY.png");
    for (int i = 1; i <= 8; i++) {
        std::snprintf(name, sizeof name, "x%d", i);
        FormLookup::Comp(pFormEx, name);
    }
    for (const char* c : {"t1", "t2", "xia", "da", "end", "close"}) FormLookup::Comp(pFormEx, c);
}

void LuckBetMenu::OpenForm() {
    if (pForm) pForm->Open(2);
}

void LuckBetMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}

void LuckBetMenu::SetBetVal(unsigned char kind, int bet) {
    if (kind >= kKinds) return;
    if (bet < 0) bet = 0;
    if (bet > kMaxBet) bet = kMaxBet;
    nTotalBet += bet - nBet[kind];
    nBet[kind] = bet;
}

void LuckBetMenu::GetResult(unsigned char cell, int win) {
    byTarget = cell;
    nWin = win;
}

void LuckBetMenu::GetResultEx(unsigned char number, int win) {
    byNumber = number;
    nWin = win;
}
