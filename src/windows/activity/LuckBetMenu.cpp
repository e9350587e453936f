/*
 * Runs a betting round as a small state machine driven by Update. Bet buttons change nBet and
 * nTotalBet through SetBetVal, and RqStart sends the bets and sets the ring running. GetResult
 * stores the server's cell and win; Update then slows the ring, stops it on that cell and opens
 * the double-up form on a win. There Guess starts a delayed request that GetResultEx answers, and
 * Collect ends the round. Several tick fields use 0 for "not active", so a real tick of 0 is
 * stored as 1.
 */
#include "windows/activity/LuckBetMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CSoundCenter.h"
#include "core/xnTime.h"
#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

// Bet digits of ore kinds 1 to 8.
const char kKindLetters[LuckBetMenu::kKinds + 1] = "abcdefhi";
const char kNoKind[] = "\xc7\xeb\xd1\xa1\xd4\xf1\xcf\xeb\xd2\xaa\xcd\xda\xb5\xc4\xbf\xf3\xd6\xd6";  // 请选择想要挖的矿种
const char kNoGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";                                        // 金币不足
const char kNoDiamonds[] =
    "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb3\xe4\xd6\xb5?";  // 钻石不足，是否前往充值?
constexpr uint8_t kAskRecharge = 3, kZoom = 2, kHighlightTag = 1;
constexpr uint32_t kStepMs = 20, kFirstStepMs = 100;
constexpr int kGuessRange = 14;

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void LBStartEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<LuckBetMenu*>(param)->RqStart();
}

// Passes on down and up as well as clicks, because PressBet times a held button. Button "bt1" is
// kind 0.
void LBBetEvent(InterfaceEvent* ev, void* param) {
    if (!ev || !ev->pComponent || !param) return;
    int n = 0;
    if (std::sscanf(ev->pComponent->GetName(), "bt%d", &n) != 1) return;
    static_cast<LuckBetMenu*>(param)->PressBet(n - 1, ev->byEvent);
}

void LBBetMinEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<LuckBetMenu*>(param)->Guess(1);
}

void LBBetMaxEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<LuckBetMenu*>(param)->Guess(2);
}

void LBGetRtlEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<LuckBetMenu*>(param)->Collect();
}

void RechargeReturn2Event(void*, int answer) {
    if (answer == 1 && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}

void Digit(DComponent* c, const char* fmt, int d) {
    if (!c) return;
    char pic[24];
    std::snprintf(pic, sizeof pic, fmt, d);
    c->SetViewSpr(pic);
}

void Show(DForm* form, const char* name, bool on) {
    if (DComponent* c = form ? form->GetComponent(name) : nullptr) c->SetVisible(on);
}

}  // namespace

LuckBetMenu::LuckBetMenu()
    : pForm(FormLookup::Form("kuangshiji")),
      pFormEx(FormLookup::Form("kuodashouyi")),
      pCell{},
      pBetDigit{},
      pWinDigit{},
      nBet{},
      pRadio(nullptr),
      pTu(nullptr),
      pNum(nullptr),
      dwHoldStart(0),
      byHeld(0),
      byCurrency(1),
      dwSpinStart(0),
      bySpinPhase(2),
      byTarget(0),
      byCurCell(1),
      nTotalBet(0),
      nWin(0),
      byGuess(0),
      dwGuessTick(0),
      dwLastStep(0),
      pfnRand(std::rand) {
    char name[8];
    for (int i = 0; i < kCells; i++) {
        std::snprintf(name, sizeof name, "%d", i + 1);
        pCell[i] = FormLookup::Comp(pForm, name);
    }
    for (int k = 0; k < kKinds; k++) {
        std::snprintf(name, sizeof name, "bt%d", k + 1);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(LBBetEvent, this);
        for (int d = 0; d < 3; d++) {
            std::snprintf(name, sizeof name, "%c%d", kKindLetters[k], d + 1);
            pBetDigit[k * 3 + d] = FormLookup::Comp(pForm, name);
        }
    }
    for (int i = 0; i < kWinDigits; i++) {
        std::snprintf(name, sizeof name, "x%d", i + 1);
        pWinDigit[i] = FormLookup::Comp(pFormEx, name);
    }
    DComponent* choice[2] = {FormLookup::Comp(pForm, "g1"), FormLookup::Comp(pForm, "g2")};
    // Without both choices there is no radio, and Update then stays with gold.
    if (choice[0] && choice[1]) {
        pRadio = new CCtrlRadio(choice, 2);
        // Index 1 is gold and matches the initial byCurrency, so the first Update sees no change
        // of currency.
        pRadio->SetSel(1);
    }
    pTu = FormLookup::Comp(pForm, "tu");
    if (pTu) pTu->SetViewSpr("MB_MONEY.png");
    pNum = FormLookup::Comp(pForm, "num");
    FormLookup::Comp(pForm, "close");
    if (DComponent* c = FormLookup::Comp(pForm, "kaishi")) c->SetEvent(LBStartEvent, this);
    for (const char* c : {"t1", "t2", "close"}) FormLookup::Comp(pFormEx, c);
    if (DComponent* c = FormLookup::Comp(pFormEx, "end")) c->SetEvent(LBGetRtlEvent, this);
    if (DComponent* c = FormLookup::Comp(pFormEx, "xia")) c->SetEvent(LBBetMinEvent, this);
    if (DComponent* c = FormLookup::Comp(pFormEx, "da")) c->SetEvent(LBBetMaxEvent, this);
}

// The radio is the only object the constructor creates with new; the form and component pointers
// are not deleted here.
LuckBetMenu::~LuckBetMenu() { delete pRadio; }

int LuckBetMenu::_balance() const {
    if (!pChar) return 0;
    const uint32_t coins = byCurrency == 1 ? pChar->money : pChar->rmb;
    // Capped so that the signed sums with nTotalBet cannot start from a negative balance.
    return coins > 0x7fffffffu ? 0x7fffffff : int(coins);
}

void LuckBetMenu::_play(const char* sound) {
    if (g_pSoundCenter) g_pSoundCenter->PlayerEffect(sound, false);
}

// Works on the current cell only, so it must be switched off before byCurCell changes, or the old
// cell would keep its highlight.
void LuckBetMenu::_setHighlight(bool on) {
    if (byCurCell < 1 || byCurCell > kCells || !pCell[byCurCell - 1]) return;
    pCell[byCurCell - 1]->SetAddSprByTag(on ? "MB_WK_XUAN.png" : "", -30, -30, kHighlightTag, 100, 0, 10);
}

void LuckBetMenu::_enableStart(bool enable) {
    // The close button goes with the start button: both are disabled when a spin starts and
    // enabled when it stops.
    for (const char* name : {"kaishi", "close"})
        if (DComponent* c = pForm ? pForm->GetComponent(name) : nullptr) c->SetEnable(enable);
}

void LuckBetMenu::_showNumber(int number) {
    // "t2" holds the units and "t1" the tens: 13 shows as 1 and 3, and 7 as 0 and 7.
    Digit(pFormEx ? pFormEx->GetComponent("t2") : nullptr, "MB_DX%d.png", number % 10);
    Digit(pFormEx ? pFormEx->GetComponent("t1") : nullptr, "MB_DX%d.png", number % 100 / 10);
}

void LuckBetMenu::OpenForm() {
    for (int k = 0; k < kKinds; k++) SetBetVal(uint8_t(k), 0);
    // SetBetVal leaves the total alone when it clears a bet, so the total is cleared here.
    nTotalBet = 0;
    _setHighlight(false);
    // The unsigned remainder gives 0 to 23 for whatever pfnRand returns, and adding 1 makes it a
    // cell number.
    byCurCell = uint8_t(unsigned(pfnRand()) % kCells + 1);
    dwSpinStart = 0;
    byGuess = 0;
    if (pForm) pForm->Open(kZoom);
}

// Setting a bet to 0 does not lower nTotalBet. Callers that clear bets must clear all kinds and
// then the total, as OpenForm and Update do.
void LuckBetMenu::SetBetVal(unsigned char kind, int value) {
    if (kind >= kKinds) return;
    if (value > kMaxBet) value = kMaxBet;
    if (value < 0) value = 0;
    if (value != 0) {
        int step = value - nBet[kind];
        const int balance = _balance();
        // A raise is cut to what the balance still covers. With a balance of 100, a total of 95
        // and a bet of 3, asking for 10 gives a step of 7, which is cut to 5: the bet becomes 8
        // and the total 100.
        if (int64_t(nTotalBet) + step > balance) step = balance - nTotalBet;
        nBet[kind] += step;
        nTotalBet += step;
    } else {
        nBet[kind] = 0;
    }
    const int bet = nBet[kind];
    Digit(pBetDigit[kind * 3 + 2], "MB_WK%d.png", bet % 10);
    Digit(pBetDigit[kind * 3 + 1], "MB_WK%d.png", bet % 100 / 10);
    Digit(pBetDigit[kind * 3], "MB_WK%d.png", bet % 1000 / 100);
    _play("Sound/diu");
}

void LuckBetMenu::PressBet(int kind, uint8_t event) {
    // Bets already sent belong to the running spin, so presses are ignored until the ring stops.
    if (dwSpinStart != 0 || kind < 0 || kind >= kKinds) return;
    switch (event) {
    case INTERFACE_EVENT_DOWN:
        // Only the start of the hold is noted; Update does the repeating, and the release ends it.
        dwHoldStart = xnGetTickCount();
        if (dwHoldStart == 0) dwHoldStart = 1;
        byHeld = uint8_t(kind);
        break;
    case INTERFACE_EVENT_UP:
        dwHoldStart = 0;
        break;
    case INTERFACE_EVENT_CLICK:
        SetBetVal(uint8_t(kind), nBet[kind] + 1);
        break;
    default:
        break;
    }
}

void LuckBetMenu::RqStart() {
    byGuess = 0;
    nWin = 0;
    if (nTotalBet == 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoKind);
        return;
    }
    if (!pChar) return;
    // The balance may have dropped since the bets were placed, so it is checked again. Missing
    // gold gives a tip, while missing diamonds leads to the recharge question.
    if (byCurrency == 1 && uint32_t(nTotalBet) > pChar->money) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoGold);
        return;
    }
    if (byCurrency == 0 && uint32_t(nTotalBet) > pChar->rmb) {
        if (pMainMenu) pMainMenu->PopAskMsgBox(kNoDiamonds, RechargeReturn2Event, nullptr, kAskRecharge);
        return;
    }
    dwSpinStart = xnGetTickCount();
    if (dwSpinStart == 0) dwSpinStart = 1;
    // The last spin's target must be cleared, or Update would slow the ring towards the old cell
    // before the new answer arrives.
    byTarget = 0;
    bySpinPhase = 0;
    _enableStart(false);
    // The payload is 17 bytes: the currency, then eight 16-bit bets at offsets 1, 3 and so on up
    // to 15. A bet of at most 999 fits.
    PacketWriter w(kGroup, CMD_START, 1 + 2 * kKinds);
    w.PutU8(0, byCurrency);
    for (int k = 0; k < kKinds; k++) w.PutU16(1 + 2 * k, uint16_t(nBet[k]));
    pChar->SendPacket(w.Packet());
}

void LuckBetMenu::GetResult(unsigned char cell, int win) {
    // A cell off the ring can never be stopped on: the ring stops where it is.
    if (cell < 1 || cell > kCells) {
        nWin = 0;
        if (dwSpinStart != 0) _stopSpin();
        return;
    }
    nWin = win;
    byTarget = cell;
    // The double-up form gets its digits and buttons now but stays closed until the ring has
    // stopped, so the win is not given away early.
    SetExBetView(win);
}

void LuckBetMenu::GetResultEx(unsigned char number, int win) {
    dwGuessTick = 0;
    nWin = win;
    // Clearing the guess ends the flicker; otherwise the next Update would overwrite the server's
    // number with a random one.
    byGuess = 0;
    _showNumber(number);
    _play(win <= 0 ? "Sound/nothing" : "Sound/bswin");
    SetExBetView(win);
}

void LuckBetMenu::SetExBetView(int win) {
    // A loss reported below zero shows as nothing won, a win past the digits as the most they show.
    if (win < 0) win = 0;
    if (win > kMostWin) win = kMostWin;
    const bool won = win != 0;
    // With a win the form offers low, high and collect but no close button; without one, only
    // close remains.
    for (const char* name : {"xia", "da", "end"}) Show(pFormEx, name, won);
    Show(pFormEx, "close", !won);
    int power = 1;
    for (int d = 0; d < kWinDigits; d++) {
        // Fills from the units leftwards, with leading zeros: 1250 shows as 00001250.
        Digit(pWinDigit[kWinDigits - 1 - d], "MB_DX%d.png", win / power % 10);
        power *= 10;
    }
}

void LuckBetMenu::Guess(uint8_t guess) {
    byGuess = guess;
    // Each press restarts the wait, so the last choice counts: low, then high two seconds later,
    // sends high about five seconds after the first press.
    dwGuessTick = xnGetTickCount();
    if (dwGuessTick == 0) dwGuessTick = 1;
}

void LuckBetMenu::Collect() {
    if (pChar) pChar->SendCmd(kGroup, CMD_COLLECT);
    if (pFormEx) pFormEx->Close();
}

void LuckBetMenu::_stopSpin() {
    bySpinPhase = 2;
    dwSpinStart = 0;
    _enableStart(true);
}

void LuckBetMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    const uint32_t now = xnGetTickCount();
    if (dwLastStep == 0) dwLastStep = now;
    // 1. the balance left, and the bets gone when it no longer covers them
    int balance = _balance() - nTotalBet;
    const int sel = pRadio ? pRadio->GetSel() : 1;
    // The radio index doubles as the currency, 0 diamonds and 1 gold. Bets do not carry over to
    // the other currency. A negative index, meaning no choice, leaves currency and bets alone.
    if (sel >= 0 && (sel != byCurrency || balance < 0)) {
        byCurrency = uint8_t(sel);
        if (pTu) pTu->SetViewSpr(byCurrency == 1 ? "MB_MONEY.png" : "MB_ZUANSHI.png");
        for (int k = 0; k < kKinds; k++) SetBetVal(uint8_t(k), 0);
        nTotalBet = 0;
        balance = _balance();
    }
    if (pNum) pNum->SetCaptionEx("%d", 1, balance);
    // 2. a held bet button repeats in bursts, faster the longer it is held
    if (dwHoldStart != 0 && now - dwHoldStart > kHoldMs) {
        const uint32_t e = now - dwHoldStart - kHoldMs;
        // Bets rise during the first 50 ms of each 200 ms, by e / 100 per frame. At e = 210 each
        // frame adds 2, at 260 none, and at 410 each adds 4.
        if (e / 50 % 4 == 0) SetBetVal(byHeld, nBet[byHeld] + int(e / 100));
    }
    // 3. the guess goes out 3 s after its last press; the number flickers until answered
    if (byGuess != 0) {
        if (dwGuessTick != 0 && now - dwGuessTick > kGuessWaitMs) {
            // Cleared so that the request goes out once; byGuess stays set and keeps the number
            // flickering until the answer.
            dwGuessTick = 0;
            PacketWriter w(kGroup, CMD_GUESS, 5);
            w.PutU8(0, uint8_t(byGuess - 1));
            if (pChar) pChar->SendPacket(w.Packet());
        }
        _play("Sound/zhuan");
        _showNumber(int(unsigned(pfnRand()) % kGuessRange));
    }
    // 4. the ring
    if (dwSpinStart != 0) {
        const uint32_t elapsed = now - dwSpinStart;
        uint32_t delay = kStepMs;
        if (byTarget != 0 && bySpinPhase == 1) {
            // Steps lengthen as the slowing goes on: 600 ms into it the delay is 20 + 100 = 120
            // ms.
            delay = kStepMs + elapsed / 6;
            // The 17 slowing steps take longer than kSlowMs, so the ring stops the first time it
            // reaches the target.
            if (elapsed > kSlowMs && byCurCell == byTarget) {
                _stopSpin();
                if (nWin > 0) {
                    _play("Sound/bswin");
                    if (pFormEx) pFormEx->Open(kZoom);
                    // A starting number for the form; GetResultEx replaces it after a guess.
                    _showNumber(7);
                    byGuess = 0;
                } else {
                    _play("Sound/nothing");
                }
            }
        } else if (elapsed < 1000) {
            // The start speeds up evenly from 100 ms a step to 20 ms after one second, with 60 ms
            // halfway. Without an answer the ring then keeps running at 20 ms.
            delay = kFirstStepMs - elapsed * 80 / 1000;
        }
        // The spin may have just been stopped above; without this check the highlight could step
        // off the target cell.
        if (dwSpinStart != 0 && now - dwLastStep > delay) {
            dwLastStep = now;
            _setHighlight(false);
            byCurCell = byCurCell >= kCells ? 1 : byCurCell + 1;
            _play("Sound/zhuan");
            // True when the target lies 17 steps ahead, wrapping after cell 24: for target 5 this
            // is cell 12, as (12 + 16) % 24 + 1 = 5. It is tested only right after a step, so the
            // slowing starts with all 17 steps to go.
            if (bySpinPhase == 0 && byTarget != 0 && (byCurCell + kSlowCells - 1) % kCells + 1 == byTarget &&
                elapsed > kRunMs) {
                bySpinPhase = 1;
                // From here elapsed measures the slowing alone, which both the growing delay and
                // kSlowMs rely on.
                dwSpinStart = now;
            }
        }
    }
    // 5. the highlight on the current cell
    _setHighlight(true);
}
