/*
 * Connects the HUD buttons to the windows they open and carries a character rename from the edit
 * field to the server. The numbered buttons share ClickMainButton, which picks the window from the
 * id kept in the user value; the others have handlers of their own. SwitchMainBtn swaps two sets
 * of HUD forms, and byLeftPanel, written by the two track panel handlers, tells it which side form
 * to bring back. A rename passes its checks, waits in s_pendingName while the player is asked, and
 * is sent only on a non-zero answer.
 */
#include "windows/hud/HudButtons.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/RandNameConfig.h"
#include "net/PacketWriter.h"
#include "state/ItemCenter.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "state/CharacterPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/RechargeAwardMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MissionMenu.h"
#include "windows/hud/StarSysMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/social/TeamMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "windows/trade/MallMenu.h"
#include "world/ControlLayer.h"
#include "world/MapControl.h"

namespace {

// "战斗状态下不可打开该界面!"
const char kInFight[] = "\xd5\xbd\xb6\xb7\xd7\xb4\xcc\xac\xcf\xc2\xb2\xbb\xbf\xc9\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 战斗状态下不可打开该界面!
// "该活动地图内，无法打开该界面!"
const char kActivityMap[] =
    "\xb8\xc3\xbb\xee\xb6\xaf\xb5\xd8\xcd\xbc\xc4\xda\xa3\xac\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";  // 该活动地图内，无法打开该界面!
// "身上未穿戴装备"
const char kNoEquip[] = "\xc9\xed\xc9\xcf\xce\xb4\xb4\xa9\xb4\xf7\xd7\xb0\xb1\xb8";  // 身上未穿戴装备
// "角色名字长度需要在4-12个字符之内，请重新输入"
const char kNameLength[] =
    "\xbd\xc7\xc9\xab\xc3\xfb\xd7\xd6\xb3\xa4\xb6\xc8\xd0\xe8\xd2\xaa\xd4\xda" "4-12\xb8\xf6\xd7\xd6\xb7\xfb\xd6\xae\xc4\xda"  // 角色名字长度需要在4-12个字符之内
    "\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xca\xe4\xc8\xeb";  // ，请重新输入
// "角色名第一位不能为数字，请重新输入"
const char kNameDigit[] =
    "\xbd\xc7\xc9\xab\xc3\xfb\xb5\xda\xd2\xbb\xce\xbb\xb2\xbb\xc4\xdc\xce\xaa\xca\xfd\xd7\xd6\xa3\xac\xc7\xeb\xd6\xd8"  // 角色名第一位不能为数字，请重
    "\xd0\xc2\xca\xe4\xc8\xeb";  // 新输入
// "名字中含有屏蔽词，请重新输入"
const char kNameForbid[] =
    "\xc3\xfb\xd7\xd6\xd6\xd0\xba\xac\xd3\xd0\xc6\xc1\xb1\xce\xb4\xca\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xca\xe4\xc8\xeb";  // 名字中含有屏蔽词，请重新输入
// "改名后将重新登入游戏，是否立即改名？"
const char kNameAsk[] =
    "\xb8\xc4\xc3\xfb\xba\xf3\xbd\xab\xd6\xd8\xd0\xc2\xb5\xc7\xc8\xeb\xd3\xce\xcf\xb7\xa3\xac\xca\xc7\xb7\xf1\xc1\xa2"  // 改名后将重新登入游戏，是否立
    "\xbc\xb4\xb8\xc4\xc3\xfb\xa3\xbf";  // 即改名？

// "等级达到10级开启要塞玩法"
const char kFortLevel[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "10\xbc\xb6\xbf\xaa\xc6\xf4\xd2\xaa\xc8\xfb\xcd\xe6\xb7\xa8";  // 等级达到10级开启要塞玩法

constexpr int kActivityMapId = 66;
constexpr int kFortMinLevel = 10;
constexpr size_t kNameField = CharacterPacket::kRenameWidth;
constexpr size_t kNameTaken = 63;

// The name the rename question asks about, terminated within the 20-byte field.
char s_pendingName[kNameField + 1];

bool IsClick(InterfaceEvent* event) { return event && event->byEvent == INTERFACE_EVENT_CLICK; }

void Bind(DForm* form, const char* name, void (*fn)(InterfaceEvent*, void*), void* user) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetEvent(fn, user);
}

// These small helpers ignore a null form or tab group, so the handlers below can pass members and
// lookup results without testing them.
void Open(DForm* form, int effect) {
    if (form) form->Open(uint8_t(effect));
}

void Close(DForm* form) {
    if (form) form->Close();
}

void OpenTab(TabMenuCtrl* tab, int effect, int index) {
    if (tab) tab->Open(effect, index);
}

}  // namespace

// The menu must not be null and its form pointers must be set before this runs, because they are
// copied into the table here.
void gfun_BindHudButtons(MainMenu* menu) {
    struct Button {
        DForm* form;
        const char* name;
        intptr_t id;
    };
    // Each id must match a case in ClickMainButton. An id without a case falls to the default
    // there, and the button does nothing.
    const Button buttons[] = {
        {menu->pFormMain, "chongwu", 1}, {menu->pFormMain, "fq", 2},     {menu->pFormMain6, "renwu", 3},
        {menu->pFormMain5, "shang", 4},  {menu->pFormMain, "skill", 5},  {menu->pFormMain, "sys", 6},
        {menu->pFormMain5, "fb", 8},     {menu->pFormMain5, "zy", 9},    {menu->pFormMain5, "zx", 10},
        {menu->pFormMain5, "jl", 11},    {menu->pFormMain5, "xc", 12},   {menu->pFormMain5, "sc", 13},
        {menu->pFormMain, "qianghua", 14},
    };
    // The id travels inside the pointer value and is cast back by the handler; it must never be
    // dereferenced.
    for (const Button& b : buttons) Bind(b.form, b.name, ClickMainButton, reinterpret_cast<void*>(b.id));
    Bind(FormLookup::Form("team"), "tx1", SwitchMainBtn, menu);
    Bind(menu->pFormMain6, "bag", OpenBagEvent, nullptr);
    Bind(menu->pFormMain6, "jiaoji", OpenSocialEvent, nullptr);
    Bind(menu->pFormMain6, "static", OpenCharacterEvent, nullptr);
    Bind(menu->pFormMain6, "ph", OpenRankEvent, nullptr);
    Bind(menu->pFormMain5, "hd", OpenActivityEvent, nullptr);
    // The cast only drops const to fit the user value's type. The handler reads the name and does
    // not write it, and a literal lives as long as the program.
    Bind(menu->pFormMain5, "vip", OpenFormByNameEvent, const_cast<char*>("VIP"));
    Bind(menu->pFormMain7, "page2", ShowTeamPanelEvent, nullptr);
    Bind(menu->pFormMain7, "page3", HideTrackPanelEvent, nullptr);
    Bind(menu->pFormTrack, "xs", ShowTrackPanelEvent, nullptr);
    FormLookup::Comp(menu->pFormMain5, "time");
}

void gfun_BindRenameDialog(DForm* form) {
    FormLookup::Comp(form, "name");
    Bind(form, "ok", ClickChgNameOkEvent, nullptr);
}

void ClickMainButton(InterfaceEvent* event, void* param) {
    MainMenu* menu = pMainMenu;
    if (!IsClick(event) || !menu) return;
    switch (int(reinterpret_cast<intptr_t>(param))) {
    case 1:
        OpenTab(menu->pPetTab, 2, 0);
        break;
    case 2:
        OpenTab(menu->pHorseTab, 2, 0);
        break;
    case 3:
        if (menu->pMissionMenu) menu->pMissionMenu->Open();
        break;
    case 4:
        if (menu->pMallMenu) menu->pMallMenu->Open();
        break;
    case 5:
        OpenTab(menu->pSkillTab, 2, 0);
        break;
    case 6:
        Open(FormLookup::Form("music"), 2);
        break;
    case 8:
        if (menu->pMapCopyMenu) menu->pMapCopyMenu->OpenForm(nullptr);
        break;
    case 9:
        // A missing character is handled like one of too low a level: level 9 gets the tip, level
        // 10 opens the window.
        if (!pChar || pChar->GetLevel() < kFortMinLevel)
            menu->PopTipMsg("%s", kFortLevel);
        else if (menu->pFortMenu)
            menu->pFortMenu->Open();
        break;
    case 10:
        OpenTab(menu->pAwardTab, 2, 0);
        break;
    case 11: {
        // A login award that can be collected wins over a level-up award, so with both waiting the
        // group opens at index 5. With only the level-up award it opens at 2, with neither at 1.
        const bool login = pChar && pChar->loginAward && pChar->loginAward->byCanGet;
        const bool lvup = pChar && pChar->lvupAward && pChar->lvupAward->byCanGet;
        OpenTab(menu->pAwardTab, 2, login ? 5 : lvup ? 2 : 1);
        break;
    }
    case 13:
        if (menu->pRechargeAwardMenu) menu->pRechargeAwardMenu->Open(2);
        break;
    case 12:
        if (menu->pStarSysMenu) menu->pStarSysMenu->Open();
        break;
    case 14: {
        ItemObj* worn = nullptr;
        // Stops at the first worn item: with equipment in slots 3 and 7, the item of slot 3 is
        // taken. A missing character or item center leaves worn null, which ends in the same tip
        // as wearing nothing.
        for (int slot = 0; !worn && slot < 10; slot++)
            worn = pChar && pChar->itemCenter ? pChar->itemCenter->GetEquipBySlot(slot) : nullptr;
        if (!worn) {
            menu->PopTipMsg("%s", kNoEquip);
            break;
        }
        // The item is handed over before the tab group opens, and the window is never opened from
        // here without one.
        if (menu->pEquipStarMenu) menu->pEquipStarMenu->SetEquipItem(worn);
        OpenTab(menu->pEquipTab, 0, 0);
        break;
    }
    default:
        break;
    }
}

// Toggles between two layouts, judged by whether pFormMain is open. One is pFormMain with
// pFormMain6; the other is pFormMain5 with a side form and the control layer visible.
void SwitchMainBtn(InterfaceEvent* event, void* param) {
    MainMenu* menu = static_cast<MainMenu*>(param);
    if (!IsClick(event) || !menu) return;
    if (menu->pFormMain && menu->pFormMain->bOpened) {
        Close(menu->pFormMain);
        Close(menu->pFormMain6);
        // Restores the side form last chosen: 1 means pFormMain7, anything else pFormTrack. The
        // team menu closed by the other branch is not reopened.
        if (menu->byLeftPanel == 1)
            Open(menu->pFormMain7, 3);
        else
            Open(menu->pFormTrack, 1);
        Open(menu->pFormMain5, 5);
        if (pCtrlLayer) pCtrlLayer->setVisible(true);
        return;
    }
    Close(menu->pFormMain7);
    Close(menu->pFormTrack);
    Close(menu->pFormMain5);
    if (menu->pTeamMenu) menu->pTeamMenu->Close();
    Open(menu->pFormMain, 3);
    Open(menu->pFormMain6, 5);
    if (pCtrlLayer) pCtrlLayer->setVisible(false);
}

void OpenBagEvent(InterfaceEvent* event, void*) {
    if (IsClick(event) && pMainMenu) OpenTab(pMainMenu->pBagTab, 0, 0);
}

void OpenSocialEvent(InterfaceEvent* event, void*) {
    if (IsClick(event) && pMainMenu) OpenTab(pMainMenu->pSocialTab, 1, 0);
}

void OpenCharacterEvent(InterfaceEvent* event, void*) {
    if (IsClick(event) && pMainMenu) OpenTab(pMainMenu->pCharacterTab, 2, 0);
}

void OpenRankEvent(InterfaceEvent* event, void*) {
    // Rank is not a window of its own but index 2 of the character tab group, which
    // OpenCharacterEvent opens at 0.
    if (IsClick(event) && pMainMenu) OpenTab(pMainMenu->pCharacterTab, 1, 2);
}

void OpenActivityEvent(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !pMainMenu) return;
    // The fight test comes first, so a player fighting on the activity map sees only the fight
    // tip.
    if (pChar && pChar->CheckInFight()) {
        pMainMenu->PopTipMsg("%s", kInFight);
        return;
    }
    if (g_pMapCenter && g_pMapCenter->mapId == kActivityMapId) {
        pMainMenu->PopTipMsg("%s", kActivityMap);
        return;
    }
    OpenTab(pMainMenu->pActivityTab, 2, 0);
}

void OpenFormByNameEvent(InterfaceEvent* event, void* param) {
    if (!IsClick(event) || !param || !pMainInterface) return;
    // The form is looked up by name at each click, so it need not exist when the button is bound.
    Open(pMainInterface->GetDForm(static_cast<const char*>(param)), 1);
}

// Puts the team menu in place of both side forms. byLeftPanel is left as it was, so after a layout
// switch the earlier side form returns rather than the team menu.
void ShowTeamPanelEvent(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !pMainMenu) return;
    Close(pMainMenu->pFormTrack);
    Close(pMainMenu->pFormMain7);
    if (pMainMenu->pTeamMenu) pMainMenu->pTeamMenu->Open(3);
}

// Replaces pFormMain7 and the team menu with pFormTrack. Writing 0 to byLeftPanel makes
// SwitchMainBtn restore this same form later.
void HideTrackPanelEvent(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !pMainMenu) return;
    Close(pMainMenu->pFormMain7);
    if (pMainMenu->pTeamMenu) pMainMenu->pTeamMenu->Close();
    Open(pMainMenu->pFormTrack, 1);
    pMainMenu->byLeftPanel = 0;
}

// The reverse of HideTrackPanelEvent: pFormMain7 takes the place, and byLeftPanel becomes 1 to
// remember it.
void ShowTrackPanelEvent(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !pMainMenu) return;
    Close(pMainMenu->pFormTrack);
    if (pMainMenu->pTeamMenu) pMainMenu->pTeamMenu->Close();
    Open(pMainMenu->pFormMain7, 3);
    pMainMenu->byLeftPanel = 1;
}

void ClickChgNameOkEvent(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !pMainMenu || !pMainMenu->pFormRename) return;
    DComponent* edit = pMainMenu->pFormRename->GetComponent("name");
    const char* text = edit ? edit->GetEdit() : nullptr;
    std::string name(text ? text : "");
    if (name.size() > kNameTaken) name.resize(kNameTaken);
    // Longer text than the 63 bytes taken still fails the length test.
    const size_t length = text ? std::strlen(text) : 0;
    // The length is counted in bytes, so a character stored in two bytes counts twice. A missing
    // edit field or null text has length 0 and gets the same tip.
    if (length < 4 || length > 12) {
        pMainMenu->PopTipMsg("%s", kNameLength);
        return;
    }
    if (std::atoi(name.c_str()) != 0 && name[0] != '0') {
        pMainMenu->PopTipMsg("%s", kNameDigit);
        return;
    }
    RandNameConfig* names = RandNameConfig::GetInstance();
    // The length test has already ensured at least four bytes, so &name[0] points at real text.
    if (names && names->CheckForbid(&name[0])) {
        pMainMenu->PopTipMsg("%s", kNameForbid);
        return;
    }
    // One copy kept here rather than one per question: the box's cross and a question put
    // over this one never answer, and a copy of the question's own would be lost with them.
    std::memset(s_pendingName, 0, sizeof s_pendingName);
    // The buffer was zeroed and has one byte more than the field, so the copy stays terminated
    // even if it fills the field.
    std::memcpy(s_pendingName, name.data(), name.size() < kNameField ? name.size() : kNameField);
    // The box keeps only a pointer until the answer comes, so the name must sit in static storage;
    // the local string is gone by then.
    pMainMenu->PopAskMsgBox(kNameAsk, cb_ClickCheckChgName, s_pendingName, 1);
}

// Answer 0 means no, and nothing is sent. Otherwise the name goes out as one text field of
// kNameField bytes at offset 0, which is also the whole size given to the packet.
void cb_ClickCheckChgName(void* param, int answer) {
    const char* name = static_cast<const char*>(param);
    if (answer == 0 || !name || !pChar) return;
    PacketWriter w(CharacterPacket::kGroup, CharacterPacket::REQ_RENAME, kNameField);
    w.PutText(0, kNameField, name);
    pChar->SendPacket(w.Packet());
}
