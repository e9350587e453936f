/*
 * Shows one drop-down for three market filters: OpenForm remembers the filter type and fills the
 * rows from the market's text tables, and ClickRow hands that type and the row number to
 * NASaleMenu::SetFilter. The row number is thus the filter value, so the rows must keep the order
 * of those tables.
 */
#include "windows/trade/NASaleFilterMenu.h"

#include <cstring>

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/NASaleMenu.h"

namespace {

constexpr int kRowGap = 15;
constexpr int kRowsShown = 5;

void NASaleFilterClickFrm(int row, char* part, void* user) {
    if (auto* drop = static_cast<NASaleFilterMenu*>(user)) drop->ClickRow(row, part);
}

} // namespace

NASaleFilterMenu::NASaleFilterMenu()
    : pForm(FormLookup::Form("jishou3")), nType(-1), pFrame(nullptr) {
    DComponent* row = FormLookup::Comp(pForm, "d1");
    if (!row) return;
    static const char* const kParts[] = {"qy1", "x1"};
    pFrame = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * kRowsShown + 75, "d1", kParts, 2);
    if (!pFrame) return;
    pFrame->nSpace = kRowGap;
    pFrame->nPageSize = row->nH + kRowGap;
    pFrame->SetEventEx(NASaleFilterClickFrm, this);
}

void NASaleFilterMenu::OpenForm(int type, int x, int y) {
    if (!pForm || type < 0 || type > 2) return;
    nType = type;
    pForm->SetPos(x, y - 125, 0);
    pForm->Open(1);
    if (!pFrame) return;
    // Texts and row count are picked by the same type and must stay paired, or the loop below
    // would read past a shorter table.
    const char* const* texts = type == 0 ? NASaleMenu::szKindTxt : type == 1 ? NASaleMenu::szJobTxt : NASaleMenu::szLevelTxt;
    const int rows = type == 0 ? NASaleMenu::kKindRows : type == 1 ? NASaleMenu::kJobRows : NASaleMenu::kLevelRows;
    pFrame->SetFPCnt(rows, false, false);
    for (int i = 0; i < rows; ++i) pFrame->SetFPCompCaption(i, "qy1", texts[i], 1);
}

void NASaleFilterMenu::ClickRow(int row, const char* part) {
    // A touch beside the caption changes no filter but still closes the list.
    if (part && std::strncmp(part, "qy1", 3) == 0 && nType >= 0 && nType <= 2 && pMainMenu && pMainMenu->pNASaleMenu)
        pMainMenu->pNASaleMenu->SetFilter(nType, row);
    if (pForm) pForm->Close();
}
