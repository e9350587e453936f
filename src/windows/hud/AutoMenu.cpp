/*
 * Plays the character unattended: drinks potions, sends the pet's mode, fights around an anchor
 * point, invites players, and buys potions and repairs. The click handlers get the AutoMenu as
 * their user pointer and mostly open windows or call SwitchActive. Update drives the rest: it
 * matches controls and values through CheckSaveCfg, sees to potions and the pet, and, while
 * bActive is set, calls RunAuto and the timed jobs. Controls are the input and members the working
 * copy, so code that changes a value with a control must change the control too, or CheckSaveCfg
 * stores the control's old state over it.
 */
#include "windows/hud/AutoMenu.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "data/VipConfig.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "data/EnemyBaseCfg.h"
#include "data/SkillConfig.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlSlide.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "windows/hud/ChooseAutoDrug.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/VipMenu.h"
#include "world/MapAIObj.h"
#include "world/MapBarrier.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObj.h"
#include "world/MapObjManager.h"
#include "world/MapSprObj.h"

namespace {

constexpr uint8_t kCmdPetMode = 86;
constexpr uint8_t kCmdAutoBuy = 77;
constexpr uint8_t kCmdAutoFix = 73;
constexpr int kPotionType = 6;

// Indexed by the picker mode, in the same order as kDrugUse. The last two literals have no comma
// between them and join into the third string; a comma there would give four initialisers for
// three rows.
const char kNoDrugAsk[3][40] = {
    "\xb0\xfc\xc0\xef\xc3\xbb\xd3\xd0\xd1\xaa\xc6\xbf\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb9\xba\xc2\xf2\xa3\xbf",  // 包里没有血瓶，是否前往购买？
    "\xb0\xfc\xc0\xef\xc3\xbb\xd3\xd0\xc4\xa7\xc6\xbf\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb9\xba\xc2\xf2\xa3\xbf",  // 包里没有魔瓶，是否前往购买？
    "\xb0\xfc\xc0\xef\xc3\xbb\xd3\xd0\xb3\xe8\xce\xef\xd2\xa9\xc6\xbf\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb9\xba"  // 包里没有宠物药瓶，是否前往购
    "\xc2\xf2\xa3\xbf",  // 买？
};
const char kVipAsk[] =
    "Vip\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc9\xfd\xbc\xb6Vip\xb5\xc8\xbc\xb6?";  // Vip等级不足，是否升级Vip等级?
const char* const kOptionKey[4] = {"set_nowhite", "set_noblue", "set_nodrug", "set_nomaterial"};
// kPetKey, kPetModeWire, bPetMode and pPetCheck share one index: attack, defend, follow.
// Reordering one means reordering all. The wire value is not the index: attack has index 0 and is
// sent as 2.
const char* const kPetKey[3] = {"set_autoatk", "set_autoatkb", "set_autoflw"};
const uint8_t kPetModeWire[3] = {2, 1, 3};
const int kDrugUse[3] = {1, 2, 5};  // "usetype" of the health, mana and pet potions

engine::UserDefaults* Store() { return engine::UserDefaults::getInstance(); }
// Puts the character's uin into the format, so 1234 with set_autobuy_%u gives set_autobuy_1234.
// Without a character the number is 0. The longest key used here, set_lockplayer_ with ten digits,
// takes 25 characters and fits the buffer.
std::string CharKey(const char* format) {
    char key[48];
    std::snprintf(key, sizeof key, format, pChar ? unsigned(pChar->GetUin()) : 0u);
    return key;
}
// The range test must come before the cast, because uint16_t wraps: 65537 would fetch the record
// of item 1. An id outside the range gives null, so callers test the result.
ItemExBase* Base(int id) {
    ItemConfig* items = ItemConfig::GetInstance();
    return items && id > 0 && id <= 0xFFFF ? items->GetItemBase(uint16_t(id)) : nullptr;
}
bool IsPotion(const ItemExBase* b, int use) { return b && b->type == kPotionType && b->useKind == use; }
int BagCount(int id) { return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(id, 1) : 0; }
void Ask(const char* text, MainMenu::AskFn fn, void* user) {
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, fn, user, 1);
}
bool FormOpen(const char* name) {
    DForm* f = pMainInterface ? pMainInterface->GetDForm(name) : nullptr;
    return f && f->bOpened;
}
// A non-null result also proves that slaveCenter and its pActive exist; AutoSwitchDrug relies on
// that when it reads the pet's level.
MapAIObj* PetObj() {
    SlaveCCenter* pets = pChar ? pChar->slaveCenter : nullptr;
    if (!pets || !pets->pActive || !g_pMapCenter) return nullptr;
    return g_pMapCenter->GetMapObj(MAPOBJ_PET, pets->pActive->mapObjId);
}
// An id without an item record leaves the component's previous picture and count as they were.
void ShowDrug(DComponent* c, int id) {
    ItemExBase* b = Base(id);
    if (!c || !b) return;
    char pic[32];
    std::snprintf(pic, sizeof pic, "item/%d.png", b->icon);
    c->SetViewSpr(pic);
    c->SetCaptionEx("%d", 2, BagCount(id));
}
bool Clicked(InterfaceEvent* e) { return e && e->byEvent == INTERFACE_EVENT_CLICK; }
AutoMenu* Auto(void* p) { return static_cast<AutoMenu*>(p); }

void GoBuyDrugEvent(void*, int answer) {
    if (answer == 1 && pChar && pChar->itemCenter) pChar->itemCenter->GoForBuy(0);
}
void GoBuyPetDrugEvent(void*, int answer) {
    if (answer == 1 && pChar && pChar->itemCenter) pChar->itemCenter->GoForBuy(3);
}
void GoVipMenuEvent(void*, int answer) {
    if (answer == 1 && pMainMenu && pMainMenu->pVipMenu) pMainMenu->pVipMenu->Open();
}
// Takes the first chosen item only; an empty choice keeps the current potion.
void ChooseDrug2Func(xnList* chosen, void* user) {
    if (chosen && chosen->nCount > 0) Auto(user)->SetDrug(static_cast<ItemObj*>(chosen->pItems[0]));
}
// Counts the bag's potions of this mode first, so that with none the player is asked about buying
// instead of being shown an empty picker. The mode runs from 0 to 2 and indexes both kDrugUse and
// kNoDrugAsk.
void ChooseDrug(AutoMenu* a, int mode) {
    if (!pChar || !pChar->itemCenter) return;
    xnList* bag = xnList::Create();
    pChar->itemCenter->GetItemInBagByPos(bag);
    int count = 0;
    for (int i = 0; i < bag->nCount; ++i)
        count += IsPotion(Base(static_cast<ItemObj*>(bag->pItems[i])->GetVal(2)), kDrugUse[mode]);
    // Both paths below are past the last use of the list, so this single Free covers them.
    bag->Free();
    if (count == 0) {
        Ask(kNoDrugAsk[mode], mode == 2 ? &GoBuyPetDrugEvent : &GoBuyDrugEvent, a);
        return;
    }
    if (pMainMenu && pMainMenu->pChooseAutoDrug) pMainMenu->pChooseAutoDrug->OpenDForm(mode, &ChooseDrug2Func, a, count);
}
void ChooseHpDrugEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e)) ChooseDrug(Auto(p), 0);
}
void ChooseMpDrugEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e)) ChooseDrug(Auto(p), 1);
}
void ChoosePHpDrugEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e)) ChooseDrug(Auto(p), 2);
}
// Stops at once while running; otherwise it only opens the window, and the start itself is left to
// the button there.
void AMMainAutoEvent(InterfaceEvent* e, void* p) {
    if (!Clicked(e)) return;
    AutoMenu* a = Auto(p);
    if (a->bActive)
        a->SwitchActive(false, 0, 0);
    else if (a->pForm)
        a->pForm->Open(2);
}
// Serves both "kq" and "qx", of which Update shows one at a time. The two zeros make the player's
// own position the anchor.
void AMSwitchAutoEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e)) Auto(p)->SwitchActive(!Auto(p)->bActive, 0, 0);
}
void AMSettingEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e) && Auto(p)->pFormSet) Auto(p)->pFormSet->Open(2);
}
void SlaveAutoEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e) && Auto(p)->pFormPet) Auto(p)->pFormPet->Open(2);
}
void CCloseSettingEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e) && Auto(p)->pFormSet) Auto(p)->pFormSet->Close();
}
void ClickOKEvent(InterfaceEvent* e, void* p) {
    if (Clicked(e) && Auto(p)->pFormPet) Auto(p)->pFormPet->Close();
}

}  // namespace

uint32_t AutoMenu::s_dwRunTick = 0;

AutoMenu::AutoMenu()
    : pForm(FormLookup::Form("gauji")), pFormSet(FormLookup::Form("guaji2")), pFormPet(FormLookup::Form("guaji3")),
      pHudBtn(FormLookup::Comp("main5", "gj")), pOptionCheck{}, pPetCheck{}, bActive(false), nHpPer(60), nMpPer(60),
      bAutoTeam(true), bAutoBuy(false), bAutoFix(false), bAutoSkill(false), bAutoRecover(false), bLockPlayer(false),
      bOption{}, nPetHpPer(60), bPetMode{}, nHpDrug(30001), nMpDrug(30004), nPetHpDrug(30012), dwLastBuy(0), dwLastFix(0),
      bVipGrant(false), bPetStateRq(true), nAnchorMap(0), wAnchorX(0), wAnchorY(0), wSkillRot(0), dwInviteTick(0),
      byDirty(0), dwDrugTick{} {
    if (pFormPet) pFormPet->byZOrder = 22;
    struct Bind {
        DForm* form;
        const char* name;
        InterfaceEventFn fn;
    } binds[] = {{pForm, "kq", &AMSwitchAutoEvent},      {pForm, "qx", &AMSwitchAutoEvent},
                 {pForm, "sz", &AMSettingEvent},         {pForm, "cw", &SlaveAutoEvent},
                 {pForm, "icon1", &ChooseHpDrugEvent},   {pForm, "icon2", &ChooseMpDrugEvent},
                 {pFormSet, "ok", &CCloseSettingEvent},  {pFormPet, "icon", &ChoosePHpDrugEvent},
                 {pFormPet, "ok", &ClickOKEvent}};
    // A component the layout lacks is skipped, so its handler is simply not attached.
    for (const Bind& b : binds)
        if (DComponent* c = FormLookup::Comp(b.form, b.name)) c->SetEvent(b.fn, this);
    if (pHudBtn) pHudBtn->SetEvent(&AMMainAutoEvent, this);
    FormLookup::Comp(pForm, "hp");
    FormLookup::Comp(pForm, "mp");
    FormLookup::Comp(pFormPet, "hp");
    // The stored values must be in the members before the controls below are filled from them.
    _loadCfg();
    pHpSlide = new CCtrlSlide(FormLookup::Comp(pForm, "kuang1"), FormLookup::Comp(pForm, "k1"));
    pMpSlide = new CCtrlSlide(FormLookup::Comp(pForm, "kuang2"), FormLookup::Comp(pForm, "k2"));
    pPetHpSlide = new CCtrlSlide(FormLookup::Comp(pFormPet, "kuang"), FormLookup::Comp(pFormPet, "k1"));
    auto check = [](DForm* form, const char* name) { return new CCtrlCheck(FormLookup::Comp(form, name), 0); };
    pTeamCheck = check(pForm, "g1");
    pBuyCheck = check(pForm, "g2");
    pFixCheck = check(pForm, "g3");
    pRecoverCheck = check(pForm, "g4");
    pSkillCheck = check(pForm, "g5");
    pLockCheck = check(pForm, "g6");
    // Box "g1" belongs to option 0 and "g4" to option 3, the order of kOptionKey.
    for (int i = 0; i < 4; ++i) {
        char name[4];
        std::snprintf(name, sizeof name, "g%d", i + 1);
        pOptionCheck[i] = check(pFormSet, name);
    }
    // The names are crossed on purpose of the index: attack is box "g2" and defend is box "g1".
    pPetCheck[0] = check(pFormPet, "g2");
    pPetCheck[1] = check(pFormPet, "g1");
    pPetCheck[2] = check(pFormPet, "g3");
    // Every control starts equal to its value. CheckSaveCfg treats a difference as the player's
    // input, so a control left out here could overwrite the loaded setting on the first Update.
    pHpSlide->SetSlide(nHpPer);
    pMpSlide->SetSlide(nMpPer);
    pPetHpSlide->SetSlide(nPetHpPer);
    pTeamCheck->SetCheck(bAutoTeam);
    pRecoverCheck->SetCheck(bAutoRecover);
    for (int i = 0; i < 4; ++i) pOptionCheck[i]->SetCheck(bOption[i]);
    for (int i = 0; i < 3; ++i) pPetCheck[i]->SetCheck(bPetMode[i]);
    pBuyCheck->SetCheck(bAutoBuy);
    pFixCheck->SetCheck(bAutoFix);
    pSkillCheck->SetCheck(bAutoSkill);
    pLockCheck->SetCheck(bLockPlayer);
}

// Deletes the slide and check wrappers created in the constructor. The forms and components came
// from FormLookup and are not deleted here.
AutoMenu::~AutoMenu() {
    delete pHpSlide;
    delete pMpSlide;
    delete pPetHpSlide;
    for (CCtrlCheck* c : {pTeamCheck, pBuyCheck, pFixCheck, pSkillCheck, pRecoverCheck, pLockCheck}) delete c;
    for (CCtrlCheck* c : pOptionCheck) delete c;
    for (CCtrlCheck* c : pPetCheck) delete c;
}

// Closes the settings window both when starting and when stopping. Stopping leaves the anchor
// untouched, as the next start sets a new one.
void AutoMenu::SwitchActive(bool on, unsigned short x, unsigned short y) {
    bActive = on;
    if (pForm) pForm->Close();
    if (!on) {
        if (pHudBtn) pHudBtn->SetViewSpr("BT_GJ.png");
        return;
    }
    MapAIObj* me = UserData::GetMyMapObj();
    if (!me) return;
    // The anchor is a point on one map; _randWalk compares this id and stays put on another map.
    nAnchorMap = g_pMapCenter ? g_pMapCenter->mapId : 0;
    // One non-zero coordinate is enough to count as a given point: (0, 300) is used as it stands,
    // and only (0, 0) means the player's position.
    if (x != 0 || y != 0) {
        wAnchorX = x;
        wAnchorY = y;
    } else {
        wAnchorX = uint16_t(me->x);
        wAnchorY = uint16_t(me->y);
    }
    // Starting the clock here puts the first round of invitations ten minutes after the start
    // instead of on the next frame.
    dwInviteTick = xnGetTickCount();
    if (pHudBtn) pHudBtn->SetViewSpr("BT_GJ_STOP.png");
}

void AutoMenu::_loadCfg() {
    engine::UserDefaults* store = Store();
    nHpDrug = store->getIntegerForKey("set_hpid", 30001);
    nMpDrug = store->getIntegerForKey("set_mpid", 30004);
    nPetHpDrug = store->getIntegerForKey("set_pethpid", 30012);
    nHpPer = store->getIntegerForKey("set_hp", 60);
    nMpPer = store->getIntegerForKey("set_mp", 60);
    nPetHpPer = store->getIntegerForKey("set_pethp", 60);
    bAutoTeam = store->getBoolForKey("set_autoteam", true);
    bAutoRecover = store->getBoolForKey("set_autorecover", false);
    for (int i = 0; i < 4; i++) bOption[i] = store->getBoolForKey(kOptionKey[i], false);
    // Written out rather than looped over kPetKey because the defaults differ: defend is on when
    // nothing has been stored.
    bPetMode[0] = store->getBoolForKey("set_autoatk", false);
    bPetMode[1] = store->getBoolForKey("set_autoatkb", true);
    bPetMode[2] = store->getBoolForKey("set_autoflw", false);
    // These three belong to a character, who may not be known yet, so they stay off until
    // LoadPersonalCfg reads them.
    bAutoBuy = bAutoFix = bAutoSkill = false;
}

// Needs pChar to carry its final uin, since CharKey builds the keys from it. The controls are set
// in the same call; otherwise the next CheckSaveCfg would store the old boxes under this
// character's keys.
void AutoMenu::LoadPersonalCfg() {
    engine::UserDefaults* store = Store();
    bAutoBuy = store->getBoolForKey(CharKey("set_autobuy_%u"), false);
    bAutoFix = store->getBoolForKey(CharKey("set_autofix_%u"), false);
    bAutoSkill = store->getBoolForKey(CharKey("set_autoskill_%u"), false);
    bLockPlayer = store->getBoolForKey(CharKey("set_lockplayer_%u"), false);
    pBuyCheck->SetCheck(bAutoBuy);
    pFixCheck->SetCheck(bAutoFix);
    pSkillCheck->SetCheck(bAutoSkill);
    pLockCheck->SetCheck(bLockPlayer);
    // Controls and values agree at this point, so Update has nothing left to copy.
    byDirty = 0;
}

// The item's own useKind decides which of the three choices it replaces, whichever picker it came
// from. Null, an unknown item or anything but a potion changes nothing.
void AutoMenu::SetDrug(ItemObj* item) {
    ItemExBase* b = item ? Base(item->GetVal(2)) : nullptr;
    if (!b || b->type != kPotionType) return;
    const int id = item->GetVal(2);
    if (b->useKind == 1) {
        nHpDrug = id;
        Store()->setIntegerForKey("set_hpid", id);
    } else if (b->useKind == 2) {
        nMpDrug = id;
        Store()->setIntegerForKey("set_mpid", id);
    } else if (b->useKind == 5) {
        nPetHpDrug = id;
        Store()->setIntegerForKey("set_pethpid", id);
    }
}

// Compares each control with its member, and on a difference copies the control's state to the
// member and the store. Unchanged settings cost no write, and a single flush at the end covers all
// changes of the call.
void AutoMenu::CheckSaveCfg() {
    engine::UserDefaults* store = Store();
    bool changed = false;
    auto slide = [&](CCtrlSlide* s, int32_t& value, const char* key) {
        if (s->GetSlide() == value) return;
        value = s->GetSlide();
        store->setIntegerForKey(key, value);
        changed = true;
    };
    // Returns true only when the value changed, so a caller can react to the moment of switching.
    auto flag = [&](CCtrlCheck* c, bool& value, const std::string& key) {
        if (c->GetCheck() == value) return false;
        value = c->GetCheck();
        store->setBoolForKey(key, value);
        changed = true;
        return true;
    };
    slide(pHpSlide, nHpPer, "set_hp");
    slide(pMpSlide, nMpPer, "set_mp");
    for (int i = 0; i < 3; ++i) {
        if (pPetCheck[i]->GetCheck() == bPetMode[i]) continue;
        // Modes exclude each other: ticking one unticks the other two boxes, while unticking
        // leaves them alone. Boxes later in the loop are stored in this same call, earlier ones in
        // the next: going from attack to follow stores follow now and clears attack one call
        // later.
        if (!bPetMode[i])
            for (int j = 0; j < 3; ++j)
                if (j != i) pPetCheck[j]->SetCheck(false);
        flag(pPetCheck[i], bPetMode[i], kPetKey[i]);
        // Any change of mode asks Update to send it again through CheckPetState.
        bPetStateRq = true;
    }
    slide(pPetHpSlide, nPetHpPer, "set_pethp");
    // While the option is off the invitation clock stands still and may be long overdue.
    // Restarting it gives a full ten minutes before the first round.
    if (flag(pTeamCheck, bAutoTeam, "set_autoteam") && bAutoTeam) dwInviteTick = xnGetTickCount();
    flag(pBuyCheck, bAutoBuy, CharKey("set_autobuy_%u"));
    flag(pFixCheck, bAutoFix, CharKey("set_autofix_%u"));
    flag(pSkillCheck, bAutoSkill, CharKey("set_autoskill_%u"));
    flag(pLockCheck, bLockPlayer, CharKey("set_lockplayer_%u"));
    flag(pRecoverCheck, bAutoRecover, "set_autorecover");
    for (int i = 0; i < 4; ++i) flag(pOptionCheck[i], bOption[i], kOptionKey[i]);
    if (changed) store->flush();
}

// Meant to run each frame. The order matters: outside changes reach the controls first, then the
// VIP gate turns back boxes that are not allowed, and only then does CheckSaveCfg take the
// controls as input.
void AutoMenu::Update() {
    if (!g_pMapCenter || !g_pMapCenter->myObj || !pChar) return;
    MapAIObj* me = g_pMapCenter->myObj;
    const uint32_t now = xnGetTickCount();
    // Options the server granted (or the character's keys) tick their boxes.
    if (byDirty) {
        // Without this copy CheckSaveCfg below would see the old boxes as new input and undo the
        // change.
        byDirty = 0;
        pBuyCheck->SetCheck(bAutoBuy);
        pFixCheck->SetCheck(bAutoFix);
        pSkillCheck->SetCheck(bAutoSkill);
        pLockCheck->SetCheck(bLockPlayer);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "kq")) c->SetVisible(!bActive);
    if (DComponent* c = FormLookup::Comp(pForm, "qx")) c->SetVisible(bActive);
    for (CCtrlCheck* c : {pBuyCheck, pFixCheck, pSkillCheck}) c->SetEnable(true);
    VipConfig* vips = VipConfig::GetInstance();
    // Level 0 has no record to look up; a null vip makes each of the three gates closed unless
    // bVipGrant is set.
    VipInfoObj* vip = vips && pChar->vipLvl > 0 ? vips->GetObjByLv(pChar->vipLvl) : nullptr;
    struct Gate {
        CCtrlCheck* check;
        bool value;
        bool allowed;
    } gates[] = {{pBuyCheck, bAutoBuy, vip && vip->autoBuy},
                 {pFixCheck, bAutoFix, vip && vip->autoRepair},
                 {pSkillCheck, bAutoSkill, vip && vip->autoSkill}};
    // A box that still equals its value was not clicked and raises no question. Clearing the box
    // before CheckSaveCfg keeps a refused option from being stored, and also keeps the question
    // from coming back on every frame.
    for (const Gate& g : gates) {
        if (g.check->GetCheck() == g.value || bVipGrant || g.allowed) continue;
        g.check->SetCheck(false);
        Ask(kVipAsk, &GoVipMenuEvent, this);
    }
    ShowDrug(FormLookup::Comp(pForm, "icon1"), nHpDrug);
    ShowDrug(FormLookup::Comp(pForm, "icon2"), nMpDrug);
    CheckSaveCfg();
    if (pFormPet && pFormPet->bOpened) {
        if (DComponent* c = FormLookup::Comp(pFormPet, "hp")) c->SetCaptionEx("%d", 1, nPetHpPer);
        ShowDrug(FormLookup::Comp(pFormPet, "icon"), nPetHpDrug);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "hp")) c->SetCaptionEx("%d", 1, nHpPer);
    if (DComponent* c = FormLookup::Comp(pForm, "mp")) c->SetCaptionEx("%d", 1, nMpPer);

    // One potion of a kind at most every half second and never inside its cooldown group:
    // the server takes a while to report the health it restored.
    auto drink = [&](int slot, int kind, int& drug) {
        // A tick of 0 means nothing has been drunk in this slot yet. The unsigned difference stays
        // right when the tick counter wraps.
        if (now - dwDrugTick[slot] < kDrugMs && dwDrugTick[slot] != 0) return;
        // May replace the chosen id. The parameter drug refers to the same member that
        // AutoSwitchDrug writes, so the lookups below already use the new potion.
        AutoSwitchDrug(kind, drug);
        ItemObj* item = pChar->itemCenter ? pChar->itemCenter->GetItemByTypeID(drug, 1) : nullptr;
        ItemExBase* b = Base(drug);
        // Leaves without setting the tick, so a missing potion is looked for again on the next
        // frame rather than after half a second.
        if (!item) return;
        if (b && b->cooldownGroup && pChar->flagCenter) {
            auto cd = pChar->flagCenter->mapCoolDown.find(b->cooldownGroup);
            // The signed difference survives a wrap of the counter: an end at 10 with now at
            // 4294967280 gives 26 ms left, whereas a plain comparison would call it long over.
            if (cd != pChar->flagCenter->mapCoolDown.end() && int32_t(uint32_t(cd->second) - now) > 0) return;
        }
        dwDrugTick[slot] = now;
        pChar->itemCenter->UseItem(item, true);
    };
    const bool alive = me->hp > 0;
    // Widened to 64 bits before multiplying: 50000000 health times 60 is 3000000000, too much for
    // int32_t. The test is strict, so with 1000 maximum health and 60 percent it drinks at 599 but
    // not at 600.
    if (nHpDrug && alive && int64_t(me->hp) < int64_t(me->maxHp) * nHpPer / 100) drink(0, 1, nHpDrug);
    if (nMpDrug && alive && int64_t(pChar->mp) < int64_t(pChar->maxMp) * nMpPer / 100) drink(1, 2, nMpDrug);
    MapAIObj* pet = PetObj();
    if (alive && pet && nPetHpDrug && int64_t(pet->hp) < int64_t(pet->maxHp) * nPetHpPer / 100) drink(2, 3, nPetHpDrug);
    // The request stays pending until a pet is active, so a mode chosen without one is sent once
    // it appears.
    if (pChar->slaveCenter && pChar->slaveCenter->pActive && bPetStateRq) CheckPetState();

    if (!bActive) return;
    if (s_dwRunTick == 0) s_dwRunTick = now;
    // The interval must be exceeded, not just reached. The clock restarts from now, so a long
    // frame causes one step and no burst to catch up.
    if (now - s_dwRunTick > kRunMs) {
        s_dwRunTick = now;
        RunAuto();
    }
    if (now - dwInviteTick > kInviteMs) AutoTeam();
    if (bAutoBuy) {
        const struct {
            int id;
            int shop;
        } buys[] = {{nHpDrug, 0}, {nMpDrug, 0}, {nPetHpDrug, 3}};
        // All three potions share dwLastBuy, so at most one purchase goes out per five seconds,
        // with health considered first. The time is set before the shop lookup, which makes a
        // failed lookup wait as well.
        for (const auto& b : buys) {
            if (!b.id || BagCount(b.id) != 0 || now - dwLastBuy <= kBuyMs) continue;
            dwLastBuy = now;
            ShopConfig* shops = ShopConfig::GetInstance();
            ShopItemCfg* line = shops ? shops->GetCfg(b.shop, b.id) : nullptr;
            // A line without a price gives no count to divide by: nothing to ask for.
            if (!line || line->price <= 0) continue;
            // As many as the money pays for, up to ten: 2500 at a price of 400 gives 6, while
            // 25000 gives 62 and is cut to 10.
            uint32_t count = pChar->money / uint32_t(line->price);
            if (count > 10) count = 10;
            PacketWriter w(UserData::kGroup, kCmdAutoBuy, 12);
            w.PutU32(0, line->currency);
            w.PutU32(4, uint32_t(b.id));
            w.PutU32(8, count);
            pChar->SendPacket(w.Packet());
        }
    }
    // The interval is tested before CheckFixEquip, so the equipment is not examined while a recent
    // repair request is still waiting.
    if (bAutoFix && now - dwLastFix > kFixMs && pChar->CheckFixEquip()) {
        dwLastFix = now;
        pChar->SendCmd(UserData::kGroup, kCmdAutoFix);
    }
}

// Sends the wire value of each mode that is set. With none set nothing is sent, yet the request
// still counts as done.
void AutoMenu::CheckPetState() {
    for (int i = 0; i < 3; ++i) {
        if (!bPetMode[i] || !pChar) continue;
        PacketWriter w(UserData::kGroup, kCmdPetMode, 1);
        w.PutU8(0, kPetModeWire[i]);
        pChar->SendPacket(w.Packet());
    }
    bPetStateRq = false;
}

// First steps down from a potion above the character's level, then, if the choice has run out,
// takes another from the bag. Either result is written to the member and the store, so it outlives
// the session.
void AutoMenu::AutoSwitchDrug(int kind, int id) {
    if (!pChar || !pChar->itemCenter || kind < 1 || kind > 3) return;
    const int use = kDrugUse[kind - 1];
    int& drug = kind == 1 ? nHpDrug : kind == 2 ? nMpDrug : nPetHpDrug;
    const char* key = kind == 1 ? "set_hpid" : kind == 2 ? "set_mpid" : "set_pethpid";
    ItemExBase* b = Base(id);
    // Goes down a single id per call and accepts it only if it is a potion of the same use. From
    // 30003 it tries 30002; if that is still too high, the next call goes on from there.
    const int candidate = b && b->level > pChar->level ? id - 1 : 0;
    if (candidate && IsPotion(Base(candidate), use)) {
        drug = candidate;
        Store()->setIntegerForKey(key, drug);
        return;
    }
    int limit = pChar->level;
    if (kind == 3) {
        MapAIObj* pet = PetObj();
        if (!pet) return;
        // A pet potion from the bag is measured by the active pet's level, not the character's.
        limit = pChar->slaveCenter->pActive->level;
    }
    if (BagCount(drug) > 0) return;
    xnList* bag = xnList::Create();
    pChar->itemCenter->GetItemInBagByPos(bag);
    for (int i = 0; i < bag->nCount; ++i) {
        const int base = static_cast<ItemObj*>(bag->pItems[i])->GetVal(2);
        ItemExBase* pb = Base(base);
        // The first fitting potion in bag order wins, not the strongest. If none fits, the old
        // choice stays.
        if (IsPotion(pb, use) && pb->level <= limit) {
            drug = base;
            Store()->setIntegerForKey(key, drug);
            break;
        }
    }
    bag->Free();
}

// Invites every other player in the map's list. The clock is restarted before the map is checked,
// so a round without a map also waits the full interval.
void AutoMenu::AutoTeam() {
    if (!bActive || !bAutoTeam) return;
    dwInviteTick = xnGetTickCount();
    MapAIObj* me = UserData::GetMyMapObj();
    if (!me || !g_pMapCenter || !g_pMapCenter->players || !pChar) return;
    xnList* list = g_pMapCenter->players->objList;
    for (int i = 0; list && i < list->nCount; ++i) {
        auto* obj = static_cast<MapObj*>(list->pItems[i]);
        if (obj && obj->id != pChar->GetUin()) pChar->InvitePlayer(obj->id);
    }
}

// Keeps the current target while it is alive, of another non-zero camp and not behind a barrier;
// otherwise searches for a new one. True guarantees that selected and its obj are set, which
// RunAuto relies on when it reads them unchecked.
bool AutoMenu::_checkSelObj() {
    MapAIObj* me = UserData::GetMyMapObj();
    if (!me || !g_pMapCenter) return false;
    MapAIObj* target = g_pMapCenter->selected ? g_pMapCenter->selected->obj : nullptr;
    if (target && target->camp != 0 && target->camp != me->camp && !target->IsDead() &&
        !(g_pMapCenter->blockBarrier && g_pMapCenter->blockBarrier->CheckLineBlock(me->x, me->y, target->x, target->y)))
        return true;
    g_pMapCenter->SearchNearObj(1, 1000000, 0);
    return g_pMapCenter->selected && g_pMapCenter->selected->obj;
}

void AutoMenu::_randWalk() {
    if (!g_pMapCenter || !g_pMapCommand || g_pMapCenter->mapId != nAnchorMap) return;
    // The offset runs from -800 to 799, so an anchor at 2000 gives 1200 to 2799. Measuring from
    // the anchor and not from the player keeps repeated walks from drifting away.
    const int x = int(wAnchorX) - kWalkRange + std::rand() % (2 * kWalkRange);
    const int y = int(wAnchorY) - kWalkRange + std::rand() % (2 * kWalkRange);
    g_pMapCommand->CmdPoint(x, y, true, true);
}

// One step gives at most one command: a walk when there is no target, otherwise a skill or a
// normal attack. The early returns leave the character alone and the next step tries again.
void AutoMenu::RunAuto() {
    MapAIObj* me = UserData::GetMyMapObj();
    if (!bActive || !me || !pChar) return;
    if (pMainMenu && pMainMenu->IsCasting()) return;
    if (FormOpen("renwu")) return;
    if (me->actState == 1 && g_pMapCommand && !g_pMapCommand->autoWalk) return;
    if (!_checkSelObj()) {
        // Waits for the character to rest; otherwise each step would replace the walk under way
        // with a new random goal.
        if (g_pMapCommand && g_pMapCommand->IsInRest()) _randWalk();
        return;
    }
    if (me->IsAtkCD() || FormOpen("qieshuiguo")) return;
    const uint32_t now = xnGetTickCount();
    // Leaves a full second between skillTick and the next attack; 0 means no tick has been set.
    if (pChar->skillTick != 0 && now - pChar->skillTick <= 999) return;
    MapAIObj* target = g_pMapCenter->selected->obj;
    if (!g_pMapCommand) return;
    // Monsters of this attack type get normal attacks only, and the skill rotation does not move.
    if (target->kind == MAPOBJ_MONSTER && target->typeRecord && target->typeRecord->byAtkType == 3) {
        g_pMapCommand->CmdNormalAtk(target, true);
        return;
    }
    SkillCenter* skills = pChar->skillCenter;
    for (int i = 0; skills && i < SkillCenter::kBarSlots; ++i) {
        // Starts the search at wSkillRot and wraps round the bar, so usable skills take turns. The
        // start moves by one per cast, not to the slot after the one used: if slots 0 and 1 are
        // not ready and 2 is cast, the next search begins at 1.
        SkillObj* skill = skills->pActSkill[(i + wSkillRot) % SkillCenter::kBarSlots];
        if (!skill || !skill->pBase || !skills->CheckUserSkill(skill->pBase->id)) continue;
        ++wSkillRot;
        g_pMapCommand->CmdSkillAtk(target, skill->pBase->id);
        return;
    }
    // Reached when no skill on the bar can be used.
    g_pMapCommand->CmdNormalAtk(target, true);
}
