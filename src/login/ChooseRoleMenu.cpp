/*
 * Shows the account's roles in a carousel and turns the player's clicks into requests to enter or
 * delete a role, or into a switch to role creation. Open copies a parsed list into records the
 * menu owns, Update writes them into the carousel parts, and a click on a part just moves
 * selectedIndex, which the next Update displays. The button handlers get the scene as user value
 * and reach the menu through it. After a request they put up a wait box and call ArmRequest; a
 * deleted role stays in the list until Delete is called with its id.
 */
#include "login/ChooseRoleMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/CreateRoleMenu.h"
#include "login/LoginScene.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/DInterface.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kRoleChosenKey[] = "role_choosen";
// Creation is refused from this many roles on: with three roles a fourth can be made, with four
// none.
const int kMaxRolesPerAccount = 4;
// The highest level that may still be deleted: 20 passes, 21 is refused.
const int kMaxDeleteLevel = 20;

// "您的角色数量已经达到上限，无法创建"
const char kTxtRoleLimit[] = "\xc4\xfa\xb5\xc4\xbd\xc7\xc9\xab\xca\xfd\xc1\xbf\xd2\xd1\xbe\xad\xb4\xef\xb5\xbd"  // 您的角色数量已经达到
                             "\xc9\xcf\xcf\xde\xa3\xac\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8";  // 上限，无法创建
// "请先选择角色"
const char kTxtChooseFirst[] = "\xc7\xeb\xcf\xc8\xd1\xa1\xd4\xf1\xbd\xc7\xc9\xab";  // 请先选择角色
// "角色等级大于20级，无法删除"
const char kTxtLevelTooHigh[] = "\xbd\xc7\xc9\xab\xb5\xc8\xbc\xb6\xb4\xf3\xd3\xda" "20\xbc\xb6\xa3\xac\xce\xde"  // 角色等级大于20级，无
                                "\xb7\xa8\xc9\xbe\xb3\xfd";  // 法删除
// "是否确认删除角色[%s],删除角色后将无法再恢复"
const char kTxtDeleteAsk[] = "\xca\xc7\xb7\xf1\xc8\xb7\xc8\xcf\xc9\xbe\xb3\xfd\xbd\xc7\xc9\xab[%s],\xc9\xbe\xb3\xfd"  // 是否确认删除角色[%s],删除
                             "\xbd\xc7\xc9\xab\xba\xf3\xbd\xab\xce\xde\xb7\xa8\xd4\xd9\xbb\xd6\xb8\xb4";  // 角色后将无法再恢复
// "正在删除角色..."
const char kTxtDeleting[] = "\xd5\xfd\xd4\xda\xc9\xbe\xb3\xfd\xbd\xc7\xc9\xab...";  // 正在删除角色...
// "即将进入游戏，请耐心等候..."
const char kTxtEntering[] = "\xbc\xb4\xbd\xab\xbd\xf8\xc8\xeb\xd3\xce\xcf\xb7\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4"  // 即将进入游戏，请耐心
                            "\xb5\xc8\xba\xf2...";  // 等候...

// Update looks the children of each part up by these names, so a name dropped here must go from
// Update too.
const char* const kPartChildren[] = {"di1", "xuan", "model2", "model", "model3",
                                     "MB", "name", "lv", "guojia", "gj"};
const int kPartChildCount = sizeof(kPartChildren) / sizeof(kPartChildren[0]);

// The cast is unchecked: whatever is bound as user value must be a LoginScene pointer.
LoginScene* Scene(void* scene) { return static_cast<LoginScene*>(scene); }

ChooseRoleMenu* Menu(void* scene) { return scene ? Scene(scene)->chooseMenu : nullptr; }

bool IsClick(InterfaceEvent* event) { return event && event->byEvent == INTERFACE_EVENT_CLICK; }

void OkBox(const char* text) {
    if (pMainMenu) pMainMenu->PopSystemMsg(text, false);
}

void WaitBox(const char* text) {
    if (pMainMenu) pMainMenu->PopSystemMsg(text, true);
}

// The role a click acts on; null (after telling the player when nothing is chosen) when the
// press does nothing.
const ACCOUNT_SIMPLEINFO* ClickedRole(InterfaceEvent* event, void* scene) {
    ChooseRoleMenu* menu = Menu(scene);
    // The event is tested before the selection, so other events on the button do not bring up the
    // box asking for a choice.
    if (!IsClick(event) || !menu) return nullptr;
    const ACCOUNT_SIMPLEINFO* role = menu->GetSelected();
    if (!role) OkBox(kTxtChooseFirst);
    return role;
}

}  // namespace

bool ACCOUNT_SIMPLEINFO::Read(PacketReader& reader, size_t offset) {
    if (!reader.Has(offset, kSize)) return false;
    id = reader.U32(offset + kId);
    level = reader.U8(offset + kLevel);
    job = reader.U8(offset + kJob);
    country = reader.U8(offset + kCountry);
    sex = reader.U8(offset + kSex);
    reader.CopyText(offset + kName, kNameWidth, name, sizeof name);
    return true;
}

// Mirrors Read field by field; a changed offset or field has to change in both.
void ACCOUNT_SIMPLEINFO::Write(PacketWriter& writer, size_t offset) const {
    writer.PutU32(offset + kId, id);
    writer.PutU8(offset + kLevel, level);
    writer.PutU8(offset + kJob, job);
    writer.PutU8(offset + kCountry, country);
    writer.PutU8(offset + kSex, sex);
    writer.PutText(offset + kName, kNameWidth, name);
}

bool ACCOUNT_SIMPLEINFOS_Data::Read(PacketReader& reader) {
    // Both counts are cleared first, so a payload without a count byte leaves an empty list and
    // not the roles of an earlier read.
    count = 0;
    recordCount = 0;
    if (!reader.Has(kCount, 1)) return false;
    count = reader.U8(kCount);
    // Only the records wholly inside the payload; a larger count reads the ones that fit.
    for (int i = 0; i < RoleCount() && i < kMaxRoles; i++) {
        // Later records lie further on, so the first that does not fit ends the loop. Example: a
        // count byte of 103 means 3 roles, with records at 1, 25 and 49; a payload of 60 bytes
        // holds the first two, and recordCount becomes 2.
        if (!records[i].Read(reader, kRecords + ACCOUNT_SIMPLEINFO::kSize * size_t(i))) break;
        recordCount = i + 1;
    }
    return true;
}

ChooseRoleMenu::ChooseRoleMenu()
    : form(FormLookup::Complete("xuanjue", {"k1", "di1", "xuan", "model2", "model", "model3", "MB", "name", "lv",
                                             "guojia", "gj", "left", "right"})),
      roles(xnList::Create()),
      selectedIndex(engine::UserDefaults::getInstance()->getIntegerForKey(kRoleChosenKey, 0)), frame(nullptr) {
    // Without the form, frame stays null, but roles already exists, so Open, Delete and
    // GetSelected still work on the list.
    if (!form) return;
    DComponent* base = form->GetComponent("k1");
    DComponent* children[kPartChildCount];
    for (int i = 0; i < kPartChildCount; i++) children[i] = form->GetComponent(kPartChildren[i]);
    // Room for three roles, each with its gap of 30. A base 200 wide gives a frame of 690 and a
    // page of 230, so one page is one role and its gap.
    frame = new CCtrlFrame(base->nX, base->nY, 3 * base->nW + 90, base->nH);
    delete form->pFrame;   // a list made by the menu of an earlier login scene
    form->pFrame = frame;
    frame->InitFParts(base, children, kPartChildCount);
    frame->nSpace = 30;
    frame->nPageSize = base->nW + 30;
    frame->SetEventEx(ClickRoleButton, this);
    // The arrows are bound to the frame itself, so a new menu must bind them again after it has
    // replaced the old frame.
    form->GetComponent("left")->SetEvent(MoveFrmLeft, frame);
    form->GetComponent("right")->SetEvent(MoveFrmRight, frame);
}

ChooseRoleMenu::~ChooseRoleMenu() {
    // The list holds plain pointers, so the records have to be deleted through their type before
    // the list goes.
    for (int i = 0; i < roles->nCount; i++) delete static_cast<ACCOUNT_SIMPLEINFO*>(roles->pItems[i]);
    roles->Free();
    Close();
    // The form keeps its list for the next menu to replace; no part may call back here.
    if (form && form->pFrame == frame) frame->SetEventEx(nullptr, nullptr);
}

void ChooseRoleMenu::Open(const ACCOUNT_SIMPLEINFOS_Data* list) {
    // The test uses the announced number, the copy loop the records really read. A null list shows
    // the roles from before, which is how cancelling a role creation returns here.
    if (list && list->RoleCount() != 0) {
        for (int i = 0; i < roles->nCount; i++) delete static_cast<ACCOUNT_SIMPLEINFO*>(roles->pItems[i]);
        roles->Clear();
        // Copies each record, so the caller's list need not outlive this call.
        for (int i = 0; i < list->recordCount; i++) roles->Add(new ACCOUNT_SIMPLEINFO(list->records[i]));
    }
    // The order matters for an empty list: 0 then becomes -1, for which GetSelected returns null,
    // and the next Open lifts it back to 0. A saved index of 3 with two roles becomes 1.
    if (selectedIndex < 0) selectedIndex = 0;
    if (selectedIndex >= roles->nCount) selectedIndex = roles->nCount - 1;
    if (form) form->Open(1);
}

// Leaves selectedIndex alone. When the last of three roles goes, index 2 lies outside the list and
// GetSelected returns null until another part is clicked or Open clamps it.
void ChooseRoleMenu::Delete(int id) {
    for (int i = 0; i < roles->nCount; i++) {
        ACCOUNT_SIMPLEINFO* role = static_cast<ACCOUNT_SIMPLEINFO*>(roles->pItems[i]);
        // The cast back to unsigned lets ids above 2147483647, which arrive here as negative
        // numbers, match.
        if (role->id != uint32_t(id)) continue;
        roles->Delete(i);
        delete role;
        break;
    }
}

void ChooseRoleMenu::Close() {
    if (form) form->Close();
}

ACCOUNT_SIMPLEINFO* ChooseRoleMenu::GetSelected() {
    if (selectedIndex < 0 || selectedIndex >= roles->nCount) return nullptr;
    return static_cast<ACCOUNT_SIMPLEINFO*>(roles->pItems[selectedIndex]);
}

void ChooseRoleMenu::Update() {
    if (!form || !form->bOpened || !frame) return;
    // Brings the number of parts in line with the roles before they are filled, since the loop
    // below fetches a part for each role. This is also how a deletion reaches the screen.
    if (frame->GetFPCnt() != roles->nCount) frame->SetFPCnt(roles->nCount, true, false);
    for (int i = 0; i < roles->nCount; i++) {
        const ACCOUNT_SIMPLEINFO* role = static_cast<ACCOUNT_SIMPLEINFO*>(roles->pItems[i]);
        frame->GetFPComp(i, "name")->SetCaption(role->name, 1);
        frame->GetFPComp(i, "lv")->SetCaptionEx("%d", 1, int(role->level));
        DComponent* country = frame->GetFPComp(i, "gj");
        if (country) country->nFontSize = 28;
        country->SetCaption(CountryText(role->country), 1);
        frame->GetFPComp(i, "guojia")->SetViewSpr(role->country == 1 ? "MB_G11.png" : "MB_G21.png");
        frame->GetFPComp(i, "xuan")->SetVisible(i == selectedIndex);
        SetCharToDCom(frame->GetFPComp(i, "model"), role->job, role->sex, "stand", 5);
        // Job 2 carries its weapon on model2, the other jobs on model3. Both are set on each
        // refresh, because a part can show a role of another job after a deletion.
        DComponent* weapon = frame->GetFPComp(i, role->job == 2 ? "model2" : "model3");
        DComponent* unused = frame->GetFPComp(i, role->job == 2 ? "model3" : "model2");
        SetWeaponToDCom(weapon, role->job, role->sex, "stand", 5);
        weapon->SetVisible(true);
        unused->SetVisible(false);
    }
}

// `part` is the index of the clicked part, which equals the role's index in the list because
// Update fills them in the same order.
void ChooseRoleMenu::ClickRoleButton(int part, char*, void* menu) {
    if (menu) static_cast<ChooseRoleMenu*>(menu)->selectedIndex = part;
}

void Click2CreateRoleButton(InterfaceEvent* event, void* scene) {
    ChooseRoleMenu* menu = Menu(scene);
    if (!IsClick(event) || !menu) return;
    if (menu->RoleCount() >= kMaxRolesPerAccount) {
        OkBox(kTxtRoleLimit);
        return;
    }
    // Closes this form before the creation form opens; CreateRoleCancelEvent goes the opposite
    // way.
    menu->Close();
    if (CreateRoleMenu* create = Scene(scene)->createMenu) create->Open();
}

void Click2DeleteRoleButton(InterfaceEvent* event, void* scene) {
    const ACCOUNT_SIMPLEINFO* role = ClickedRole(event, scene);
    if (!role) return;
    if (role->level > kMaxDeleteLevel) {
        OkBox(kTxtLevelTooHigh);
        return;
    }
    char text[256];
    snprintf(text, sizeof text, kTxtDeleteAsk, role->name);
    // Hands over the scene and not the role, since the record could be freed before the player
    // answers.
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, DeleteRoleMsgEvent, scene, 1);
}

void DeleteRoleMsgEvent(void* scene, int answer) {
    ChooseRoleMenu* menu = Menu(scene);
    if (answer != 1 || !menu) return;
    // Looks the selection up again when the answer comes, and sends nothing if it has become empty
    // in the meantime.
    const ACCOUNT_SIMPLEINFO* role = menu->GetSelected();
    if (!role) return;
    PacketWriter request = AccountPacket::DeleteRole(role->id);
    Scene(scene)->SendPacket(request.Packet());
    WaitBox(kTxtDeleting);
    Scene(scene)->ArmRequest();
}

void Click2EnterGameButton(InterfaceEvent* event, void* scene) {
    const ACCOUNT_SIMPLEINFO* role = ClickedRole(event, scene);
    if (!role) return;
    PacketWriter request = AccountPacket::EnterGame(role->id);
    Scene(scene)->SendPacket(request.Packet());
    // Gives the player's character the level known from the list as soon as the request is sent.
    if (pChar) pChar->level = role->level;
    WaitBox(kTxtEntering);
    Scene(scene)->ArmRequest();
    // The constructor reads this index back, so the next menu starts on the role entered last. The
    // menu cannot be null here, as ClickedRole found a role in it.
    engine::UserDefaults::getInstance()->setIntegerForKey(kRoleChosenKey, Menu(scene)->selectedIndex);
}
