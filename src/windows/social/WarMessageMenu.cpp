/*
 * Feeds queued war messages into a few lines that are used again and again. Each Update takes a
 * message into szPending if that is empty, starts it in the first free line once the gap since the
 * last start is over, and then ends the lines whose time is up. With all lines busy the pending
 * message waits, and the rest stay in the queue.
 */
#include "windows/social/WarMessageMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr uint8_t kRiseAndFade = 22;

xnList* WarQueue() { return pChar && pChar->chatCenter ? pChar->chatCenter->pListBanner : nullptr; }

// The rise-and-fade action moves only the view; a changed mark puts it back where the
// component is.
void PlaceAt(DComponent* comp, int x, int y) {
    if (!comp) return;
    comp->SetPos(x, y, 0);
    comp->bChanged = true;
}

}  // namespace

WarMessageMenu::WarMessageMenu()
    : pForm(FormLookup::Form("gonggao1")), pLine{}, pBack{}, dwExpire{}, szPending(nullptr), dwGapTick(0) {
    for (int i = 0; i < kLines; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "gonggao%d", i + 1);
        pLine[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "di%d", i + 1);
        pBack[i] = FormLookup::Comp(pForm, name);
        if (pLine[i]) {
            pLine[i]->SetCaption("", 1);
            pLine[i]->SetVisible(false);
            pLine[i]->SetSprColor(255, 192, 0);
        }
        if (pBack[i]) pBack[i]->SetVisible(false);
    }
}

WarMessageMenu::~WarMessageMenu() { std::free(szPending); }

void WarMessageMenu::_takeMessage() {
    xnList* queue = WarQueue();
    // A message still pending blocks the next one, so none is overwritten.
    if (!queue || queue->nCount == 0 || szPending) return;
    ChatSystemMsg* head = static_cast<ChatSystemMsg*>(queue->pItems[0]);
    szPending = strndup(head->szText, sizeof head->szText - 1);
    // With nRepeat 2 the head is lowered to 1 and taken once more before it leaves the queue.
    if (head->nRepeat > 1)
        head->nRepeat--;
    else
        delete static_cast<ChatSystemMsg*>(queue->Delete(0));
}

void WarMessageMenu::_startLine(int slot, uint32_t now) {
    if (DComponent* line = pLine[slot]) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        line->SetCaptionEx("%s", 1, szPending);
        line->SetVisible(true);
        line->SetOpacity(0);
        line->byAction = kRiseAndFade;
    }
    if (DComponent* back = pBack[slot]) {
        back->SetVisible(true);
        back->SetOpacity(0);
        back->byAction = kRiseAndFade;
    }
    dwExpire[slot] = now + kLineMs;
    if (dwExpire[slot] == 0) dwExpire[slot] = 1;  // 0 marks a free slot
    dwGapTick = now + kGapMs;
    if (dwGapTick == 0) dwGapTick = 1;
    std::free(szPending);
    szPending = nullptr;
}

// Every slot goes back to the place of the first line when its line ends.
void WarMessageMenu::_endLine(int slot) {
    dwExpire[slot] = 0;
    if (pLine[slot]) {
        pLine[slot]->SetVisible(false);
        PlaceAt(pLine[slot], m_nLineX, m_nLineY);
    }
    if (pBack[slot]) {
        pBack[slot]->SetVisible(false);
        PlaceAt(pBack[slot], m_nBackX, m_nBackY);
    }
}

void WarMessageMenu::Update() {
    if (!pForm) return;
    const uint32_t now = xnGetTickCount();
    // Must run before any line is started or moved, as the positions of the form's layout are read
    // here.
    if (!m_bPlaced) {
        m_bPlaced = true;
        if (pLine[0]) m_nLineX = pLine[0]->nX, m_nLineY = pLine[0]->nY;
        if (pBack[0]) m_nBackX = pBack[0]->nX, m_nBackY = pBack[0]->nY;
    }
    _takeMessage();
    if (dwGapTick == 0 && szPending) {
        for (int slot = 0; slot < kLines; slot++) {
            if (dwExpire[slot] != 0) continue;
            _startLine(slot, now);
            break;
        }
    } else if (dwGapTick != 0 && int32_t(now - dwGapTick) > 0) {
        // Cleared in a branch of its own, so the next line starts one update later at the
        // earliest.
        dwGapTick = 0;
    }
    // The signed difference stays right when the tick counter wraps: now 5 against a deadline of
    // 0xFFFFFFFB gives 10, which is past.
    for (int slot = 0; slot < kLines; slot++)
        if (dwExpire[slot] != 0 && int32_t(now - dwExpire[slot]) > 0) _endLine(slot);
}
