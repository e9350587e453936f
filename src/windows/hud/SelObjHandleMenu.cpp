/*
 * Turns a click on an action row into a chat, a request to the server or a mail form for the
 * player selected on the map. The constructor builds a fixed list, Open writes its captions, and
 * the list's callback leads to ClickRow, which looks up the target, stops if it is dead and then
 * branches on the row number. RequestFriend and WriteMailTo are static and need just a name, so
 * they also work without a selection.
 */
#include "windows/hud/SelObjHandleMenu.h"

#include <cstring>

#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/FriendPacket.h"
#include "windows/social/MailMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapSprObj.h"

namespace {

// "私聊", "查看装备", "组队邀请", "添加好友", "发送邮件", "切磋"
const char* const kRowText[SelObjHandleMenu::kRows] = {
    "\xcb\xbd\xc1\xc4",  // 私聊
    "\xb2\xe9\xbf\xb4\xd7\xb0\xb1\xb8",  // 查看装备
    "\xd7\xe9\xb6\xd3\xd1\xfb\xc7\xeb",  // 组队邀请
    "\xcc\xed\xbc\xd3\xba\xc3\xd3\xd1",  // 添加好友
    "\xb7\xa2\xcb\xcd\xd3\xca\xbc\xfe",  // 发送邮件
    "\xc7\xd0\xb4\xe8",  // 切磋
};
// "       该玩家已阵亡！" (the blanks are part of the stored text)
const char kDeadTip[] = "       \xb8\xc3\xcd\xe6\xbc\xd2\xd2\xd1\xd5\xf3\xcd\xf6\xa3\xa1";  // 该玩家已阵亡！
// "等级达到20级开启邮件功能"
const char kMailLevelTip[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"  // 等级达到
    "20\xbc\xb6\xbf\xaa\xc6\xf4\xd3\xca\xbc\xfe\xb9\xa6\xc4\xdc";  // 20级开启邮件功能
// Bytes copied from a name field and sent in the friend request; local buffers add one byte for
// the terminator.
constexpr size_t kNameWidth = 20;

// The values are row numbers of the list, so their order must match kRowText; otherwise a caption
// would start another row's action.
enum Row { ROW_CHAT, ROW_VIEW, ROW_TEAM, ROW_FRIEND, ROW_MAIL, ROW_DUEL };

void ClickSelObjActionEvent(int row, char* part, void* param) {
    if (param) static_cast<SelObjHandleMenu*>(param)->ClickRow(row, part);
}

// The body is the four-byte player id alone; the command tells a view request from a duel. Nothing
// is sent while there is no player.
void SendWithId(uint8_t cmd, uint32_t id) {
    if (!pChar) return;
    PacketWriter w(PlayerPacket::kGroup, cmd, 4);
    w.PutU32(0, id);
    pChar->SendPacket(w.Packet());
}

}  // namespace

SelObjHandleMenu::SelObjHandleMenu() : pForm(FormLookup::Form("mubiao")), pList(nullptr) {
    static const char* const kParts[] = {"k1", "x1"};
    DComponent* row = FormLookup::Comp(pForm, "d1");
    if (!row) return;
    // The extra 90 is six gaps of 15, that is kRows times kRowSpace. With rows 40 high the list is
    // 6 * 40 + 90 = 330 high, the same as six steps of 55. Changing either constant means changing
    // this number too.
    pList = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * kRows + 90, "d1", kParts, 2);
    if (!pList) return;
    pList->nSpace = kRowSpace;
    pList->nPageSize = row->nH + kRowSpace;
    pList->SetFPCnt(kRows, false, false);
    pList->SetEventEx(ClickSelObjActionEvent, this);
}

void SelObjHandleMenu::Open() {
    if (!pForm) return;
    if (pList)
        for (int i = 0; i < kRows; i++) pList->SetFPCompCaption(i, "k1", kRowText[i], 1);
    pForm->Open(1);
}

void SelObjHandleMenu::Close() {
    if (pForm) pForm->Close();
}

void SelObjHandleMenu::ClickRow(int row, const char* part) {
    MapSprObj* sel = g_pMapCenter ? g_pMapCenter->selected : nullptr;
    MapAIObj* obj = sel ? sel->obj : nullptr;
    if (!obj) return;
    // Tested before the part name, so a click on any part of a row gives the tip for a dead
    // target, and the menu stays open.
    if (obj->IsDead()) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kDeadTip);
        return;
    }
    // Compares two characters, so any part whose name begins with "k1" passes; a click on "x1"
    // does nothing.
    if (!part || std::strncmp(part, "k1", 2) != 0) return;
    char name[kNameWidth + 1] = {0};
    // Copies the whole field whether or not it holds a terminator; the zeroed extra byte ends a
    // name that fills all 20 bytes.
    std::memcpy(name, obj->name, kNameWidth);
    switch (row) {
    case ROW_CHAT:
        Close();
        if (pMainMenu && pMainMenu->pChatMenu) {
            pMainMenu->pChatMenu->Open();
            pMainMenu->pChatMenu->SetTargent(name);
        }
        break;
    case ROW_VIEW:
        SendWithId(PlayerPacket::REQ_VIEW_PLAYER, obj->id);
        Close();
        break;
    case ROW_TEAM:
        if (pChar) pChar->InvitePlayer(obj->id);
        Close();
        break;
    case ROW_FRIEND:
        RequestFriend(name);
        Close();
        break;
    case ROW_MAIL:
        Close();
        WriteMailTo(name);
        break;
    case ROW_DUEL:
        Close();
        SendWithId(PlayerPacket::REQ_DUEL, obj->id);
        break;
    default:
        break;
    }
}

// The body has 21 bytes: a zero at offset 0 and the name in the fixed field at offsets 1 to 20.
void SelObjHandleMenu::RequestFriend(const char* name) {
    if (!pChar || !name) return;
    PacketWriter w(FriendPacket::kGroup, FriendPacket::CMD_ADDNAME, 1 + kNameWidth);
    w.PutU8(0, 0);
    w.PutText(1, kNameWidth, name, kNameWidth);
    pChar->SendPacket(w.Packet());
}

void SelObjHandleMenu::WriteMailTo(const char* name) {
    if (!pChar || !pMainMenu || !name) return;
    // Level 19 gets the tip, level 20 goes on to the form.
    if (pChar->level < kMailLevel) {
        pMainMenu->PopTipMsg("%s", kMailLevelTip);
        return;
    }
    MailMenu* mail = pMainMenu->pMailMenu;
    DForm* write = mail ? mail->pForms[1] : nullptr;
    if (!write) return;
    write->Open(1);
    // The form is reset before the recipient is entered, so the reset cannot wipe the name.
    mail->ResetWriteMenu();
    if (DComponent* to = write->GetComponent("name")) to->SetEdit(name);
}
