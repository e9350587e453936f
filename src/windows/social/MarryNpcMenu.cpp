/*
 * Runs three linked forms of the marriage NPC: the action list, the parade chooser and the award
 * list. ChooseAction either opens one of the other two forms or sends an action number through
 * MarryClient; SendParade and ClaimAward send theirs as a base number plus an index. Checks made
 * here decide only which form, tip or button state the player sees, and nothing is marked as done
 * locally. Update redraws the award list from the relation and the claimed flag, so a claim shows
 * only once that flag has changed.
 */
#include "windows/social/MarryNpcMenu.h"

#include <cstdio>
#include <cstring>

#include "data/MentoringCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/MarryClient.h"
#include "state/TeamTable.h"
#include "state/UserData.h"
#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/MarryAskMenu.h"
#include "windows/social/MarryInfoMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

const char kNeedMarried[] =
    "\xbd\xe1\xbb\xe9\xba\xf3\xb2\xc5\xc4\xdc\xca\xb9\xd3\xc3\xb8\xc3\xb9\xa6\xc4\xdc";  // 结婚后才能使用该功能
const char kNeedEngaged[] =
    "\xb6\xa9\xbb\xe9\xba\xf3\xb2\xc5\xc4\xdc\xca\xb9\xd3\xc3\xb8\xc3\xb9\xa6\xc4\xdc";  // 订婚后才能使用该功能
const char kProposeTitle[] = "\xc7\xf3\xbb\xe9";  // 求婚
const char kProposeSent[] =
    "\xc7\xf3\xbb\xe9\xb3\xc9\xb9\xa6\xa3\xac\xb5\xc8\xb4\xfd\xb6\xd4\xb7\xbd\xbb\xd8\xb8\xb4\xa1\xa3";  // 求婚成功，等待对方回复。
constexpr int kActions = 5;
constexpr int kDefaultNeed = 10000;

MarryClient* Marry() { return pChar ? pChar->marryClient : nullptr; }

const ClientMarryData* Relation() {
    MarryClient* m = Marry();
    return m ? m->GetRelation() : nullptr;
}

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The user value holds the action index instead of the menu, so the menu has to be found through
// pMainMenu. The constructor binds "a1" with 0 up to "a5" with 4.
void ClickMNChooseButton(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !ev->pComponent || !pMainMenu || !pMainMenu->pMarryNpcMenu) return;
    pMainMenu->pMarryNpcMenu->ChooseAction(int(reinterpret_cast<intptr_t>(param)));
}

void ClickSendRunTypeButton(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryNpcMenu*>(param)->SendParade();
}

void ClickGetMAwardButton(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !pMainMenu || !pMainMenu->pMarryNpcMenu) return;
    pMainMenu->pMarryNpcMenu->ClaimAward(int(reinterpret_cast<intptr_t>(param)));
}

// Award i's intimacy from the first section of the couple skill table; a table with fewer
// awards keeps the default for the rest.
int AwardNeed(int i) {
    // Gifts are numbered from 1 and awards from 0, hence i + 1: award 0 reads gift 1.
    MarrySkillCfg* cfg = MarrySkillCfg::GetInstance();
    const MarryGiftInfo* gift = cfg ? cfg->GetGift(i + 1) : nullptr;
    return gift ? gift->nNeed : kDefaultNeed;
}

DComponent* Numbered(DForm* form, const char* format, int n) {
    // Room for seven characters and the terminator, enough for names such as "get5"; snprintf
    // would cut a longer one short, and the lookup would then use the wrong name.
    char name[8];
    std::snprintf(name, sizeof name, format, n);
    return form ? form->GetComponent(name) : nullptr;
}

}  // namespace

MarryNpcMenu::MarryNpcMenu()
    : pForm(FormLookup::Form("jiehun6")),
      pFormChoose(FormLookup::Form("jiehun7")),
      pFormAward(FormLookup::Form("jiehun8")),
      pRadio(nullptr) {
    for (int i = 0; i < kActions; i++)
        if (DComponent* a = Numbered(pForm, "a%d", i + 1)) a->SetEvent(ClickMNChooseButton, reinterpret_cast<void*>(intptr_t(i)));
    DComponent* kinds[3] = {FormLookup::Comp(pFormChoose, "g1"), FormLookup::Comp(pFormChoose, "g2"),
                            FormLookup::Comp(pFormChoose, "g3")};
    // The radio group needs all three choices. If one is missing pRadio stays null and SendParade
    // falls back to kind 0.
    if (kinds[0] && kinds[1] && kinds[2]) {
        pRadio = new CCtrlRadio(kinds, 3);
        pRadio->SetSel(0);
    }
    if (DComponent* yes = FormLookup::Comp(pFormChoose, "yes")) yes->SetEvent(ClickSendRunTypeButton, this);
    for (int i = 0; i < kAwards; i++) {
        if (DComponent* get = Numbered(pFormAward, "get%d", i + 1))
            get->SetEvent(ClickGetMAwardButton, reinterpret_cast<void*>(intptr_t(i)));
        char name[8];
        std::snprintf(name, sizeof name, "yi%d", i + 1);
        FormLookup::Comp(pFormAward, name);
    }
    FormLookup::Comp(pFormAward, "num");
}

// Only the radio group was created here with new; the forms come from FormLookup and are not
// deleted.
MarryNpcMenu::~MarryNpcMenu() { delete pRadio; }

void MarryNpcMenu::Open() {
    if (pForm) pForm->Open(2);
}

void MarryNpcMenu::OpenChoose() {
    if (pFormChoose) pFormChoose->Open(2);
}

void MarryNpcMenu::OpenAward() {
    if (pFormAward) pFormAward->Open(2);
}

void MarryNpcMenu::Close() {
    for (DForm* form : {pForm, pFormChoose, pFormAward})
        if (form && form->bOpened) form->Close();
}

int MarryNpcMenu::Intimacy() {
    const ClientMarryData* d = Relation();
    if (!d) return 0;
    // Each side has its own bond value, so the player's side of the record is read, not the
    // partner's.
    return MarryIsHusband(d) ? d->nHusbandBond : d->nWifeBond;
}

void MarryNpcMenu::ChooseAction(int index) {
    MarryClient* marry = Marry();
    if (!marry) return;
    const ClientMarryData* d = Relation();
    switch (index) {
    case 3:
        // Needs a stage above 1: an engaged couple at stage 1 gets the tip, a married one at stage
        // 2 the chooser.
        if (d && d->byStage > 1) OpenChoose();
        else if (pMainMenu) pMainMenu->PopTipMsg("%s", kNeedMarried);
        return;
    case 4:
        // Any relation is enough here, so an engaged player can already open the awards.
        if (d) OpenAward();
        else if (pMainMenu) pMainMenu->PopTipMsg("%s", kNeedEngaged);
        return;
    case 0: {
        TeamMenu* team = pMainMenu ? pMainMenu->pTeamMenu : nullptr;
        const TeamTable* table = pChar ? &pChar->team : nullptr;
        // Only a plausible proposal is confirmed; the server judges every one.
        if (team && table && team->GetTeamedCount() != 0 && !d && table->slots[0].bySex != table->slots[1].bySex &&
            pMainMenu->pMarryAskMenu) {
            // PopMsgbox takes non-const text, so the constants are copied into local arrays;
            // sizeof counts the terminator, which memcpy therefore copies too.
            char title[sizeof kProposeTitle], text[sizeof kProposeSent];
            std::memcpy(title, kProposeTitle, sizeof title);
            std::memcpy(text, kProposeSent, sizeof text);
            pMainMenu->pMarryAskMenu->PopMsgbox(title, text, nullptr, nullptr, 1);
        }
        // Reached with or without the confirmation box: the forms close and the proposal is sent
        // in either case.
        Close();
        marry->SendActionEvent(kActPropose);
        return;
    }
    case 1:
    case 2:
        // The index is itself the action number, 1 or 2, and the form stays open afterwards.
        marry->SendActionEvent(static_cast<unsigned char>(index));
        return;
    default:
        return;
    }
}

void MarryNpcMenu::SendParade() {
    // Read before the forms close, so the choice is taken while the chooser is still up.
    const int kind = pRadio ? pRadio->GetSel() : 0;
    // The award form is left alone, unlike in Close.
    for (DForm* form : {pForm, pFormChoose})
        if (form && form->bOpened) form->Close();
    if (MarryClient* marry = Marry())
        if (kind >= 0 && kind <= 2) marry->SendActionEvent(static_cast<unsigned char>(kActParade + kind));
}

void MarryNpcMenu::ClaimAward(int index) {
    if (index < 0 || index >= kAwards) return;
    // Award 0 is sent as action 20 and award 4 as 24; the range check above keeps the sum within
    // these five numbers.
    if (MarryClient* marry = Marry()) marry->SendActionEvent(static_cast<unsigned char>(kActAward + index));
}

void MarryNpcMenu::Update() {
    if (!pFormAward || !pFormAward->bOpened) return;
    const ClientMarryData* d = Relation();
    const int intimacy = Intimacy();
    // Without a flag centre the mask is 0, so every award counts as unclaimed.
    const int claimed = pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(kAwardFlag) : 0;
    if (DComponent* num = pFormAward->GetComponent("num")) num->SetCaptionEx("%d", 1, intimacy);
    for (int i = 0; i < kAwards; i++) {
        DComponent* get = Numbered(pFormAward, "get%d", i + 1);
        DComponent* yi = Numbered(pFormAward, "yi%d", i + 1);
        // One bit per award: a mask of 5 is binary 101, so awards 0 and 2 show "yi1" and "yi3"
        // while the others keep their "get" buttons.
        const bool taken = (claimed & (1 << i)) != 0;
        if (get) get->SetVisible(!taken);
        if (yi) yi->SetVisible(taken);
        if (taken || !get) continue;
        // The test on d matters when an award needs 0: Intimacy also returns 0 without a relation,
        // and that must not count as reached.
        const bool reached = d && intimacy >= AwardNeed(i);
        // Touch and picture are set together on every pass, so a button locked earlier opens by
        // itself once the intimacy suffices.
        get->bNoTouch = !reached;
        get->SetViewSpr(reached ? "BT_LINGQU234.png" : "BT_LINGQU234_H.png");
    }
}
