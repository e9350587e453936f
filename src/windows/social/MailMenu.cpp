/*
 * Runs the mail window: an inbox form that lists, reads and deletes mails, and a writing form that
 * sends one with gold and attachments. Mails live in pChar->mails; the window keeps their ids in
 * vMails in row order and looks each mail up again when needed. Taps change state and raise
 * byBoxDirty or byWriteDirty, and Update redraws the form that is open. Attachments are held as
 * item indexes, so Update can drop those that left the bag before SendMail packs them. Questions
 * and the number pad answer later through callbacks, which check again what they need.
 */
#include "windows/social/MailMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "net/PacketWriter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/MailObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FriendChooseMenu.h"
#include "windows/social/MailPacket.h"

namespace {

using namespace MailPacket;

// The literal is split before the digits, as in kUnderHour: a hex escape takes all hex digits that
// follow, so \xbd directly followed by 20 would be read as one longer escape.
const char kLevelTip[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"  // 等级达到
    "20\xbc\xb6\xbf\xaa\xc6\xf4\xd3\xca\xbc\xfe\xb9\xa6\xc4\xdc";  // 20级开启邮件功能
const char kGoldHint[] = "\xb5\xe3\xbb\xf7\xcc\xed\xbc\xd3\xbd\xf0\xb1\xd2";  // "点击添加金币"
const char kFrom[] = "\xc0\xb4\xd7\xd4%s\xb5\xc4\xd0\xc5\xbc\xfe";            // "来自%s的信件"
const char kDaysLeft[] = "\xca\xa3\xd3\xe0 %d\xcc\xec";  // 剩余 %d天
const char kUnderHour[] =
    "\xca\xa3\xd3\xe0 \xd0\xa1\xd3\xda"  // 剩余 小于
    "1\xd0\xa1\xca\xb1";  // 1小时
const char kHoursLeft[] = "\xca\xa3\xd3\xe0 %d\xd0\xa1\xca\xb1";  // 剩余 %d小时
// "领取成功！已放入背包！", "该邮件还有未领取物品,是否删除?", "已读邮件内还有未领取物品，是否删除?",
// "是否删除全部已读邮件?", "没有金币", "是否消耗%d金币发送邮件？", "输入的名字太长或者太短", "输入的内容太长"
const char kTaken[] = "\xc1\xec\xc8\xa1\xb3\xc9\xb9\xa6\xa3\xa1\xd2\xd1\xb7\xc5\xc8\xeb\xb1\xb3\xb0\xfc\xa3\xa1";  // 领取成功！已放入背包！
const char kAskDelete[] =
    "\xb8\xc3\xd3\xca\xbc\xfe\xbb\xb9\xd3\xd0\xce\xb4\xc1\xec\xc8\xa1\xce\xef\xc6\xb7,\xca\xc7\xb7\xf1\xc9\xbe\xb3\xfd?";  // 该邮件还有未领取物品,是否删除?
const char kAskDeleteReadCarrying[] =
    "\xd2\xd1\xb6\xc1\xd3\xca\xbc\xfe\xc4\xda\xbb\xb9\xd3\xd0\xce\xb4\xc1\xec\xc8\xa1\xce\xef\xc6\xb7\xa3\xac\xca\xc7"  // 已读邮件内还有未领取物品，是
    "\xb7\xf1\xc9\xbe\xb3\xfd?";  // 否删除?
const char kAskDeleteRead[] = "\xca\xc7\xb7\xf1\xc9\xbe\xb3\xfd\xc8\xab\xb2\xbf\xd2\xd1\xb6\xc1\xd3\xca\xbc\xfe?";  // 是否删除全部已读邮件?
const char kNoGold[] = "\xc3\xbb\xd3\xd0\xbd\xf0\xb1\xd2";  // 没有金币
const char kAskFee[] = "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4%d\xbd\xf0\xb1\xd2\xb7\xa2\xcb\xcd\xd3\xca\xbc\xfe\xa3\xbf";  // 是否消耗%d金币发送邮件？
const char kBadName[] = "\xca\xe4\xc8\xeb\xb5\xc4\xc3\xfb\xd7\xd6\xcc\xab\xb3\xa4\xbb\xf2\xd5\xdf\xcc\xab\xb6\xcc";  // 输入的名字太长或者太短
const char kTooLong[] = "\xca\xe4\xc8\xeb\xb5\xc4\xc4\xda\xc8\xdd\xcc\xab\xb3\xa4";  // 输入的内容太长
const char kChooseSpr[] = "BT_YH_XUANZHONG.png";
const char kLockSpr[] = "MB_SUO.png";

constexpr uint8_t kCmdMarkRead = 59, kCmdTake = 58, kCmdDelete = 60, kCmdDeleteList = 91;
// A mail passes from unread to read in SelectReadMail; taken is a third state that still counts as
// read for the bulk delete but no longer shows items or allows taking.
constexpr uint8_t kStateUnread = 1, kStateRead = 5, kStateTaken = 6;
constexpr int kListX = 38, kListY = 178, kListW = 380, kListH = 380, kListGap = 11, kListStep = 65;
constexpr int kBagX = 445, kBagY = 145, kBagW = 485, kBagH = 340, kBagGap = 55, kBagStep = 510;
constexpr int kTipMode = 9;

// The bag view's paging callback carries no user value; there is one mail window.
MailMenu* s_pMail = nullptr;

bool Clicked(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

bool CarriesSomething(const MailObj* m) {
    return m->dwGold != 0 || m->dwItemID[0] || m->dwItemID[1] || m->dwItemID[2] || m->dwItemID[3];
}

// Marking as read, taking and deleting share this payload, the mail id alone as four bytes.
// Without a player nothing is sent.
void SendMailId(uint8_t cmd, uint32_t id) {
    if (!pChar) return;
    PacketWriter w(UserData::kGroup, cmd, 4);
    w.PutU32(0, id);
    pChar->SendPacket(w.Packet());
}

// The control panel's new-mail icon shows while a mail is unread.
void ShowNewMailIcon() {
    ControlMenu* panel = pMainMenu ? pMainMenu->pControlMenu : nullptr;
    if (panel && panel->pMail && pChar) panel->pMail->SetVisible(pChar->IsNewMail());
}

// Equipment opens the equipment tooltip, anything else the item tooltip, in the custom mode.
void OpenTip(ItemObj* item, const char* button, void (*callback)(void*, unsigned char)) {
    if (!pMainMenu || !item || !item->pBase) return;
    if (item->pBase->type == 2) {
        if (EquipInfoMenu* tip = pMainMenu->pEquipInfoMenu) {
            tip->Open(item, kTipMode);
            tip->SetCallBackEvent(callback);
            tip->SetButtonSpr(button, nullptr);
        }
    } else if (ItemInfoMenu* tip = pMainMenu->pItemInfoMenu) {
        tip->Open(item, kTipMode);
        tip->SetCallBackEvent(callback);
        tip->SetButtonSpr(button, nullptr);
    }
}

void ClickMailRow(int row, char* name, void* param) {
    if (!param || !name) return;
    if (std::strcmp(name, "new") == 0 || std::strcmp(name, "yidu") == 0)
        static_cast<MailMenu*>(param)->SelectReadMail(row);
}

// The parameter is the mail id itself packed into the pointer, not an object, so the mail may
// vanish while the question is open.
void CBAskDeleteMail(void* param, int answer) {
    if (answer == 1) SendMailId(kCmdDelete, uint32_t(reinterpret_cast<uintptr_t>(param)));
}

void CBAskDeleteReadedMail(void* param, int answer) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    // The ids were collected when the question was asked. Open empties vDelete, so a question left
    // over from before a reopening finds nothing to delete.
    if (answer != 1 || !menu || menu->vDelete.empty() || !pChar) return;
    // The payload length is 16 bits wide, so the number of ids is capped at 0xffff / 4 - 1 =
    // 16382, which gives 2 + 4 * 16382 = 65530 bytes. Three mails make 14 bytes: the count, then
    // three ids.
    const size_t n = std::min<size_t>(menu->vDelete.size(), 0xffff / 4 - 1);
    PacketWriter w(UserData::kGroup, kCmdDeleteList, uint16_t(2 + 4 * n));
    w.PutU16(0, uint16_t(n));
    for (size_t i = 0; i < n; i++) w.PutU32(2 + 4 * i, menu->vDelete[i]);
    pChar->SendPacket(w.Packet());
}

void ClickTake(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    MailObj* mail = menu && Clicked(ev) ? menu->GetSelectMail() : nullptr;
    if (!mail) return;
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kTaken);
    SendMailId(kCmdTake, mail->dwMailID);
}

void ClickReply(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    MailObj* mail = menu && Clicked(ev) ? menu->GetSelectMail() : nullptr;
    if (!mail) return;
    if (menu->pForms[0]) menu->pForms[0]->Close();
    if (menu->pForms[1]) menu->pForms[1]->Open(1);
    // ResetWriteMenu blanks the name field, so the sender's name has to be filled in after it.
    menu->ResetWriteMenu();
    if (DComponent* to = FormLookup::Comp(menu->pForms[1], "name")) to->SetEdit(mail->szSender);
}

void ClickDelete(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    MailObj* mail = menu && Clicked(ev) ? menu->GetSelectMail() : nullptr;
    if (!mail) return;
    if (CarriesSomething(mail) && pMainMenu)
        pMainMenu->PopAskMsgBox(kAskDelete, CBAskDeleteMail, reinterpret_cast<void*>(uintptr_t(mail->dwMailID)), 1);
    else
        SendMailId(kCmdDelete, mail->dwMailID);
}

void ClickDeleteRead(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    if (!Clicked(ev) || !menu || !pChar) return;
    // The ids must last until CBAskDeleteReadedMail runs, so they are kept in a member, which is
    // rebuilt from empty on each click.
    menu->vDelete.clear();
    bool carrying = false;
    // The mails as they are now, not as the rows last showed them; read ones in row order.
    for (const auto& entry : pChar->mails) {
        const MailObj& mail = entry.second;
        if (mail.byState != kStateRead && mail.byState != kStateTaken) continue;
        menu->vDelete.push_back(uint32_t(entry.first));
        carrying = carrying || CarriesSomething(&mail);
    }
    if (menu->vDelete.empty() || !pMainMenu) return;
    pMainMenu->PopAskMsgBox(carrying ? kAskDeleteReadCarrying : kAskDeleteRead, CBAskDeleteReadedMail, menu, 1);
}

// The answer of the server's item data opens the tooltip without buttons.
void ShowAttachment(ItemObj* item) { OpenTip(item, nullptr, nullptr); }

void ClickAttachment(InterfaceEvent* ev, void*) {
    if (!Clicked(ev) || !ev->pComponent || !pChar || !pChar->itemCenter) return;
    // SelectReadMail stored the mail's dwItemTag as the icon's tag; the server is asked for the
    // item by that number, and the tooltip opens when ShowAttachment gets the answer.
    const int index = int(reinterpret_cast<uintptr_t>(ev->pComponent->GetTag()));
    pChar->itemCenter->GetItemInfoFormServer(0, index, ShowAttachment);
}

void ClickWrite(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    if (!Clicked(ev) || !menu) return;
    // nPage outlives Close: Open uses it to choose which of the two forms to bring back.
    menu->nPage = 1;
    if (menu->pForms[0]) menu->pForms[0]->Close();
    if (menu->pForms[1]) menu->pForms[1]->Open(1);
    menu->ResetWriteMenu();
    menu->byBoxDirty = menu->byWriteDirty = 1;
}

void ClickBack(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    if (!Clicked(ev) || !menu) return;
    menu->nPage = 0;
    if (menu->pForms[1]) menu->pForms[1]->Close();
    if (menu->pForms[0]) menu->pForms[0]->Open(1);
    menu->byBoxDirty = menu->byWriteDirty = 1;
}

// The write form's page buttons lead to the bag tab group's tabs.
void ClickWritePage(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    if (!Clicked(ev) || !menu || !ev->pComponent) return;
    // The digit after "page" gives the tab: "page2" yields 2 - 1 = 1. A name without a number
    // yields atoi's 0, hence -1, and opens no tab.
    const int tab = std::atoi(ev->pComponent->GetName() + 4) - 1;
    if (DForm* form = menu->pForms[menu->nPage == 1 ? 1 : 0]) form->Close();
    if (pMainMenu && pMainMenu->pBagTab && tab >= 0) pMainMenu->pBagTab->Open(0, tab);
}

// The number pad keeps the item's key: the item may leave the bag while the pad is open.
void OnMailCount(int count, void* param) {
    ItemObj* item = ItemOfKey(param);
    // The stack may have shrunk while the pad was open: 50 entered with 20 left attaches 20.
    if (count > 0 && item && s_pMail) s_pMail->AddItemToMail(item, std::min(count, item->GetVal(3)));
}

void InfoCallBackEvent(void* param, unsigned char) {
    ItemObj* item = static_cast<ItemObj*>(param);
    if (!item || !item->pBase || !s_pMail) return;
    const int count = item->GetVal(3);
    // Equipment and single items need no count and are attached at once; a larger stack goes
    // through the number pad and OnMailCount.
    if (item->pBase->type == 2 || count == 1) {
        s_pMail->AddItemToMail(item, 1);
    } else if (pMainMenu && pMainMenu->pGetNumMenu) {
        pMainMenu->pGetNumMenu->Open(OnMailCount, count, count, ItemKeyOf(item));
    }
}

void ClickBagCell(int page, char* name, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    DForm* write = menu ? menu->pForms[1] : nullptr;
    if (!write || !write->pFrame || !name || std::strncmp(name, "bag", 3) != 0) return;
    DComponent* cell = write->pFrame->GetFPComp(page, name);
    // _refreshWrite disables the cell of an item already attached, so this test keeps the same
    // item from filling both slots.
    if (cell && cell->bEnable) OpenTip(ItemOfDCom(cell), kChooseSpr, InfoCallBackEvent);
}

// The slot is named by its icon; its item may be gone from the bag already.
void ClickRemoveAttachment(InterfaceEvent* ev, void* param) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    if (!Clicked(ev) || !menu || !ev->pComponent) return;
    menu->RemoveAttachment(std::strcmp(ev->pComponent->GetName(), "icon1") == 0 ? 0 : 1);
}

// The caption of "jinbi2" is the only place where the chosen gold is kept; GetWriteGold reads it
// back when the mail is sent. A count of zero or less leaves the earlier caption.
void OnGoldCount(int gold, void*) {
    if (gold <= 0 || !s_pMail) return;
    if (DComponent* cp = FormLookup::Comp(s_pMail->pForms[1], "jinbi2")) cp->SetCaptionEx("%d", 0, gold);
}

void ClickGold(InterfaceEvent* ev, void*) {
    if (!Clicked(ev) || !pChar || !pMainMenu) return;
    if (pChar->money == 0) {
        pMainMenu->PopTipMsg("%s", kNoGold);
        return;
    }
    if (pMainMenu->pGetNumMenu) pMainMenu->pGetNumMenu->Open(OnGoldCount, xnClampI32(pChar->money), 0, nullptr);
}

void cb_SendMailMsg(void* param, int answer) {
    MailMenu* menu = static_cast<MailMenu*>(param);
    if (answer != 1 || !menu) return;
    menu->SendMail();
}

void ClickSend(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev) || !param || !pChar || !pMainMenu) return;
    char text[96];
    // The fee grows with the level: level 30 is asked for 30 * kFeePerLevel gold. It is only
    // announced here; SendMail writes no fee into its packet.
    std::snprintf(text, sizeof text, kAskFee, int(pChar->level) * int(kFeePerLevel));
    pMainMenu->PopAskMsgBox(text, cb_SendMailMsg, param, 1);
}

void ClickChooseFriend(InterfaceEvent* ev, void*) {
    if (Clicked(ev) && pMainMenu && pMainMenu->pFriendChooseMenu) pMainMenu->pFriendChooseMenu->Open();
}

void OnBagPage(int page) {
    if (s_pMail && page >= 0) s_pMail->SetSelectPage(page);
}

// In the bag and not bound: a bound item cannot leave by mail.
bool MailableItem(ItemObj* item, void*) { return item && item->GetVal(4) == 0 && item->GetVal(7) == 0; }

// Pairs a component's name with its click handler, so the constructor can wire each form in one
// loop; a component the form lacks is skipped.
struct Binding {
    const char* name;
    void (*handler)(InterfaceEvent*, void*);
};

}  // namespace

MailMenu::MailMenu()
    : pForms{FormLookup::Form("youjian1"), FormLookup::Form("youjian2")},
      nPage(0),
      byBoxDirty(1),
      byWriteDirty(1),
      dwAttachIdx{},
      dwAttachCnt{},
      nBagPage(0),
      nSelect(-1),
      nShowMailID(0) {
    // The callbacks without a user value reach the window through s_pMail, so it is set before any
    // of them is registered.
    s_pMail = this;
    pForm = pForms[0];
    for (DForm* form : pForms) {
        if (DComponent* cp = FormLookup::Comp(form, "page1")) cp->SetSprColor(127, 127, 127);
        if (DComponent* cp = FormLookup::Comp(form, "page2")) cp->SetSprColor(127, 127, 127);
        FormLookup::Comp(form, "page3");
    }
    static const char* const kRow[] = {"yidu", "new", "laizi"};
    if (CCtrlFrame* list = gfun_AttachList(pForms[0], kListX, kListY, kListW, kListH, "n", kRow, 3)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(ClickMailRow, this);
    }
    for (const char* name : {"neirong", "jinbi", "shenyu"}) FormLookup::Comp(pForms[0], name);
    const Binding box[] = {{"lq", ClickTake},         {"hf", ClickReply},        {"sc", ClickDelete},
                           {"quan", ClickDeleteRead}, {"xx", ClickWrite},        {"icon1", ClickAttachment},
                           {"icon2", ClickAttachment}};
    for (const Binding& b : box)
        if (DComponent* cp = FormLookup::Comp(pForms[0], b.name)) cp->SetEvent(b.handler, this);
    for (const char* name : {"name", "neirong", "jinbi", "zuan", "money"}) FormLookup::Comp(pForms[1], name);
    const Binding write[] = {{"icon1", ClickRemoveAttachment}, {"icon2", ClickRemoveAttachment},
                             {"jinbi2", ClickGold},            {"fs", ClickSend},
                             {"hy", ClickChooseFriend},        {"sx", ClickBack},
                             {"page1", ClickWritePage},        {"page2", ClickWritePage},
                             {"page3", ClickWritePage}};
    for (const Binding& b : write)
        if (DComponent* cp = FormLookup::Comp(pForms[1], b.name)) cp->SetEvent(b.handler, this);
    for (int p = 0; p < kBagPages; p++) {
        char name[8];
        std::snprintf(name, sizeof name, "p%d", p + 1);
        FormLookup::Comp(pForms[1], name);
    }
    static const char* const kCells[kBagCells] = {"bag1",  "bag2",  "bag3",  "bag4",  "bag5",  "bag6",  "bag7",
                                                  "bag8",  "bag9",  "bag10", "bag11", "bag12", "bag13", "bag14",
                                                  "bag15", "bag16", "bag17", "bag18", "bag19", "bag20"};
    if (CCtrlFrame* bag = gfun_AttachList(pForms[1], kBagX, kBagY, kBagW, kBagH, "di4", kCells, kBagCells)) {
        bag->nSpace = kBagGap;
        bag->nPageSize = kBagStep;
        bag->SetFPCnt(kBagPages, true, false);
        bag->SetStepEvent(OnBagPage);
        bag->SetEventEx(ClickBagCell, this);
    }
}

MailMenu::~MailMenu() {
    if (s_pMail == this) s_pMail = nullptr;
}

bool MailMenu::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) return true;
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelTip);
    return false;
}

void MailMenu::Open(int nEffect) {
    if (nPage == 1) {
        // A draft does not survive reopening: the write form is emptied before it is shown.
        ResetWriteMenu();
        byWriteDirty = 1;
    } else {
        byBoxDirty = 1;
    }
    vDelete.clear();
    if (DForm* form = pForms[nPage == 1 ? 1 : 0]) form->Open(uint8_t(nEffect));
    RefreshMailTmpList();
}

void MailMenu::Close() {
    for (DForm* form : pForms)
        if (form) form->Close();
}

// Two passes over the same map build the order. Mails 3 (read), 5 and 9 (both unread) give the
// rows 5, 9, 3. The selection falls back to row 0, even when the list stays empty.
void MailMenu::RefreshMailTmpList() {
    vMails.clear();
    nSelect = 0;
    if (!pChar) return;
    // Unread first; within one state the mails keep their ascending ids.
    for (bool unread : {true, false})
        for (const auto& entry : pChar->mails)
            if ((entry.second.byState == kStateUnread) == unread) vMails.push_back(uint32_t(entry.first));
}

// The reading pane is blanked as well, because with no mail left nShowMailID would still name one
// that is gone.
void MailMenu::ClearReadMail() {
    SelectReadMail(-1);
    vMails.clear();
}

MailObj* MailMenu::GetSelectMail() { return MailAt(nSelect); }

// Rows hold ids, so a mail removed from the map yields null instead of a neighbour. The pointer
// leads into pChar->mails and is good only while that entry exists.
MailObj* MailMenu::MailAt(int nRow) {
    if (nRow < 0 || nRow >= int(vMails.size()) || !pChar) return nullptr;
    const auto found = pChar->mails.find(int(vMails[size_t(nRow)]));
    return found == pChar->mails.end() ? nullptr : &found->second;
}

void MailMenu::SelectReadMail(int nRow) {
    DForm* box = pForms[0];
    if (nRow == -1) {
        nShowMailID = 0;
        if (DComponent* cp = FormLookup::Comp(box, "neirong")) cp->SetCaption("", 0);
        if (DComponent* cp = FormLookup::Comp(box, "jinbi")) cp->SetCaption("", 1);
        if (DComponent* cp = FormLookup::Comp(box, "shenyu")) cp->SetCaption("", 0);
        if (DComponent* cp = FormLookup::Comp(box, "lq")) cp->SetEnable(false);
        for (const char* icon : {"icon1", "icon2"}) {
            if (DComponent* c = FormLookup::Comp(box, icon)) {
                c->SetViewSpr("");
                c->SetCaption(" ", 2);
                c->SetTag(nullptr);
            }
        }
        if (DComponent* cp = FormLookup::Comp(box, "hf")) cp->SetVisible(false);
        return;
    }
    if (nRow < 0 || nRow >= int(vMails.size()) || !pChar) return;
    const int32_t keep = nSelect;
    // GetSelectMail works on nSelect, so the row is set before the lookup. If the mail is gone,
    // the list is rebuilt and the rebuild moves the selection to row 0.
    nSelect = nRow;
    MailObj* mail = GetSelectMail();
    if (!mail) {
        nSelect = keep;
        RefreshMailTmpList();
        return;
    }
    nShowMailID = int32_t(mail->dwMailID);
    // The local state changes first: the new-mail icon is refreshed from it, and a second tap on
    // the mail sends no further command. The dirty flag has the row's picture redrawn, but vMails
    // keeps its order, so a mail just read does not jump down the list until the next rebuild.
    if (mail->byState == kStateUnread) {
        mail->byState = kStateRead;
        SendMailId(kCmdMarkRead, mail->dwMailID);
        ShowNewMailIcon();
        byBoxDirty = 1;
    }
    if (DComponent* cp = FormLookup::Comp(box, "neirong")) cp->SetCaption(mail->szText, 0);
    if (DComponent* cp = FormLookup::Comp(box, "jinbi")) cp->SetCaptionEx("%d", 1, int(mail->dwGold));
    const uint32_t now = pChar->GetServerTime();
    // Both times are unsigned, so an expiry already past is set to 0 instead of wrapping to a huge
    // rest, and then shows as under an hour.
    const uint32_t left = mail->dwExpireSec > now ? mail->dwExpireSec - now : 0;
    if (DComponent* time = FormLookup::Comp(box, "shenyu")) {
        // Whole units are shown, rounded down: 200000 seconds give 2 days, 7300 give 2 hours, and
        // 3599 fall under the one-hour text.
        if (left >= 86400)
            time->SetCaptionEx(kDaysLeft, 0, int(left / 86400));
        else if (left < 3600)
            time->SetCaption(kUnderHour, 0);
        else
            time->SetCaptionEx(kHoursLeft, 0, int(left / 3600));
    }
    if (DComponent* cp = FormLookup::Comp(box, "lq"))
        cp->SetEnable(mail->byState != kStateTaken && CarriesSomething(mail));
    ItemConfig* table = ItemConfig::GetInstance();
    for (int i = 0; i < kWriteSlots; i++) {
        DComponent* icon = FormLookup::Comp(box, i == 0 ? "icon1" : "icon2");
        if (!icon) continue;
        // An empty id or one the item table does not know leaves base null, and the icon is
        // blanked. A taken mail blanks its icons too, even if its item ids are still set.
        ItemExBase* base = table && mail->dwItemID[i] ? table->GetItemBase(uint16_t(mail->dwItemID[i])) : nullptr;
        if (base && mail->byState != kStateTaken) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
            icon->SetViewSpr(pic);
            icon->bCountCaption = true;
            icon->SetCaptionEx("%d", 2, int(mail->dwItemCnt[i]));
            icon->SetTag(reinterpret_cast<void*>(uintptr_t(mail->dwItemTag[i])));
        } else {
            icon->SetViewSpr("");
            icon->SetCaption(" ", 2);
            icon->SetTag(nullptr);
        }
    }
    if (DComponent* cp = FormLookup::Comp(box, "hf")) cp->SetVisible(mail->dwVal1 != 0);
}

void MailMenu::ResetWriteMenu() {
    DForm* write = pForms[1];
    for (int i = 0; i < kWriteSlots; i++) {
        // Index 0 is the mark of a free slot; AddItemToMail, SendMail and _dropGoneAttachments all
        // test for it.
        dwAttachIdx[i] = 0;
        dwAttachCnt[i] = 0;
        DComponent* icon = FormLookup::Comp(write, i == 0 ? "icon1" : "icon2");
        if (!icon) continue;
        SetItemToDCom(icon, static_cast<ItemObj*>(nullptr));
        icon->SetCaption(" ", 0);
    }
    if (DComponent* cp = FormLookup::Comp(write, "neirong")) cp->SetEdit("");
    if (DComponent* cp = FormLookup::Comp(write, "name")) cp->SetEdit("");
    // The hint does not begin with a number, so GetWriteGold reads it as 0 gold.
    if (DComponent* cp = FormLookup::Comp(write, "jinbi2")) cp->SetCaption(kGoldHint, 0);
    byWriteDirty = 1;
}

void MailMenu::AddItemToMail(ItemObj* item, int count) {
    if (!item || count <= 0) return;
    int slot = -1;
    // The first free slot is taken, so after slot 0 was emptied the next item goes there even
    // while slot 1 is filled.
    for (int i = 0; i < kWriteSlots && slot < 0; i++)
        if (dwAttachIdx[i] == 0) slot = i;
    if (slot < 0) return;  // both slots hold an item
    DComponent* icon = FormLookup::Comp(pForms[1], slot == 0 ? "icon1" : "icon2");
    // The item's index is kept, not its pointer, because the item may leave the bag before the
    // mail is sent; _dropGoneAttachments looks it up again by this index.
    dwAttachIdx[slot] = uint32_t(item->GetVal(1));
    dwAttachCnt[slot] = uint32_t(count);
    if (icon) {
        SetItemToDCom(icon, item);
        if (count == 1)
            icon->SetCaption(" ", 2);
        else
            icon->SetCaptionEx("%d", slot == 0 ? 0 : 2, count);
    }
    byWriteDirty = 1;
}

void MailMenu::RemoveItemFromMail(ItemObj* item) {
    if (!item) return;
    for (int i = 0; i < kWriteSlots; i++) {
        if (dwAttachIdx[i] == 0 || dwAttachIdx[i] != uint32_t(item->GetVal(1))) continue;
        RemoveAttachment(i);
        return;
    }
}

void MailMenu::RemoveAttachment(int slot) {
    if (slot < 0 || slot >= kWriteSlots || dwAttachIdx[slot] == 0) return;
    dwAttachIdx[slot] = 0;
    // The count stays until the slot is filled again.
    if (DComponent* icon = FormLookup::Comp(pForms[1], slot == 0 ? "icon1" : "icon2"))
        SetItemToDCom(icon, static_cast<ItemObj*>(nullptr));
    // The redraw enables the item's bag cell again, so it can be chosen anew.
    byWriteDirty = 1;
}

void MailMenu::_dropGoneAttachments() {
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    // Without an item center no index can be resolved, and each filled slot is emptied.
    for (int i = 0; i < kWriteSlots; i++) {
        if (dwAttachIdx[i] == 0) continue;
        ItemObj* item = items ? items->GetItemByIndex(int(dwAttachIdx[i])) : nullptr;
        // An item that left the bag cannot go out with the mail.
        if (!item || item->GetVal(4) != 0) RemoveAttachment(i);
    }
}

void MailMenu::SetSelectPage(int page) {
    if (page < 0) return;
    // The page is remembered because _refreshWrite sets the dots again after each redraw. Dots are
    // named from 1: page 2 lights "p3".
    nBagPage = page;
    for (int p = 0; p < kBagPages; p++) {
        char name[8];
        std::snprintf(name, sizeof name, "p%d", p + 1);
        if (DComponent* cp = FormLookup::Comp(pForms[1], name)) cp->SetViewSpr(p == page ? "MB_DIAN_B.png" : "MB_DIAN_S.png");
    }
}

int MailMenu::GetWriteGold() {
    DComponent* cp = FormLookup::Comp(pForms[1], "jinbi2");
    const char* text = cp && cp->szCaption ? cp->szCaption : "";
    char* end = nullptr;
    const long gold = std::strtol(text, &end, 10);
    // Text that does not start with a number leaves end at text and counts as 0, as do negative
    // amounts; a caption of 1500 gives 1500.
    return end != text && gold > 0 ? int(gold) : 0;
}

bool MailMenu::SendMail() {
    DForm* write = pForms[1];
    DComponent* nameEdit = FormLookup::Comp(write, "name");
    DComponent* textEdit = FormLookup::Comp(write, "neirong");
    const char* name = nameEdit && nameEdit->GetEdit() ? nameEdit->GetEdit() : "";
    const char* text = textEdit && textEdit->GetEdit() ? textEdit->GetEdit() : "";
    const size_t nameLen = std::strlen(name);
    // Lengths are counted in bytes, so a two-byte character counts twice. A refused mail sends
    // nothing and leaves the form as typed, so the player can correct it.
    if (nameLen == 0 || nameLen > kSendToMax) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kBadName);
        return false;
    }
    if (std::strlen(text) > kSendTextMax) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTooLong);
        return false;
    }
    if (!pChar) return false;
    PacketWriter w(kGroup, CMD_SEND, uint16_t(kSendSize));
    w.PutText(kSendTo, kSendToWidth, name, kSendToMax);
    w.PutText(kSendText, kSendTextWidth, text, kSendTextMax);
    w.PutU32(kSendGold, uint32_t(GetWriteGold()));
    for (int i = 0; i < kWriteSlots; i++) {
        // An emptied slot keeps its count but sends none.
        w.PutU32(kSendCounts + 4 * size_t(i), dwAttachIdx[i] ? dwAttachCnt[i] : 0);
        w.PutU32(kSendIndexes + 4 * size_t(i), dwAttachIdx[i]);
    }
    pChar->SendPacket(w.Packet());
    // The packet already holds the gold and attachments; resetting any earlier would clear the
    // fields they are read from.
    ResetWriteMenu();
    return true;
}

void MailMenu::_refreshBox() {
    DForm* box = pForms[0];
    if (!pChar || pChar->mails.empty()) {
        ClearReadMail();
        if (box->pFrame) box->pFrame->SetFPCnt(0, false, false);
        return;
    }
    // The rows are current when the sizes match and each id is still found. Rows 5 and 9 against
    // mails 5 and 12 match in size, but 9 is missing, so the list is rebuilt. This also keeps
    // MailAt from returning null in the loop that fills the rows.
    bool current = vMails.size() == pChar->mails.size();
    for (int row = 0; current && row < int(vMails.size()); row++) current = MailAt(row) != nullptr;
    if (!current) RefreshMailTmpList();
    const int count = int(vMails.size());
    if (nSelect < 0) nSelect = 0;
    // The map is not empty here, so count is at least 1 and the clamped row is valid for the
    // lookup at the end.
    if (nSelect >= count) nSelect = count - 1;
    if (CCtrlFrame* list = box->pFrame) {
        list->SetFPCnt(count, false, false);
        for (int i = 0; i < count; i++) {
            char text[64];
            const MailObj* row = MailAt(i);
            std::snprintf(text, sizeof text, kFrom, row->szSender);
            list->SetFPCompCaption(i, "laizi", text, 0);
            list->SetFPCompSpr(i, "new", row->byState == kStateUnread ? "MB_YJ_NWE.png" : "MB_YJ_YIDU.png");
            list->SetFPTag(i, reinterpret_cast<void*>(uintptr_t(row->dwMailID)));
        }
    }
    // The pane is reloaded only when it shows another mail. An unread mail that comes to stand in
    // the selected row is therefore opened, and marked as read, without a tap.
    if (int32_t(vMails[size_t(nSelect)]) != nShowMailID) SelectReadMail(nSelect);
}

void MailMenu::_refreshWrite() {
    CCtrlFrame* bag = pForms[1]->pFrame;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    const int capacity = items ? items->nBagSize : 0;
    if (bag) {
        // Each cell is emptied and enabled first, since items may have left. With 20 cells a page,
        // cell 37 is "bag18" on page 1; with a bag size of 30 it also gets the lock picture.
        for (int cell = 0; cell < kBagPages * kBagCells; cell++) {
            char name[8];
            std::snprintf(name, sizeof name, "bag%d", cell % kBagCells + 1);
            DComponent* comp = bag->GetFPComp(cell / kBagCells, name);
            if (!comp) continue;
            SetItemToDCom(comp, static_cast<ItemObj*>(nullptr));
            comp->SetEnable(true);
            if (cell >= capacity) comp->SetViewSpr(kLockSpr);
        }
        if (items) {
            xnList* list = xnList::Create();
            items->GetItemInBagByFilter(list, MailableItem, nullptr);
            // The items are packed in the filter's order from the first cell on, not at their bag
            // positions, and those beyond the last cell are not shown.
            for (int l = 0; l < list->nCount && l < kBagPages * kBagCells; l++) {
                ItemObj* item = static_cast<ItemObj*>(list->pItems[l]);
                char name[8];
                std::snprintf(name, sizeof name, "bag%d", l % kBagCells + 1);
                DComponent* comp = bag->GetFPComp(l / kBagCells, name);
                if (!comp) continue;
                SetItemToDCom(comp, item);
                const uint32_t index = uint32_t(item->GetVal(1));
                comp->SetEnable(index != dwAttachIdx[0] && index != dwAttachIdx[1]);
            }
            list->Free();
        }
    }
    SetSelectPage(nBagPage);
}

void MailMenu::Update() {
    DForm* box = pForms[0];
    if (box && box->bOpened && byBoxDirty) {
        // The flag is cleared before the redraw because _refreshBox may select an unread mail,
        // which raises it again; clearing it afterwards would lose that second redraw.
        byBoxDirty = 0;
        _refreshBox();
    }
    DForm* write = pForms[1];
    if (!write || !write->bOpened || !pChar) return;
    // This runs ahead of the dirty test: a removed attachment raises byWriteDirty, and the bag is
    // then redrawn in the same call.
    _dropGoneAttachments();
    if (byWriteDirty) {
        byWriteDirty = 0;
        _refreshWrite();
    }
    if (DComponent* cp = FormLookup::Comp(write, "jinbi")) cp->SetCaptionEx("%u", 1, pChar->money);
    if (DComponent* cp = FormLookup::Comp(write, "zuan")) cp->SetCaptionEx("%u", 1, pChar->rmb);
    if (DComponent* cp = FormLookup::Comp(write, "money")) cp->SetCaptionEx("%u", 1, pChar->bindRmb);
}
