/*
 * Runs the item market over two forms, the search list and the player's own listings. Opening,
 * filtering, paging, buying, selling and withdrawing send a request; the answers come in through
 * PacketProcess, which rebuilds the matching list and its rows. The lists own their NASaleItem
 * records and are emptied often, so rows and the selection hold listing ids and look the record up
 * again when needed. A touch on a row's icon selects the listing and opens a tooltip, whose button
 * buys or withdraws whatever is selected at that moment.
 */
#include "windows/trade/NASaleMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/trade/NASaleFilterMenu.h"
#include "windows/trade/NASalePacket.h"
#include "windows/trade/NASalePriceMenu.h"

namespace NP = NASalePacket;

const char* const NASaleMenu::szKindTxt[kKindRows] = {
    "\xb2\xbb\xcf\xde",                          // "不限"
    "\xd2\xa9\xc6\xb7",                          // "药品"
    "\xd7\xb0\xb1\xb8",                          // "装备"
    "\xb3\xe8\xce\xef\xbc\xbc\xc4\xdc\xca\xe9",  // "宠物技能书"
    "\xc5\xad\xc6\xf8\xbc\xbc\xc4\xdc\xca\xe9",  // "怒气技能书"
    "\xd7\xf8\xc6\xef",                          // "坐骑"
    "\xc7\xbf\xbb\xaf\xca\xaf",                  // "强化石"
    "\xc6\xe4\xcb\xfb",                          // "其他"
};
// Pairs with szKindTxt row by row, and the code is what the search sends: row 1 sends 6, row 2
// sends 2. The job and level filters send the row number itself.
const uint8_t NASaleMenu::byKindCode[kKindRows] = {0, 6, 2, 4, 7, 8, 5, 20};
const char* const NASaleMenu::szJobTxt[kJobRows] = {
    "\xb2\xbb\xcf\xde", "\xd5\xbd\xca\xbf", "\xb7\xa8\xca\xa6", "\xc7\xb9\xca\xd6", "\xc4\xc1\xca\xa6",  // 不限 / 战士 / 法师 / 枪手 / 牧师
};
const char* const NASaleMenu::szLevelTxt[kLevelRows] = {
    "\xb2\xbb\xcf\xde", "0-9", "10-19", "20-29", "30-39", "40-49", "50-59", "60-69", "70-79", "80-89", "90-99",  // 不限
};
// The market's own four rows, then the item colours of the higher qualities.
const uint8_t NASaleMenu::byNameColor[7][3] = {{255, 255, 255}, {0, 255, 0},  {0, 133, 207}, {188, 52, 186},
                                               {188, 52, 186},  {230, 20, 16}, {0, 255, 0}};

namespace {

// The literal is split before 20 because a hex escape takes in all hex digits that follow; joined,
// \xbd and 20 would be read as one oversized escape.
const char kTipMyLevel[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "20\xbc\xb6\xbf\xaa\xc6\xf4\xbc\xc4\xca\xdb\xb9\xa6\xc4\xdc";  // 等级达到20级开启寄售功能
const char kTipBuyLevel[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"  // 等级达到
                            "20\xbc\xb6\xbf\xaa\xc6\xf4\xb9\xba\xc2\xf2\xbc\xc4\xca\xdb\xd0\xd0\xce\xef\xc6\xb7\xb9\xa6\xc4\xdc";  // 20级开启购买寄售行物品功能
const char kTipGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";  // 金币不足
const char kTipSold[] = "\xd2\xd1\xca\xdb\xce\xef\xc6\xb7\xb2\xbb\xbf\xc9\xc8\xa1\xbb\xd8";  // 已售物品不可取回
const char kTipLowPrice[] = "\xb2\xbb\xd6\xa7\xb3\xd6\xb9\xfd\xb5\xcd\xb5\xc4\xbc\xdb\xb8\xf1";  // 不支持过低的价格
const char kTipOwned[] = "\xb3\xac\xb9\xfd\xd3\xb5\xd3\xd0\xca\xfd\xc1\xbf";  // 超过拥有数量
const char kTipFull[] = "\xbc\xc4\xca\xdb\xca\xfd\xc1\xbf\xd2\xd1\xc2\xfa\xa3\xac\xce\xde\xb7\xa8\xd4\xd9\xbc\xc4\xca\xdb\xa1\xa3";  // 寄售数量已满，无法再寄售。
const char kTipListed[] = "\xbc\xc4\xca\xdb\xb3\xc9\xb9\xa6\xa3\xa1";  // 寄售成功！
const char kLessThanHour[] = "\xd0\xa1\xd3\xda" "1\xd0\xa1\xca\xb1";  // 小于1小时
const char kHours[] = "%d\xd0\xa1\xca\xb1";  // %d小时

// Gates both buying and the player's own listings. The two tips above spell the level out in their
// text, so they must change with it.
constexpr int kBuyLevel = 20;
constexpr int kRowGap = 5;
constexpr int kRowsShown = 4;
const char* const kRowParts[] = {"mb", "gezi1", "pz", "lv", "num", "dj", "icon1", "s"};

NASaleMenu* s_market = nullptr;  // the tooltip and chooser callbacks carry no user value

void tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

// Without a character the level is 0, so the level checks refuse.
int playerLevel() { return pChar ? pChar->level : 0; }

// A list over the row template "zi": four rows tall, rows 5 apart, one row per step.
CCtrlFrame* attachRows(DForm* form) {
    // A form without the template gets no list; its frame then stays null, which the row code
    // checks for. With a row height of 60 the list is (60 + 5) x 4 = 260 tall and steps by 65.
    DComponent* row = FormLookup::Comp(form, "zi");
    if (!row) return nullptr;
    CCtrlFrame* frame = gfun_AttachList(form, row->nX, row->nY, row->nW, (row->nH + kRowGap) * kRowsShown, "zi",
                                        kRowParts, int(sizeof kRowParts / sizeof kRowParts[0]));
    if (!frame) return nullptr;
    frame->nSpace = kRowGap;
    frame->nPageSize = row->nH + kRowGap;
    return frame;
}

void highlight(CCtrlFrame* frame, int row) {
    if (!frame) return;
    for (int i = 0; i < frame->GetFPCnt(); ++i)
        if (DComponent* mb = frame->GetFPComp(i, "mb")) mb->SetVisible(i == row);
}

void hideBoth(DForm* form, const char* name) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetVisible(false);
}

void bind(DForm* form, const char* name, void (*fn)(InterfaceEvent*, void*), void* user) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetEvent(fn, user);
}

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void fun_cbBuyItem(void*, unsigned char) {
    if (s_market) s_market->RequestBuyItem();
    if (pMainMenu && pMainMenu->pItemInfoMenu) pMainMenu->pItemInfoMenu->Close();
    if (pMainMenu && pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Close();
}

void fun_cbGetMyItem(void*, unsigned char) {
    if (s_market) s_market->RequestGetMyItem();
    if (pMainMenu && pMainMenu->pItemInfoMenu) pMainMenu->pItemInfoMenu->Close();
    if (pMainMenu && pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Close();
}

void showFetched(ItemObj* item, const char* button, void (*callback)(void*, unsigned char)) {
    if (!item || !item->pBase || !pMainMenu) return;
    // Type 2 items open in the equipment tooltip, the rest in the plain one. Button and callback
    // are set on each opening, because the same windows serve buying and withdrawing.
    if (item->pBase->type == 2) {
        if (EquipInfoMenu* t = pMainMenu->pEquipInfoMenu) {
            t->Open(item, 9);
            t->SetButtonSpr(button, nullptr);
            t->SetCallBackEvent(callback);
        }
    } else if (ItemInfoMenu* t = pMainMenu->pItemInfoMenu) {
        t->Open(item, 9);
        t->SetButtonSpr(button, nullptr);
        t->SetCallBackEvent(callback);
    }
}

void fun_cbExInfo(ItemObj* item) { showFetched(item, "BT_GM_CZ.png", fun_cbBuyItem); }
void fun_cbMyExInfo(ItemObj* item) { showFetched(item, "BT_JS_QH.png", fun_cbGetMyItem); }

void clickRow(NASaleMenu* market, CCtrlFrame* frame, int row, char* part, bool mine) {
    if (!market || !frame) return;
    highlight(frame, row);
    // Any touched part highlights the row, but only the icon goes on to select the listing and
    // open a tooltip.
    if (!part || std::strcmp(part, "icon1") != 0) return;
    NASaleItem* sale = market->SelectRow(frame, row);
    if (!sale || !sale->pBase) return;
    const char* button = mine ? "BT_JS_QH.png" : "BT_GM_CZ.png";
    void (*callback)(void*, unsigned char) = mine ? fun_cbGetMyItem : fun_cbBuyItem;
    // A nonzero index names an individual item whose data is fetched first; the tooltip then opens
    // from the callback. With index 0 the base record is enough and the tooltip opens at once.
    if (sale->dwIndex != 0) {
        if (pChar && pChar->itemCenter)
            pChar->itemCenter->GetItemInfoFormServer(0, int(sale->dwIndex), mine ? fun_cbMyExInfo : fun_cbExInfo);
        if (pMainMenu) pMainMenu->ShowNetWaiting(500);
        return;
    }
    ItemInfoMenu* t = pMainMenu ? pMainMenu->pItemInfoMenu : nullptr;
    if (!t) return;
    t->Open(sale->pBase, 9, nullptr);
    t->SetButtonSpr(button, nullptr);
    t->SetCallBackEvent(callback);
}

void NASaleClickFrm(int row, char* part, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (m) clickRow(m, m->pFrameSale, row, part, false);
}

void NAMyClickFrm(int row, char* part, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (m) clickRow(m, m->pFrameMine, row, part, true);
}

void NASaleFilterEvent(InterfaceEvent* ev, void* user) {
    if (!isClick(ev) || !pMainMenu) return;
    // The user value is the filter type itself, 0 to 2, packed into the pointer by the
    // constructor, not an object.
    const int type = int(reinterpret_cast<intptr_t>(user));
    NASaleFilterMenu* drop = pMainMenu->pNASaleFilterMenu;
    if (!drop || type < 0 || type > 2) return;
    // A second click on the same button closes the drop-down; a click on another filter's button
    // refills it.
    if (drop->pForm && drop->pForm->bOpened && drop->nType == type) {
        drop->pForm->Close();
        return;
    }
    DComponent* button = ev->pComponent;
    drop->OpenForm(type, button ? button->nX : 0, button ? button->nY : 0);
}

void ClickLastPageEvent(InterfaceEvent* ev, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (!isClick(ev) || !m || m->nPage <= 0) return;
    // FilterUpdata only sends the request, so the page number is moved here.
    m->FilterUpdata(m->nPage - 1);
    m->nPage--;
}

void ClickNextPageEvent(InterfaceEvent* ev, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (!isClick(ev) || !m || m->nPage >= m->nLastPage) return;
    m->FilterUpdata(m->nPage + 1);
    m->nPage++;
}

void RQOpenMyEvent(InterfaceEvent* ev, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (!isClick(ev) || !m) return;
    // The market closes first, even when the level then refuses.
    if (m->pForm) m->pForm->Close();
    if (playerLevel() < kBuyLevel) {
        tip(kTipMyLevel);
        return;
    }
    m->OpenMySale();
}

void RQBackSaleEvent(InterfaceEvent* ev, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (!isClick(ev) || !m) return;
    if (m->pFormMine) m->pFormMine->Close();
    m->OpenForm();
}

void RQCalcSaleEvent(InterfaceEvent* ev, void* user) {
    auto* m = static_cast<NASaleMenu*>(user);
    if (!isClick(ev) || !m || m->nProceeds == 0) return;
    m->SendCmd(NP::kGroup, NP::CMD_COLLECT);
    // The answer recounts nProceeds from the listings still marked sold, which keeps the shown
    // total in step with the server.
    m->ViewMySales();
}

// Bag items that may be listed: in the bag and not bound.
bool fun_cbNAItemCheck(ItemObj* item, void*) {
    return item && item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG && item->GetVal(ItemObj::VAL_BOUND) == 0;
}

void fun_cbNAItemSel(void* item, unsigned char) {
    if (!pMainMenu) return;
    if (pMainMenu->pNASalePriceMenu) pMainMenu->pNASalePriceMenu->OpenForm(static_cast<ItemObj*>(item));
    ItemChooseMenu* chooser = pMainMenu->pChatMenu ? pMainMenu->pChatMenu->pItemChoose : nullptr;
    if (chooser) chooser->Close();
    if (pMainMenu->pItemInfoMenu) pMainMenu->pItemInfoMenu->Close();
    if (pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Close();
}

void RQSellEvent(InterfaceEvent* ev, void*) {
    if (!isClick(ev) || !pMainMenu || !pMainMenu->pChatMenu) return;
    ItemChooseMenu* chooser = pMainMenu->pChatMenu->pItemChoose;
    if (!chooser) return;
    // The chooser belongs to the chat menu, so filter, callback and button are set anew before
    // each opening.
    chooser->SetType(9);
    chooser->SetFilter(fun_cbNAItemCheck, nullptr);
    chooser->bCompact = true;
    chooser->SetLockEquip(true);
    chooser->SetChooseCallback(fun_cbNAItemSel);
    chooser->SetButtonSpr("BT_JISHOU1.png", nullptr);
    chooser->Open();
}

void setCaption(DForm* form, const char* name, const char* text, int align) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetCaption(text, align);
}

} // namespace

NASaleMenu::NASaleMenu()
    : pForm(FormLookup::Form("jishou2")), pFormMine(FormLookup::Form("jishou")), nPage(0), nLastPage(0),
      dwSelectId(0), bySelectList(0), pListSale(xnList::Create()), pListMine(xnList::Create()), nProceeds(0), nMyCount(0),
      nKindFilter(0), nJobFilter(0), nLvFilter(0), pFrameSale(nullptr), pFrameMine(nullptr) {
    // The market built last receives the tooltip callbacks; the destructor clears the pointer only
    // while it still names that market.
    s_market = this;
    if (pForm) {
        if ((pFrameSale = attachRows(pForm))) pFrameSale->SetEventEx(NASaleClickFrm, this);
        for (int t = 0; t < 3; ++t) {
            char name[8];
            std::snprintf(name, sizeof name, "xia%d", t + 1);
            bind(pForm, name, NASaleFilterEvent, reinterpret_cast<void*>(intptr_t(t)));
        }
        bind(pForm, "left", ClickLastPageEvent, this);
        bind(pForm, "right", ClickNextPageEvent, this);
        bind(pForm, "me", RQOpenMyEvent, this);
    }
    if (pFormMine) {
        if ((pFrameMine = attachRows(pFormMine))) pFrameMine->SetEventEx(NAMyClickFrm, this);
        bind(pFormMine, "js", RQSellEvent, this);
        bind(pFormMine, "qc", RQCalcSaleEvent, this);
        bind(pFormMine, "fh", RQBackSaleEvent, this);
    }
    for (DForm* form : {pForm, pFormMine}) {
        hideBoth(form, "qg");
        hideBoth(form, "page1");
        hideBoth(form, "page2");
    }
}

NASaleMenu::~NASaleMenu() {
    if (s_market == this) s_market = nullptr;
    bySelectList = 0;
    // The lists hold bare pointers: the records are deleted first, then the lists themselves are
    // released.
    _freeList(pListSale);
    _freeList(pListMine);
    pListSale->Free();
    pListMine->Free();
}

// A row keeps its listing's id with a mark, so that a skipped row (null) and id 0 differ.
constexpr uint64_t kRowKeyMark = uint64_t(1) << 63;

// Null is a normal result: the listing may have gone with the last refill while a row or the
// selection still holds its id.
NASaleItem* NASaleMenu::_findSale(const xnList* list, uint32_t id) {
    for (int i = 0; list && i < list->nCount; ++i) {
        auto* sale = static_cast<NASaleItem*>(list->pItems[i]);
        if (sale->dwId == id) return sale;
    }
    return nullptr;
}

NASaleItem* NASaleMenu::GetSelect() const {
    if (bySelectList == 0) return nullptr;
    return _findSale(bySelectList == 1 ? pListSale : pListMine, dwSelectId);
}

NASaleItem* NASaleMenu::RowSale(CCtrlFrame* frame, int row) const {
    if (!frame || (frame != pFrameSale && frame != pFrameMine)) return nullptr;
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(frame->GetFPTag(row)));
    // A listing with id 7 is stored as bit 63 plus 7; the cast to 32 bits below drops the mark and
    // leaves 7.
    if (!(key & kRowKeyMark)) return nullptr;
    return _findSale(frame == pFrameSale ? pListSale : pListMine, uint32_t(key));
}

NASaleItem* NASaleMenu::SelectRow(CCtrlFrame* frame, int row) {
    NASaleItem* sale = RowSale(frame, row);
    if (!sale) return nullptr;
    dwSelectId = sale->dwId;
    bySelectList = frame == pFrameSale ? 1 : 2;
    return sale;
}

// Deletes the records and keeps the list for the next answer. Rows still on screen keep their
// keys, but these find nothing in an emptied list, so touching such a row selects nothing.
void NASaleMenu::_freeList(xnList* list) {
    // A selection dies with the list it was made in, even if a later list lists it again.
    if (bySelectList == (list == pListSale ? 1 : 2)) bySelectList = 0;
    while (list->nCount > 0) delete static_cast<NASaleItem*>(list->Delete(list->nCount - 1));
}

void NASaleMenu::LeftText(const NASaleItem* sale, uint32_t now, char* out, int size) {
    if (!out || size <= 0) return;
    out[0] = 0;
    if (!sale || sale->byState == NP::kStateSold) return;
    // A listing whose time has run out reads as expired, never as a wrapped count.
    if (sale->byState == NP::kStateExpired || sale->dwExpire <= now) {
        std::snprintf(out, size_t(size), "0");
        return;
    }
    // The expiry lies after now at this point, so the difference is positive. Hours round down:
    // 3599 seconds read as less than an hour, 3600 and 7199 both as 1 hour.
    const uint32_t left = sale->dwExpire - now;
    if (left <= 3599)
        std::snprintf(out, size_t(size), "%s", kLessThanHour);
    else
        std::snprintf(out, size_t(size), kHours, int(left / 3600));
}

// Claims every packet of the group, returning 1 even for a command it ignores; 0 means the packet
// is not the market's.
int NASaleMenu::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader in(packet);
    switch (packet->byCmd) {
    case NP::CMD_PAGE:
        _readPage(in);
        break;
    case NP::CMD_MINE:
        _readMine(in);
        break;
    default:
        break;
    }
    return 1;
}

NASaleItem* NASaleMenu::_readEntry(PacketReader& in, size_t at, uint32_t now) {
    // The fields are read first and IsShort is asked once afterwards, so a cut-off entry is
    // refused before a record is made.
    const uint32_t id = in.U32(at + NP::kEntryId);
    const uint8_t state = in.U8(at + NP::kEntryState);
    const uint16_t item = in.U16(at + NP::kEntryItem);
    const uint16_t count = in.U16(at + NP::kEntryCount);
    const uint32_t price = in.U32(at + NP::kEntryPrice);
    const uint32_t left = in.U32(at + NP::kEntryLeft);
    const uint32_t index = in.U32(at + NP::kEntryIndex);
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* base = table ? table->GetItemBase(item) : nullptr;
    // An item the table does not know is refused as well, because _fillRow reads the base record
    // without a check. The caller owns the record returned.
    if (in.IsShort() || !base) return nullptr;
    auto* sale = new NASaleItem;
    sale->dwId = id;
    sale->byState = state;
    // The sum is taken in 64 bits and held at the largest 32-bit value: 4000000000 + 500000000
    // would otherwise wrap to 205032704, a time long past.
    const uint64_t expire = uint64_t(now) + left;
    sale->dwExpire = expire > UINT32_MAX ? UINT32_MAX : uint32_t(expire);
    sale->dwPrice = price;
    sale->wItemId = item;
    sale->wCount = count;
    sale->dwIndex = index;
    sale->pBase = base;
    return sale;
}

// A row whose entry was skipped shows nothing, also when the frame kept it from the last list.
void NASaleMenu::_clearRow(CCtrlFrame* frame, int row) {
    if (!frame) return;
    // A null tag lacks the mark, so RowSale finds no listing for the row.
    frame->SetFPTag(row, nullptr);
    if (DComponent* mb = frame->GetFPComp(row, "mb")) mb->SetVisible(false);
    if (DComponent* icon = frame->GetFPComp(row, "icon1")) {
        icon->SetViewSpr("");
        icon->SetCaption("", 2);
        icon->SetAddSprByTag("", -2, -2, 1, 100, 0, -1);
    }
    for (const char* part : {"dj", "lv", "num", "pz"}) frame->SetFPCompCaption(row, part, "", 1);
}

void NASaleMenu::_fillRow(CCtrlFrame* frame, int row, NASaleItem* sale, bool mine, uint32_t now) {
    if (!frame) return;
    if (DComponent* mb = frame->GetFPComp(row, "mb")) mb->SetVisible(false);
    ItemExBase* base = sale->pBase;
    // A quality outside 0 to 6 counts as 0, which keeps the index inside the seven colours and the
    // picture name between MB_PZ1.png and MB_PZ7.png.
    const int quality = base->quality >= 0 && base->quality <= 6 ? base->quality : 0;
    if (DComponent* icon = frame->GetFPComp(row, "icon1")) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
        icon->SetViewSpr(pic);
        icon->bCountCaption = true;
        if (sale->wCount >= 2)
            icon->SetCaptionEx("%d", 2, int(sale->wCount));
        else
            icon->SetCaption("", 2);
        // On the player's own form an expired or sold badge takes the place of the quality frame;
        // the market list shows the frame alone. Quality 3 gives MB_PZ4.png.
        const char* overlay = nullptr;
        int z = -1;
        if (mine && sale->byState == NP::kStateExpired) {
            overlay = "BT_PM_GUOQI.png";
            z = 10;
        } else if (mine && sale->byState == NP::kStateSold) {
            overlay = "MB_PM_YISHOU.png";
            z = 10;
        }
        // Declared outside the condition, because overlay may point into it until the icon is set.
        char frameName[20];
        if (!overlay) {
            std::snprintf(frameName, sizeof frameName, "MB_PZ%d.png", quality + 1);
            overlay = frameName;
        }
        icon->SetAddSprByTag(overlay, -2, -2, 1, 100, 0, z);
    }
    char left[32];
    LeftText(sale, now, left, sizeof left);
    frame->SetFPCompCaption(row, "dj", left, 1);
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(base->level));
    frame->SetFPCompCaption(row, "lv", text, 1);
    std::snprintf(text, sizeof text, "%u", sale->dwPrice);
    frame->SetFPCompCaption(row, "num", text, 1);
    if (DComponent* name = frame->GetFPComp(row, "pz")) {
        name->SetCaption(base->name.c_str(), 1);
        name->SetSprColor(byNameColor[quality][0], byNameColor[quality][1], byNameColor[quality][2]);
    }
    // The row gets the id, not the record's address, since the record can be deleted while the row
    // is still shown.
    frame->SetFPTag(row, reinterpret_cast<void*>(uintptr_t(kRowKeyMark | sale->dwId)));
}

void NASaleMenu::_readPage(PacketReader& in) {
    const uint16_t claimed = in.U16(0);
    const uint32_t last = in.U32(NP::kPageLastPage);
    // A payload too short for its head changes nothing: the old list and rows stay.
    if (in.IsShort() || in.Size() < NP::kPageHead) return;
    // Only whole entries inside the payload count, whatever n claims.
    const size_t fit = (in.Size() - NP::kPageHead) / NP::kEntrySize;
    // With 10 claimed and room for 3 whole entries, 3 are read.
    const int n = int(claimed < fit ? claimed : fit);
    _freeList(pListSale);
    // No page index so large that its first listing would not fit the request.
    constexpr uint32_t kMostPages = uint32_t(INT32_MAX / NP::kPerPage);
    nLastPage = int32_t(last > kMostPages ? kMostPages : last);
    if (pFrameSale) pFrameSale->SetFPCnt(n, false, false);
    const uint32_t now = xnGetSecCount();
    for (int i = 0; i < n; ++i) {
        // The row is cleared before reading, as a skipped entry leaves its row empty but no gap in
        // the list. After one skip, row 2 holds list entry 1, which is why rows find their listing
        // by id.
        _clearRow(pFrameSale, i);
        NASaleItem* sale = _readEntry(in, NP::kPageHead + size_t(i) * NP::kEntrySize, now);
        if (!sale) continue;
        pListSale->Add(sale);
        _fillRow(pFrameSale, i, sale, false, now);
    }
}

void NASaleMenu::_readMine(PacketReader& in) {
    const uint16_t claimed = in.U16(0);
    if (in.IsShort()) return;
    const size_t fit = (in.Size() - NP::kMineHead) / NP::kEntrySize;
    const int n = int(claimed < fit ? claimed : fit);
    _freeList(pListMine);
    if (pFrameMine) pFrameMine->SetFPCnt(n, false, false);
    // Counts skipped entries too, so RequestSellItem measures the limit against all the listings
    // received.
    nMyCount = n;
    // Summed again from zero on each answer; adding to the old total would count sold listings
    // twice.
    nProceeds = 0;
    const uint32_t now = xnGetSecCount();
    for (int i = 0; i < n; ++i) {
        _clearRow(pFrameMine, i);
        NASaleItem* sale = _readEntry(in, NP::kMineHead + size_t(i) * NP::kEntrySize, now);
        if (!sale) continue;
        pListMine->Add(sale);
        // Prices are unsigned: their sum counts up and stops at the most the caption holds.
        if (sale->byState == NP::kStateSold) nProceeds = xnClampI32(int64_t(nProceeds) + sale->dwPrice);
        _fillRow(pFrameMine, i, sale, true, now);
    }
}

void NASaleMenu::OpenForm() {
    if (!pForm) return;
    pForm->Open(1);
    // The filter rows survive closing the form, so the captions are restored to match the search
    // that follows.
    setCaption(pForm, "qy", szKindTxt[nKindFilter], 1);
    setCaption(pForm, "zy", szJobTxt[nJobFilter], 1);
    setCaption(pForm, "lvl", szLevelTxt[nLvFilter], 1);
    SearchFirstPage();
    // The old rows vanish at once and the frame stays empty until the answer fills it.
    if (pFrameSale) pFrameSale->SetFPCnt(0, false, false);
    bySelectList = 0;
}

void NASaleMenu::OpenMySale() {
    // Update hides the collect button while this is 0, so nothing can be collected before the
    // answer has come.
    nProceeds = 0;
    if (pFormMine) pFormMine->Open(1);
    // The old records are dropped after the request is sent, which relies on the answer arriving
    // later through PacketProcess.
    ViewMySales();
    _freeList(pListMine);
    if (pFrameMine) pFrameMine->SetFPCnt(0, false, false);
    bySelectList = 0;
}

void NASaleMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormMine) pFormMine->Close();
}

void NASaleMenu::SearchFirstPage() {
    SearchSellItems(byKindCode[nKindFilter], uint8_t(nJobFilter), uint8_t(nLvFilter), 0);
    nPage = 0;
}

void NASaleMenu::FilterUpdata(int page) {
    if (page < 0 || page > nLastPage) return;
    // The request counts listings, not pages: page 3 starts at listing 3 x NP::kPerPage. nPage is
    // left to the caller.
    SearchSellItems(byKindCode[nKindFilter], uint8_t(nJobFilter), uint8_t(nLvFilter), page * NP::kPerPage);
}

void NASaleMenu::SearchSellItems(unsigned char kind, unsigned char job, unsigned char level, int first) {
    PacketWriter w(NP::kGroup, NP::CMD_SEARCH, NP::kSearchSize);
    // Three filter bytes are followed directly by the first listing's index at offset 3, without
    // padding.
    w.PutU8(0, kind);
    w.PutU8(1, job);
    w.PutU8(2, level);
    w.PutU32(3, uint32_t(first));
    SendPacket(w.Packet());
    _freeList(pListSale);
}

void NASaleMenu::ViewMySales() { SendCmd(NP::kGroup, NP::CMD_MINE); }

void NASaleMenu::SetFilter(int type, int row) {
    // In the order of the filter types; a row past its table is refused, as it would later index
    // the texts and kind codes.
    static const int kRows[3] = {kKindRows, kJobRows, kLevelRows};
    if (type < 0 || type > 2 || row < 0 || row >= kRows[type]) return;
    if (type == 0) {
        nKindFilter = row;
        setCaption(pForm, "qy", szKindTxt[row], 1);
    } else if (type == 1) {
        nJobFilter = row;
        setCaption(pForm, "zy", szJobTxt[row], 1);
    } else {
        nLvFilter = row;
        setCaption(pForm, "lvl", szLevelTxt[row], 1);
    }
    // A new filter changes the result, so the old page number no longer means anything.
    SearchFirstPage();
}

void NASaleMenu::RequestSellItem(ItemObj* item, int price, int count) {
    if (price < NP::kMinPrice) {
        tip(kTipLowPrice);
        return;
    }
    if (!item || item->GetVal(ItemObj::VAL_COUNT) < count) {
        tip(kTipOwned);
        return;
    }
    // nMyCount comes from the last answer about the own listings, which is why that list is asked
    // for again after each sale request.
    if (nMyCount >= NP::kMaxListings) {
        tip(kTipFull);
        return;
    }
    PacketWriter w(NP::kGroup, NP::CMD_SELL, NP::kSellSize);
    w.PutU32(0, uint32_t(item->GetVal(ItemObj::VAL_INDEX)));
    w.PutU32(4, uint32_t(price));
    w.PutU32(8, uint32_t(count));
    SendPacket(w.Packet());
    tip(kTipListed);
    ViewMySales();
}

void NASaleMenu::RequestBuyItem() {
    NASaleItem* sale = GetSelect();
    if (!sale) return;
    if (playerLevel() < kBuyLevel) {
        tip(kTipBuyLevel);
        return;
    }
    // The price is that of the whole listing and is not multiplied by the count: 5 pieces priced
    // 300 need 300 gold.
    if (!pChar || pChar->money < sale->dwPrice) {
        tip(kTipGold);
        return;
    }
    PacketWriter w(NP::kGroup, NP::CMD_BUY, NP::kBuySize);
    // Packed before SearchFirstPage, which deletes the records of the sale list; the record must
    // not be used after that call.
    w.PutU32(0, sale->dwId);
    w.PutU16(4, sale->wCount);
    SendPacket(w.Packet());
    SearchFirstPage();
}

void NASaleMenu::RequestGetMyItem() {
    NASaleItem* sale = GetSelect();
    if (!sale) return;
    // An expired listing may still be taken back; only a sold one is refused.
    if (sale->byState == NP::kStateSold) {
        tip(kTipSold);
        return;
    }
    PacketWriter w(NP::kGroup, NP::CMD_BUY, NP::kBuySize);
    w.PutU32(0, sale->dwId);
    // Withdrawing shares the buy command; it sends count 0 where a purchase sends the listing's
    // count.
    w.PutU16(4, 0);
    SendPacket(w.Packet());
    ViewMySales();
}

void NASaleMenu::Update() {
    const bool market = pForm && pForm->bOpened;
    const bool mine = pFormMine && pFormMine->bOpened;
    if (!market && !mine) return;
    if (DComponent* c = FormLookup::Comp(pForm, "left")) c->SetVisible(nPage > 0);
    if (DComponent* c = FormLookup::Comp(pForm, "right")) c->SetVisible(nPage < nLastPage);
    // Pages are counted from 0 inside and from 1 on screen: page 0 with last page 4 reads 1/5.
    if (DComponent* c = FormLookup::Comp(pForm, "jinbiC4")) c->SetCaptionEx("%d/%d", 1, nPage + 1, nLastPage + 1);
    const uint32_t gold = pChar ? pChar->money : 0;
    if (DComponent* c = FormLookup::Comp(pForm, "jinbi")) c->SetCaptionEx("%u", 1, gold);
    if (DComponent* c = FormLookup::Comp(pFormMine, "jinbi")) c->SetCaptionEx("%u", 1, gold);
    if (DComponent* c = FormLookup::Comp(pFormMine, "total")) c->SetCaptionEx("%d", 1, nProceeds);
    // Matches RQCalcSaleEvent, which ignores the click when there is nothing to collect.
    if (DComponent* c = FormLookup::Comp(pFormMine, "qc")) c->SetVisible(nProceeds != 0);
    // The 10 is plain text, not taken from NP::kMaxListings, so a change of the limit must be made
    // here too.
    if (DComponent* c = FormLookup::Comp(pFormMine, "num1")) c->SetCaptionEx("%d/10", 1, nMyCount < 0 ? 0 : nMyCount);
}
