/*
 * Shows queued item drops one after another in a single banner. AddItem appends ids, and Updata,
 * called repeatedly, shows the head, keeps it until its time is up, then removes it and closes the
 * form; the next call opens the following item. The head stays queued while shown, so it counts
 * against the bound.
 */
#include "windows/social/DropShowMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "engine/base/Log.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"

void DropShowItem(DForm* form, uint16_t id) {
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(id) : nullptr;
    if (!base) return;
    char pic[32];
    std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
    DComponent* icon = form ? form->GetComponent("icon") : nullptr;
    if (icon) icon->SetViewSpr(pic);
    // Frame pictures count from 1: quality 0 takes MB_PZ1.png.
    std::snprintf(pic, sizeof pic, "MB_PZ%d.png", base->quality + 1);
    if (icon) icon->SetAddSprByTag(pic, -3, -3, 1, 100, 0, -1);
    if (form) SetItemNameToDCom(form->GetComponent("name"), base, 1);
}

void QueueBounded(xnList* list, int value, int max, bool& logged, const char* what) {
    if (list->nCount < max) {
        logged = false;
        xnListAddInt(list, value);
        return;
    }
    if (!logged) engine::logf(engine::LogLevel::Warn, "%s: %d waiting, the next ones dropped", what, max);
    logged = true;
}

DropShowMenu::DropShowMenu()
    : pForm(FormLookup::Form("wupingdiaoluo")), dwShowTick(0), pListItem(xnList::Create()), bDropLogged(false) {
    FormLookup::Comp(pForm, "icon");
    FormLookup::Comp(pForm, "name");
}

DropShowMenu::~DropShowMenu() { pListItem->Free(); }

void DropShowMenu::AddItem(uint16_t id) { QueueBounded(pListItem, id, kMaxQueued, bDropLogged, "drops"); }

void DropShowMenu::Updata() {
    if (pListItem->nCount == 0) return;
    const uint32_t now = xnGetTickCount();
    if (dwShowTick == 0) {
        // 0 marks an idle banner, so a tick count of 0 is stored as 1.
        dwShowTick = now ? now : 1;
        if (pForm) pForm->Open(2);
        DropShowItem(pForm, uint16_t(xnListGetInt(pListItem, 0)));
        return;
    }
    // The unsigned subtraction stays right when the tick counter wraps past 32 bits.
    if (now - dwShowTick <= kShowMs) return;
    dwShowTick = 0;
    pListItem->Delete(0);
    if (pForm) pForm->Close();
}
