#include "windows/activity/RankMenuObj.h"

#include <cstdio>

#include "state/RankCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/activity/RankMenuCenter.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kLevelTip[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"
    "20\xbc\xb6\xbf\xaa\xc6\xf4\xc5\xc5\xd0\xd0\xb9\xa6\xc4\xdc";
constexpr int kRows = 5;
// Row parts a board may have, in part order; each form carries the ones of its columns.
const char* const kRowParts[] = {"xz",    "rank",  "val1",  "val2",  "val3", "val4",
                                 "desc1", "desc2", "desc3", "desc4", "ck",   "x1"};

}  // namespace

RankMenuObj::RankMenuObj(char* szForm, unsigned char type) : byType(type) {
    pForm = FormLookup::Form(szForm);
    if (DComponent* row = FormLookup::Comp(pForm, "n1")) {
        const char* parts[sizeof kRowParts / sizeof kRowParts[0]];
        int n = 0;
        for (const char* part : kRowParts)
            if (pForm->GetComponent(part)) parts[n++] = part;
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "n1", parts, n))
            list->nPageSize = row->nH;
    }
    if (g_pRankMenuCenter) g_pRankMenuCenter->AddObj(this);
}

bool RankMenuObj::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) {
        if (pChar->rankCenter) pChar->rankCenter->RequestRankInfo();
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
        const int v = (k == 3 || k == byType + 5) ? 255 : 127;
        if (page) page->SetSprColor(v, v, v);
    }
    return true;
}

void RankMenuObj::UpdateDamage() {
    const Rank_Data* row = pChar && pChar->rankCenter ? pChar->rankCenter->pDamage : nullptr;
    if (!row || !pForm) return;
    for (int i = 0; i < 4; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "mval%d", i + 1);
        if (DComponent* cp = pForm->GetComponent(name)) cp->SetCaptionEx("%d", 0, row->nVal[i]);
        std::snprintf(name, sizeof name, "mdesc%d", i + 1);
        if (DComponent* cp = pForm->GetComponent(name)) cp->SetCaptionEx("%s", 0, row->szText[i]);
    }
}
