/*
 * Runs the mall: the form "mall" with six goods pages and a try-on preview of the character, and
 * beside it the form "mall2" with a single list of the type 0 goods. MallMenu owns the MallMenuEx
 * and opens, closes and updates it along with itself. Page, direction and reset clicks change the
 * state and set byDirty, and the next Update with both forms open redraws preview and goods. Icons
 * are tagged with a key when drawn, and a click turns that key back into the current goods record
 * to open a tip.
 */
#include "windows/trade/MallMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

// The two sixes are separate facts: how many "pageN" tabs are wired up, and which tab shows the
// bound currency mark.
constexpr int kTabs = 6, kBoundTab = 6;

// Null while there is no character or it has no item center, so callers check it before each use.
ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }

ItemExBase* BaseOf(const MallGoods* g) {
    ItemConfig* table = ItemConfig::GetInstance();
    return g && table ? table->GetItemBase(uint16_t(g->itemId)) : nullptr;
}

// Type 2 opens the equipment tip and other types the item tip. With fashionToItemTip set, type 2
// in slot 9 also goes to the item tip, so such an item opens different tips from the paged list
// and from "mall2".
void OpenGoodsTip(MallGoods* g, bool fashionToItemTip) {
    ItemExBase* base = BaseOf(g);
    if (!base || !pMainMenu) return;
    const bool equip = base->type == 2 && (!fashionToItemTip || base->slot != 9);
    if (equip && pMainMenu->pEquipInfoMenu)
        pMainMenu->pEquipInfoMenu->Open(base, 4, g);
    else if (!equip && pMainMenu->pItemInfoMenu)
        pMainMenu->pItemInfoMenu->Open(base, 4, g);
}

// The low 16 bits of limitCounter pick the counter of units already bought. Without a flag center
// the count shows as 0, so a limit of 5 reads 0/5.
void LimitTip(MallGoods* g) {
    if (!g || !BaseOf(g) || !pMainMenu) return;
    const int bought = pChar && pChar->flagCenter ? pChar->flagCenter->GetSLimitF(uint16_t(g->limitCounter & 0xFFFF)) : 0;
    pMainMenu->PopTipMsg("%s\xcf\xde\xb9\xba:%d/%d", MallLimitWord(g->page), bought, g->limit);  // %s限购:%d/%d
}

// A goods icon keeps its page and item id, not the record: the server's goods list (53/20)
// replaces every record while the mall shows them.
constexpr uint64_t kGoodsKeyMark = uint64_t(1) << 63;

// Bit 63 is the mark, the page starts at bit 32 and the item id fills the low 32 bits: page 2,
// item 500 gives 0x80000002000001F4. The mark keeps page 0 keys apart from a null or foreign tag.
// Pointers must be 64 bits wide, or mark and page are cut off.
void* GoodsKey(const MallGoods* g) {
    return reinterpret_cast<void*>(uintptr_t(kGoodsKeyMark | uint64_t(g->page) << 32 | g->itemId));
}

// Looks the key up in the list as it is now, so the result is null once the goods have left it.
// Use the record at once and don't store it across a list update.
MallGoods* TagOf(CCtrlFrame* frame, int row, const char* comp) {
    DComponent* c = frame ? frame->GetFPComp(row, comp) : nullptr;
    const uint64_t key = c ? uint64_t(reinterpret_cast<uintptr_t>(c->GetTag())) : 0;
    if (!(key & kGoodsKeyMark) || !Items()) return nullptr;
    xnList* goods = Items()->mallGoods;
    for (int i = 0; goods && i < goods->nCount; i++) {
        MallGoods* g = static_cast<MallGoods*>(goods->pItems[i]);
        if (g->itemId == uint32_t(key) && g->page == uint8_t(key >> 32)) return g;
    }
    return nullptr;
}

void ClickMallGoods(int row, char* name, void* param) {
    MallMenu* mall = static_cast<MallMenu*>(param);
    if (!mall || !name) return;
    if (strcmp(name, "sp1") == 0 || strcmp(name, "sp2") == 0) {
        OpenGoodsTip(TagOf(mall->pFrame, row, name), true);
    } else if (strcmp(name, "XX1") == 0 || strcmp(name, "XX2") == 0) {
        // The limit badge carries no tag of its own, so the icon on the same side of the row is
        // read: "XX2" leads to "sp2".
        LimitTip(TagOf(mall->pFrame, row, name[2] == '1' ? "sp1" : "sp2"));
    }
}

void ClickMallGoodsEx(int row, char* name, void* param) {
    MallMenuEx* list = static_cast<MallMenuEx*>(param);
    if (!list || !name) return;
    // A row here holds one goods, so its icon answers for every part clicked. The result may be
    // null, which both tips accept.
    MallGoods* g = TagOf(list->pFrame, row, "sp3");
    if (strcmp(name, "sp3") == 0 || strcmp(name, "m2") == 0)
        OpenGoodsTip(g, false);
    else if (strncmp(name, "XX", 2) == 0)
        LimitTip(g);
}

// param is the page number itself, 1 to 6, stored in the pointer value; it must not be
// dereferenced.
void ClickMallPage(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && pMainMenu && pMainMenu->pMallMenu)
        pMainMenu->pMallMenu->SetPage(int(reinterpret_cast<intptr_t>(param)));
}

// param is only a flag: null turns left, anything else turns right.
void ClickMallTurn(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && pMainMenu && pMainMenu->pMallMenu)
        pMainMenu->pMallMenu->ChangeDirection(param != nullptr);
}

void ClickMallResetSkin(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<MallMenu*>(param)->ResetSkin();
}

void ClickMallRecharge(InterfaceEvent* ev, void*) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}

void ClickMallClose(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<MallMenu*>(param)->Close();
}

void ClearLayer(DComponent* c) {
    if (c) c->SetCartoonAction("", "", 0, 100, false);
}

// The move is relative, so repeated calls add up. Callers need a flag to apply a shift once and
// must undo it with the opposite value.
void MoveY(DComponent* c, int dy) {
    if (c) c->SetPos(c->nX, c->nY + dy, 0);
}

// Badges of one goods: the price or the shown-only word, the currency mark, the discount or limit badge.
void DrawBadges(CCtrlFrame* frame, int row, const char* side, const MallGoods* g, bool bound, bool priceAlways) {
    char name[8];
    // The suffix picks the column: side "2" turns "zuan" into "zuan2". The "mall2" list names no
    // "Z3" among its parts, so each component is checked before use.
    auto part = [&](const char* prefix) {
        snprintf(name, sizeof name, "%s%s", prefix, side);
        return frame->GetFPComp(row, name);
    };
    DComponent* price = part("zuan");
    DComponent* coin = part("Z");
    // A limit of -1 marks goods that are only on show, unless the caller asks for the price
    // regardless.
    if (priceAlways || g->limit != -1) {
        if (price) price->SetCaptionEx("%d", 0, MallPrice(g));
        if (coin) {
            coin->SetVisible(true);
            coin->SetViewSpr(bound ? "MB_BANGZUAN.png" : "MB_ZUANSHI.png");
        }
    } else {
        if (price) price->SetCaption("\xd5\xb9\xca\xbe", 0);  // 展示
        if (coin) coin->SetVisible(false);
    }
    DComponent* limit = part("XX");
    DComponent* discount = part("ZZ");
    // The limit badge wins over the discount badge, so the two don't show together. The discount
    // is the percentage still to pay, shown in tenths: 80 shows 8, and 100 shows no badge.
    const bool limited = g->limitCounter != -1;
    if (limit) limit->SetVisible(limited);
    if (discount) {
        discount->SetVisible(!limited && g->discount < 100);
        if (!limited && g->discount < 100) discount->SetCaptionEx("%d", 1, int(g->discount / 10));
    }
}

}  // namespace

// 0 gives no word, 1 the daily word and every other value the weekly one. LimitTip passes the
// goods' page.
const char* MallLimitWord(unsigned char type) { return type == 0 ? "" : type == 1 ? "\xc3\xbf\xc8\xd5" : "\xc3\xbf\xd6\xdc"; }  // 每日 / 每周

// The product is taken in 64 bits so that a large price can't overflow before the division. The
// result rounds down: 299 at 85 percent is 25415 / 100, so 254.
int MallPrice(const MallGoods* g) { return g ? int(uint64_t(g->price) * g->discount / 100) : 0; }

// Starts dirty so that the first Update fills the list. The frame keeps a raw pointer to this
// object, which ~MallMenu detaches before deleting it.
MallMenuEx::MallMenuEx() : byDirty(1), pForm(FormLookup::Form("mall2")), pFrame(nullptr) {
    static const char* const kParts[] = {"icon3", "sp3", "name3", "zuan3", "ZZ3", "XX3"};
    pFrame = gfun_AttachList(pForm, 730, 140, 189, 360, "m2", kParts, 6);
    if (!pFrame) return;
    pFrame->nSpace = 5;
    pFrame->nPageSize = 10;
    pFrame->SetEventEx(ClickMallGoodsEx, this);
}

void MallMenuEx::Open() {
    if (pForm) pForm->Open(1);
}

void MallMenuEx::Close() {
    if (pForm) pForm->Close();
}

void MallMenuEx::Update() {
    // The flag is cleared only after the frame and item center are known to exist; until then the
    // fill stays pending.
    if (!byDirty || !pFrame || !Items()) return;
    byDirty = 0;
    xnList* goods = xnList::Create();
    Items()->GetMallItemByType(goods, 0);
    // The row count is set before the loop asks for the components of those rows.
    pFrame->SetFPCnt(goods->nCount, false, false);
    for (int i = 0; i < goods->nCount; i++) {
        MallGoods* g = static_cast<MallGoods*>(goods->pItems[i]);
        DComponent* icon = pFrame->GetFPComp(i, "sp3");
        SetItemToDCom(icon, int(g->itemId));
        if (icon) icon->SetTag(GoodsKey(g));
        SetItemNameToDCom(pFrame->GetFPComp(i, "name3"), BaseOf(g));
        DrawBadges(pFrame, i, "3", g, false, true);
    }
    goods->Free();
}

// Starts on page 1, facing direction 5, with nothing tried on. byRiderLevel and byRiderOffset at 1
// mean that the matching shift has not yet been applied to the model layers.
MallMenu::MallMenu()
    : byDirty(1), pForm(FormLookup::Form("mall")), nType(1), nWeapon(0), nBody(0), nHorse(0), nDir(5), byRiderLevel(1),
      byRiderOffset(1), nRiderShift(0), pMallEx(new MallMenuEx()), pFrame(nullptr) {
    static const char* const kParts[] = {"icon1", "icon2", "sp1", "sp2", "name1", "name2", "zuan1", "zuan2",
                                         "Z1", "Z2", "M", "ZZ1", "ZZ2", "XX1", "XX2"};
    if (DComponent* row = FormLookup::Comp(pForm, "m1")) {
        // The component "m1" gives the list its position and width; the height holds three rows
        // plus 15, three times the spacing of 5.
        pFrame = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * 3 + 15, "m1", kParts, 15);
        if (pFrame) {
            pFrame->nSpace = 5;
            pFrame->nPageSize = 10;
            pFrame->SetEventEx(ClickMallGoods, this);
        }
    }
    char name[8];
    for (int i = 1; i <= kTabs; i++) {
        snprintf(name, sizeof name, "page%d", i);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(ClickMallPage, reinterpret_cast<void*>(intptr_t(i)));
    }
    if (DComponent* c = FormLookup::Comp(pForm, "left1")) c->SetEvent(ClickMallTurn, nullptr);
    if (DComponent* c = FormLookup::Comp(pForm, "right1")) c->SetEvent(ClickMallTurn, reinterpret_cast<void*>(1));
    if (DComponent* c = FormLookup::Comp(pForm, "hy")) c->SetEvent(ClickMallResetSkin, this);
    if (DComponent* c = FormLookup::Comp(pForm, "cz")) c->SetEvent(ClickMallRecharge, this);
    if (DComponent* c = FormLookup::Comp(pForm, "close")) c->SetEvent(ClickMallClose, this);
    static const char* const kShown[] = {"zuan", "money", "z", "model", "model2", "model3", "model4"};
    for (const char* n : kShown) FormLookup::Comp(pForm, n);
}

MallMenu::~MallMenu() {
    // The click handlers hold raw pointers to the two menus, so they are removed before the
    // objects go. The comparison makes sure the form still has this very frame before it is
    // touched.
    if (pFrame && pForm && pForm->pFrame == pFrame) pFrame->SetEventEx(nullptr, nullptr);
    if (pMallEx->pFrame && pMallEx->pForm && pMallEx->pForm->pFrame == pMallEx->pFrame)
        pMallEx->pFrame->SetEventEx(nullptr, nullptr);
    delete pMallEx;
}

void MallMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    pMallEx->Open();
}

void MallMenu::Close() {
    // Drops what was tried on, so the next opening starts from the character's own look.
    ResetSkin();
    pMallEx->Close();
    if (pForm) pForm->Close();
}

void MallMenu::SetPage(int page) {
    // A page outside 1 to 6 is ignored and the current one stays.
    if (page < 1 || page > kTabs) return;
    nType = page;
    byDirty = 1;
}

void MallMenu::ChangeDirection(bool right) {
    // Turning right runs 5, 3, 1, 7 and back to 5; turning left runs the same ring backwards.
    if (right)
        nDir = nDir == 5 ? 3 : nDir == 3 ? 1 : nDir == 1 ? 7 : 5;
    else
        nDir = nDir == 5 ? 7 : nDir == 3 ? 5 : nDir == 1 ? 3 : 1;
    byDirty = 1;
}

void MallMenu::ResetSkin() {
    // Zero means not tried on, and the preview falls back to what the character wears. The mount
    // layers are cleared here at once because Close calls this just before closing the form, after
    // which Update draws nothing.
    nWeapon = nBody = nHorse = 0;
    nDir = 5;
    byDirty = 1;
    ClearLayer(FormLookup::Comp(pForm, "model3"));
    ClearLayer(FormLookup::Comp(pForm, "model4"));
}

void MallMenu::Update() {
    // If the main form was closed by some other way than Close, the side list follows it here.
    // While either form is closed nothing is drawn and byDirty stays set.
    if (pForm && !pForm->bOpened && pMallEx->pForm && pMallEx->pForm->bOpened) pMallEx->Close();
    if (!pForm || !pForm->bOpened || !pMallEx->pForm || !pMallEx->pForm->bOpened) return;
    if (byDirty) {
        byDirty = 0;
        _drawPreview();
        _drawGoods();
    }
    // The balances are refreshed on every pass, not just when dirty, since they can change without
    // a click in the mall.
    if (pChar) {
        if (DComponent* c = pForm->GetComponent("zuan")) c->SetCaptionEx("%u", 1, pChar->rmb);
        if (DComponent* c = pForm->GetComponent("money")) c->SetCaptionEx("%u", 1, pChar->bindRmb);
    }
    if (DComponent* c = pForm->GetComponent("z")) c->SetVisible(nType == kBoundTab);
    pMallEx->Update();
}

void MallMenu::_drawPreview() {
    ItemCenter* items = Items();
    if (!pChar || !items) return;
    const int job = pChar->job, sex = pChar->sex;
    const int ownBody = items->GetClothSkin();
    // Skin ids above 1500 cover the whole figure and leave no room for a weapon. Either the worn
    // or the tried-on body is enough: worn 200 with 1600 tried on counts as full-body.
    const bool fullBody = nBody > 1500 || ownBody > 1500;
    // w decides which layer gets the body: true puts it on "model2" and the weapon on "model",
    // false the reverse. On foot, job 4 with sex 0 facing 3 gives false, with sex 1 it gives true.
    bool w = fullBody ? job != 2
                      : (job == 2 && nDir == 5) || (job == 4 && nDir == 1) || (job == 4 && sex == 1 && (nDir == 3 || nDir == 7));
    DComponent* m1 = pForm->GetComponent("model");
    DComponent* m2 = pForm->GetComponent("model2");
    DComponent* m3 = pForm->GetComponent("model3");
    DComponent* m4 = pForm->GetComponent("model4");
    const int weaponSkin = nWeapon > 1000 ? nWeapon : items->GetWeaponSkin();
    if (nHorse) {
        CfgObjSkin* skins = CfgObjSkin::GetInstance();
        ObjSkinInfo* r = skins ? skins->GetObjSkin(nHorse) : nullptr;
        // Lifts both layers onto the mount once; without the flag each redraw would lift them
        // further. The amount is kept in nRiderShift for the way back: a bottom of 40 moves them
        // by -40 now and by 40 on dismounting.
        if (r && byRiderLevel == 1) {
            byRiderLevel = 0;
            nRiderShift = r->rects.empty() ? 0 : r->rects[0].nBottom;
            MoveY(m1, -nRiderShift);
            MoveY(m2, -nRiderShift);
        }
        // Corrects for mounts whose title height is not 80: a height of 100 moves the rider up 20,
        // one of 60 moves it down 20. A later mount with exactly 80 takes the layers back to the
        // place of "model3" less the lift.
        if (r && r->nTitleH != 80 && byRiderOffset == 1) {
            byRiderOffset = 0;
            MoveY(m2, 80 - r->nTitleH);
            MoveY(m1, 80 - r->nTitleH);
        } else if (r && r->nTitleH == 80 && byRiderOffset == 0 && m3) {
            byRiderOffset = 1;
            if (m2) m2->SetPos(m3->nX, m3->nY - nRiderShift, 0);
            if (m1) m1->SetPos(m3->nX, m3->nY - nRiderShift, 0);
        }
        // A mounted job 2 swaps its layers the other way round than on foot, so this must come
        // before body and weapon are assigned.
        if (job == 2) {
            if (nDir == 1) w = true;
            if (nDir == 5) w = false;
        }
        DComponent* body = w ? m2 : m1;
        DComponent* weapon = w ? m1 : m2;
        if (m1) m1->SetVisible(true);
        if (m2) m2->SetVisible(true);
        SetCharToDCom(body, nBody ? nBody : ownBody, "hstand", nDir);
        const bool showWeapon = ownBody <= 1500 && nBody <= 1500;
        if (weapon) weapon->SetVisible(showWeapon);
        if (showWeapon) SetWeaponToDCom(weapon, weaponSkin, "hstand", nDir);
        // Direction 5 draws the mount on "model4" with its own action, the other directions use
        // "model3". The layer not in use is cleared, or the mount of the previous direction would
        // remain.
        if (nDir == 5) {
            ClearLayer(m3);
            SetCharToDCom(m4, nHorse, "hstandex", nDir);
        } else {
            ClearLayer(m4);
            SetCharToDCom(m3, nHorse, "hstand", nDir);
        }
        return;
    }
    // Back on foot, the stored lift is taken off again and the flag lets the next mount apply its
    // own.
    if (nRiderShift != 0 && byRiderLevel == 0) {
        byRiderLevel = 1;
        MoveY(m1, nRiderShift);
        MoveY(m2, nRiderShift);
    }
    ClearLayer(m3);
    ClearLayer(m4);
    DComponent* body = w ? m2 : m1;
    DComponent* weapon = w ? m1 : m2;
    if (body) body->SetVisible(true);
    if (fullBody) {
        SetCharToDCom(body, nBody ? nBody : ownBody, "stand", nDir);
        if (weapon) weapon->SetVisible(false);
        return;
    }
    // A body tried on that is not full-body shows only on a mount.
    SetCharToDCom(body, ownBody, "stand", nDir);
    if (weapon) {
        // The full-body branch may have hidden this layer in an earlier redraw.
        weapon->SetVisible(true);
        SetWeaponToDCom(weapon, weaponSkin, "stand", nDir);
    }
}

// Places the goods two to a row: goods i goes to row i / 2, on side "1" if i is even and on side
// "2" if odd.
void MallMenu::_drawGoods() {
    char name[8];
    for (int i = 1; i <= kTabs; i++) {
        snprintf(name, sizeof name, "page%d", i);
        if (DComponent* c = pForm->GetComponent(name)) {
            if (i == nType)
                c->SetSprColor(255, 255, 255);
            else
                c->SetSprColor(70, 70, 70);
        }
    }
    if (!pFrame || !Items()) return;
    xnList* goods = xnList::Create();
    Items()->GetMallItemByType(goods, uint8_t(nType));
    const int n = goods->nCount;
    // Five goods need (5 - 1) / 2 + 1 = 3 rows. Zero is handled apart because the integer formula
    // would give 1.
    const int rows = n == 0 ? 0 : (n - 1) / 2 + 1;
    pFrame->SetFPCnt(rows, false, false);
    static const char* const kRight[] = {"name2", "sp2", "zuan2", "icon2", "Z2", "ZZ2", "XX2"};
    for (int r = 0; r < rows; r++) {
        if (DComponent* m = pFrame->GetFPComp(r, "M")) m->SetVisible(r != rows - 1);
        // Shows the right half again, as a row may have had it hidden by an earlier odd page. This
        // must run before DrawBadges, which then hides the badges that don't apply.
        for (const char* part : kRight)
            if (DComponent* c = pFrame->GetFPComp(r, part)) c->SetVisible(true);
    }
    // With an odd count the last row has no second goods, so its right half is hidden.
    if (rows && n % 2 == 1)
        for (const char* part : kRight)
            if (DComponent* c = pFrame->GetFPComp(rows - 1, part)) c->SetVisible(false);
    for (int i = 0; i < n; i++) {
        MallGoods* g = static_cast<MallGoods*>(goods->pItems[i]);
        const char* side = i % 2 == 0 ? "1" : "2";
        snprintf(name, sizeof name, "sp%s", side);
        DComponent* icon = pFrame->GetFPComp(i / 2, name);
        SetItemToDCom(icon, int(g->itemId));
        if (icon) icon->SetTag(GoodsKey(g));
        snprintf(name, sizeof name, "name%s", side);
        SetItemNameToDCom(pFrame->GetFPComp(i / 2, name), BaseOf(g));
        DrawBadges(pFrame, i / 2, side, g, nType == kBoundTab, false);
    }
    goods->Free();
}
