/*
 * Runs the player's in-world controls: status bars and pet frame, the attack, skill and potion
 * buttons, the target frame and the death window. The constructor looks up the components and ties
 * the buttons to small handlers, which check for a click and pass it to a ControlMenu method,
 * another window or a server request. Update then redraws the panel from pChar and g_pMapCenter,
 * so most clicks merely send something and the result shows in a later frame. Several ticks kept
 * between frames use 0 for "none". Missing forms, components and centers are skipped rather than
 * treated as errors.
 */
#include "windows/hud/ControlMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/EnemyBaseCfg.h"
#include "data/ItemConfig.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/UserConfig.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/SlaveCCenter.h"
#include "state/StateCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlProgress.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ManorMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjHandleMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"
#include "windows/social/MailMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "windows/trade/VipMenu.h"
#include "world/GuideCenter.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapSprObj.h"

namespace {

// The texts are GBK bytes written as escapes, so they do not depend on the encoding of this source
// file. The tip texts are passed through "%s" instead of serving as the format, so a percent sign
// in one would print as it stands.
const char kNoFurySkill[] = "\xce\xb4\xd7\xb0\xb1\xb8\xc5\xad\xc6\xf8\xbc\xbc\xc4\xdc";   // "未装备怒气技能"
const char kNoShortcut[] = "\xce\xb4\xc9\xe8\xd6\xc3\xbf\xec\xbd\xdd\xbc\xbc\xc4\xdc";    // "未设置快捷技能"
const char kPickTarget[] = "\xc7\xeb\xd1\xa1\xd4\xf1\xc4\xbf\xb1\xea";                    // "请选择目标"
const char kSulphurGrass[] = "\xc1\xf2\xbb\xc7\xb2\xdd";                                  // "硫磺草"
const char kPowderKeg[] = "\xbb\xf0\xd2\xa9\xcd\xb0";                                     // "火药桶"
// "       您的血量已满！", "       您的蓝量已满！" (the blanks are part of the stored texts)
const char kHpFull[] = "       \xc4\xfa\xb5\xc4\xd1\xaa\xc1\xbf\xd2\xd1\xc2\xfa\xa3\xa1";  // 您的血量已满！
const char kMpFull[] = "       \xc4\xfa\xb5\xc4\xc0\xb6\xc1\xbf\xd2\xd1\xc2\xfa\xa3\xa1";  // 您的蓝量已满！
const char kLeaveAsk[] = "\xca\xc7\xb7\xf1\xc1\xa2\xbc\xb4\xc0\xeb\xbf\xaa\xb8\xc3\xb8\xb1\xb1\xbe?";  // "是否立即离开该副本?"
const char kReviving[] = "\xb5\xc8\xb4\xfd\xb8\xb4\xbb\xee......";                        // "等待复活......"
const char kNoReviveItem[] = "\xc8\xb1\xc9\xd9\xd6\xd8\xc9\xfa\xca\xae\xd7\xd6\xbc\xdc";  // "缺少重生十字架"

constexpr int kBagPlace = 1;
constexpr int kPotionHealth = 1, kPotionMana = 2;
constexpr int kArenaMap = 27;
constexpr int kBattleMapFirst = 50, kBattleMapLast = 56;
constexpr int kFuryGuideStep = 2222;
constexpr int kTabBag = 0, kTabMail = 2, kTabHorseCultivate = 2, kTabPetStrengthen = 2, kTabSkills = 0;
// Type ids of two gather targets that put BT_QH6.png on the attack button; other hostile gather
// targets get BT_QH5.png.
constexpr int kBlastBarrel = 1061, kBlastBarrel2 = 1119;

ControlMenu* Panel(void* param) { return static_cast<ControlMenu*>(param); }
bool Clicked(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

MapAIObj* OwnObj() { return g_pMapCenter ? g_pMapCenter->myObj : nullptr; }
// May be null, and a selection may also come without its obj, so code that uses the object needs
// both tested first.
MapSprObj* Selection() { return g_pMapCenter ? g_pMapCenter->selected : nullptr; }
int MapIndex() { return g_pMapCenter ? g_pMapCenter->mapIndex : 0; }
bool NoDeathWindow(int map) { return map == kArenaMap || (map >= kBattleMapFirst && map <= kBattleMapLast); }
// On these maps the target frame shows "M" in place of a monster's level; hit points play no part
// in it. Map 50 has no death window yet is not in this set, so the two ranges must stay separate.
bool FloorsMonsterHp(int map) { return (map >= 51 && map <= 56) || map == 62 || map == 69 || map == 70; }

// The id is narrowed to 16 bits for the lookup, so it must fit in them.
ItemExBase* ItemBase(int id) {
    ItemConfig* items = ItemConfig::GetInstance();
    return items ? items->GetItemBase(uint16_t(id)) : nullptr;
}
int BagCount(int id) { return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(id, kBagPlace) : 0; }
void OpenTab(TabMenuCtrl* tab, int effect, int index) {
    if (tab) tab->Open(effect, index);
}
// Gives the tick at which the cooldown group ends, or 0 when the group has no entry;
// UpdateFastItem takes 0 as nothing to draw.
uint32_t CooldownEnd(uint16_t group) {
    ClientFlagCenter* flags = pChar ? pChar->flagCenter : nullptr;
    if (!flags) return 0;
    auto it = flags->mapCoolDown.find(group);
    return it == flags->mapCoolDown.end() ? 0 : uint32_t(it->second);
}
// Null stands for an empty slot, a bad index and a missing skill center alike, so callers need one
// test for all three. A skill that is returned can still lack pBase or pLvInfo, and those are
// tested where they are used.
SkillObj* Slot(int i) {
    SkillCenter* skills = pChar ? pChar->skillCenter : nullptr;
    return skills && i >= 0 && i < ControlMenu::kSlots ? skills->pActSkill[i] : nullptr;
}

// team
void ClickShowMultipileButton(InterfaceEvent* ev, void*) {
    if (!Clicked(ev) || !pChar) return;
    pChar->expTipAsked = 1;
    pChar->SendCmd(PlayerPacket::kGroup, PlayerPacket::REQ_EXP_RATE);
}
void ClickOpenVipButton(InterfaceEvent* ev, void*) {
    if (Clicked(ev) && pMainMenu && pMainMenu->pVipMenu) pMainMenu->pVipMenu->Open();
}
void ClickOpenRechargeButton(InterfaceEvent* ev, void*) {
    if (Clicked(ev) && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}
// main4
void CmdAtkEvent(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) Panel(param)->ClickAttack();
}
// Here the parameter is the slot index packed into the pointer, not the panel, which is why the
// panel is reached through pMainMenu. Slot 0 arrives as a null pointer, so a null test on the
// parameter would disable the first skill.
void CtrlSkillShort(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && pMainMenu && pMainMenu->pControlMenu)
        pMainMenu->pControlMenu->ClickSkill(int(reinterpret_cast<intptr_t>(param)));
}
// Serves both "shang" and "xia": it asks for the opposite of the present riding state, so it need
// not know which button was pressed.
void ClickRideControlButtol(InterfaceEvent* ev, void*) {
    if (!Clicked(ev) || !pChar || !pChar->horseCenter) return;
    pChar->horseCenter->RequestRide(!pChar->horseCenter->byRide, true);
}
void ClickFastItemEvent(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) Panel(param)->ClickFastItem();
}
// map
void LeaveMCopyReturnEvent(void*, int answer) {
    if (answer != 1 || !pChar) return;
    pChar->SendCmd(PlayerPacket::kGroup, PlayerPacket::REQ_LEAVE_COPY);
    if (g_pMapCenter) g_pMapCenter->HoldLeaveFiguresAhead();
}
void CmdLeaveMCopy(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && pMainMenu) pMainMenu->PopAskMsgBox(kLeaveAsk, LeaveMCopyReturnEvent, param, 1);
}
void NewMailEvent(InterfaceEvent* ev, void*) {
    if (!Clicked(ev) || !pMainMenu) return;
    // The page is reset before the tab opens, so that the mail window starts from page 0 and not
    // from the page viewed last.
    if (pMainMenu->pMailMenu) pMainMenu->pMailMenu->nPage = 0;
    OpenTab(pMainMenu->pBagTab, 2, kTabMail);
}
void OpenFortEvent(InterfaceEvent* ev, void*) {
    if (!Clicked(ev)) return;
    if (pChar) pChar->fortNotice = 0;
    if (pMainMenu && pMainMenu->pManorMenu) pMainMenu->pManorMenu->Open();
}
void ClickSkillUpEvent(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev)) return;
    if (param && Panel(param)->pSkillUp) Panel(param)->pSkillUp->SetVisible(false);
    if (pMainMenu) OpenTab(pMainMenu->pSkillTab, 2, kTabSkills);
}
// mubiaotx
void OpenSelObjHandleMenu(InterfaceEvent* ev, void*) {
    if (!Clicked(ev) || !pMainMenu || !pMainMenu->pSelObjHandleMenu) return;
    MapSprObj* sel = Selection();
    // The action menu is for players alone; clicking the head of a monster or NPC does nothing.
    // For a player the same click opens the menu or closes it again.
    if (!sel || sel->kind != MAPOBJ_PLAYER) return;
    SelObjHandleMenu* actions = pMainMenu->pSelObjHandleMenu;
    if (actions->pForm && actions->pForm->bOpened)
        actions->Close();
    else
        actions->Open();
}
// siwang
void CReviveItemEvent(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) Panel(param)->ClickReviveItem();
}
// End callback of the cast that ClickReviveItem starts. Mode 1 is the revival with the item; the
// other buttons of the death window and the run-out wait send mode 0.
void fun_cbRevive(void*) { ControlMenu::SendRevive(1); }
void CReviveJumpEvent(InterfaceEvent* ev, void*) {
    if (Clicked(ev)) ControlMenu::SendRevive(0);
}
// Like the two handlers after it, asks for the plain revival first and then opens a window where
// the player can grow stronger, so the choice also ends the wait in the death window.
void COpenEquipQHEvent(InterfaceEvent* ev, void*) {
    if (!Clicked(ev)) return;
    ControlMenu::SendRevive(0);
    if (pMainMenu) OpenTab(pMainMenu->pBagTab, 2, kTabBag);
}
void COpenHorsePYEvent(InterfaceEvent* ev, void*) {
    if (!Clicked(ev)) return;
    ControlMenu::SendRevive(0);
    if (pMainMenu) OpenTab(pMainMenu->pHorseTab, 2, kTabHorseCultivate);
}
void COpenPetPYEvent(InterfaceEvent* ev, void*) {
    if (!Clicked(ev)) return;
    ControlMenu::SendRevive(0);
    if (pMainMenu) OpenTab(pMainMenu->pPetTab, 2, kTabPetStrengthen);
}

// A name the form lacks is passed over, so an interface without that button still loads.
void Bind(DForm* form, const char* name, InterfaceEventFn fn, void* param) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetEvent(fn, param);
}

}  // namespace

// Declared ahead because the constructor hands it to pStrikeArea.
void StrikeSkillEvent(InterfaceEvent* pEvent, void* pParam);

// Members are initialised in the order the class declares them, not in the order written here. The
// forms must therefore be declared before the components, whose lookups read pFormTeam, pFormBar,
// pFormTarget and pFormStrike.
ControlMenu::ControlMenu()
    : pFormTeam(FormLookup::Form("team")), pFormBar(FormLookup::Form("main4")), pFormTarget(FormLookup::Form("mubiaotx")),
      pFormStrike(FormLookup::Form("qieshuiguo")), pFormDead(FormLookup::Form("siwang")),
      pHp(FormLookup::Comp(pFormTeam, "hp1")), pMp(FormLookup::Comp(pFormTeam, "mp1")), pName(FormLookup::Comp(pFormTeam, "name1")),
      pHead(FormLookup::Comp(pFormTeam, "tx1")), pAttack(FormLookup::Comp(pFormBar, "min")), pLeave(FormLookup::Comp("map", "likai")),
      pMail(FormLookup::Comp("map", "mail")), pSkillUp(FormLookup::Comp("map", "up")), pManor(FormLookup::Comp("map", "cs")),
      pPetIcon(FormLookup::Comp(pFormTeam, "ico")), pPetLv(FormLookup::Comp(pFormTeam, "f2")), pPetFrame(FormLookup::Comp(pFormTeam, "cw")),
      pPetLvFrame(FormLookup::Comp(pFormTeam, "lv")), pPetHp(FormLookup::Comp(pFormTeam, "cwhp")),
      pPetHpFrame(FormLookup::Comp(pFormTeam, "cwdi")), pPetName(FormLookup::Comp(pFormTeam, "cwname")),
      pTargetHead(FormLookup::Comp(pFormTarget, "tx")), pTargetName(FormLookup::Comp(pFormTarget, "name1")),
      pTargetHp(FormLookup::Comp(pFormTarget, "hp1")), pTargetLv(FormLookup::Comp(pFormTarget, "f1")),
      pLevel(FormLookup::Comp(pFormTeam, "f1")), pSkill{}, pSkillCD{}, pFury(FormLookup::Comp(pFormBar, "dt")), pState{},
      pStrikePic(FormLookup::Comp(pFormStrike, "tubiao")), pStrikeArea(FormLookup::Comp(pFormStrike, "qy")), dwStrikeTick(0),
      wStrikeSkill(0), byStrikeState(0), pExp(nullptr), dwDeadTick(0), dwArenaDeadTick(0), nShowFury(0), dwLastTick(0),
      dwAutoReviveTick(0) {
    if (pFormDead) pFormDead->byZOrder = 12;
    if (pName) pName->SetSprColor(255, 255, 255);
    if (pLevel) {
        pLevel->nFontSize = 18;
        pLevel->SetSprColor(255, 255, 255);
    }
    if (pTargetLv) pTargetLv->nFontSize = 18;
    if (pPetIcon) pPetIcon->nFontSize = 30;
    if (pPetName) pPetName->nFontSize = 16;
    if (DComponent* rate = FormLookup::Comp(pFormTeam, "time")) rate->nFontSize = 14;
    if (pAttack) pAttack->bClickSound = false;
    // Component names count from 1 and slots from 0: slot 0 is button "1" with the label "cd1",
    // and state picture 0 is "z1".
    for (int i = 0; i < kSlots; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "%d", i + 1);
        pSkill[i] = FormLookup::Comp(pFormBar, name);
        if (pSkill[i]) {
            pSkill[i]->bClickSound = false;
            pSkill[i]->SetEvent(CtrlSkillShort, reinterpret_cast<void*>(intptr_t(i)));
        }
        std::snprintf(name, sizeof name, "cd%d", i + 1);
        pSkillCD[i] = FormLookup::Comp(pFormBar, name);
        std::snprintf(name, sizeof name, "z%d", i + 1);
        pState[i] = FormLookup::Comp(pFormTeam, name);
    }
    if (pFury) pFury->byStyle = 8;
    // These notice buttons start hidden, and a click on one does nothing until something makes it
    // visible.
    for (DComponent* hidden : {pMail, pSkillUp, pManor})
        if (hidden) hidden->SetVisible(false);
    if (DComponent* exp = FormLookup::Comp(pFormBar, "exp")) {
        // Owned by this object and freed in the destructor. It stays null when the form has no
        // "exp", so its users test it.
        pExp = new CCtrlProgress(exp);
        pExp->bNoLabel = true;
    }

    Bind(pFormTeam, "exp", ClickShowMultipileButton, this);
    Bind(pFormTeam, "vip", ClickOpenVipButton, this);
    Bind(pFormTeam, "cz", ClickOpenRechargeButton, this);
    Bind(pFormBar, "min", CmdAtkEvent, this);
    Bind(pFormBar, "shang", ClickRideControlButtol, this);
    Bind(pFormBar, "xia", ClickRideControlButtol, this);
    Bind(pFormBar, "10", ClickFastItemEvent, this);
    Bind(pFormBar, "yao", ClickFastItemEvent, this);
    DForm* radar = FormLookup::Form("map");
    Bind(radar, "likai", CmdLeaveMCopy, this);
    Bind(radar, "mail", NewMailEvent, this);
    Bind(radar, "cs", OpenFortEvent, this);
    Bind(radar, "up", ClickSkillUpEvent, this);
    Bind(pFormTarget, "tx", OpenSelObjHandleMenu, this);
    Bind(pFormDead, "yd", CReviveItemEvent, this);
    Bind(pFormDead, "hc", CReviveJumpEvent, this);
    Bind(pFormDead, "zb", COpenEquipQHEvent, this);
    Bind(pFormDead, "zq", COpenHorsePYEvent, this);
    Bind(pFormDead, "cw", COpenPetPYEvent, this);
    if (pStrikeArea) pStrikeArea->SetEvent(&StrikeSkillEvent, this);
}

// The forms and components were just looked up, not created here, so the progress wrapper is the
// one thing to free.
ControlMenu::~ControlMenu() { delete pExp; }

void gfun_ResetSkillBar() {
    if (pMainMenu && pMainMenu->pControlMenu) pMainMenu->pControlMenu->ResetSkill();
}

// Static, so the handlers that get no panel can use it too. The packet has a single byte, the
// mode: 1 with the revive item, 0 without.
void ControlMenu::SendRevive(uint8_t mode) {
    if (!pChar) return;
    PacketWriter w(PlayerPacket::kGroup, PlayerPacket::REQ_REVIVE, 1);
    w.PutU8(0, mode);
    pChar->SendPacket(w.Packet());
}

// Redraws the skill pictures after the equipped skills change. Update does not call it, so code
// that changes pActSkill has to, for instance through gfun_ResetSkillBar.
void ControlMenu::ResetSkill() {
    for (int i = 0; i < kSlots; i++) {
        SkillObj* s = Slot(i);
        const bool held = s && s->pBase;
        if (pSkill[i]) {
            char pic[32];
            if (held)
                std::snprintf(pic, sizeof pic, "skill/%d.png", int(s->pBase->ico));
            else
                std::snprintf(pic, sizeof pic, "MB_SKILL.png");
            pSkill[i]->SetViewSpr(pic);
        }
        // The first five slots stay visible when empty and show MB_SKILL.png. Later slots
        // disappear together with their cooldown label.
        if (i >= 5) {
            if (pSkill[i]) pSkill[i]->SetVisible(held);
            if (pSkillCD[i]) pSkillCD[i]->SetVisible(held);
        }
    }
}

// What the button does depends on the selection: without one it looks for a target, a player who
// is not hostile is viewed, and anything else goes to the normal attack command, NPCs included.
void ControlMenu::ClickAttack() {
    if (!g_pMapCenter) return;
    MapSprObj* sel = g_pMapCenter->selected;
    if (!sel || !sel->obj) {
        // This click just searches; the attack itself takes another click once something is
        // selected.
        g_pMapCenter->SearchNearObj(2, kTargetSearchRange, 0);
        if (pChar) pChar->targetPicked = 1;
        return;
    }
    if (sel->kind == MAPOBJ_PLAYER && !sel->hostile) {
        if (!pChar) return;
        PacketWriter w(PlayerPacket::kGroup, PlayerPacket::REQ_VIEW_PLAYER, 4);
        w.PutU32(0, sel->obj->id);
        pChar->SendPacket(w.Packet());
        return;
    }
    if (g_pMapCommand) g_pMapCommand->CmdNormalAtk(sel->obj, true);
}

// The order of the checks matters: an empty slot is reported first, then skills that need no
// target are cast, and only after that is a selection demanded. Otherwise an area skill would ask
// for a target it does not use.
void ControlMenu::ClickSkill(int slot) {
    SkillObj* s = Slot(slot);
    if (!s || !s->pBase) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", slot == kFurySlot ? kNoFurySkill : kNoShortcut);
        return;
    }
    // A skill of area kind 0 is cast without a target.
    if (s->pBase->aoetype == 0) {
        if (g_pMapCommand) g_pMapCommand->CmdSkillAtk(nullptr, s->pBase->id);
        return;
    }
    MapSprObj* sel = Selection();
    if (!sel || !sel->obj) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kPickTarget);
        return;
    }
    const char* name = sel->obj->name;
    // Six bytes are the whole of either name, three GBK characters of two bytes. Comparing just
    // those also catches objects whose name goes on after them. Skills on such objects are dropped
    // without a tip.
    if (std::strncmp(name, kSulphurGrass, 6) == 0 || std::strncmp(name, kPowderKeg, 6) == 0) return;
    if (sel->kind == MAPOBJ_NPC) return;
    if (g_pMapCommand) g_pMapCommand->CmdSkillAtk(sel->obj, s->pBase->id);
}

// Refuses a potion that would be wasted. Health is read from the map object and mana from pChar,
// as for the bars in Update; items of other kinds go straight to the request.
void ControlMenu::ClickFastItem() {
    if (!pChar || !pChar->itemCenter) return;
    ItemObj* item = pChar->itemCenter->GetItemByTypeID(int(pChar->quickItemId), kBagPlace);
    if (!item || !item->pBase) return;
    MapAIObj* own = OwnObj();
    // The table keeps the potion's kind in "usetype": 1 health, 2 mana.
    if (item->pBase->useKind == kPotionHealth && own && own->hp == own->maxHp) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kHpFull);
        return;
    }
    if (item->pBase->useKind == kPotionMana && pChar->mp == pChar->maxMp) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kMpFull);
        return;
    }
    // The command carries no item id, so the server must already know which item sits in the quick
    // slot.
    pChar->SendCmd(PlayerPacket::kGroup, PlayerPacket::REQ_QUICK_POTION);
}

// Needs at least one item in the bag to begin. Nothing is sent yet: the request goes out from
// fun_cbRevive when the cast bar has run for the item's cast time.
void ControlMenu::ClickReviveItem() {
    ItemExBase* base = ItemBase(kReviveItem);
    if (!base) return;
    if (BagCount(kReviveItem) < 1) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kNoReviveItem);
        return;
    }
    if (pMainMenu) pMainMenu->StartCast(unsigned(base->castTime), kReviving, fun_cbRevive, this, false);
}

// Does nothing until the player's own map object exists. The helpers it calls use pChar without
// testing it and rely on the check here.
void ControlMenu::Update() {
    MapAIObj* own = OwnObj();
    if (!own || !pChar) return;
    const uint32_t now = xnGetTickCount();
    _updateFuryBar(now);
    _updateStrike();
    _updateState(own);
    // Must come after _updateFuryBar, which measures the time since the previous frame with the
    // old value; set earlier, that time would be 0 and the bar would stop filling.
    dwLastTick = now;

    if (pFormTeam)
        if (DComponent* vip = pFormTeam->GetComponent("vip")) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "BT_VIP%d.png", int(pChar->vipLvl));
            vip->SetViewSpr(pic);
        }
    _updateDeath(own, now);
    UpdateSkillCD();
    if (pHp) pHp->SetProgress(own->hp, own->maxHp, "");
    if (pMp) pMp->SetProgress(pChar->mp, pChar->maxMp, "");
    if (pExp) {
        UserConfig* levels = UserConfig::GetInstance();
        const int need = levels ? levels->GetExp(pChar->level) : 0;
        // An enterTick of 0 counts as not settled. The unsigned difference stays right when the
        // tick counter wraps.
        const bool settled = pChar->enterTick && now - pChar->enterTick > kExpAnimateAfterMs;
        pExp->SetProgress(xnClampI32(pChar->exp), need, settled ? -1 : 0);
    }
    HorseCCenter* horses = pChar->horseCenter;
    // A mount marked as removed counts as none. Without a mount both buttons are hidden; with one,
    // "shang" shows on foot and "xia" while riding.
    const bool hasMount = horses && horses->pEquip && horses->pEquip->state != HorseCData::STATE_REMOVED;
    const bool riding = hasMount && horses->byRide;
    if (pFormBar) {
        if (DComponent* up = pFormBar->GetComponent("shang")) up->SetVisible(hasMount && !riding);
        if (DComponent* down = pFormBar->GetComponent("xia")) down->SetVisible(riding);
    }
    if (pFormTeam)
        if (DComponent* rate = pFormTeam->GetComponent("time")) rate->SetCaptionEx("%d%%", 1, int(pChar->expRate));
    if (pExp) pExp->Update();
    if (pLevel) pLevel->SetCaptionEx("%d", 1, int(own->level));
    _updatePet(own, now);
    _updateTargetFrame();
    // _updateSelObj uses the selection and its object without a test, so this condition has to
    // stay in front of it.
    if (Selection() && Selection()->obj)
        _updateSelObj();
    else if (pAttack)
        pAttack->SetViewSpr("BT_QH4.png");
    UpdateFastItem();
}

// Follows the player's death from frame to frame: a living player closes the window and clears the
// ticks, some maps just note the time, and elsewhere the window counts down and then asks for the
// revival by itself.
void ControlMenu::_updateDeath(MapAIObj* own, uint32_t now) {
    if (!own->IsDead()) {
        if (pFormDead && pFormDead->bOpened) pFormDead->Close();
        dwArenaDeadTick = 0;
        dwAutoReviveTick = 0;
        return;
    }
    // Repeated in each frame while the player is dead, so a ban that arrives after the death is
    // wiped as well.
    std::memset(pChar->bans, 0, sizeof pChar->bans);
    ItemExBase* revive = ItemBase(kReviveItem);
    const int count = BagCount(kReviveItem);
    DComponent* icon = pFormDead ? pFormDead->GetComponent("icon") : nullptr;
    if (revive && icon) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "item/%d.png", revive->icon);
        icon->SetViewSpr(pic);
        icon->SetCaptionEx("%d", 2, count);
    }
    const int map = MapIndex();
    // Maps 27 and 50 to 56 leave the death window closed and send no automatic revival from here.
    // The effect plays once per death, as the tick is 0 only in the first dead frame, and map 27
    // goes without it.
    if (NoDeathWindow(map)) {
        if (dwArenaDeadTick == 0) {
            // 0 means no death noted, so a clock that happens to read 0 is stored as 1.
            dwArenaDeadTick = now ? now : 1;
            if (map != kArenaMap && pMainMenu) pMainMenu->PlayEffect(kArenaDeathEffect);
        }
        return;
    }
    if (!pFormDead) return;
    // Finding the form closed marks the start of the wait: the death tick is taken and the record
    // of an earlier request cleared before the window opens.
    if (!pFormDead->bOpened) {
        if (revive)
            if (DComponent* num = pFormDead->GetComponent("num")) num->SetCaptionEx("%d", 1, count);
        dwDeadTick = now;
        dwAutoReviveTick = 0;
        pFormDead->Open(2);
    }
    // Unsigned subtraction gives the true time passed even when the tick counter wraps between the
    // death and now.
    const uint32_t waited = now - dwDeadTick;
    if (waited > kReviveWaitMs - 1) {
        // Once, then again only while the server has not answered for a while: a request every
        // frame would flood the line until the revival arrives.
        if (dwAutoReviveTick == 0 || now - dwAutoReviveTick >= kReviveRepeatMs) {
            SendRevive(0);
            dwAutoReviveTick = now ? now : 1;
        }
        return;
    }
    if (DComponent* bar = pFormDead->GetComponent("dj")) {
        // The return above guarantees that at least 1 ms is left, so this cannot go below zero.
        const uint32_t left = dwDeadTick + kReviveWaitMs - now;
        char label[16];
        // Whole seconds, rounded down: 2500 ms left shows "2", and the last 999 ms show "0".
        std::snprintf(label, sizeof label, "%u", left / 1000);
        bar->SetProgress(int(left), int(kReviveWaitMs), label);
    }
}

// Shows the active pet, and hides the whole group when there is none or the own object is not yet
// the player's character.
void ControlMenu::_updatePet(MapAIObj* own, uint32_t now) {
    SlaveCCenter* pets = pChar->slaveCenter;
    SlaveCData* pet = pets ? pets->pActive : nullptr;
    const bool shown = own->kind == MAPOBJ_PLAYER && own->id == pChar->uin && pet;
    for (DComponent* c : {pPetIcon, pPetFrame, pPetLv, pPetLvFrame, pPetHp, pPetHpFrame, pPetName})
        if (c) c->SetVisible(shown);
    if (!shown) return;
    if (pPetLv) pPetLv->SetCaptionEx("%d", 1, int(pet->level));
    if (pPetIcon) {
        // A living pet shows its icon, a dead one the seconds until its revival. With the deadline
        // at 5000 and the clock at 2000 the caption is "3". The difference is compared as signed
        // so that a passed deadline, or a wrapped counter, is not taken for a huge wait.
        if (pet->hp > 0) {
            pPetIcon->SetCaption("", 1);
            pPetIcon->SetSprColor(255, 255, 255);
            SlaveMenuCtrl::ShowIcon(pPetIcon, pet->baseId, 0);
        } else if (pet->hp == 0 && pets->dwReviveTick != 0 && int32_t(pets->dwReviveTick - now) > 0) {  // a deadline of 0 is none
            pPetIcon->SetViewSpr("");
            pPetIcon->SetCaptionEx("%u", 1, (pets->dwReviveTick - now) / 1000);
            pPetIcon->SetSprColor(50, 50, 220);
        }
    }
    if (pPetName) pPetName->SetCaption(pet->name.c_str(), 1);
    // The bar reads the pet's body on the map, not its record in the pet list. Without a body on
    // the map the bar keeps its last value.
    if (pPetHp && g_pMapCenter)
        if (MapAIObj* body = g_pMapCenter->GetMapObj(MAPOBJ_PET, pet->mapObjId)) pPetHp->SetProgress(body->hp, body->maxHp, "");
}

// Slides the target frame in while something is selected and "main5" is open, and out otherwise.
// The form stays open after sliding out, so the next target needs just the slide.
void ControlMenu::_updateTargetFrame() {
    if (!pFormTarget) return;
    DForm* right = pMainMenu ? pMainMenu->pFormMain5 : nullptr;
    MapSprObj* sel = Selection();
    if (right && right->bOpened && sel && sel->obj) {
        if (!pFormTarget->bOpened) pFormTarget->Open(5);
        // The sign of nPosY tells where the frame is: below 0 it is out and may slide in, above 0
        // it is in and may slide out. Its two resting places must therefore lie on either side of
        // 0, kTargetSlide apart.
        if (pFormTarget->nPosY < 0) pFormTarget->SetPos(pFormTarget->nPosX, pFormTarget->nPosY + kTargetSlide, kTargetSlideMs);
        return;
    }
    if (pFormTarget->nPosY > 0) pFormTarget->SetPos(pFormTarget->nPosX, pFormTarget->nPosY - kTargetSlide, kTargetSlideMs);
    // Without a target the player actions have nobody to act on, so their menu goes as well.
    if (pMainMenu && pMainMenu->pSelObjHandleMenu) pMainMenu->pSelObjHandleMenu->Close();
}

// Needs a selection with an object; Update checks that before the call.
void ControlMenu::_updateSelObj() {
    MapSprObj* sel = Selection();
    MapAIObj* obj = sel->obj;
    const EnemyBase* enemy = nullptr;
    if (obj->kind == MAPOBJ_MONSTER) {
        enemy = obj->typeRecord;
        // The record attached to the object comes first; the table is searched by type id when
        // there is none. It may still be null, so the picture choice below tests it.
        if (!enemy && EnemyBaseCfg::GetInstance()) enemy = EnemyBaseCfg::GetInstance()->GetEnemyBase(int(obj->typeId));
    }
    if (pAttack) {
        const char* pic = "BT_QH3.png";
        // The first match wins: NPC, then gather target, then hostile. The gather test has to
        // precede the plain hostile one, or those objects would show the attack picture. Whatever
        // is left keeps BT_QH3.png.
        if (sel->kind == MAPOBJ_NPC)
            pic = "BT_QH2.png";
        else if (sel->hostile && enemy && enemy->byAtkType == ENEMY_ATKTYPE_GATHER)
            pic = enemy->nID == kBlastBarrel || enemy->nID == kBlastBarrel2 ? "BT_QH6.png" : "BT_QH5.png";
        else if (sel->hostile)
            pic = "BT_QH1.png";
        pAttack->SetViewSpr(pic);
    }
    // One byte longer than the stored name and zeroed, so a name that fills its whole array still
    // ends with a zero.
    char name[sizeof obj->name + 1] = {0};
    std::memcpy(name, obj->name, sizeof obj->name);
    if (pTargetName) pTargetName->SetCaption(name, 1);
    const int myCountry = pChar->country;
    // Camp 0 belongs to no country and counts as friendly, whatever the player's own country is.
    const bool enemyCountry = obj->camp != 0 && obj->camp != myCountry;
    if (pTargetHead) {
        if (obj->kind == MAPOBJ_PLAYER) {
            const MapPlayer* p = static_cast<const MapPlayer*>(obj);
            char pic[32];
            // Two pictures per job, the odd one for sex 1: job 3 gives MB_S_MAN5.png for sex 1 and
            // MB_S_MAN6.png otherwise.
            std::snprintf(pic, sizeof pic, "MB_S_MAN%d.png", p->sex == 1 ? 2 * p->job - 1 : 2 * p->job);
            pTargetHead->SetViewSprByScale(pic, 0.65f, 0.65f);
        } else {
            pTargetHead->SetViewSpr(enemyCountry ? "MB_GTX.png" : "MB_NTX.png");
        }
    }
    for (DComponent* c : {pTargetName, pTargetLv})
        if (c) {
            if (enemyCountry)
                c->SetSprColor(200, 0, 0);
            else
                c->SetSprColor(0, 255, 0);
        }
    if (obj->kind == MAPOBJ_NPC) {
        if (pTargetHp) pTargetHp->SetProgress(obj->hp, obj->maxHp, " ");
        if (pTargetLv) pTargetLv->SetCaption("N", 1);
        return;
    }
    // The floor keeps a tiny maximum from filling the bar; the monster's own record keeps
    // what the server said.
    const int shownMax = obj->maxHp <= kMinShownMaxHp - 1 ? kMinShownMaxHp : obj->maxHp;
    // With hp and maximum both at half of kMinShownMaxHp, the bar is half full although the target
    // is unhurt.
    if (pTargetHp) pTargetHp->SetProgress(obj->hp, shownMax, "");
    if (!pTargetLv) return;
    if (obj->kind == MAPOBJ_MONSTER && FloorsMonsterHp(MapIndex()))
        pTargetLv->SetCaption("M", 1);
    else
        pTargetLv->SetCaptionEx("%d", 1, int(obj->level));
}

// Fills the state pictures from the front of the list and blanks the rest. States beyond kStates
// are not drawn, and a null entry uses picture 0.
void ControlMenu::_updateState(MapAIObj* own) {
    xnList* states = own->states ? own->states->pListState : nullptr;
    const int n = states ? states->nCount : 0;
    for (int i = 0; i < kStates; i++) {
        if (!pState[i]) continue;
        if (i < n) {
            const StateBase* s = static_cast<const StateBase*>(states->pItems[i]);
            char pic[32];
            std::snprintf(pic, sizeof pic, "state/%d.png", s ? int(s->icon) : 0);
            pState[i]->SetViewSpr(pic);
        } else {
            pState[i]->SetViewSpr("");
        }
    }
}

// The fury slot, its bar and two more parts of the form show together, and only while a fury skill
// is equipped. The bar counts in hundredths of a fury point, so 50 fury aims at 5000 before the
// limit of kFuryFull.
void ControlMenu::_updateFuryBar(uint32_t now) {
    const bool equipped = Slot(kFurySlot) != nullptr;
    if (pSkill[kFurySlot]) pSkill[kFurySlot]->SetVisible(equipped);
    if (pFury) pFury->SetVisible(equipped);
    if (pFormBar)
        for (const char* name : {"nq", "d"})
            if (DComponent* c = pFormBar->GetComponent(name)) c->SetVisible(equipped);
    // The server's fury may be anything, the time since the last frame long: the bar moves
    // towards the fury between empty and full.
    const int target = int(xnClampI64(int64_t(pChar->fury) * 100, 0, kFuryFull));
    // The first frame has no earlier tick and adds nothing; without this test the whole clock
    // value would count as time passed.
    const int64_t step = dwLastTick ? int64_t(now - dwLastTick) : 0;
    const int64_t shown = target < nShowFury ? int64_t(nShowFury) - step : int64_t(nShowFury) + step;
    // A filling bar gains one unit per millisecond and stops at the target: from 4980 towards
    // 5000, a frame of 16 ms gives 4996 and the next one 5000.
    nShowFury = int(xnClampI64(shown, 0, target));
    if (pFury) pFury->SetProgress(nShowFury, kFuryFull, " ");
    if (!pSkill[kFurySlot]) return;
    if (pChar->fury >= 50) {
        pSkill[kFurySlot]->SetEffect(kFuryEffect, 1);
        if (pGuideCenter && pGuideCenter->furyArmed) pGuideCenter->stepId = kFuryGuideStep;
    } else {
        pSkill[kFurySlot]->SetEffect(0, 1);
    }
}

// Draws one of three looks per button: the running cooldown, the full cover just after its skill
// was commanded, or ready. A slot without level data is drawn as ready.
void ControlMenu::UpdateSkillCD() {
    const uint32_t now = xnGetTickCount();
    for (int i = 0; i < kSlots; i++) {
        DComponent* button = pSkill[i];
        SkillObj* s = Slot(i);
        if (!button) continue;
        if (!s || !s->pLvInfo) {
            button->SetProgress(0, 100, nullptr);
            continue;
        }
        DComponent* label = i == kFurySlot ? nullptr : pSkillCD[i];
        // The signed difference keeps the comparison right when the tick counter wraps; a plain
        // comparison of the two ticks would fail there.
        if (int32_t(s->dwReadyTick - now) >= 0) {
            const uint32_t left = s->dwReadyTick - now;
            button->SetProgress(int(left), s->pLvInfo->lvcd, nullptr);
            // One is added so that a running cooldown does not read 0: 2500 ms left shows "3" and
            // 400 ms shows "1".
            if (label) label->SetCaptionEx("%u", 1, left / 1000 + 1);
            continue;
        }
        const uint32_t since = now - pChar->skillTick;
        // For kCommandFreshMs after a skill command, the button of that skill is drawn full and
        // the others keep their progress. A skillTick of 0 means no command was given, so the
        // buttons are cleared at once.
        if (pChar->skillTick != 0 && since <= kCommandFreshMs) {
            if (s->pBase && pChar->skillId == s->pBase->id) button->SetProgress(100, 100, nullptr);
        } else {
            button->SetProgress(0, 100, nullptr);
        }
        if (label) label->SetCaption("", 1);
    }
}

// With no quick item chosen, or none of it left in the bag, the slot and picture are hidden and
// the number blanked.
void ControlMenu::UpdateFastItem() {
    if (!pFormBar || !pChar) return;
    DComponent* slot = pFormBar->GetComponent("10");
    DComponent* potion = pFormBar->GetComponent("yao");
    DComponent* num = pFormBar->GetComponent("num");
    const int count = pChar->quickItemId ? BagCount(int(pChar->quickItemId)) : 0;
    if (count <= 0) {
        if (slot) slot->SetVisible(false);
        if (potion) potion->SetVisible(false);
        if (num) num->SetCaption(" ", 0);
        return;
    }
    if (slot) slot->SetVisible(true);
    if (potion) {
        potion->SetVisible(true);
        // The cast is unchecked, so the tag of "yao" must be an ItemExBase or null. It also has to
        // match quickItemId, as the picture comes from the tag and the count from the id.
        const ItemExBase* base = static_cast<const ItemExBase*>(potion->GetTag());
        if (base) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
            potion->SetViewSpr(pic);
            if (base->cooldownGroup && base->cooldown > 0) {
                const uint32_t end = CooldownEnd(base->cooldownGroup);
                if (end != 0) {
                    // Read as signed, a cooldown that is over turns negative and becomes 0, which
                    // empties the cover. With the end at 12000 and the clock at 9500, 2500 ms are
                    // drawn against the item's full cooldown.
                    int left = int(end - xnGetTickCount());
                    if (left < 0) left = 0;
                    potion->SetProgress(left, base->cooldown, "");
                }
            } else {
                potion->SetProgress(0, 100, "");
            }
        } else {
            potion->SetViewSpr("");
        }
    }
    if (num) {
        num->nFontSize = 20;
        num->SetSprColor(255, 255, 255);
        num->SetCaptionEx("%d", 0, count);
    }
}
