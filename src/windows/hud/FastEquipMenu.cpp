#include "windows/hud/FastEquipMenu.h"

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "state/GameActivityCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

FastEquipMenu::FastEquipMenu()
    : pListItems(xnList::Create()), nShowItem(0), pForm(FormLookup::Form("tip")), pFormTips(FormLookup::Form("tips")), pHome(FormLookup::Comp(pFormTips, "tip5")), pDuel(FormLookup::Comp(pFormTips, "tip7")), pMentorAsk(FormLookup::Comp(pFormTips, "tip6")), pTeam(FormLookup::Comp(pFormTips, "dui")), pMarry(FormLookup::Comp(pFormTips, "fq")), pStamina(FormLookup::Comp(pFormTips, "add")), pFriendAsk(FormLookup::Comp(pFormTips, "haoyou")), pMentorGift(FormLookup::Comp(pFormTips, "shitu")), pActivity(FormLookup::Comp(pFormTips, "hd")), pFish(FormLookup::Comp(pFormTips, "tip8")), byDirty(1) {
    if (pForm) pForm->byZOrder = 0;
    if (pFormTips) pFormTips->byZOrder = 0;
    for (DComponent* icon : Icons()) {
        if (!icon) continue;
        icon->SetVisible(false);
        icon->byAction = 16;
    }
}

FastEquipMenu::~FastEquipMenu() {
    pListItems->Free();
}

std::array<DComponent*, 10> FastEquipMenu::Icons() const {
    return {pHome, pDuel, pMentorAsk, pTeam, pMarry, pStamina, pFriendAsk, pMentorGift, pActivity, pFish};
}

void FastEquipMenu::ShowIcon(DComponent* icon) {
    if (!pFormTips || !icon) return;
    pFormTips->Open(1);
    icon->SetVisible(true);
}

void FastEquipMenu::HideIcon(DComponent* icon) {
    if (!icon) return;
    icon->SetVisible(false);
    icon->byAction = 16;
    CheckListFormClose();
}

void FastEquipMenu::FollowIcon(DComponent* icon, bool waiting) {
    if (!icon) return;
    if (waiting)
        ShowIcon(icon);
    else if (icon->bVisible)
        HideIcon(icon);
}

void FastEquipMenu::CheckListFormClose() {
    if (!pFormTips) return;
    for (DComponent* icon : Icons())
        if (icon && icon->bVisible) return;
    pFormTips->Close();
}

void FastEquipMenu::NewHomeTips() { ShowIcon(pHome); }

void FastEquipMenu::GetEquip(ItemObj* item) {
    if (item) byDirty = 1;
}

void FastEquipMenu::UpdateActivityIcon() {
    GameActivityCenter* acts = pChar ? pChar->activityCenter : nullptr;
    if (!acts || !acts->pListNotice || acts->pListNotice->nCount == 0 || !acts->byNoticeReady) return;
    const int id = xnListGetInt(acts->pListNotice, 0);
    GameActivityCfg* table = GameActivityCfg::GetInstance();
    GameActivity* act = (id != 0 && table) ? table->GetObj(id) : nullptr;
    if (!act) return;
    const int lv = pChar->GetLevel();
    if ((act->nLvMin != 0 && act->nLvMin > lv) || (act->nLvMax != 0 && act->nLvMax < lv)) return;
    acts->byNoticeReady = 0;
    ShowIcon(pActivity);
}

void FastEquipMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
