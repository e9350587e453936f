/*
 * Shows the two foods with their bag counts, the mount's experience bar and its next look, and
 * sends the feeding requests. A click on a food icon only stores the choice in byFood; Update
 * draws the mark from it, and the two feed buttons read it when pressed. The icons reach the tab
 * through s_pFeed, since their user value is taken up by the food choice, while the feed buttons
 * receive the tab itself.
 */
#include "windows/hud/HorseFeedMenu.h"

#include <cstdint>
#include <cstdio>

#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "data/ItemConfig.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr int kBagPlace = 1;
constexpr int kFoods[2] = {HorseCCenter::kFeedItem, HorseCCenter::kBigFeedItem};

HorseFeedMenu* s_pFeed = nullptr;   // the tab the food icons choose for

int bagCount(int id) { return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(id, kBagPlace) : 0; }

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// Without an item entry the component is left as it was. A food the bag lacks still gets its
// picture, with the count 0.
void showFood(DComponent* c, int id) {
    ItemConfig* items = ItemConfig::GetInstance();
    ItemExBase* base = items ? items->GetItemBase(uint16_t(id)) : nullptr;
    if (!c || !base) return;
    char pic[32];
    std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
    c->SetViewSpr(pic);
    c->SetCaptionEx("%d", 2, bagCount(id));
}

// Feeds one piece, or with the all flag as many as the bag holds of the chosen food: with 7 in the
// bag the second button asks for 7 and the first for 1.
void feed(InterfaceEvent* ev, void* param, bool all) {
    if (!isClick(ev) || !param || !pChar || !pChar->horseCenter) return;
    auto* tab = static_cast<HorseFeedMenu*>(param);
    const int count = all ? bagCount(kFoods[tab->byFood ? 1 : 0]) : 1;
    pChar->horseCenter->RequestFeedHorse(tab->Selected(), tab->byFood != 0, count);
}

}  // namespace

HorseFeedMenu::HorseFeedMenu()
    : SlaveMenuObj("zqweiyang", 1), byFood(0), pExp(nullptr), pChoose1(nullptr), pChoose2(nullptr), byDirty(1) {
    if (!pForm) return;
    // Set only once the form is known to exist; the destructor resets it, so a late icon click
    // finds null instead of a deleted tab.
    s_pFeed = this;
    if (DComponent* c = FormLookup::Comp(pForm, "c1")) c->SetEvent(ClickFIconButton, nullptr);
    // The 1 is a flag stored in the pointer, never an address to follow; ClickFIconButton tests it
    // only for null.
    if (DComponent* c = FormLookup::Comp(pForm, "c2")) c->SetEvent(ClickFIconButton, reinterpret_cast<void*>(intptr_t(1)));
    if (DComponent* c = FormLookup::Comp(pForm, "wy1")) c->SetEvent(ClickFeed1Button, this);
    if (DComponent* c = FormLookup::Comp(pForm, "wy2")) c->SetEvent(ClickFeed2Button, this);
    pExp = FormLookup::Comp(pForm, "dj");
    pChoose1 = FormLookup::Comp(pForm, "choose1");
    pChoose2 = FormLookup::Comp(pForm, "choose2");
    if (DComponent* lv = pForm->GetComponent("lv")) lv->nFontSize = 40;
}

HorseFeedMenu::~HorseFeedMenu() {
    // The test leaves the pointer alone if a tab built later has already taken it over.
    if (s_pFeed == this) s_pFeed = nullptr;
}

void HorseFeedMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (HorseCData* horse = SlaveMenuCtrl::HorseAt(Selected())) {
        HorseBaseCfg* cfg = HorseBaseCfg::GetInstance();
        if (pExp) pExp->SetProgress(horse->exp, cfg ? cfg->GetLvExp(horse->level) : 0, "");
        if (DComponent* model = pForm->GetComponent("model2")) {
            // The model previews the mount's next skin, not the present one. An nRealID of 12
            // gives "skin/12/1.plist" and "skin/12/hstand/3"; with no next skin the id is 0 and
            // the scale 100.
            ObjSkinInfo* next = horse->pNextSkin;
            const int skin = next ? next->nRealID : 0;
            char sheet[40], action[40];
            std::snprintf(sheet, sizeof sheet, "skin/%d/1.plist", skin);
            std::snprintf(action, sizeof action, "skin/%d/hstand/3", skin);
            model->SetCartoonAction(sheet, action, 600, next ? next->nScale : 100, false);
        }
    }
    DComponent* c1 = pForm->GetComponent("c1");
    DComponent* c2 = pForm->GetComponent("c2");
    showFood(c1, kFoods[0]);
    showFood(c2, kFoods[1]);
    // Both icons are set on every refresh, so the mark follows byFood without the click handler
    // touching any component.
    if (c1) c1->SetAddSprByTag(byFood == 0 ? "MB_XZ1.png" : "", -15, -15, 1, 100, 0, 10);
    if (c2) c2->SetAddSprByTag(byFood == 1 ? "MB_XZ1.png" : "", -15, -15, 1, 100, 0, 10);
    if (pChoose1 && pChoose2) {
        pChoose1->SetVisible(byFood == 0);
        pChoose2->SetVisible(byFood == 1);
    }
}

void ClickFIconButton(InterfaceEvent* ev, void* param) {
    if (isClick(ev) && s_pFeed) s_pFeed->byFood = param ? 1 : 0;
}

void ClickFeed1Button(InterfaceEvent* ev, void* param) { feed(ev, param, false); }
void ClickFeed2Button(InterfaceEvent* ev, void* param) { feed(ev, param, true); }
