/*
 * Drives one leaderboard tab from construction to row click. The constructor turns the form's row
 * "n1" into a list and registers the tab with g_pRankMenuCenter, whose Update later feeds it
 * through ShowRows, ShowMine and UpdateDamage. ShowRows also remembers which player and piece
 * stand in each drawn row. A click on a row's "ck" part goes through the center's table to
 * ViewRow, which finds that record again and opens the equipment or player window. The center must
 * therefore exist before the tabs are built.
 */
#include "windows/activity/RankMenuObj.h"

#include <cstdio>
#include <cstring>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "state/RankCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/activity/RankDamageAwardMenu.h"
#include "windows/activity/RankMenuCenter.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjInfoMenu.h"

namespace {

const char kLevelTip[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"  // 等级达到
    "20\xbc\xb6\xbf\xaa\xc6\xf4\xc5\xc5\xd0\xd0\xb9\xa6\xc4\xdc";  // 等级达到20级开启排行功能
const char kOffBoardText[] = "\xc4\xfa\xce\xb4\xbd\xf8\xc8\xeb\xc5\xc5\xd0\xd0\xb0\xf1";  // 您未进入排行榜
// Row parts a board may have, in part order; each form carries the ones of its columns.
const char* const kRowParts[] = {"xz",    "rank",  "val1",  "val2",  "val3", "val4",
                                 "desc1", "desc2", "desc3", "desc4", "ck",   "x1"};
constexpr int kPartCount = sizeof kRowParts / sizeof kRowParts[0];
constexpr int kTopEffect = 281;  // rows 0, 1, 2 run 281, 282, 283
constexpr int kTopRows = 3, kEffectSlot = 1;
constexpr int kPictureFrom = 3, kPictureTo = 9;  // places drawn as "MB_DT%d.png"
constexpr uint8_t kViewMode = 6;                 // the tooltip without action buttons

void RankFrmCheckEvent(int row, char* name, void* param) {
    // The parameter is the board type plus one, as the constructor packs it: 1 means board 0,
    // while a null parameter gives -1 and is rejected.
    const int type = int(reinterpret_cast<intptr_t>(param)) - 1;
    if (!name || std::strcmp(name, "ck") != 0 || type < 0 || type >= RankMenuCenter::kBoards) return;
    RankMenuObj* tab = g_pRankMenuCenter ? g_pRankMenuCenter->pObjs[type] : nullptr;
    if (tab) tab->ViewRow(row);
}

void ChickDamageAwardBtnEvent(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (pMainMenu && pMainMenu->pRankDamageAwardMenu) pMainMenu->pRankDamageAwardMenu->Open();
}

void Caption(DForm* form, const char* format, int index, const char* text) {
    char name[16];
    std::snprintf(name, sizeof name, format, index);
    if (DComponent* c = form ? form->GetComponent(name) : nullptr) c->SetCaptionEx("%s", 0, text);
}

void Value(DForm* form, const char* format, int index, int value) {
    char name[16];
    std::snprintf(name, sizeof name, format, index);
    if (DComponent* c = form ? form->GetComponent(name) : nullptr) c->SetCaptionEx("%d", 0, value);
}

// A board place in a rank cell: the first three are the row effect's own, the next seven a
// picture, the rest a number; the own row pictures its first ten places.
void ShowPlace(DComponent* cell, int place, int pictureFrom) {
    if (!cell) return;
    // With pictureFrom 3, place 2 stays blank, 3 shows MB_DT4.png, 9 shows MB_DT10.png and 10
    // shows the number 11. With pictureFrom 0, place 0 already shows MB_DT1.png. Each branch sets
    // both caption and picture, since the cell may still hold the other kind from an earlier draw.
    if (place < pictureFrom) {
        cell->SetCaption("", 1);
        cell->SetViewSpr("");
    } else if (place <= kPictureTo) {
        char picture[24];
        std::snprintf(picture, sizeof picture, "MB_DT%d.png", place + 1);
        cell->SetCaption("", 1);
        cell->SetViewSpr(picture);
    } else {
        // The addition runs in 64 bits so that the largest int place cannot overflow before it is
        // brought back to 32 bits.
        cell->SetCaptionEx("%d", 1, xnClampI32(int64_t(place) + 1));
        cell->SetViewSpr("");
    }
}

RankCenter* Ranks() { return pChar ? pChar->rankCenter : nullptr; }

}  // namespace

void SetCompArray(DForm* pForm, DComponent** ppArray, int& nCount, const char* szName) {
    if (!pForm) return;
    if (DComponent* c = pForm->GetComponent(szName)) ppArray[nCount++] = c;
}

RankMenuObj::RankMenuObj(char* szForm, unsigned char type) : byType(type) {
    pForm = FormLookup::Form(szForm);
    if (DComponent* row = FormLookup::Comp(pForm, "n1")) {
        DComponent* found[kPartCount];
        int n = 0;
        for (const char* part : kRowParts) SetCompArray(pForm, found, n, part);
        const char* parts[kPartCount];
        for (int i = 0; i < n; i++) parts[i] = found[i]->szName;
        // The list starts at the position of row n1 and is five rows high: a row of 40 gives a
        // height of 200 and a page size of 40. It gets only the parts this form has.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "n1", parts, n)) {
            list->nPageSize = row->nH;
            list->SetEventEx(RankFrmCheckEvent, reinterpret_cast<void*>(intptr_t(byType) + 1));
        }
    }
    if (pForm)
        if (DComponent* award = pForm->GetComponent("jiangli")) award->SetEvent(ChickDamageAwardBtnEvent, this);
    // AddObj files the tab under byType; without this, neither row updates nor view clicks would
    // reach it.
    if (g_pRankMenuCenter) g_pRankMenuCenter->AddObj(this);
}

bool RankMenuObj::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) {
        // Each passed check asks for the boards again. The tab opens even without a ranking
        // center, since only the level decides.
        if (RankCenter* ranks = Ranks()) ranks->RequestRankInfo();
        return true;
    }
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelTip);
    return false;
}

bool RankMenuObj::CheckColor(int nTabs) {
    for (int k = 1; k <= nTabs; k++) {
        char name[8];
        std::snprintf(name, sizeof name, "page%d", k);
        DComponent* page = pForm ? pForm->GetComponent(name) : nullptr;
        // Board 0 owns page5 and board 6 page11, so nTabs must reach 11 for the damage board's
        // page to be tinted.
        const int v = (k == 3 || k == byType + 5) ? 255 : 127;
        if (page) page->SetSprColor(v, v, v);
    }
    return true;
}

// The center's Update calls this without waiting for a change flag. It touches only values and
// texts; the place stays as ShowMine drew it.
void RankMenuObj::UpdateDamage() {
    RankCenter* ranks = Ranks();
    const Rank_Data* row = ranks ? ranks->pDamage : nullptr;
    if (!row || !pForm) return;
    for (int i = 0; i < 4; i++) {
        Value(pForm, "mval%d", i + 1, row->nVal[i]);
        Caption(pForm, "mdesc%d", i + 1, row->szText[i]);
    }
}

void RankMenuObj::ShowRows(xnList* records) {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !records) return;
    list->SetFPCnt(records->nCount, false, false);
    // Rebuilt in step with the rows, so an index into m_shown is the row number that a click
    // reports.
    m_shown.clear();
    for (int j = 0; j < records->nCount; j++) {
        const Rank_Data* r = static_cast<const Rank_Data*>(records->pItems[j]);
        m_shown.emplace_back(r->dwUin, r->nKey);
        for (int c = 0; c < 4; c++) {
            char name[8];
            std::snprintf(name, sizeof name, "val%d", c + 1);
            if (DComponent* v = list->GetFPComp(j, name)) v->SetCaptionEx("%d", 0, r->nVal[c]);
            std::snprintf(name, sizeof name, "desc%d", c + 1);
            if (DComponent* d = list->GetFPComp(j, name)) d->SetCaptionEx("%s", 0, r->szText[c]);
        }
        ShowPlace(list->GetFPComp(j, "rank"), r->nPos, kPictureFrom);
        if (DComponent* xz = list->GetFPComp(j, "xz")) xz->SetVisible(true);
        if (DComponent* x1 = list->GetFPComp(j, "x1")) x1->SetVisible(true);
        // The effect follows the row index while the rank cell follows nPos: rows 0 to 2 get 281
        // to 283, and later rows get 0.
        if (DComponent* base = list->GetFPCompBase(j)) base->SetEffect(j < kTopRows ? kTopEffect + j : 0, kEffectSlot);
    }
}

void RankMenuObj::ShowMine(const Rank_Data* mine) {
    if (!pForm) return;
    DComponent* place = pForm->GetComponent("mrank");
    DComponent* me = pForm->GetComponent("me");
    // No record blanks the whole row; a record with a place from kOffBoard up blanks it too, but
    // puts the off-board text in "me".
    if (!mine || mine->nPos >= RankCenter::kOffBoard) {
        for (int i = 0; i < 4; i++) {
            Caption(pForm, "mval%d", i + 1, "");
            Caption(pForm, "mdesc%d", i + 1, "");
        }
        if (place) {
            place->SetCaption("", 1);
            place->SetViewSpr("");
        }
        if (me) me->SetCaption(mine ? kOffBoardText : "", 1);
        return;
    }
    for (int i = 0; i < 4; i++) {
        Value(pForm, "mval%d", i + 1, mine->nVal[i]);
        Caption(pForm, "mdesc%d", i + 1, mine->szText[i]);
    }
    ShowPlace(place, mine->nPos, 0);
    if (me) me->SetCaption("", 1);
}

void RankMenuObj::ViewRow(int row) {
    RankCenter* ranks = Ranks();
    if (!ranks || byType >= RankCenter::kBoards) return;
    xnList* records = ranks->boards[byType].pListRows;
    if (row < 0 || row >= int(m_shown.size())) return;
    // A new list may have come since the rows were drawn: the row's own record, if still there.
    const Rank_Data* r = nullptr;
    for (int i = 0; i < records->nCount && !r; i++) {
        const Rank_Data* k = static_cast<const Rank_Data*>(records->pItems[i]);
        // Matching the key as well as the id keeps apart several pieces of one player. A record
        // that has left the list ends the click without a window.
        if (k->dwUin == m_shown[size_t(row)].first && k->nKey == m_shown[size_t(row)].second) r = k;
    }
    if (!r) return;
    if (byType == kEquipBoard) {
        // Unknown equipment is asked for; its answer opens the tooltip.
        RankEquipView* view = ranks->GetUserEquip(int(r->dwUin), r->nKey);
        if (view && view->pItem && pMainMenu && pMainMenu->pEquipInfoMenu)
            pMainMenu->pEquipInfoMenu->Open(view->pItem, kViewMode);
        return;
    }
    ClientUserInfo* user = ranks->GetUserInfo(int(r->dwUin));
    if (user && pMainMenu && pMainMenu->pSelObjInfoMenu) pMainMenu->pSelObjInfoMenu->Open(user);
}
