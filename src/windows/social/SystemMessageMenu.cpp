/*
 * Plays queued notices one after another as a text ribbon, driven by repeated calls of Update. A
 * turn takes the head of the queue, cuts it into lines, sets them as parts of the ribbon, waits
 * until they are measured, closes the gaps, scrolls in small steps and closes the form. bShowing,
 * bLayoutPending and nScrollLeft tell the phase; nStepTick counts updates, not milliseconds, until
 * the next action.
 */
#include "windows/social/SystemMessageMenu.h"

#include <cstdlib>
#include <cstring>

#include "core/xnList.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kFontSize = 24;
constexpr int kStartWait = 10;    // updates from opening to the layout, and from it to the scroll
constexpr int kScrollStep = 6;    // interface pixels per step
constexpr int kScrollWait = 2;
constexpr int kEndWait = 5;
constexpr int kPause = -20;       // updates between two notices
constexpr uint8_t kQuickMove = 1;

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

xnList* NoticeQueue() { return pChar && pChar->chatCenter ? pChar->chatCenter->pListSystem : nullptr; }

}  // namespace

SystemMessageMenu::SystemMessageMenu()
    : bShowing(false),
      szText(nullptr),
      pTemplate(nullptr),
      pForm(FormLookup::Form("gonggao")),
      nStepTick(0),
      nScrollLeft(0),
      bLayoutPending(false) {
    pTemplate = FormLookup::Comp(pForm, "gonggao");
    if (!pTemplate) return;
    pTemplate->nFontSize = kFontSize;
    CCtrlFrame* ribbon =
        gfun_AttachList(pForm, pTemplate->nX, pTemplate->nY, pTemplate->nW, pTemplate->nH, "gonggao", nullptr, 0);
    if (!ribbon) return;
    ribbon->bTouchOff = true;
    ribbon->SetFPCnt(0, true, false);
}

SystemMessageMenu::~SystemMessageMenu() { std::free(szText); }

std::vector<std::string> SystemMessageMenu::WrapLines(const char* text, size_t width) {
    std::vector<std::string> lines;
    const size_t length = text ? std::strlen(text) : 0;
    size_t at = 0;
    while (length - at > width) {
        // Walk whole characters: a lead byte takes its trail byte along.
        size_t piece = 0;
        while (piece < width) {
            const size_t step = IsLead(static_cast<unsigned char>(text[at + piece])) ? 2 : 1;
            // With width 50, 49 single bytes followed by a double-byte character end the line at
            // 49, as the pair would reach 51.
            if (piece + step > width) break;
            piece += step;
        }
        // A width too small for the next character still takes one byte, or the outer loop would
        // never advance.
        if (piece == 0) piece = 1;
        lines.emplace_back(text + at, piece);
        at += piece;
    }
    lines.emplace_back(text ? text + at : "", length - at);
    return lines;
}

bool SystemMessageMenu::_takeNotice() {
    xnList* queue = NoticeQueue();
    if (!queue || queue->nCount == 0) return false;
    ChatSystemMsg* head = static_cast<ChatSystemMsg*>(queue->pItems[0]);
    std::free(szText);
    // Copied before the entry may be deleted below; the bound keeps the read inside the field.
    // With nRepeat 3 the head is shown three times before those behind it get their turn.
    szText = strndup(head->szText, sizeof head->szText - 1);
    // A notice to be repeated stays at the head until its last showing.
    if (head->nRepeat > 1)
        head->nRepeat--;
    else
        delete static_cast<ChatSystemMsg*>(queue->Delete(0));
    return szText != nullptr;
}

void SystemMessageMenu::_startRibbon() {
    pForm->Open(2);
    bShowing = true;
    CCtrlFrame* ribbon = pForm->pFrame;
    const int cell = pTemplate ? pTemplate->nW : 0;
    const std::vector<std::string> lines = WrapLines(szText, kLineBytes);
    // Two empty parts enclose the lines, so the text comes in from a blank cell and runs out into
    // one.
    const int parts = int(lines.size()) + 2;
    if (ribbon) {
        ribbon->SetFPCnt(parts, true, false);
        for (int k = 0; k < parts; k++) {
            DComponent* comp = ribbon->GetFPComp(k, "gonggao");
            if (!comp) continue;
            if (k == 0 || k == parts - 1) {
                comp->SetCaption("", 0);
                continue;
            }
            comp->bCaptionWrap = false;
            comp->byAlignX = 0;
            comp->SetCaptionEx("%s", 0, lines[size_t(k - 1)].c_str());
            comp->SetSprColor(229, 151, 28);
        }
        ribbon->nMoveX = -(cell / 3);
        ribbon->byMoveMode = 0;
    }
    // Two lines in cells of 600 give 1800 to scroll; without a template the cell is 0 and the
    // notice ends at the first action after the layout.
    nScrollLeft = (int(lines.size()) + 1) * cell;
    nStepTick = kStartWait;
    bLayoutPending = true;
}

// The lines are measured by now: each is moved up against the one before, so lines wider
// or narrower than a cell read as one ribbon, and the distance follows.
void SystemMessageMenu::_closeUpLines() {
    CCtrlFrame* ribbon = pForm->pFrame;
    if (!ribbon || !pTemplate) return;
    const int parts = ribbon->GetFPCnt();
    int offset = 0;
    for (int k = 1; k <= parts - 2; k++) {
        DComponent* comp = ribbon->GetFPComp(k, "gonggao");
        if (!comp) continue;
        // In cells of 600, captions 580 and 640 wide leave the first in place, move the second by
        // -20 and lengthen the distance by 20.
        if (offset != 0) comp->SetPosX(comp->nX + offset, 0);
        offset += comp->nCaptionWidth - pTemplate->nW;
    }
    nScrollLeft += offset;
}

void SystemMessageMenu::Update() {
    if (!pForm) return;
    if (!bShowing) {
        // A notice is taken only once the pause has counted up to 0; with an empty queue nStepTick
        // stays 0, so a new one starts at the next update.
        if (nStepTick == 0 && _takeNotice()) _startRibbon();
        if (nStepTick < 0) nStepTick++;
        return;
    }
    if (nStepTick == 0) {
        CCtrlFrame* ribbon = pForm->pFrame;
        if (bLayoutPending) {
            bLayoutPending = false;
            _closeUpLines();
            nStepTick = kStartWait;
        } else if (nScrollLeft >= 1) {
            nScrollLeft -= kScrollStep;
            if (nScrollLeft < 0) {
                nScrollLeft = 0;
                nStepTick = kEndWait;
            } else {
                nStepTick = kScrollWait;
            }
            if (ribbon) {
                ribbon->nMoveX = -kScrollStep;
                ribbon->byMoveMode = kQuickMove;
            }
        } else {
            bShowing = false;
            pForm->Close();
            std::free(szText);
            szText = nullptr;
            if (ribbon) ribbon->SetFPCnt(0, true, false);
            nStepTick = kPause;
        }
    }
    // The count also drops in the update that set it, so a scroll wait of 2 means one step every
    // second update. The negative pause is left alone here and counts up in the branch above.
    if (nStepTick > 0) nStepTick--;
}
