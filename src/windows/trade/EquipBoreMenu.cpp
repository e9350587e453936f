/*
 * Shows which socket of an equipment piece is bored next and what it costs, and passes the click
 * on the bore button to the item center. The piece is not kept here but in
 * EquipStarMenu::sLvUpEquipObj, which the handlers read at the moment of the click. SetEquipItem
 * and Open raise byDirty, and Update then fills the form once while it is open.
 */
#include "windows/trade/EquipBoreMenu.h"

#include <cstdio>

#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

// Boring tools and gold of sockets 0 to 3.
constexpr int kTools[4] = {1, 2, 3, 4};
// Both tables are indexed by socket number, so they need an entry for each socket a piece can
// have.
constexpr int kGold[4] = {10000, 50000, 100000, 200000};
const char kEach[] = "%d\xb8\xf6";  // "%d个"
const char kChooseGem[] = "\xd1\xa1\xd4\xf1\xd0\xe8\xd2\xaa\xcf\xe2\xc7\xb6\xb5\xc4\xb1\xa6\xca\xaf\xa3\xac\xb5\xe3\xbb\xf7"  // 选择需要镶嵌的宝石，点击
                          "\xcf\xe2\xc7\xb6\xbd\xf8\xd0\xd0\xb2\xd9\xd7\xf7\xa1\xa3";  // 镶嵌进行操作。
const char kBoreFirst[] = "\xc7\xeb\xb5\xe3\xbb\xf7\xb4\xf2\xbf\xd7\xb0\xb4\xc5\xa5\xb8\xf8\xd7\xb0\xb1\xb8\xb4\xf2\xbf\xd7";  // 请点击打孔按钮给装备打孔

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickBoreStoneIcon(InterfaceEvent* ev, void*) {
    if (!isClick(ev) || !pChar || !pChar->itemCenter || !pMainMenu || !pMainMenu->pItemInfoMenu) return;
    if (ItemObj* tool = pChar->itemCenter->GetItemByTypeID(ItemCenter::kBoreStone, 1)) pMainMenu->pItemInfoMenu->Open(tool, 6);
}

void ClickEquipBore(InterfaceEvent* ev, void*) {
    if (isClick(ev) && pChar && pChar->itemCenter) pChar->itemCenter->EquipBore(EquipStarMenu::sLvUpEquipObj);
}

} // namespace

// Gives the lowest socket whose bit is not set: mask 3 gives 2, mask 5 gives 1, and no piece gives
// 0. The result can reach 32, so compare it with SOCKETS before using it as an index; the bound of
// 32 also keeps the shift valid.
int gfun_NextBoreSocket(ItemObj* piece) {
    const uint32_t mask = piece ? uint32_t(piece->GetExData(0, ItemObj::EX_BORED)) : 0;
    int next = 0;
    while (next < 32 && ((mask >> next) & 1u)) ++next;
    return next;
}

void gfun_ClickSocket(int socket, int mode) {
    ItemObj* piece = EquipStarMenu::sLvUpEquipObj;
    // The range test must come before the bit test below, where socket is the shift count.
    if (!piece || socket < 0 || socket >= ItemObj::SOCKETS || !pMainMenu) return;
    if (ItemExBase* gem = piece->GetStoneByPos(socket)) {
        if (pMainMenu->pItemInfoMenu) pMainMenu->pItemInfoMenu->Open(gem, mode, nullptr);
        return;
    }
    const bool bored = (uint32_t(piece->GetExData(0, ItemObj::EX_BORED)) >> socket) & 1u;
    pMainMenu->PopTipMsg("%s", bored ? kChooseGem : kBoreFirst);
}

void gfun_FindSockets(DForm* form, DComponent** icons, DComponent** names, DComponent** values) {
    char name[8];
    for (int i = 0; i < ItemObj::SOCKETS; ++i) {
        std::snprintf(name, sizeof name, "icon%d", i + 1);
        icons[i] = FormLookup::Comp(form, name);
        std::snprintf(name, sizeof name, "bs%d", i + 1);
        names[i] = FormLookup::Comp(form, name);
        std::snprintf(name, sizeof name, "sz%d", i + 1);
        values[i] = FormLookup::Comp(form, name);
    }
}

namespace {
// The parameter is the socket number itself, not an address; socket 0 arrives as null, so a null
// test would drop the first socket.
void ClickBoreHole(InterfaceEvent* ev, void* param) {
    if (isClick(ev)) gfun_ClickSocket(int(reinterpret_cast<intptr_t>(param)), 6);
}
} // namespace

EquipBoreMenu::EquipBoreMenu()
    : byDirty(1), pIcon{}, pName{}, pValue{} {
    pForm = FormLookup::Form("dakong");
    if (!pForm) return;
    gfun_FindSockets(pForm, pIcon, pName, pValue);
    for (int i = 0; i < ItemObj::SOCKETS; ++i)
        if (pIcon[i]) pIcon[i]->SetEvent(ClickBoreHole, reinterpret_cast<void*>(intptr_t(i)));
    if (DComponent* c = FormLookup::Comp(pForm, "icon")) c->SetEvent(ClickEnhanceEquipIcon, this);
    if (DComponent* c = FormLookup::Comp(pForm, "icon5")) c->SetEvent(ClickBoreStoneIcon, this);
    if (DComponent* c = FormLookup::Comp(pForm, "dk")) c->SetEvent(ClickEquipBore, this);
    if (DComponent* c = FormLookup::Comp(pForm, "huan")) c->SetEvent(ClickChangeEquip, this);
}

void EquipBoreMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

// The text is split before 25 because a hex escape takes in every hex digit after it, so the level
// would become part of the byte before.
bool EquipBoreMenu::CheckCanOpen() {
    // "等级达到25级开启打孔功能"
    return gfun_LevelGate(25, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "25\xbc\xb6\xbf\xaa\xc6\xf4\xb4\xf2\xbf\xd7\xb9\xa6\xc4\xdc");  // 等级达到25级开启打孔功能
}

// Changes the shared piece, also for other users of sLvUpEquipObj; code that sets that pointer
// directly must raise byDirty too, or the open form keeps showing the old piece.
void EquipBoreMenu::SetEquipItem(ItemObj* piece) {
    EquipStarMenu::sLvUpEquipObj = piece;
    byDirty = 1;
}

void EquipBoreMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    ItemObj* piece = EquipStarMenu::sLvUpEquipObj;
    SetItemToDCom(FormLookup::Comp(pForm, "icon"), piece);
    ItemConfig* table = ItemConfig::GetInstance();
    if (ItemExBase* tool = table ? table->GetItemBase(uint16_t(ItemCenter::kBoreStone)) : nullptr)
        if (DComponent* c = FormLookup::Comp(pForm, "clname")) c->SetCaption(tool->name.c_str(), 0);
    SetEquipStoneToDCom(pIcon, pName, pValue, piece, nullptr, 1.0f);
    SetItemNameToDCom(FormLookup::Comp(pForm, "name"), piece);
    if (!piece) {
        for (const char* name : {"money", "cgl"})
            if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetCaption("", 0);
        return;
    }
    const int next = gfun_NextBoreSocket(piece);
    // With sockets 0 and 1 bored, next is 2 and the form shows 3 tools and 100000 gold. Once all
    // are bored, open is false, the tables are not read and both numbers become 0.
    const bool open = next < ItemObj::SOCKETS;
    if (DComponent* c = FormLookup::Comp(pForm, "num")) c->SetCaptionEx(kEach, 0, open ? kTools[next] : 0);
    if (DComponent* c = FormLookup::Comp(pForm, "money")) c->SetCaptionEx("%d", 0, open ? kGold[next] : 0);
    SetBagItemToDComByID(FormLookup::Comp(pForm, "icon5"), ItemCenter::kBoreStone, open ? kTools[next] : -1);
}
