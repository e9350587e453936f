/*
 * Runs the dungeon list window: its pages, the selected row, the requests to enter or look for a
 * team, and the stamina potion. InitMenu fills a page from the dungeon table and tags each row
 * with its record, which RowCopy later turns back into a dungeon for the checks and the drop
 * preview. Click handlers receive the menu as their parameter and call its Request methods;
 * entering and team search both pass through CheckCurMCopy before a packet leaves. Update redraws
 * stamina and potion count and, while dwSearchStart is nonzero, drives the search countdown.
 */
#include "windows/social/MapCopyMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "data/MallConfig.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/MapCopyDropMenu.h"
#include "windows/social/TeamMenu.h"
#include "world/MapControl.h"

namespace {

const char kInFight[] =
    "\xd5\xbd\xb6\xb7\xd7\xb4\xcc\xac\xcf\xc2\xb2\xbb\xbf\xc9\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 战斗状态下不可打开该界面!
const char kActivityMap[] =
    "\xb8\xc3\xbb\xee\xb6\xaf\xb5\xd8\xcd\xbc\xc4\xda\xa3\xac\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 该活动地图内，无法打开该界面!
// A format string, unlike the other texts: Update fills in the seconds left before showing it.
const char kSearching[] = "\xd5\xfd\xd4\xda\xd1\xb0\xd5\xd2\xb6\xd3\xce\xe9...%d";  // "正在寻找队伍...%d"
const char kNoLimit[] = "\xce\xde\xcf\xde";                                         // "无限"
const char kChooseCopy[] = "\xc7\xeb\xd1\xa1\xd4\xf1\xb8\xb1\xb1\xbe";               // 请选择副本
const char kLowLevel[] = "\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3";                         // 等级不足
// 体力不足！您可通过商城“其他”购买获得
const char kNoStamina[] = "\xcc\xe5\xc1\xa6\xb2\xbb\xd7\xe3\xa3\xa1\xc4\xfa\xbf\xc9\xcd\xa8\xb9\xfd\xc9\xcc\xb3\xc7"  // 体力不足！您可通过商城
                          "\xa1\xb0\xc6\xe4\xcb\xfb\xa1\xb1\xb9\xba\xc2\xf2\xbb\xf1\xb5\xc3";  // “其他”购买获得
const char kClosed[] = "\xb8\xb1\xb1\xbe\xce\xb4\xbf\xaa\xb7\xc5";                   // 副本未开放
const char kLeaveFirst[] = "\xc7\xeb\xcf\xc8\xc0\xeb\xbf\xaa\xb8\xb1\xb1\xbe";       // 请先离开副本
// 你正在护送商队，无法进入副本！
const char kEscorting[] = "\xc4\xe3\xd5\xfd\xd4\xda\xbb\xa4\xcb\xcd\xc9\xcc\xb6\xd3\xa3\xac\xce\xde\xb7\xa8\xbd\xf8"  // 你正在护送商队，无法进
                          "\xc8\xeb\xb8\xb1\xb1\xbe\xa3\xa1";  // 入副本！
// 组队情况下队长才能选择副本
const char kLeaderOnly[] = "\xd7\xe9\xb6\xd3\xc7\xe9\xbf\xf6\xcf\xc2\xb6\xd3\xb3\xa4\xb2\xc5\xc4\xdc\xd1\xa1\xd4\xf1"  // 组队情况下队长才能选择
                           "\xb8\xb1\xb1\xbe";  // 副本
// 体力值已满，请稍后使用
const char kStaminaFull[] = "\xcc\xe5\xc1\xa6\xd6\xb5\xd2\xd1\xc2\xfa\xa3\xac\xc7\xeb\xc9\xd4\xba\xf3\xca\xb9\xd3\xc3";  // 体力值已满，请稍后使用
const char kNoPotion[] = "\xcc\xe5\xc1\xa6\xd2\xa9\xb2\xbb\xd7\xe3";                 // 体力药不足

// Compared with the map's mapIndex, while kCopyMapBase is compared with its mapId; the two are
// different numberings.
constexpr int kActivityMapIndex = 66;
constexpr int kCopyMapBase = 1000;
constexpr int kEscortQuests[] = {5001, 5002, 5003};
constexpr uint8_t kCmdSearch = 53, kCmdSearchTimeout = 54;
constexpr int kBagMask = 1;
constexpr int kViewMode = 6;
constexpr uint8_t kAskCancelOnly = 2;
constexpr int kListX = 20, kListY = 240, kListW = 926, kListH = 310, kListGap = 20;
const int kPageColor[MapCopyMenu::kPages][3] = {{0, 255, 0}, {21, 137, 255}, {212, 9, 255}};

// The text goes through "%s", so a percent sign in a message is not read as a format field.
void tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

MapCopyMenu* menuOf(void* param) { return static_cast<MapCopyMenu*>(param); }

// The escort quests keep the player on the road: no dungeon meanwhile.
bool escorting() {
    // Without a player or quest center the answer is no; CheckCurMCopy still refuses when there is
    // no player.
    ClientQuestCenter* quests = pChar ? pChar->questCenter : nullptr;
    if (!quests) return false;
    for (int id : kEscortQuests)
        if (quests->GetCurQuest(uint16_t(id))) return true;
    return false;
}

// The payload is just the 16-bit dungeon id. An id of 0 is also sent, by fun_cbMCopyTeam when the
// search box is answered.
void sendCopyId(uint8_t cmd, uint16_t id) {
    if (!pChar) return;
    PacketWriter w(UserData::kGroup, cmd, 2);
    w.PutU16(0, id);
    pChar->SendPacket(w.Packet());
}

void MCopyStartEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    // The escort rule is checked in the click handlers and not in RequestEnter or RequestTeam, so
    // a new caller of those has to check it too.
    if (escorting()) {
        tip(kEscorting);
        return;
    }
    if (pMainMenu) pMainMenu->ShowNetWaiting(0);
    menuOf(param)->RequestEnter();
}

void MCopyTeamEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    if (escorting()) {
        tip(kEscorting);
        return;
    }
    menuOf(param)->RequestTeam();
}

void AddPowEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    if (pMainMenu) pMainMenu->ShowNetWaiting(0);
    menuOf(param)->RequestAddPow();
}

void BuyPowEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) menuOf(param)->RequestBuyPow();
}

// Button names count from 1 and pages from 0: "page2" calls InitMenu(1, -1). A number outside the
// pages is turned away by InitMenu's range check.
void MCopyPageEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param || !ev->pComponent) return;
    int n = 0;
    const char* name = ev->pComponent->GetName();
    if (name && std::sscanf(name, "page%d", &n) == 1) menuOf(param)->InitMenu(n - 1, -1);
}

// Only the first two characters of the part's name are compared: "zi" selects the row, "dl" opens
// its drop preview without changing the selection.
void MCopyFrameEvent(int row, char* name, void* param) {
    if (!name || !param) return;
    if (std::strncmp(name, "zi", 2) == 0) {
        menuOf(param)->SetCurSel(row);
    } else if (std::strncmp(name, "dl", 2) == 0) {
        if (pMainMenu && pMainMenu->pMapCopyDropMenu) pMainMenu->pMapCopyDropMenu->OpenDForm(row);
    }
}

ItemObj* bagPotion() {
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    return items ? items->GetItemByTypeID(MapCopyMenu::kPotion, kBagMask) : nullptr;
}

void PotionIconEvent(InterfaceEvent* ev, void*) {
    if (!IsClick(ev)) return;
    // The potion is looked up on each click instead of being kept, since the stack may have been
    // used up in the meantime. With none in the bag the click does nothing.
    if (ItemObj* item = bagPotion())
        if (pMainMenu && pMainMenu->pItemInfoMenu) pMainMenu->pItemInfoMenu->Open(item, kViewMode);
}

// Called by the number dialog some time after RequestBuyPow opened it, so the goods and the player
// are checked again. The order carries the goods' own itemId, and a count of 0 or less buys
// nothing.
void BuyPotionCount(int count, void*) {
    MallConfig* mall = MallConfig::GetInstance();
    MallGoods* goods = mall ? mall->GetCfg(MapCopyMenu::kPotion) : nullptr;
    if (count <= 0 || !goods || !pChar || !pChar->itemCenter) return;
    pChar->itemCenter->BuyMallItem(MapCopyMenu::kPotionMallPage, int(goods->itemId), count);
}

}  // namespace

// A byPage of 255 lies outside the pages and means that none was shown yet: InitMenu then has no
// old button to dim, and OpenForm falls back to page 0.
MapCopyMenu::MapCopyMenu()
    : pForm(FormLookup::Form("fuben")), pPageBtn{}, pPageBack{}, byPage(255), nSelect(-1), dwSearchStart(0) {
    const struct {
        const char* name;
        void (*fn)(InterfaceEvent*, void*);
    } buttons[] = {{"ks", MCopyStartEvent}, {"zd", MCopyTeamEvent}, {"sy", AddPowEvent}, {"gm", BuyPowEvent}};
    for (const auto& b : buttons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.fn, this);
    for (int i = 0; i < kPages; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "page%d", i + 1);
        pPageBtn[i] = FormLookup::Comp(pForm, name);
        if (pPageBtn[i]) pPageBtn[i]->SetEvent(MCopyPageEvent, this);
        std::snprintf(name, sizeof name, "di%d", i + 1);
        pPageBack[i] = FormLookup::Comp(pForm, name);
    }
    // InitMenu dims only the button of the page it leaves, so the buttons after the first have to
    // start out dim.
    for (int i = 1; i < kPages; i++)
        if (pPageBtn[i]) pPageBtn[i]->SetSprColor(127, 127, 127);
    FormLookup::Comp(pForm, "tl");
    static const char* const kRow[] = {"gezi1", "icon1", "zhi", "name", "lv", "tl1", "time", "zi", "dl", "x1"};
    if (DComponent* cp = FormLookup::Comp(pForm, "name")) cp->SetSprColor(0, 255, 0);
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "mb", kRow, 10)) {
        list->nSpace = kListGap;
        // Must stay equal to the step OpenForm multiplies by when it scrolls to a row.
        list->nPageSize = kRowStep;
        list->SetEventEx(MCopyFrameEvent, this);
    }
    if (pForm) pForm->byZOrder = FORM_ZORDER_WARCOPY;
    if (DComponent* cp = FormLookup::Comp(pForm, "icon")) cp->SetEvent(PotionIconEvent, this);
}

// With a dungeon, opens on its page with its row selected and scrolled to; with null, returns to
// the last page shown with nothing selected. Both are refused during a fight and on the activity
// map, before the list is touched.
void MapCopyMenu::OpenForm(MCopyBase* pCopy) {
    if (!pForm) return;
    if (pChar && pChar->CheckInFight()) {
        tip(kInFight);
        return;
    }
    if (g_pMapCenter && g_pMapCenter->mapIndex == kActivityMapIndex) {
        tip(kActivityMap);
        return;
    }
    if (pCopy) {
        InitMenu(pCopy->byKind, pCopy->nID);
        if (CCtrlFrame* list = pForm->pFrame) {
            // Laid out again so that the offset is taken from the top of the list.
            list->ResetParts();
            // Relies on the nSelect that InitMenu has just set: row 3 scrolls down 3 * kRowStep,
            // while row 0 and -1 (dungeon not found) both stay at the top.
            list->nScrollPos = nSelect > 0 ? nSelect * kRowStep : 0;
            list->nMoveY = list->nScrollPos;
        }
    } else {
        InitMenu(byPage < kPages ? byPage : 0, -1);
    }
    pForm->Open(2);
}

void MapCopyMenu::InitMenu(int page, int copyId) {
    if (page < 0 || page >= kPages) return;
    // The old button is dimmed before the new one is lit, so choosing the current page again
    // leaves its button lit.
    if (byPage < kPages && pPageBtn[byPage]) pPageBtn[byPage]->SetSprColor(127, 127, 127);
    if (pPageBtn[page]) pPageBtn[page]->SetSprColor(255, 255, 255);
    byPage = uint8_t(page);
    // A row number means something only on its own page, so the selection is dropped before the
    // rows are refilled.
    nSelect = -1;
    for (int i = 0; i < kPages; i++)
        if (pPageBack[i]) pPageBack[i]->SetVisible(i == page);
    MCopyConfig* table = MCopyConfig::GetInstance();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    const int rows = table ? table->nKindCnt[page] : 0;
    list->SetFPCnt(rows, false, false);
    ClientFlagCenter* flags = pChar ? pChar->flagCenter : nullptr;
    int row = 0;
    // The row limit keeps the fill within the rows just created, even if the table lists more
    // dungeons of this kind than nKindCnt says.
    for (int i = 0; table && i < table->pList->nCount && row < rows; i++) {
        MCopyBase* copy = static_cast<MCopyBase*>(table->pList->pItems[i]);
        if (copy->byKind != page) continue;
        // The tag points at the table's own record and is what RowCopy returns, so the row needs
        // it for selection checks and the drop preview.
        list->SetFPTag(row, copy);
        // Clears the selection mark left from earlier contents. This has to come before the
        // SetCurSel call below, which shows the mark again on the chosen row.
        if (DComponent* cp = list->GetFPComp(row, "mb")) cp->SetVisible(false);
        list->SetFPCompCaption(row, "name", copy->strName.c_str(), 0);
        if (DComponent* cp = list->GetFPComp(row, "name"))
            cp->SetSprColor(kPageColor[page][0], kPageColor[page][1], kPageColor[page][2]);
        char text[32];
        std::snprintf(text, sizeof text, "%d", copy->byLvNeed);
        list->SetFPCompCaption(row, "lv", text, 1);
        std::snprintf(text, sizeof text, "%d", copy->byLife);
        list->SetFPCompCaption(row, "tl1", text, 1);
        std::snprintf(text, sizeof text, "map/%d.png", copy->wIcon);
        list->SetFPCompSpr(row, "icon1", text);
        if (copy->byLimitTime == 0) {
            list->SetFPCompCaption(row, "time", kNoLimit, 1);
        } else {
            // A limit of 5 with a count of 2 shows 3; a count above the limit shows 0 instead of a
            // negative number. Without a flag center the full limit is shown.
            const int left = int(copy->byLimitTime) - (flags ? flags->GetCPlimitF(copy->nID) : 0);
            std::snprintf(text, sizeof text, "%d", left < 0 ? 0 : left);
            list->SetFPCompCaption(row, "time", text, 1);
        }
        // Callers that want no row preselected pass -1.
        if (copy->nID == copyId) SetCurSel(row);
        ++row;
    }
}

void MapCopyMenu::SetCurSel(int row) {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    // The old mark is hidden before the new one is shown, so clicking the selected row again keeps
    // its mark.
    if (nSelect >= 0)
        if (DComponent* cp = list->GetFPComp(nSelect, "mb")) cp->SetVisible(false);
    nSelect = row;
    if (DComponent* cp = list->GetFPComp(row, "mb")) cp->SetVisible(true);
}

MCopyBase* MapCopyMenu::RowCopy(int row) const {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    return list ? static_cast<MCopyBase*>(list->GetFPTag(row)) : nullptr;
}

// Returns the selected dungeon's id, or 0 after showing the tip of the first check that failed, so
// callers send only on a nonzero result. The order matters: the record has to exist before its
// limits are read, and the level check also stops a missing player before stamina is read.
int MapCopyMenu::CheckCurMCopy() {
    MCopyBase* copy = RowCopy(nSelect);
    if (!copy) {
        tip(kChooseCopy);
        return 0;
    }
    if (!pChar || pChar->GetLevel() < copy->byLvNeed) {
        tip(kLowLevel);
        return 0;
    }
    if (pChar->stamina < copy->byLife) {
        tip(kNoStamina);
        return 0;
    }
    if (copy->CheckTime() != 1) {
        tip(kClosed);
        return 0;
    }
    // Map ids from 1000 up count as being inside a dungeon: 999 passes, 1000 is refused.
    if (g_pMapCenter && g_pMapCenter->mapId >= kCopyMapBase) {
        tip(kLeaveFirst);
        return 0;
    }
    return copy->nID;
}

void MapCopyMenu::RequestEnter() {
    TeamMenu* team = pMainMenu ? pMainMenu->pTeamMenu : nullptr;
    // A leader id of 0 means no team, so a lone player passes, as does the leader; other members
    // get the tip and nothing is sent.
    const unsigned lead = team ? team->GetLeadID() : 0;
    if (lead != 0 && pChar && lead != pChar->GetUin()) {
        tip(kLeaderOnly);
        return;
    }
    if (const int id = CheckCurMCopy()) sendCopyId(PlayerPacket::REQ_TEAM_COPY, uint16_t(id));
}

// Sends the request only. The countdown in Update does not start here, because dwSearchStart is
// left as it is.
void MapCopyMenu::RequestTeam() {
    if (const int id = CheckCurMCopy()) sendCopyId(kCmdSearch, uint16_t(id));
}

void MapCopyMenu::RequestAddPow() {
    if (!pChar) return;
    // Tested before the bag, so no potion is spent when stamina is already at its maximum.
    if (pChar->stamina >= uint32_t(kStaminaMax)) {
        tip(kStaminaFull);
        return;
    }
    ItemCenter* items = pChar->itemCenter;
    if (!items || items->GetItemCountByID(kPotion, kBagMask) == 0) {
        tip(kNoPotion);
        return;
    }
    ItemObj* potion = items->GetItemByTypeID(kPotion, kBagMask);
    if (potion && potion->pBase) items->UseItem(potion, true);
    // Redraws at once from the stamina and item count held at this moment.
    Update();
}

// Opens the number dialog only if the mall sells the potion; the purchase itself happens in
// BuyPotionCount, once a count has been entered.
void MapCopyMenu::RequestBuyPow() {
    MallConfig* mall = MallConfig::GetInstance();
    if (!mall || !mall->GetCfg(kPotion)) return;
    if (pMainMenu && pMainMenu->pGetNumMenu) pMainMenu->pGetNumMenu->Open(BuyPotionCount, kBuyMax, 0, this);
}

// Does nothing while the form is closed, and that includes the search countdown: its box and
// timeout are handled only while the form is open, though elapsed time keeps counting.
void MapCopyMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (DComponent* cp = pForm->GetComponent("tl")) cp->SetProgress(pChar ? xnClampI32(pChar->stamina) : 0, kStaminaMax, "");
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* potion = table ? table->GetItemBase(uint16_t(kPotion)) : nullptr;
    DComponent* icon = pForm->GetComponent("icon");
    if (potion && icon) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "item/%d.png", potion->icon);
        icon->SetViewSpr(pic);
        ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
        icon->SetCaptionEx("%d", 2, items ? items->GetItemCountByID(kPotion, kBagMask) : 0);
    }
    if (dwSearchStart == 0 || !pMainMenu) return;
    // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFF00 and a
    // current 0x100 give 512 ms.
    const uint32_t gone = xnGetTickCount() - dwSearchStart;
    if (gone > kSearchMs) {
        pMainMenu->CloseMessageBox();
        if (pChar) pChar->SendCmd(UserData::kGroup, kCmdSearchTimeout);
        // Without this reset the timeout command would be sent again on each later Update.
        dwSearchStart = 0;
        return;
    }
    char text[64];
    // The difference cannot drop below zero, as larger values of gone returned above. Seconds are
    // rounded down, so 4999 ms left shows 4.
    std::snprintf(text, sizeof text, kSearching, int((kSearchMs - gone) / 1000));
    // Shown anew on each Update with the current number; an answer goes to fun_cbMCopyTeam.
    pMainMenu->PopAskMsgBox(text, fun_cbMCopyTeam, this, kAskCancelOnly);
}

void MapCopyMenu::CloseForm() {
    if (pForm) pForm->Close();
}

// The answer's value is ignored: whatever it is, id 0 goes out under the search command, and
// clearing dwSearchStart keeps Update from raising the box again.
void fun_cbMCopyTeam(void* pParam, int) {
    sendCopyId(kCmdSearch, 0);
    if (pParam) static_cast<MapCopyMenu*>(pParam)->dwSearchStart = 0;
}
