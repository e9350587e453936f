/*
 * Runs the summoning window: buttons p1 to p3 ask for one pet and t1 to t3 for ten, and the kind 1
 * to 3 is carried as the user value itself. When the room check fails, the click pops a question
 * through pMainMenu instead, and msgFunNormal or msgFunQuick sends the request for the same kind
 * if the answer is 1. Update refreshes the marks, the count left and the three currency numbers.
 */
#include "windows/hud/PetGetMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "state/ClientFlagCenter.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr unsigned short kGoldSummonFlag = 12;
constexpr int kTen = 10;
// "您的宠物数量已达上限，是否继续？"
const char kAskFull[] = "\xc4\xfa\xb5\xc4\xb3\xe8\xce\xef\xca\xfd\xc1\xbf\xd2\xd1\xb4\xef\xc9\xcf\xcf\xde\xa3\xac\xca\xc7\xb7\xf1"  // 您的宠物数量已达上限，是否
                        "\xbc\xcc\xd0\xf8\xa3\xbf";  // 继续？

SlaveCCenter* pets() { return pChar ? pChar->slaveCenter : nullptr; }

int kindOf(void* param) { return int(intptr_t(param)); }

// The number is stored in the pointer value itself, so there is nothing to free and nothing to
// dereference. Kinds have to start at 1, because the click handlers take a null user value as
// missing.
void* kindParam(int kind) { return reinterpret_cast<void*>(intptr_t(kind)); }

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

}  // namespace

PetGetMenu::PetGetMenu()
    : byDirty(1) {
    pForm = FormLookup::Form("cwchoujiang");
    if (!pForm) return;
    char name[8];
    for (int kind = 1; kind <= 3; ++kind) {
        std::snprintf(name, sizeof name, "p%d", kind);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(NormalGetEvent, kindParam(kind));
        std::snprintf(name, sizeof name, "t%d", kind);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(QuickGetEvent, kindParam(kind));
    }
    if (DComponent* c = FormLookup::Comp(pForm, "close")) c->SetEvent(CloseGetMenuEvent, this);
    for (const char* c : {"z0", "z1", "num", "jinbi", "zuan", "money"}) FormLookup::Comp(pForm, c);
}

void PetGetMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(1);
}

void PetGetMenu::Close() {
    if (pForm) pForm->Close();
}

void PetGetMenu::Update() {
    if (!pForm || !pChar) return;
    // The flag swaps "z0" for "z1" and also decides whether "num" shows a running count or the
    // fixed "1/1".
    const bool gold = pChar->flagCenter && pChar->flagCenter->GetFlag(kGoldSummonFlag);
    if (DComponent* c = pForm->GetComponent("z0")) c->SetVisible(!gold);
    if (DComponent* c = pForm->GetComponent("z1")) c->SetVisible(gold);
    if (DComponent* num = pForm->GetComponent("num")) {
        // Wide: the count of today comes from the server.
        const long long left = (long long)SlaveCCenter::kSummonsPerDay - pChar->petsToday;
        // A count of today above the daily limit shows as 0 and not as a negative number.
        if (gold)
            num->SetCaptionEx("%d/10", 1, int(left < 0 ? 0 : left));
        else
            num->SetCaption("1/1", 1);
    }
    if (DComponent* c = pForm->GetComponent("jinbi")) c->SetCaptionEx("%u", 1, pChar->money);
    if (DComponent* c = pForm->GetComponent("zuan")) c->SetCaptionEx("%u", 1, pChar->rmb);
    if (DComponent* c = pForm->GetComponent("money")) c->SetCaptionEx("%u", 1, pChar->bindRmb);
}

void NormalGetEvent(InterfaceEvent* ev, void* param) {
    if (!isClick(ev) || !param || !pets()) return;
    if (pets()->CheckCount()) {
        pets()->RequestGetPet(kindOf(param));
        return;
    }
    if (pMainMenu) pMainMenu->PopAskMsgBox(kAskFull, msgFunNormal, param, 1);
}

void QuickGetEvent(InterfaceEvent* ev, void* param) {
    if (!isClick(ev) || !param || !pets()) return;
    // All ten pets have to fit at once: with byExtraSlots at 0 the highest count that passes is
    // kMaxPets - 10. The single summon leaves its check to CheckCount.
    if (pets()->pList->nCount + kTen <= SlaveCCenter::kMaxPets + pets()->byExtraSlots) {
        pets()->RequestQuickGetPet(kindOf(param));
        return;
    }
    if (pMainMenu) pMainMenu->PopAskMsgBox(kAskFull, msgFunQuick, param, 1);
}

void CloseGetMenuEvent(InterfaceEvent* ev, void* param) {
    if (isClick(ev) && param) static_cast<PetGetMenu*>(param)->Close();
}

// Asks for the slave center again, since the answer may come well after the click that raised the
// question. An answer other than 1 sends nothing.
void msgFunNormal(void* param, int answer) {
    if (answer == 1 && pets()) pets()->RequestGetPet(kindOf(param));
}

void msgFunQuick(void* param, int answer) {
    if (answer == 1 && pets()) pets()->RequestQuickGetPet(kindOf(param));
}
