/*
 * Shows what the last cultivation would change on the selected mount and sends the requests to
 * start one, keep it or drop it. Update redraws the open tab from the mount's data, while the
 * button handlers only pass requests to HorseCCenter and leave the shown values alone. The mount's
 * pending[6] decides which buttons are visible, so starting and settling a result are never
 * offered together.
 */
#include "windows/hud/HorseCultivateMenu.h"

#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

namespace {

constexpr int kBagPlace = 1;
const char* const kChange[6] = {"hp2", "mp2", "wg2", "wf2", "mg2", "mf2"};
// Indexed by the radio selection, like the currency picture in Update. These texts are display
// only: the request carries the mode number and no price, so a new price here changes nothing but
// the label.
const char* const kModeCost[4] = {"10000", "4", "100000", "40"};

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

HorseCCenter* mounts() { return pChar ? pChar->horseCenter : nullptr; }

}  // namespace

HorseCultivateMenu::HorseCultivateMenu()
    : SlaveMenuObj("zqpeiyang", 1), pRadio(nullptr), pBtnPy(nullptr), pBtnWy1(nullptr), pBtnWy2(nullptr), byDirty(1) {
    if (!pForm) return;
    DComponent* modes[4] = {FormLookup::Comp(pForm, "g1"), FormLookup::Comp(pForm, "g2"), FormLookup::Comp(pForm, "g3"),
                            FormLookup::Comp(pForm, "g4")};
    // The radio group is built only when all four components exist. Otherwise pRadio stays null,
    // and both Update and the cultivate click fall back to mode 0.
    if (modes[0] && modes[1] && modes[2] && modes[3]) pRadio = new CCtrlRadio(modes, 4);
    pBtnPy = FormLookup::Comp(pForm, "py");
    pBtnWy1 = FormLookup::Comp(pForm, "wy1");
    pBtnWy2 = FormLookup::Comp(pForm, "wy2");
    if (pBtnPy) pBtnPy->SetEvent(ClickCultivateButton, this);
    if (pBtnWy1) pBtnWy1->SetEvent(ClickAcceptButton, this);
    if (pBtnWy2) pBtnWy2->SetEvent(ClickCancelButton, this);
    for (const char* c : kChange) FormLookup::Comp(pForm, c);
    for (const char* c : {"pyd", "jb", "money"}) FormLookup::Comp(pForm, c);
}

// The tab owns the radio group it allocated; deleting is harmless when the constructor left the
// pointer null.
HorseCultivateMenu::~HorseCultivateMenu() { delete pRadio; }

void HorseCultivateMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    HorseCData* horse = SlaveMenuCtrl::HorseAt(Selected());
    for (int i = 0; i < 6; ++i) {
        DComponent* c = pForm->GetComponent(kChange[i]);
        if (!c) continue;
        const int d = horse ? horse->pending[i] : 0;
        // A gain needs its plus sign written out, while %d brings its own minus: 12 shows as "+12"
        // in green and -5 as "-5" in red. Zero, or no selected mount, clears the caption.
        if (d > 0) {
            c->SetCaptionEx("+%d", 0, d);
            c->SetSprColor(0, 220, 0);
        } else if (d < 0) {
            c->SetCaptionEx("%d", 0, d);
            c->SetSprColor(220, 0, 0);
        } else {
            c->SetCaption("", 0);
        }
    }
    // With no mount selected both tests below come out false, so all three buttons are hidden.
    const bool pending = horse && horse->pending[6];
    if (pBtnPy) pBtnPy->SetVisible(horse && !pending);
    if (pBtnWy1) pBtnWy1->SetVisible(pending);
    if (pBtnWy2) pBtnWy2->SetVisible(pending);
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    if (DComponent* c = pForm->GetComponent("pyd"))
        c->SetCaptionEx("%d", 1, items ? items->GetItemCountByID(HorseCCenter::kCultItem, kBagPlace) : 0);
    int mode = pRadio ? pRadio->GetSel() : 0;
    if (mode < 0 || mode > 3) mode = 0;
    if (DComponent* c = pForm->GetComponent("jb")) c->SetViewSpr(mode == 1 || mode == 3 ? "MB_ZUANSHI.png" : "MB_MONEY.png");
    if (DComponent* c = pForm->GetComponent("money")) c->SetCaption(kModeCost[mode], 1);
}

// The level stands twice, as the number tested and inside the tip's text, so both must change
// together.
bool HorseCultivateMenu::CheckCanOpen() {
    // "等级达到35级开启培养功能"
    return gfun_LevelGate(35, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "35\xbc\xb6\xbf\xaa\xc6\xf4\xc5\xe0\xd1\xf8\xb9\xa6\xc4\xdc");  // 等级达到35级开启培养功能
}

void ClickCultivateButton(InterfaceEvent* ev, void* param) {
    if (!isClick(ev) || !param || !mounts()) return;
    auto* tab = static_cast<HorseCultivateMenu*>(param);
    const int mode = tab->pRadio ? tab->pRadio->GetSel() : 0;
    mounts()->RequestCultivateHorse(tab->Selected(), uint8_t(mode < 0 ? 0 : mode));
}

void ClickAcceptButton(InterfaceEvent* ev, void* param) {
    if (isClick(ev) && param && mounts()) mounts()->RequestCultivateRlt(static_cast<SlaveMenuObj*>(param)->Selected(), true);
}

void ClickCancelButton(InterfaceEvent* ev, void* param) {
    if (isClick(ev) && param && mounts()) mounts()->RequestCultivateRlt(static_cast<SlaveMenuObj*>(param)->Selected(), false);
}
