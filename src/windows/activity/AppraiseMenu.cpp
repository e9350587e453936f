#include "windows/activity/AppraiseMenu.h"

#include "core/IosThirdPlat.h"
#include "login/ServerLineCfg.h"
#include "state/ItemDisplay.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr int kRateEvent = 1;
constexpr uint8_t kCmdRateAward = 118;
constexpr int kBoundDiamonds = 300, kGiftItem = 45011, kGiftCount = 5, kGlow = 238;

// The platform shows its rating page; the reward is asked for whether or not the player rates.
void GetAppraiseAward(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    // The store address may be null, so the platform gets an empty string in its place.
    if (g_pTPObj) g_pTPObj->TP_OtherEvent(kRateEvent, theServerLineCfg.appurl ? theServerLineCfg.appurl : "");
    // Sent in the same click, without waiting for an answer from the platform, and even when there
    // is no platform object.
    if (pChar) pChar->SendCmd(UserData::kGroup, kCmdRateAward);
}

}  // namespace

AppraiseMenu::AppraiseMenu() : byDirty(1) {
    pForm = FormLookup::Form("pinglun");
    if (DComponent* go = FormLookup::Comp(pForm, "go")) go->SetEvent(GetAppraiseAward, this);
    FormLookup::Comp(pForm, "icon1");
    FormLookup::Comp(pForm, "icon2");
}

void AppraiseMenu::Open(int nEffect) {
    byDirty = 1;
    if (!pForm) return;
    if (DComponent* bound = pForm->GetComponent("icon1")) {
        bound->SetViewSpr("MB_BANGZUAN1.png");
        // Rimmed as the item cell's count beside it is, so that it reads on the diamond.
        bound->bCountCaption = true;
        bound->SetCaptionEx("%d", 2, kBoundDiamonds);
    }
    if (DComponent* item = pForm->GetComponent("icon2")) {
        item->SetEffect(kGlow, 2);
        ShowItemInfoOnComp(item, kGiftItem, kGiftCount);
    }
    pForm->Open(uint8_t(nEffect));
}

void AppraiseMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
