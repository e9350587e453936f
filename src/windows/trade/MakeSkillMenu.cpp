/*
 * Runs the crafting window: a life skill leads to a recipe list, a recipe to its materials, and a
 * craft to a match-three board whose outcome goes to the item centre. OpenMenu routes a skill id:
 * 1 to 3 show a gathering text, 4 to 8 become make types 0 to 4, and other ids open the chooser. A
 * change of type, class or group leads to SetMakeList, which refills vMakes and the visible rows
 * together, as both share one row index. A craft is fixed in pCurMake before it is requested;
 * StartMake then arms the counters, and until it has run bMakeDone drops the board's reports.
 * Update hangs the board into its opened form.
 */
#include "windows/trade/MakeSkillMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/MakeSkillConfig.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/CObjSSprite.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLayer.h"
#include "ui/FormLookup.h"
#include "ui/InterfaceLayer.h"
#include "ui/ListBuilder.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/MakeLayer.h"

namespace {

// The same level is spelled out in kLevelGate's text, so the two have to change together.
constexpr int kOpenLevel = 35;
constexpr int kBoardEffect = 261;
constexpr int kListX = 340, kListY = 366, kListW = 210, kListH = 200, kListGap = 8, kListStep = 50;
constexpr int kComboGap = 15;
// Distance the recipe list moves down when the second class is chosen, before division by
// g_nDFScreenPix.
constexpr int kClassStep = 53;

const char kAll[] = "\xc8\xab\xb2\xbf";                  // 全部
const char kWarrior[] = "\xd5\xbd\xca\xbf";              // 战士
const char kMage[] = "\xb7\xa8\xca\xa6";                 // 法师
const char kGunner[] = "\xbb\xf0\xc7\xb9\xca\xd6";       // 火枪手
const char kPriest[] = "\xc4\xc1\xca\xa6";               // 牧师
// The index is the class number SetMakeList passes to the recipe table, so the order is part of
// that lookup and not just of the display.
const char* const kClassName[5] = {kAll, kWarrior, kMage, kGunner, kPriest};

// Indexed by skill id. Entries 1 to 3 also work as keys: ClickGatherSkillEvent recognises a skill
// by its button's picture, so they must stay distinct.
const char* const kSkillIcon[9] = {"",
                                   "BT_ZHIZUO2.png",
                                   "BT_ZHIZUO3.png",
                                   "BT_ZHIZUO4.png",
                                   "BT_ZHIZUO1.png",
                                   "BT_ZHIZUO5.png",
                                   "BT_ZHIZUO6.png",
                                   "BT_ZHIZUO7.png",
                                   "BT_ZHIZUO8.png"};
const char* const kSkillName[9] = {"",
                                   "\xcd\xda\xbf\xf3",   // 挖矿
                                   "\xb2\xc9\xbc\xaf",   // 采集
                                   "\xb5\xf6\xd3\xe3",   // 钓鱼
                                   "\xb6\xcd\xd4\xec",   // 锻造
                                   "\xb2\xc3\xb7\xec",   // 裁缝
                                   "\xd6\xe9\xb1\xa6",   // 珠宝
                                   "\xc1\xb6\xbd\xf0",   // 炼金
                                   "\xc5\xeb\xe2\xbf"};  // 烹饪
// Where each gathering skill is used and what it yields.
const char* const kSkillPage[4] = {
    "",
    "\xbf\xf3\xca\xaf\xb7\xd6\xb2\xbc\xd4\xda\xc2\xe4\xcf\xbc\xc9\xbd\xa1\xa2\xd3\xc4\xda\xa4\xb9\xc8\xba\xcd\xb1\xb1"  // 矿石分布在落霞山、幽冥谷和北
    "\xbe\xb3\xbb\xc4\xd4\xad\xb5\xc4\xbf\xf3\xc2\xf6\xd6\xae\xd6\xd0\xa3\xac\xd7\xdf\xbd\xfc\xbf\xf3\xb5\xe3\xbc\xb4"  // 境荒原的矿脉之中，走近矿点即
    "\xbf\xc9\xbf\xaa\xb2\xc9\xa1\xa3\xbf\xaa\xb2\xc9\xcb\xf9\xb5\xc3\xb5\xc4\xbf\xf3\xca\xaf\xca\xc7\xb6\xcd\xd4\xec"  // 可开采。开采所得的矿石是锻造
    "\xce\xe4\xc6\xf7\xd3\xeb\xee\xf8\xbc\xd7\xa1\xa2\xb4\xf2\xd4\xec\xd6\xe9\xb1\xa6\xca\xd7\xca\xce\xb5\xc4\xd6\xf7"  // 武器与铠甲、打造珠宝首饰的主
    "\xd2\xaa\xb2\xc4\xc1\xcf\xa1\xa3",  // 要材料。
    "\xd1\xc7\xc2\xe9\xc9\xfa\xb3\xa4\xd4\xda\xc7\xe0\xca\xaf\xb4\xe5\xcd\xe2\xb5\xc4\xcc\xef\xd2\xb0\xd3\xeb\xba\xd3"  // 亚麻生长在青石村外的田野与河
    "\xc5\xcf\xa3\xac\xbd\xf0\xd2\xf8\xbb\xa8\xb6\xe0\xbc\xfb\xd3\xda\xb4\xe4\xce\xa2\xc1\xd6\xba\xcd\xc4\xcf\xc9\xbd"  // 畔，金银花多见于翠微林和南山
    "\xc6\xc2\xa1\xa3\xb2\xc9\xbc\xaf\xcb\xf9\xb5\xc3\xb5\xc4\xd1\xc7\xc2\xe9\xba\xcd\xbd\xf0\xd2\xf8\xbb\xa8\xca\xc7"  // 坡。采集所得的亚麻和金银花是
    "\xb2\xc3\xb7\xec\xb7\xec\xd6\xc6\xd2\xc2\xce\xef\xa1\xa2\xc1\xb6\xbd\xf0\xb5\xf7\xc5\xe4\xd2\xa9\xbc\xc1\xb5\xc4"  // 裁缝缝制衣物、炼金调配药剂的
    "\xb2\xc4\xc1\xcf\xa1\xa3",  // 材料。
    "\xd3\xe3\xc8\xba\xb3\xf6\xc3\xbb\xd3\xda\xbe\xb5\xba\xfe\xa1\xa2\xd4\xc2\xd1\xc0\xc8\xaa\xba\xcd\xb6\xab\xba\xa3"  // 鱼群出没于镜湖、月牙泉和东海
    "\xd3\xe6\xb8\xdb\xb5\xc4\xcb\xae\xd3\xf2\xa3\xac\xca\xd6\xb3\xd6\xd3\xe3\xb8\xcd\xd7\xdf\xb5\xbd\xcb\xae\xb1\xdf"  // 渔港的水域，手持鱼竿走到水边
    "\xb5\xc4\xd3\xe3\xc8\xba\xb4\xa6\xbc\xb4\xbf\xc9\xb4\xb9\xb5\xf6\xa1\xa3\xb5\xf6\xb5\xbd\xb5\xc4\xd3\xe3\xca\xc7"  // 的鱼群处即可垂钓。钓到的鱼是
    "\xc5\xeb\xe2\xbf\xc3\xc0\xca\xb3\xba\xcd\xd6\xe9\xb1\xa6\xb4\xf2\xc4\xa5\xb5\xc4\xb2\xc4\xc1\xcf\xa1\xa3",  // 烹饪美食和珠宝打磨的材料。
};

// Digits that follow an escape are escaped too: a hex escape takes in every hex digit after it, so
// a plain 35 after \xbd would be read as part of that one character.
const char kLevelGate[] =
    "\xd0\xe8\xd2\xaa\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd\x33\x35\xbc\xb6\xb2\xc5\xc4\xdc\xd1\xa7\xcf\xb0\xc9\xfa\xbb\xee"  // 需要等级达到35级才能学习生活
    "\xbc\xbc\xc4\xdc";  // 需要等级达到35级才能学习生活技能
const char* const kCostText[3] = {
    "\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4\x31\x30\x30\x30\x30\xbd\xf0\xb1\xd2",  // 需要消耗10000金币
    "\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4\x35\x30\x30\x30\x30\xbd\xf0\xb1\xd2",  // 需要消耗50000金币
    "\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4\x35\x30\xd7\xea\xca\xaf",              // 需要消耗50钻石
};
const char kPickFirst[] = "\xc7\xeb\xcf\xc8\xd1\xa1\xd4\xf1\xd2\xbb\xb8\xf6\xd6\xc6\xd7\xf7\xce\xef\xc6\xb7";  // 请先选择一个制作物品
const char kNoVigor[] = "\xbe\xab\xc1\xa6\xb2\xbb\xd7\xe3";  // 精力不足
// This text and the next are passed to PopTipMsg as the format itself, so each must keep exactly
// one %d for its int argument.
const char kNeedLevel[] = "\xd6\xc6\xd7\xf7\xd0\xe8\xd2\xaa\xc8\xcb\xce\xef\xb5\xc8\xbc\xb6%d";  // 制作需要人物等级%d
const char kNeedGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3\xa3\xac\xd6\xc6\xd7\xf7\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4\xbd\xf0\xb1\xd2%d";  // 金币不足，制作需要消耗金币%d
const char kAskGold[] = "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1%d\xbd\xf0\xb1\xd2\xa3\xac\xd6\xc6\xd7\xf7\xb8\xc3\xce\xef\xc6\xb7";  // 是否花费%d金币，制作该物品
const char kAskLearn[] = "\xca\xc7\xb7\xf1\xd1\xa7\xcf\xb0\xb8\xc3\xc9\xfa\xbb\xee\xbc\xbc\xc4\xdc?";  // 是否学习该生活技能?
const char kAskGiveUp[] = "\xca\xc7\xb7\xf1\xb7\xc5\xc6\xfa\xb8\xc3\xbc\xbc\xc4\xdc?";  // 是否放弃该技能?
const char kAskPower[] = "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1\x32\x30\xd7\xea\xca\xaf\xb9\xba\xc2\xf2\xbe\xab\xc1\xa6?";  // 是否花费20钻石购买精力?
const char kNoDiamond[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\x32\x30";  // 钻石不足20

// Per make type: the class buttons' pictures (null hides the second) and the gathering skills
// that supply its materials (0 hides the button).
struct MakeTypeLook {
    const char* first;
    const char* second;
    // Skill ids for the buttons "wk", "wk1" and "wk2", in that order.
    int gather[3];
};
// Indexed by make type, which is the skill id minus 4. Skill 7 gives row 3: one class button, and
// only "wk" visible, with the picture of gathering skill 2.
const MakeTypeLook kLook[5] = {
    {"BT_ZHIZUO_ZY1.png", "BT_ZHIZUO_ZY3.png", {1, 2, 0}},
    {"BT_ZHIZUO_ZY2.png", "BT_ZHIZUO_ZY4.png", {1, 2, 0}},
    {"BT_ZHIZUO_ZY5.png", nullptr, {1, 2, 3}},
    {"BT_ZHIZUO_ZY5.png", nullptr, {2, 0, 0}},
    {"BT_ZHIZUO_ZY5.png", nullptr, {3, 0, 0}},
};

// Valid only for handlers bound with the menu as parameter; ClickChooseSkillEvent and
// ClickMakePageEvent receive a number in the same place.
MakeSkillMenu* Menu(void* p) { return static_cast<MakeSkillMenu*>(p); }
bool Clicked(InterfaceEvent* e) { return e && e->byEvent == INTERFACE_EVENT_CLICK; }
// The text goes through "%s", so a percent sign in it is not taken as a format. Without a main
// menu the message is dropped.
void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}
ItemExBase* Base(int id) {
    ItemConfig* items = ItemConfig::GetInstance();
    return items ? items->GetItemBase(uint16_t(id)) : nullptr;
}
// Null when the component has no view yet; Select then skips its animation.
engine::Node* ViewNode(DComponent* c) {
    return c && c->pView ? static_cast<CObjSSprite*>(c->pView) : nullptr;
}

// Only a touch on the "zz1" part selects; SelectItem checks the row's range.
void ClickMakeListEvent(int row, char* part, void* param) {
    if (part && std::strcmp(part, "zz1") == 0) Menu(param)->SelectItem(row);
}
// Serves both drop-down lists. nOpenList tells which one is open: 0 makes the row a class number
// for Select, otherwise the row's text becomes the group filter. The list closes even when the
// touch hit no valid row.
void ClickComboListEvent(int row, char* part, void* param) {
    MakeSkillMenu* m = Menu(param);
    if (part && std::strcmp(part, "qy1") == 0 && row >= 0 && row < int(m->vComboRows.size())) {
        if (m->nOpenList == 0) {
            m->Select(row);
        } else {
            m->szSort = m->vComboRows[row];
        }
        // Fills at once, even if Select has just started its animation. This applies the pending
        // list shift and zeroes it, so the second fill from _afterMove does not move the list
        // again.
        m->SetMakeList();
    }
    if (m->pFormList) m->pFormList->Close();
    m->nOpenList = -1;
}
void ClickClassTabEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e)) return;
    MakeSkillMenu* m = Menu(param);
    m->Select(e->pComponent == m->pClassBtn[1] ? 1 : 0);
}
void ClickMakeComboEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e)) return;
    Menu(param)->OpenCombo(std::strcmp(e->pComponent->GetName(), "xia2") == 0 ? 1 : 0);
}
// The three buttons stand for different skills depending on the make type, so the skill is found
// by the picture SetMakeType gave the button. "BT_ZHIZUO3.png" matches entry 2 and opens gathering
// text 2.
void ClickGatherSkillEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || !e->pComponent->szSprName) return;
    for (int id = 1; id <= 3; ++id)
        if (std::strcmp(e->pComponent->szSprName, kSkillIcon[id]) == 0) Menu(param)->OpenMenu(id);
}
// Shows the product of the selected recipe: item type 2 goes to the equipment window, other types
// to the plain item window. The button pictures are emptied before opening, since these windows
// are shared.
void ClickMakeIconEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || !pMainMenu) return;
    MakeSkillTag* make = Menu(param)->SelectedMake();
    ItemExBase* base = make ? Base(make->product) : nullptr;
    if (!base) return;
    if (base->type == 2 && pMainMenu->pEquipInfoMenu) {
        pMainMenu->pEquipInfoMenu->SetButtonSpr("", "");
        pMainMenu->pEquipInfoMenu->Open(base, 9, nullptr);
    } else if (base->type != 2 && pMainMenu->pItemInfoMenu) {
        pMainMenu->pItemInfoMenu->SetButtonSpr("", "");
        pMainMenu->pItemInfoMenu->Open(base, 9, nullptr);
    }
}
void cb_ClickCheckGoMakeItem(void* param, int answer) {
    if (answer == 1) Menu(param)->MakeItem();
}
// Checks run in the order selection, vigor, level, gold, and the first that fails gives its
// message and stops. A recipe that costs gold asks for confirmation first; a free one is requested
// directly.
void ClickMakeItemEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || !pChar) return;
    MakeSkillMenu* m = Menu(param);
    MakeSkillTag* make = m->SelectedMake();
    if (!make) return Tip(kPickFirst);
    // The sign is tested before the cast: a negative cost of -1 would otherwise turn into
    // 4294967295 and block the craft.
    if (make->vigor > 0 && uint32_t(make->vigor) > pChar->vigor) return Tip(kNoVigor);
    if (pChar->level < make->level) {
        if (pMainMenu) pMainMenu->PopTipMsg(kNeedLevel, make->level);
        return;
    }
    if (make->gold > 0 && pChar->money < uint32_t(make->gold)) {
        if (pMainMenu) pMainMenu->PopTipMsg(kNeedGold, make->gold);
        return;
    }
    // Fixed before the question opens, because the answer arrives later through MakeItem, which
    // reads pCurMake and not the selected row. The recipe made is thus the one whose price was
    // shown.
    m->pCurMake = make;
    if (make->gold > 0 && pMainMenu) {
        char text[128];
        snprintf(text, sizeof text, kAskGold, make->gold);
        pMainMenu->PopAskMsgBox(text, &cb_ClickCheckGoMakeItem, m, 1);
        return;
    }
    m->MakeItem();
}
// The skill is read when the answer comes, so it is the one on display at that moment.
void fnLearnSkill(void* param, int answer) {
    if (answer == 1 && pChar && pChar->itemCenter) pChar->itemCenter->LearnMakeSkill(uint8_t(Menu(param)->nShowSkill));
}
void ClickLearnSkillEvent(InterfaceEvent* e, void* param) {
    if (Clicked(e) && pMainMenu) pMainMenu->PopAskMsgBox(kAskLearn, &fnLearnSkill, param, 1);
}
void cb_GiveUpSkill(void* param, int answer) {
    if (answer == 1) Menu(param)->GiveUpSkill();
}
// nShowSkill stays 0 until OpenMenu has shown a crafting skill; before that the button does
// nothing.
void ClickGiveUpSkillEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || Menu(param)->nShowSkill == 0 || !pMainMenu) return;
    pMainMenu->PopAskMsgBox(kAskGiveUp, &cb_GiveUpSkill, param, 1);
}
void fnBuyMakeSkillPower(void*, int answer) {
    if (answer == 1 && pChar) pChar->SendCmd(UserData::kGroup, PlayerPacket::REQ_BUY_VIGOR);
}
void ClickBuyPowerEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || !pChar) return;
    // 20 diamonds are enough, the price written in kAskPower; with 19 only the message appears.
    if (pChar->rmb > 19) {
        if (pMainMenu) pMainMenu->PopAskMsgBox(kAskPower, &fnBuyMakeSkillPower, param, 1);
    } else {
        Tip(kNoDiamond);
    }
}
// Id 0 is no skill, so OpenMenu falls through to the chooser.
void ClickMakeBackEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e)) return;
    MakeSkillMenu* m = Menu(param);
    if (m->pFormChoose) m->pFormChoose->Close();
    m->OpenMenu(0);
}
// The parameter is the skill id, 4 to 8, stored in the pointer itself, so the menu has to be
// reached through pMainMenu.
void ClickChooseSkillEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || !pMainMenu || !pMainMenu->pMakeSkillMenu) return;
    MakeSkillMenu* m = pMainMenu->pMakeSkillMenu;
    if (m->pFormChoose) m->pFormChoose->Close();
    m->OpenMenu(int(intptr_t(param)));
}
// The parameter is a page index from 0 to 2, handed on to the skill tab after the chooser has
// closed.
void ClickMakePageEvent(InterfaceEvent* e, void* param) {
    if (!Clicked(e) || !pMainMenu) return;
    if (pMainMenu->pMakeSkillMenu && pMainMenu->pMakeSkillMenu->pFormChoose)
        pMainMenu->pMakeSkillMenu->pFormChoose->Close();
    if (pMainMenu->pSkillTab) pMainMenu->pSkillTab->Open(0, int(intptr_t(param)));
}

}  // namespace

// Moves started by Select that have not finished; the last one to end fills the list.
int32_t MakeSkillMenu::m_nMoveCount = 0;

// Looks up the forms once and binds their handlers. bMakeDone starts as true so that board reports
// are ignored until StartMake clears it, and nSelRow starts at -1 for no selection.
MakeSkillMenu::MakeSkillMenu()
    : pFormChoose(FormLookup::Form("zhizuo2")), pFormInfo(FormLookup::Form("zhizuo5")),
      pFormBoard(FormLookup::Form("zhizuo3")), byMakeType(0), nClass(0), nSelRow(-1), nShowSkill(0), pClassBtn{},
      nLeft1(0), nLeft2(0), pCurMake(nullptr), pFormList(FormLookup::Form("zhizuo4")), nOpenList(-1), nListShift(0),
      pMakeLayer(nullptr), byDirty(1), bMakeDone(true) {
    pForm = FormLookup::Form("zhizuo1");
    static const char* const kRow[] = {"zz1", "zz3"};
    // "zz1" is the touchable name of a row and "zz3" its selection mark; the rows are filled later
    // by SetMakeList.
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "zz2", kRow, 2)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(&ClickMakeListEvent, this);
    }
    for (int i = 0; i < 2; ++i) {
        char name[8];
        snprintf(name, sizeof name, "zy%d", i + 1);
        pClassBtn[i] = FormLookup::Comp(pForm, name);
        if (pClassBtn[i]) pClassBtn[i]->SetEvent(&ClickClassTabEvent, this);
    }
    struct Bind {
        const char* name;
        InterfaceEventFn fn;
    } binds[] = {{"xia1", &ClickMakeComboEvent},   {"xia2", &ClickMakeComboEvent},    {"wk", &ClickGatherSkillEvent},
                 {"wk1", &ClickGatherSkillEvent},  {"wk2", &ClickGatherSkillEvent},   {"icon", &ClickMakeIconEvent},
                 {"zz", &ClickMakeItemEvent},      {"wang", &ClickGiveUpSkillEvent},  {"xx", &ClickLearnSkillEvent},
                 {"fh", &ClickMakeBackEvent},      {"add", &ClickBuyPowerEvent}};
    for (const Bind& b : binds)
        if (DComponent* c = FormLookup::Comp(pForm, b.name)) c->SetEvent(b.fn, this);
    static const char* const kShown[] = {"zy", "lv", "dz", "name", "name12", "icon1", "icon2", "icon3", "icon4",
                                         "name1", "name2", "name3", "name4", "sx", "xh", "money"};
    for (const char* name : kShown) FormLookup::Comp(pForm, name);

    static const char* const kChooser[] = {"dz", "fr", "zb", "lj", "pr"};
    // The order of kChooser defines the ids: "dz" opens skill 4 and "pr" skill 8.
    for (int i = 0; i < 5; ++i)
        if (DComponent* c = FormLookup::Comp(pFormChoose, kChooser[i]))
            c->SetEvent(&ClickChooseSkillEvent, reinterpret_cast<void*>(intptr_t(4 + i)));
    for (int i = 0; i < 3; ++i) {
        char name[8];
        snprintf(name, sizeof name, "page%d", i + 1);
        if (DComponent* c = FormLookup::Comp(pFormChoose, name)) {
            c->SetEvent(&ClickMakePageEvent, reinterpret_cast<void*>(intptr_t(i)));
            // Pages 1 and 3 are greyed but stay clickable; "page2" keeps its normal colour.
            if (i != 1) c->SetSprColor(127, 127, 127);
        }
    }
    if (DComponent* c = FormLookup::Comp(pFormChoose, "wang")) c->SetEvent(&ClickGiveUpSkillEvent, this);

    for (const char* name : {"ico1", "ico2", "num1", "num2"}) FormLookup::Comp(pFormBoard, name);
    for (const char* name : {"zi", "name"}) FormLookup::Comp(pFormInfo, name);

    if (DComponent* d1 = FormLookup::Comp(pFormList, "d1")) {
        static const char* const kCombo[] = {"qy1", "x1"};
        // The height holds five rows and the five 15-unit gaps that go with them: 5 * nH + 75.
        // Each scroll step is one row plus its gap.
        if (CCtrlFrame* list = gfun_AttachList(pFormList, d1->nX, d1->nY, d1->nW, 5 * d1->nH + 75, "d1", kCombo, 2)) {
            list->nSpace = kComboGap;
            list->nPageSize = d1->nH + kComboGap;
            list->SetEventEx(&ClickComboListEvent, this);
        }
    }

    pMakeLayer = MakeLayer::create();
    // The board spends most of its life without a parent, so this reference keeps it alive between
    // games. The destructor gives it back.
    if (pMakeLayer) pMakeLayer->retain();
}

MakeSkillMenu::~MakeSkillMenu() {
    if (!pMakeLayer) return;
    // Detached before the release, so a form layer that still holds the board does not keep it
    // running with callbacks into this menu.
    pMakeLayer->removeFromParentAndCleanup(true);
    pMakeLayer->release();
}

// A missing character counts as too low a level, and every refusal shows the message.
bool MakeSkillMenu::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) return true;
    Tip(kLevelGate);
    return false;
}

// Starts from the skill the character holds; with none, OpenMenu(0) shows the chooser. The bound
// of 8 keeps the icon index inside its table.
void MakeSkillMenu::Open(int) {
    const int skill = pChar ? pChar->lifeSkill : 0;
    if (DComponent* c = FormLookup::Comp(pForm, "dz")) c->SetViewSpr(skill <= 8 ? kSkillIcon[skill] : "");
    OpenMenu(skill);
}

// nOpenList is reset along with the forms, so that no drop-down counts as open when the window is
// shown again.
void MakeSkillMenu::Close() {
    for (DForm* f : {pFormList, pFormChoose, pForm})
        if (f) f->Close();
    nOpenList = -1;
}

void MakeSkillMenu::OpenMenu(int id) {
    // Gathering skills only fill and open the text window; the crafting page, its type and its
    // selection stay as they were.
    if (id >= 1 && id <= 3) {
        if (DComponent* c = FormLookup::Comp(pFormInfo, "zi")) c->SetCaption(kSkillPage[id], 0);
        if (DComponent* c = FormLookup::Comp(pFormInfo, "name")) c->SetCaption(kSkillName[id], 0);
        if (pFormInfo) pFormInfo->Open(1);
        return;
    }
    if (id < 4 || id > 8) {
        if (pFormChoose) pFormChoose->Open(1);
        return;
    }
    // Has to precede SetMakeList, which filters by the make type set here.
    SetMakeType(id - 4);
    // Back to the first class; a list still shifted down for the second one comes back up.
    nListShift += nClass * kClassStep / (g_nDFScreenPix > 0 ? g_nDFScreenPix : 1);
    // Cleared only after its shift has been added above. With the second class showing and a pixel
    // divisor of 1, the list sits 53 lower; the shift becomes 53 and SetMakeList subtracts it from
    // nY. Had the move to the second class still been pending, its -53 and this 53 would cancel
    // out.
    nClass = 0;
    // The group filter belongs to the previous make type, so it is emptied before the new list is
    // read.
    szSort = tempstring();
    SetMakeList();
    // The skill the character holds can be used or given up; another one can only be looked at,
    // learned or left by the back button.
    const bool held = pChar && pChar->lifeSkill == id;
    for (const char* name : {"wang", "zz"})
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetVisible(held);
    for (const char* name : {"fh", "xx"})
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetVisible(!held);
    // Flag 32 picks the learning price text: 0 gives 10000 gold, 1 gives 50000 gold, 2 and above
    // 50 diamonds. Negative values are treated as 0 to stay inside the table.
    int learned = pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(32) : 0;
    if (learned < 0) learned = 0;
    if (DComponent* c = FormLookup::Comp(pForm, "money")) c->SetCaption(kCostText[learned > 2 ? 2 : learned], 0);
    if (DComponent* c = FormLookup::Comp(pForm, "name")) c->SetCaption(kSkillName[id], 0);
    if (pForm) pForm->Open(1);
    if (pFormChoose) pFormChoose->Close();
    // From here on the learn and give-up handlers and the class drop-down refer to this skill.
    nShowSkill = id;
    byDirty = 1;
}

// Sets the type and dresses the page for it; the list is not touched, so a caller has to run
// SetMakeList afterwards. A type outside 0 to 4 changes nothing.
void MakeSkillMenu::SetMakeType(int type) {
    if (type < 0 || type > 4) return;
    byMakeType = uint8_t(type);
    const MakeTypeLook& look = kLook[type];
    if (pClassBtn[1]) pClassBtn[1]->SetVisible(true);
    if (DComponent* c = FormLookup::Comp(pForm, "dz")) c->SetViewSpr(kSkillIcon[type + 4]);
    if (pClassBtn[0]) pClassBtn[0]->SetViewSpr(look.first);
    if (pClassBtn[1]) {
        if (look.second) pClassBtn[1]->SetViewSpr(look.second);
        pClassBtn[1]->SetVisible(look.second != nullptr);
    }
    const char* const wk[3] = {"wk", "wk1", "wk2"};
    for (int i = 0; i < 3; ++i) {
        DComponent* c = FormLookup::Comp(pForm, wk[i]);
        if (!c) continue;
        const int g = look.gather[i];
        if (g) c->SetViewSpr(kSkillIcon[g]);
        c->SetVisible(g != 0);
    }
}

// Rebuilds the list from make type, class and group filter, then selects the first row. The
// pending nListShift is used up here, exactly once.
void MakeSkillMenu::SetMakeList() {
    int classIdx = 0;
    // Types 0 and 1 split by class: type 0 has classes 1 and 3, type 1 has 2 and 4. For example,
    // type 1 with the second button gives 4. The remaining types keep 0, the entry for all
    // classes.
    if (byMakeType == 0) classIdx = nClass == 0 ? 1 : 3;
    if (byMakeType == 1) classIdx = nClass == 0 ? 2 : 4;
    if (DComponent* c = FormLookup::Comp(pForm, "zy")) c->SetCaption(kClassName[classIdx], 0);
    xnList* found = xnList::Create();
    if (MakeSkillConfig* table = MakeSkillConfig::GetInstance()) table->GetMakeList(byMakeType, classIdx, szSort, found);
    if (DComponent* c = FormLookup::Comp(pForm, "lv")) c->SetCaption(szSort.c_str(), 0);
    vMakes.clear();
    // Only pointers to the recipe records are copied, so vMakes owns nothing; the temporary list
    // can go once they are taken over.
    for (int i = 0; i < found->nCount; ++i) vMakes.push_back(static_cast<MakeSkillTag*>(found->pItems[i]));
    found->Free();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (list) {
        // A shift of -53 therefore moves the list 53 down, and 53 moves it back up.
        list->nY -= nListShift;
        list->bRebuild = true;
        list->SetFPCnt(int(vMakes.size()), false, false);
        for (int i = 0; i < int(vMakes.size()); ++i) {
            MakeSkillTag* make = vMakes[size_t(i)];
            if (DComponent* name = list->GetFPComp(i, "zz1")) {
                name->SetCaption(ItemConfig::NameOf(make->product), 0);
                // Recipes above the character's level are dimmed but can still be selected;
                // ClickMakeItemEvent is what refuses them.
                if (pChar && pChar->level < make->level)
                    name->SetSprColor(70, 70, 70);
                else
                    name->SetSprColor(255, 255, 255);
            }
            if (DComponent* mark = list->GetFPComp(i, "zz3")) mark->SetVisible(false);
            list->SetFPTag(i, make);
        }
    }
    nListShift = 0;
    // The old row index means nothing in the new list. If the list is empty it stays -1,
    // SelectedMake returns null and the details are cleared.
    nSelRow = -1;
    if (!vMakes.empty())
        SelectItem(0);
    else
        SetMakeItem(nullptr);
}

MakeSkillTag* MakeSkillMenu::SelectedMake() {
    if (nSelRow < 0 || nSelRow >= int(vMakes.size())) return nullptr;
    return vMakes[size_t(nSelRow)];
}

// A row out of range leaves the current selection alone. Otherwise the marks of all rows are set
// anew, which also hides the previous one.
void MakeSkillMenu::SelectItem(int row) {
    if (row < 0 || row >= int(vMakes.size())) return;
    nSelRow = row;
    if (CCtrlFrame* list = pForm ? pForm->pFrame : nullptr)
        for (int i = 0; i < list->GetFPCnt(); ++i)
            if (DComponent* mark = list->GetFPComp(i, "zz3")) mark->SetVisible(i == row);
    SetMakeItem(vMakes[size_t(row)]);
}

// Fills the detail side for a recipe, or clears it for null. Bag counts and vigor are read at each
// call, so calling it again refreshes them.
void MakeSkillMenu::SetMakeItem(MakeSkillTag* make) {
    DComponent* icon = FormLookup::Comp(pForm, "icon");
    if (make) {
        ShowItemInfoOnComp(icon, make->product, make->productCount);
    } else if (icon) {
        icon->SetViewSpr("");
        icon->SetCaption("", 2);
        icon->ClearEffect();
    }
    if (icon) icon->SetEvent(&ClickMakeIconEvent, this);
    if (DComponent* c = FormLookup::Comp(pForm, "name12")) c->SetCaption(make ? ItemConfig::NameOf(make->product) : "", 0);
    // No recipe or no material list counts as zero materials and hides all four slots; materials
    // past the fourth are not drawn.
    const int needs = make && make->pListNeed ? make->pListNeed->nCount : 0;
    for (int i = 0; i < 4; ++i) {
        char iconName[8], nameName[8];
        snprintf(iconName, sizeof iconName, "icon%d", i + 1);
        snprintf(nameName, sizeof nameName, "name%d", i + 1);
        DComponent* slot = FormLookup::Comp(pForm, iconName);
        DComponent* label = FormLookup::Comp(pForm, nameName);
        const bool shown = i < needs;
        if (slot) slot->SetVisible(shown);
        if (label) label->SetVisible(shown);
        if (!shown) continue;
        auto* need = static_cast<MakeSkillNeed*>(make->pListNeed->pItems[i]);
        const int have = pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(need->item, 1) : 0;
        ShowItemInfoOnComp(slot, need->item, 0);
        // Owned against needed, so 3 in the bag of 5 required reads "3/5".
        if (slot) slot->SetCaptionEx("%d/%d", 2, have, need->count);
        if (label) label->SetCaption(ItemConfig::NameOf(need->item), 0);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "sx"))
        c->SetCaptionEx("%u/%d", 0, pChar ? pChar->vigor : 0u, GetPowerMax());
    if (DComponent* c = FormLookup::Comp(pForm, "xh")) c->SetCaptionEx("%d", 0, make ? make->vigor : 0);
}

// Works on pCurMake rather than the selection, so pCurMake has to be set first.
void MakeSkillMenu::MakeItem() {
    if (pCurMake && pChar && pChar->itemCenter) pChar->itemCenter->UseMakeSkill(pCurMake);
}

// Switches between the two class buttons: the second button slides, the list fades out sideways,
// and the refill waits until both have ended. The current class and numbers other than 0 and 1 are
// ignored.
void MakeSkillMenu::Select(int n) {
    if (n == nClass || n < 0 || n > 1) return;
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const int d = std::abs(nClass - n);
    // With two classes d is 1, so the distance is 255 / pix: 255 at a divisor of 1, 127 at 2. It
    // is positive towards the second class and negative on the way back.
    const float dy = float(((d - 1) * 40 + 255) / pix) * (n > nClass ? 1.f : -1.f);
    // Both directions give the range 1 to 1, so the first button stays in place.
    const int from = n > nClass ? nClass + 1 : n + 1, to = n > nClass ? n : nClass;
    for (int i = from; i <= to; ++i) {
        if (engine::Node* view = ViewNode(pClassBtn[i])) {
            view->runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(0, dy)),
                                                     engine::CallFunc::create([this]() { _afterMove(); })));
            // Counted per started action, as a button without a view starts none; the count has to
            // match the number of _afterMove calls.
            ++m_nMoveCount;
        }
    }
    if (CCtrlFrame* list = pForm ? pForm->pFrame : nullptr) {
        if (auto* layer = static_cast<engine::Node*>(list->pLayer)) {
            layer->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeOut::create(0.2f),
                                      engine::MoveBy::create(0.2f, engine::Vec2(float(100 / pix), 0))),
                engine::CallFunc::create([this]() { _afterMove(); })));
            ++m_nMoveCount;
        }
    }
    // Computed from the old class, so it must come before nClass changes. Going from 0 to 1 gives
    // -53 / pix.
    nListShift = (nClass - n) * kClassStep / pix;
    nClass = n;
    // Off screen nothing animates: the list is filled at once.
    if (m_nMoveCount == 0) SetMakeList();
}

// Called once per finished action. With button and list both moving, the first call takes the
// count from 2 to 1 and returns; the second reaches 0 and fills the list.
void MakeSkillMenu::_afterMove() {
    if (--m_nMoveCount > 0) return;
    m_nMoveCount = 0;
    SetMakeList();
}

// Opens the class list (0) or the group list (1) in the same form, so the rows are rebuilt each
// time. vComboRows keeps the texts for ClickComboListEvent.
void MakeSkillMenu::OpenCombo(int which) {
    if (!pFormList) return;
    // A second tap on the same arrow closes the list. The form's own state is tested too, because
    // it may have been closed without nOpenList being reset.
    if (nOpenList == which && pFormList->bOpened) {
        pFormList->Close();
        nOpenList = -1;
        return;
    }
    vComboRows.clear();
    if (which == 0) {
        // Row numbers must equal the class numbers Select expects: for skill 4, row 1 is the
        // gunner, which SetMakeList maps to class 3.
        if (nShowSkill == 4) {
            vComboRows = {tempstring(kWarrior), tempstring(kGunner)};
        } else if (nShowSkill == 5) {
            vComboRows = {tempstring(kMage), tempstring(kPriest)};
        } else {
            vComboRows = {tempstring(kAll)};
        }
    } else if (MakeSkillConfig* table = MakeSkillConfig::GetInstance()) {
        if (const MakeSkillConfig::GroupMap* groups = table->GetGroups(byMakeType))
            for (const auto& g : *groups) vComboRows.push_back(g.first);
    }
    if (CCtrlFrame* list = pFormList->pFrame) {
        list->bRebuild = true;
        list->SetFPCnt(int(vComboRows.size()), false, false);
        for (int i = 0; i < int(vComboRows.size()); ++i) {
            list->SetFPCompCaption(i, "qy1", vComboRows[size_t(i)].c_str(), 0);
            if (DComponent* mark = list->GetFPComp(i, "x1")) mark->SetVisible(false);
        }
    }
    if (DComponent* anchor = FormLookup::Comp(pForm, which == 0 ? "xia1" : "xia2"))
        pFormList->SetPos(pForm->nPosX + anchor->nX, pForm->nPosY + anchor->nY + anchor->nH, 0);
    pFormList->Open(1);
    nOpenList = which;
}

// Begins the board game for a recipe: pictures, zero counters, remaining counts, then the open
// form. The board itself enters the form later, in Update.
void MakeSkillMenu::StartMake(MakeSkillTag* make) {
    if (!make) return;
    pCurMake = make;
    // The recipe's own type is preferred, since the page may be showing another one; a value
    // outside 0 to 4 falls back to the page's type.
    const int type = make->skill >= 0 && make->skill <= 4 ? make->skill : byMakeType;
    char pic[32];
    // Each type has two pictures five numbers apart: type 0 uses 1 and 6, type 4 uses 5 and 10.
    snprintf(pic, sizeof pic, "MB_SANXIAO%d.png", type + 1);
    if (DComponent* c = FormLookup::Comp(pFormBoard, "ico1")) c->SetViewSpr(pic);
    snprintf(pic, sizeof pic, "MB_SANXIAO%d.png", type + 6);
    if (DComponent* c = FormLookup::Comp(pFormBoard, "ico2")) c->SetViewSpr(pic);
    if (DComponent* c = FormLookup::Comp(pFormBoard, "num1")) c->SetCaptionEx("0/%d", 0, make->target1);
    if (DComponent* c = FormLookup::Comp(pFormBoard, "num2")) c->SetCaptionEx("0/%d", 0, make->target2);
    nLeft1 = make->target1;
    nLeft2 = make->target2;
    // Reports count from here on, so the remaining counts are set first.
    bMakeDone = false;
    if (pFormBoard) pFormBoard->Open(1);
    if (pMakeLayer) pMakeLayer->SetType(uint8_t(type), &MakeResultCallBack);
}

// A plain function pointer without a user value, hence the way through pMainMenu.
void MakeSkillMenu::MakeResultCallBack(int event, int value) {
    MakeSkillMenu* m = pMainMenu ? pMainMenu->pMakeSkillMenu : nullptr;
    // A make reports its end once: tiles of the last clear, a chain still running and a later
    // no-move end all arrive after it and are dropped.
    if (!m || m->bMakeDone) return;
    if (event == 0) {
        // Each cleared tile of kind 0 or 1 lowers its own count; other kinds are ignored. A count
        // may drop below zero while the second target is still open.
        if (value == 0) --m->nLeft1;
        if (value == 1) --m->nLeft2;
        if (value == 0 || value == 1) m->RefreshMakeCount();
    } else if (event == 1) {
        // Set before the result is sent, so a failed board reports 0 once and nothing after it
        // counts.
        m->bMakeDone = true;
        if (pChar && pChar->itemCenter) pChar->itemCenter->MakeSkillResult(0);
    }
}

// Success needs both targets. It is reported as 1, and the selected recipe is drawn again so its
// material counts are read anew.
void MakeSkillMenu::RefreshMakeCount() {
    if (!pCurMake) return;
    if (nLeft1 <= 0 && nLeft2 <= 0) {
        bMakeDone = true;
        if (pChar && pChar->itemCenter) pChar->itemCenter->MakeSkillResult(1);
        SetMakeItem(SelectedMake());
    }
    const int t1 = pCurMake->target1, t2 = pCurMake->target2;
    // Shows tiles cleared against the target, capped at the target: with 10 wanted, 3 left reads
    // "7/10" and -2 left reads "10/10".
    if (DComponent* c = FormLookup::Comp(pFormBoard, "num1")) c->SetCaptionEx("%d/%d", 0, nLeft1 <= 0 ? t1 : t1 - nLeft1, t1);
    if (DComponent* c = FormLookup::Comp(pFormBoard, "num2")) c->SetCaptionEx("%d/%d", 0, nLeft2 <= 0 ? t2 : t2 - nLeft2, t2);
}

// Sends the displayed skill as a 32-bit value in a 4-byte body and closes both pages without
// waiting for an answer.
void MakeSkillMenu::GiveUpSkill() {
    if (!pChar) return;
    PacketWriter w(UserData::kGroup, PlayerPacket::REQ_LIFE_GIVE_UP, 4);
    w.PutU32(0, uint32_t(nShowSkill));
    pChar->SendPacket(w.Packet());
    for (DForm* f : {pForm, pFormChoose})
        if (f) f->Close();
}

// Does two independent jobs: it attaches the board once its form is open, and redraws the vigor
// line when marked dirty.
void MakeSkillMenu::Update() {
    if (pFormBoard && pFormBoard->bOpened && pMakeLayer && g_pLayerIF) {
        FormLayer* layer = g_pLayerIF->GetFormLayer(pFormBoard);
        // The tag shows whether this layer already holds the board, so attaching and the start
        // effect happen once per layer and not at every call.
        if (layer && !layer->getChildByTag(kBoardTag)) {
            if (pMainMenu) pMainMenu->PlayEffect(kBoardEffect);
            const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
            // Off the old layer without cleanup: the board keeps its update and its tiles.
            if (pMakeLayer->getParent()) pMakeLayer->removeFromParentAndCleanup(false);
            pMakeLayer->setPosition(float(43 / pix), float(-585 / pix));
            layer->addChild(pMakeLayer, 999, kBoardTag);
        }
    }
    // The mark is kept while the form is closed, so a change made then is drawn after the next
    // opening.
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    if (DComponent* c = FormLookup::Comp(pForm, "sx"))
        c->SetCaptionEx("%u/%d", 0, pChar ? pChar->vigor : 0u, GetPowerMax());
}

// Vigor limit by level: 70 below 40, 210 from 100 on, and steps of 20 per ten levels between.
// Without a character, level 1 is assumed.
int MakeSkillMenu::GetPowerMax() {
    const int lv = pChar ? pChar->GetLevel() : 1;
    if (lv < 40) return 70;
    if (lv >= 100) return 210;
    // Integer division drops the last digit: level 57 gives 5, so 90 + 1 * 20 = 110. Level 40
    // gives 90 and level 99 gives 190.
    return 90 + (lv / 10 - 4) * 20;
}
