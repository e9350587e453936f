#include "windows/activity/ACBossMenu.h"

#include "core/xnList.h"
#include "state/GameActivityCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

ACBossMenu::ACBossMenu() : nSelect(0), pListAlive(xnList::Create()) { pForm = FormLookup::Form("boss"); }

ACBossMenu::~ACBossMenu() { pListAlive->Free(); }

void ACBossMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    while (pListAlive->nCount > 0) pListAlive->Delete(pListAlive->nCount - 1);
    if (pChar && pChar->activityCenter) pChar->activityCenter->RequestBossInfo();
}

void ACBossMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
