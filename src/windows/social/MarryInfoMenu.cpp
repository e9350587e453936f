/*
 * Fills the couple page from the player's marriage relation and passes its button clicks on. The
 * relation is reached through pChar and its MarryClient and is fetched anew on each Update and
 * each invitation, so nothing from it is kept here and a missing player or relation is handled at
 * every use. The page is mixed: some fields describe the partner, others the player, and
 * MarryIsHusband decides which side of the record is read for each.
 */
#include "windows/social/MarryInfoMenu.h"

#include <cstring>

#include "state/MarryClient.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/social/SendRingMenu.h"

const char* const szMTitle[4] = {"", "\xce\xb4\xbb\xe9\xb7\xf2", "\xd5\xc9\xb7\xf2",  // 未婚夫 / 丈夫
                                 "\xc4\xa3\xb7\xb6\xd5\xc9\xb7\xf2"};  // 未婚夫 丈夫 模范丈夫
const char* const szWTitle[4] = {"", "\xce\xb4\xbb\xe9\xc6\xde", "\xc6\xde\xd7\xd3",  // 未婚妻 / 妻子
                                 "\xc4\xa3\xb7\xb6\xc6\xde\xd7\xd3"};  // 未婚妻 妻子 模范妻子

// False also stands for no relation or no player, so a caller has to check the relation itself
// before it takes false to mean the wife.
bool MarryIsHusband(const ClientMarryData* d) { return d && pChar && d->dwHusband == pChar->uin; }

namespace {

const char kNone[] = "\xce\xde";  // 无
// The order matters: Update fills c[0] to c[6] by position in this list, so a name moved here
// would receive another field's value.
const char* const kFields[] = {"name", "zy", "dj", "jt", "yh", "ch", "qm"};

MarryClient* Marry() { return pChar ? pChar->marryClient : nullptr; }

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// A job outside 0 to 4 shows the first job text instead of reading past those five entries.
const char* JobName(int job) { return job >= 0 && job < 5 ? szJobTxt[job] : szJobTxt[0]; }

// A stage outside the titles shows none.
const char* TitleOf(const char* const* titles, int stage) { return stage >= 0 && stage < 4 ? titles[stage] : ""; }

void ClickAddRingButton(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pSendRingMenu) pMainMenu->pSendRingMenu->Open();
}

void ClickShowMTitleButton(InterfaceEvent* ev, void*) {
    if (!IsClick(ev) || !ev->pComponent) return;
    // "xs" and "yc" share this handler and the component's name tells them apart: "xs" asks to
    // show the title, "yc" to hide it.
    if (MarryClient* m = Marry()) m->ShowMarryTitle(std::strcmp(ev->pComponent->GetName(), "xs") == 0);
}

void ClickBreakMRelationButton(InterfaceEvent* ev, void*) {
    if (!IsClick(ev)) return;
    if (MarryClient* m = Marry()) m->RequestBreakRelation();
}

void ClickMTeamButton(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryInfoMenu*>(param)->InvitePartner();
}

}  // namespace

MarryInfoMenu::MarryInfoMenu() {
    pForm = FormLookup::Form("jiehun2");
    for (const char* name : kFields) FormLookup::Comp(pForm, name);
    if (DComponent* add = FormLookup::Comp(pForm, "add")) add->SetEvent(ClickAddRingButton, this);
    if (DComponent* xs = FormLookup::Comp(pForm, "xs")) xs->SetEvent(ClickShowMTitleButton, this);
    if (DComponent* yc = FormLookup::Comp(pForm, "yc")) yc->SetEvent(ClickShowMTitleButton, this);
    if (DComponent* lh = FormLookup::Comp(pForm, "lh")) lh->SetEvent(ClickBreakMRelationButton, this);
    if (DComponent* zd = FormLookup::Comp(pForm, "zd")) zd->SetEvent(ClickMTeamButton, this);
}

void MarryInfoMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    MarryClient* marry = Marry();
    const ClientMarryData* d = marry ? marry->GetRelation() : nullptr;
    DComponent* c[7];
    for (int i = 0; i < 7; i++) c[i] = pForm->GetComponent(kFields[i]);
    if (!d) {
        for (DComponent* one : c)
            if (one) one->SetCaption(kNone, 1);
    } else {
        // Name, job, level and home come from the other side of the record, points and bond from
        // the player's own. A husband therefore reads szWife in c[0] but nHusbandPoint in c[4].
        const bool husband = MarryIsHusband(d);
        if (c[0]) c[0]->SetCaptionEx("%s", 1, husband ? d->szWife : d->szHusband);
        if (c[1]) c[1]->SetCaptionEx("%s", 1, JobName(husband ? d->byWifeJob : d->byHusbandJob));
        if (c[2]) c[2]->SetCaptionEx("%d", 1, husband ? d->byWifeLv : d->byHusbandLv);
        if (c[3]) c[3]->SetCaptionEx("%s", 1, husband ? d->szWifeHome : d->szHusbandHome);
        if (c[4]) c[4]->SetCaptionEx("%d", 1, husband ? d->nHusbandPoint : d->nWifePoint);
        // The partner's title, so the tables are crossed: a husband at stage 2 sees szWTitle[2], a
        // wife at the same stage szMTitle[2].
        if (c[5]) c[5]->SetCaptionEx("%s", 1, husband ? TitleOf(szWTitle, d->byStage) : TitleOf(szMTitle, d->byStage));
        if (c[6]) c[6]->SetCaptionEx("%d", 1, husband ? d->nHusbandBond : d->nWifeBond);
    }
    // Just one of the two title buttons is visible at a time; without marriage data it is "xs".
    const bool shown = marry && marry->byTitleShown == 1;
    if (DComponent* xs = pForm->GetComponent("xs")) xs->SetVisible(!shown);
    if (DComponent* yc = pForm->GetComponent("yc")) yc->SetVisible(shown);
}

void MarryInfoMenu::InvitePartner() {
    MarryClient* marry = Marry();
    const ClientMarryData* d = marry ? marry->GetRelation() : nullptr;
    if (!d || !pChar) return;
    // The partner is whichever uin is not the player's: the wife invites dwHusband, otherwise
    // dwWife is invited.
    pChar->InvitePlayer(d->dwWife == pChar->uin ? d->dwHusband : d->dwWife);
}
