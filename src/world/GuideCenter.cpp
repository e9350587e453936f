/*
 * Runs the tutorial: steps are read from a table into a list, and at most one at a time is taken
 * out and made current. Triggers from quests, levels, selected map objects and open windows call
 * SetGuide, which also records stepId and writes it to the user-default store; NextGuide moves
 * along a chain. Update polls the window and map triggers by comparing stepId with fixed numbers,
 * so these have to agree with the table's section ids. stepId outlives its step, which lets a
 * window or a kill go on after current is gone. Flags in g_guideProcess outlast a GuideCenter.
 */
#include "world/GuideCenter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/CfgReader.h"
#include "data/EnemyBaseCfg.h"
#include "data/GameActivityCfg.h"
#include "data/ItemConfig.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "state/ClientQuestCenter.h"
#include "state/GameActivityCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "world/MapEventCenter.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObj.h"
#include "world/MapSprObj.h"

GuideCenter* pGuideCenter = nullptr;
GuideProcessState g_guideProcess;

namespace {

// One oneShot row per trigger: quest reported, quest removed, then the single ones.
enum : int {
    // Offsets into oneShot. A row's index in its table is added to its group's offset, so the
    // groups must not grow into each other: quest reports use 0 to 14 and removals 15 to 49.
    kRowQuestInfo = 0,     // 15 rows
    kRowQuestRemove = 15,  // 35 rows
    kRowStrike = 60,
    kRowGather = 61,
};

struct QuestStep {
    int quest;
    int step;
};

// Quest finished or abandoned -> step, in the order the rows are tested.
const QuestStep kRemoveSteps[] = {
    {1003, 405},  {1009, 8},    {1034, 1001}, {1029, 1701}, {1049, 1801}, {1043, 1901}, {1059, 3101},
    {1071, 3201}, {1142, 3301}, {1064, 3501}, {1082, 3701}, {1060, 3801}, {1106, 4101}, {1018, 4201},
    {1052, 4301}, {1078, 4401}, {1108, 4501}, {6053, 4701}, {1038, 5501}, {1041, 5601}, {1138, 5901},
    {1149, 4601}, {1151, 6101}, {1123, 6201}, {1125, 6401}, {1164, 6601}, {1100, 6501}, {1181, 6701},
    {1192, 6801}, {1075, 6901}, {1402, 7001}, {1115, 7101}, {1055, 7201}, {1040, 7301}, {5011, 0},
};

// Gives 0 while there is no player, which passes any level limit of 0 or more.
int PlayerLevel() { return pChar ? pChar->GetLevel() : 0; }

int PlayerJob() { return pChar ? pChar->GetJob() : 0; }

// The form of a window when the interface has it and it is open.
DForm* OpenForm(const char* name) {
    DForm* f = pMainInterface ? pMainInterface->GetDForm(name) : nullptr;
    return f && f->bOpened ? f : nullptr;
}

// Moves the form's scrolling list to a page as wide as the component.
void ScrollToPage(DForm* form, const char* widthComp, int page) {
    DComponent* c = form->GetComponent(widthComp);
    // A component 300 wide and page 2 give nMoveX -600.
    if (form->pFrame && c) form->pFrame->nMoveX = -c->nW * page;
}

int BaseId(const ItemObj* item) { return item && item->pBase ? item->pBase->id : 0; }

// Index of the last item of the list with that base id, 0 when none.
int LastIndexOf(xnList* items, int baseId) {
    int found = 0;
    for (int i = 0; i < items->nCount; i++)
        if (BaseId(static_cast<ItemObj*>(items->pItems[i])) == baseId) found = i;
    return found;
}

// What the equipment-feeding window admits: bag equipment of some quality, no fashion.
// The piece chosen for the star upgrade is not fodder.
bool FeedingItem(ItemObj* item, void*) {
    // _EatStep uses an index in the filtered list as a cell number, so a change to this test
    // shifts the cell the guide points at.
    return item && item->pBase && item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG &&
           item != EquipStarMenu::sLvUpEquipObj && item->pBase->quality > 0 && item->pBase->type == 2 &&
           item->pBase->slot != 9;
}

// While stepId equals step and the window is open, baseId names the item or activity to look for,
// and next is the step that follows. A negative baseId goes by job too, through the book table in
// _BagSteps.
struct StepItem {
    int step;
    int baseId;  // 0: by job
    int next;
};
const StepItem kBagSteps[] = {{407, 0, 408},       {802, 30001, 9},     {1502, 30009, 1601},
                              {1920, -1, 2101},    {3805, 30015, 3808}, {7205, 20010, 7208}};
const StepItem kActivitySteps[] = {{4303, 1002, 4305}, {4403, 1003, 4405}, {4503, 1007, 4505}, {4601, 1008, 4605}};

// Allocates with malloc because SetText and the GuideObj destructor give the text back with free.
char* CopyText(const char* s) {
    const size_t n = std::strlen(s);
    char* out = static_cast<char*>(std::malloc(n + 1));
    std::memcpy(out, s, n + 1);
    return out;
}

}  // namespace

// The text fields start as owned empty strings, not null, so they can be compared and freed
// without a test.
GuideObj::GuideObj()
    : id(0), form(CopyText("")), comp(CopyText("")), X(280), Y(50), W(80), H(80), cX(10), cY(10),
      mapId(CopyText("")), map2(CopyText("")), free(0), posX(100), posY(200), next(0), lvlimit(0), eff(0),
      eff2(0), eff2X(500), eff2Y(700), txt(CopyText("")), txtX(530), txtY(140), shownForm(nullptr) {}

GuideObj::~GuideObj() {
    std::free(form);
    std::free(comp);
    std::free(mapId);
    std::free(map2);
    std::free(txt);
}

void GuideObj::SetText(char*& field, const char* value) {
    // The copy is made before the old text is freed, so value may point into the field itself.
    char* copy = CopyText(value ? value : "");
    std::free(field);
    field = copy;
}

// Reads the saved progress, then the table. When the table doesn't open it returns early, with no
// steps and with the saved values left at 0.
GuideCenter::GuideCenter()
    : current(nullptr), steps(xnList::Create()), stepId(0), savedStep(0), savedQuest(0), savedLevel(0),
      bagCell(0), gatherArmed(0), furyArmed(0), strikeShown(0), activityRow(0), inlayCell(0), eatCell(0),
      dungeonGuideA(0), dungeonGuideB(0), autoPlayOn(0), hudRestore(0), hudMap(0), inlayArmed(0), eatArmed(0),
      itemWatch(0) {
    // 1 marks a row that may still fire, so a new GuideCenter starts with its triggers armed.
    std::memset(oneShot, 1, sizeof(oneShot));
    CfgReader ini("cfg/GuideConfig.txt");
    if (!ini.IsOpen()) return;
    char key[160];
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    if (ProgressKey("A", key, sizeof(key))) savedStep = store->getIntegerForKey(key, 0);
    if (ProgressKey("Aquit", key, sizeof(key))) savedQuest = store->getIntegerForKey(key, 0);
    if (ProgressKey("Alvup", key, sizeof(key))) savedLevel = store->getIntegerForKey(key, 0);
    // Restoring stepId lets the window and kill triggers go on from the saved step even when
    // SetGameSceneGuide finds no step after it.
    if (savedStep > 1) stepId = savedStep;
    for (int i = 0; ini.SetSection(i); ++i) {
        GuideObj* g = new GuideObj();
        g->id = ini.SectionId();
        GuideObj::SetText(g->form, ini.Text("form", ""));
        GuideObj::SetText(g->comp, ini.Text("comp", ""));
        g->X = ini.Int("X", "280");
        g->Y = ini.Int("Y", "50");
        g->W = ini.Int("W", "80");
        g->H = ini.Int("H", "80");
        g->cX = ini.Int("cX", "10");
        g->cY = ini.Int("cY", "10");
        GuideObj::SetText(g->mapId, ini.Text("mapId", ""));
        GuideObj::SetText(g->map2, ini.Text("map2", ""));
        g->free = ini.Int("free", "0");
        g->posX = ini.Int("posX", "100");
        g->posY = ini.Int("posY", "200");
        g->next = ini.Int("next", "0");
        g->lvlimit = ini.Int("lvlimit", "0");
        g->eff = ini.Int("eff", "0");
        g->eff2 = ini.Int("eff2", "0");
        g->eff2X = ini.Int("eff2X", "500");
        g->eff2Y = ini.Int("eff2Y", "700");
        GuideObj::SetText(g->txt, ini.Text("txt", ""));
        // The sign is dropped before the cast; -530 becomes 530 and not a huge unsigned number.
        g->txtX = uint32_t(std::abs(ini.Int("txtX", "530")));
        g->txtY = uint32_t(std::abs(ini.Int("txtY", "140")));
        steps->Add(g);
    }
}

GuideCenter::~GuideCenter() {
    // SetGuide took the current step out of this list, so deleting the list's steps and current
    // frees nothing twice.
    for (int i = 0; i < steps->nCount; ++i) delete static_cast<GuideObj*>(steps->pItems[i]);
    steps->Free();
    delete current;
    // The global may already hold another GuideCenter, so it is cleared only when it points here.
    if (pGuideCenter == this) pGuideCenter = nullptr;
}

// Prefix "A", server 3 and account "acc" give "A3acc_guideid"; snprintf cuts a longer key to size.
// On false, out is left untouched.
bool GuideCenter::ProgressKey(const char* prefix, char* out, int size) {
    if (!g_szLoginAcc) return false;
    // The account is outside text: it goes in as an argument, never as the format.
    std::snprintf(out, size_t(size), "%s%d%s_guideid", prefix, int(g_nServerID), g_szLoginAcc);
    return true;
}

// Writes only to the store. savedStep, savedQuest and savedLevel keep what the constructor read,
// so a new value counts from the next GuideCenter on.
void GuideCenter::_StoreKey(const char* prefix, int value) {
    char key[160];
    if (!ProgressKey(prefix, key, sizeof(key))) return;
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    store->setIntegerForKey(key, value);
    store->flush();
}

// Saved numbers up to 9, except 3, go on at a hundred times their value: 5 resumes at 501, while 3
// resumes at 4, 405 at 406, and 0 starts step 1.
void GuideCenter::SetGameSceneGuide() {
    int s = savedStep;
    if (s <= 9 && s != 3) s *= 100;
    SetGuide(s + 1);
}

// Takes the first step in the list that has this id and a lvlimit not below the player's level: a
// limit of 20 admits level 20 but not 21. When nothing fits, the current step is still dropped,
// while stepId and the store keep the last step that started.
void GuideCenter::SetGuide(int id) {
    if (current && current->id == id) return;
    GuideObj* found = nullptr;
    const int level = PlayerLevel();
    for (int i = 0; i < steps->nCount; ++i) {
        GuideObj* g = static_cast<GuideObj*>(steps->pItems[i]);
        if (g->id == id && g->lvlimit >= level) {
            found = g;
            // Taken out of the list, the object lives on as current and can't be started a second
            // time. The loop stops here because the list has changed under it.
            steps->Delete(i);
            break;
        }
    }
    // An active step that a trigger replaces is dropped; it never runs again in this scene.
    delete current;
    current = found;
    if (!found) return;
    stepId = id;
    _StoreKey("A", id);
}

void GuideCenter::NextGuide() {
    if (!current) return;
    // next must be read before the delete, and current cleared so that SetGuide doesn't free it
    // again. A next that matches no step ends the chain and leaves stepId as it was.
    const int next = current->next;
    delete current;
    current = nullptr;
    SetGuide(next);
}

void GuideCenter::SaveQuitGuide(int questId) { _StoreKey("Aquit", questId); }

// Uses up the row: true the first time, false from then on.
bool GuideCenter::_Fire(int row) {
    if (!oneShot[row]) return false;
    oneShot[row] = 0;
    return true;
}

// Finds the quest's row if it hasn't fired, applies its side effect, then starts its step. Rows
// with onlyUnsaved also store the quest, so a later GuideCenter passes over the one stored last:
// 1008 starts step 7, and if 1008 is what the next GuideCenter reads back, its row is skipped.
void GuideCenter::SetQuestInfoGuide(const void* questInfo) {
    if (!questInfo) return;
    uint16_t quest;
    // The quest id is the first two bytes of the data; memcpy reads them whatever their alignment.
    std::memcpy(&quest, questInfo, sizeof(quest));
    const bool saved = quest == savedQuest;
    struct Row {
        int quest;
        int step;  // 0: none
        bool onlyUnsaved;
    };
    static const Row rows[] = {
        {1013, 0, true},    {1005, 605, true},  {1008, 7, true},    {1037, 1201, true}, {1026, 1401, true},
        {1032, 1501, true}, {1046, 0, true},    {1024, 3001, true}, {1038, 3401, true}, {1015, 3601, true},
        {1405, 3901, true}, {1119, 4001, true}, {1031, 0, false},   {1404, 0, false},   {5011, 0, false},
    };
    for (int i = 0; i < int(sizeof(rows) / sizeof(rows[0])); ++i) {
        const Row& r = rows[i];
        if (r.quest != quest || (r.onlyUnsaved && saved) || !oneShot[kRowQuestInfo + i]) continue;
        oneShot[kRowQuestInfo + i] = 0;
        switch (quest) {
            case 1013: gatherArmed = 1; break;
            case 1037: dungeonGuideA = 1; break;
            case 1026:
                if (pMainInterface)
                    if (DForm* f = pMainInterface->GetDForm("cwchoujiang")) f->Open(1);
                break;
            case 1032:
                // Remembers the map where the quest was reported; Update waits at step 1602 until
                // the player is on a different one.
                hudRestore = 1;
                hudMap = g_pMapCenter ? g_pMapCenter->mapId : 0;
                break;
            case 1046: furyArmed = 1; break;
            case 1405: dungeonGuideB = 1; break;
            // No step starts here. Setting stepId alone is enough to open the kill rule in
            // _SelectTriggers that waits for 5005, and 1404 does the same for 5105.
            case 1031: stepId = 5005; break;
            case 1404: stepId = 5105; break;
            case 5011: itemWatch = 1; break;
            default: break;
        }
        if (r.step) SetGuide(r.step);
        if (r.onlyUnsaved) SaveQuitGuide(quest);
        return;
    }
}

void GuideCenter::SetQuestRemoveGuide(const void* questRemoval) {
    if (!questRemoval) return;
    uint16_t quest;
    std::memcpy(&quest, questRemoval, sizeof(quest));
    for (int i = 0; i < int(sizeof(kRemoveSteps) / sizeof(kRemoveSteps[0])); ++i) {
        if (kRemoveSteps[i].quest != quest || !_Fire(kRowQuestRemove + i)) continue;
        // These two flags let _InlayStep and _EatStep act later, when the chain reaches their step
        // and the window is open. The row of 5011 has step 0 and so only ends the item watch.
        if (quest == 1082) inlayArmed = 1;
        if (quest == 1100) eatArmed = 1;
        if (quest == 5011) itemWatch = 0;
        if (kRemoveSteps[i].step) SetGuide(kRemoveSteps[i].step);
        return;
    }
}

// Runs at level 40 exactly. levelGuide prevents a repeat within the process, and the stored
// "Alvup" value prevents one after a restart.
void GuideCenter::SetUserLvGuide() {
    if (PlayerLevel() != 40 || !g_guideProcess.levelGuide || savedLevel == 40) return;
    SetGuide(6301);
    _StoreKey("Alvup", 40);
    g_guideProcess.levelGuide = 0;
}

// Above level 18 it returns before touching the row; otherwise the row is used up even when there
// is no main menu to play the effect.
void GuideCenter::SetStrikeGuide() {
    if (!oneShot[kRowStrike] || PlayerLevel() > 18) return;
    if (pMainMenu) pMainMenu->PlayEffect(212);
    strikeShown = 1;
    oneShot[kRowStrike] = 0;
}

// The parts share stepId, and any of them may change it, so a later check in the same frame
// already sees the new step.
void GuideCenter::Update() {
    _BagSteps();
    _ActivitySteps();
    UpdateMapCtrl();
    if (dungeonGuideA) {
        _DungeonCheck(1037, 5301, 0);
        _DungeonCheck(1401, 5401, 1);
    }
    if (dungeonGuideB) {
        _DungeonCheck(1405, 5701, 2);
        _DungeonCheck(1406, 5801, 3);
    }
    // The request stays set until the auto menu exists, so it isn't lost when the trigger comes
    // earlier.
    if (autoPlayOn && pMainMenu && pMainMenu->pAutoMenu) {
        pMainMenu->pAutoMenu->SwitchActive(true, 0, 0);
        autoPlayOn = 0;
    }
    if (stepId == 1602 && hudRestore && g_pMapCenter && g_pMapCenter->mapId != hudMap) _ArmHudRestore();
    // An inlay step that has just run ends the work of this frame; the eating step and the item
    // watch get their turn in the next.
    if (_InlayStep()) return;
    _EatStep();
    _ItemWatch();
}

// Shows the fish icon while the view lies in a fishing zone and the player holds the item. As long
// as the item was never seen, the watch goes on; once it has been seen, its absence hides the icon
// and ends the watch.
void GuideCenter::_ItemWatch() {
    constexpr int kFishingMap = 30, kFishingItem = 22000, kFishingQuest = 5011, kFishingStep = 7401;
    if (!itemWatch || !g_pMapCenter || g_pMapCenter->mapId != kFishingMap) return;
    FastEquipMenu* bar = pMainMenu ? pMainMenu->pFastEquipMenu : nullptr;
    DComponent* fish = bar ? bar->pFish : nullptr;
    if (!fish) return;
    const int left = g_pMapCenter->viewLeft, bottom = g_pMapCenter->viewBottom;
    // A left edge of 1000 needs a bottom of at least 1700, and one of 2000 a bottom of at least
    // 2400; beyond 2400 there is no zone.
    const bool inZone = (left <= 1500 && bottom > 1699) || (left >= 1500 && left <= 2400 && bottom > 2399);
    if (!inZone) {
        bar->HideIcon(fish);
        return;
    }
    const bool hasItem = pChar && pChar->itemCenter && pChar->itemCenter->GetItemByTypeID(kFishingItem, 1);
    if (hasItem) {
        if (bar->pFormTips && !bar->pFormTips->bOpened) bar->pFormTips->Open(1);
        if (!fish->bVisible) fish->SetVisible(true);
        // The step is offered once: itemStepNotRun covers this process, and the stored quest
        // covers a later one.
        if (savedQuest != kFishingQuest && g_guideProcess.itemStepNotRun) {
            SetGuide(kFishingStep);
            SaveQuitGuide(kFishingQuest);
            g_guideProcess.itemStepNotRun = 0;
        }
        g_guideProcess.itemNeverSeen = 0;
        return;
    }
    if (g_guideProcess.itemNeverSeen) return;
    bar->HideIcon(fish);
    itemWatch = 0;
}

// Turns the position of the first matching bag item into a page and a cell of 20: position 47 is
// page 2, cell 7. No match counts as position 0. The guide layer builds a component name from
// bagCell, so this has to run before SetGuide shows the step.
void GuideCenter::_LocateBagItem(int baseId) {
    DForm* bag = OpenForm("bag");
    int p = 0;
    if (pChar && pChar->itemCenter) {
        xnList* items = xnList::Create();
        pChar->itemCenter->GetItemInBagByPos(items);
        for (int i = 0; i < items->nCount; i++) {
            ItemObj* item = static_cast<ItemObj*>(items->pItems[i]);
            if (BaseId(item) != baseId) continue;
            p = item->GetVal(ItemObj::VAL_POS);
            break;
        }
        // Gives back the list only; the items stay with the item centre.
        items->Free();
    }
    if (p < 0) p = 0;
    if (p >= 20 && bag) ScrollToPage(bag, "di3", p / 20);
    bagCell = p % 20;
}

void GuideCenter::_BagSteps() {
    if (!OpenForm("bag")) return;
    for (const StepItem& s : kBagSteps) {
        if (stepId != s.step) continue;
        static const int kJobBooks[5] = {0, 35000, 35002, 35001, 35003};
        const int job = PlayerJob();
        int base = s.baseId;
        // Job 2 gives 11000 here. In the book table below, job 3 gives 35001, and a job outside 1
        // to 4 gives 0.
        if (base == 0) base = job * 1000 + 9000;
        if (base < 0) base = job >= 1 && job <= 4 ? kJobBooks[job] : 0;
        _LocateBagItem(base);
        SetGuide(s.next);
        return;
    }
}

void GuideCenter::_ActivitySteps() {
    DForm* list = OpenForm("huodong");
    if (!list) return;
    for (const StepItem& s : kActivitySteps) {
        if (stepId != s.step) continue;
        xnList* open = pChar && pChar->activityCenter ? pChar->activityCenter->pListOpen : nullptr;
        int i = -1;
        for (int k = 0; open && k < open->nCount; k++)
            if (static_cast<GameActivity*>(open->pItems[k])->nID == s.baseId) {
                i = k;
                break;
            }
        // stepId is unchanged, so the search is repeated in later frames until the activity is in
        // the open list.
        if (i < 0) return;
        activityRow = i;
        CCtrlFrame* frame = list->pFrame;
        if (frame && frame->pBasePart && frame->pBasePart->pBase) {
            const int row = frame->pBasePart->pBase->nH;
            // A row past 2 is scrolled until one row is left above it: row 4 at height 100 moves
            // by 300. GuideLayer::_FindRect places its rectangle by the same rule, so the two must
            // change together.
            frame->nMoveY = i > 2 ? row * (i - 1) : -row;
        }
        SetGuide(s.next);
        return;
    }
}

// Stays armed until step 3706 is reached and the window is open, then points at the last matching
// gem. True tells Update that it has acted.
bool GuideCenter::_InlayStep() {
    if (!inlayArmed || stepId != 3706) return false;
    DForm* inlay = OpenForm("xiangqian");
    if (!inlay) return false;
    int i = 0;
    if (pChar && pChar->itemCenter) {
        xnList* gems = xnList::Create();
        pChar->itemCenter->GetItemInBagByType(gems, 5);
        i = LastIndexOf(gems, 20070);
        gems->Free();
    }
    // Index 25 scrolls to page 1 and leaves cell 5. Index 19 is still on page 0, as cell 19.
    if (i + 1 >= 20) ScrollToPage(inlay, "di2", i / 20);
    inlayCell = i % 20;
    SetGuide(3707);
    inlayArmed = 0;
    return true;
}

// Works like _InlayStep, but over the items FeedingItem admits; for job 2 it looks for base id
// 11100.
void GuideCenter::_EatStep() {
    if (!eatArmed || stepId != 6504) return;
    DForm* eat = OpenForm("jinglian");
    if (!eat) return;
    int i = 0;
    if (pChar && pChar->itemCenter) {
        xnList* fodder = xnList::Create();
        pChar->itemCenter->GetItemInBagByFilter(fodder, FeedingItem, nullptr);
        i = LastIndexOf(fodder, PlayerJob() * 1000 + 9100);
        fodder->Free();
    }
    if (i + 1 >= 20) ScrollToPage(eat, "di2", i / 20);
    eatCell = i % 20;
    SetGuide(6505);
    eatArmed = 0;
}

void GuideCenter::_ArmHudRestore() {
    // Back on the map after the lesson: the HUD as a tap on the map leaves it.
    MapEventCenter::CollapseMainPanel();
    hudRestore = 0;
}

// Does nothing until the quest's goals are met, then starts the step at most once per process. The
// second quest of each pair, 1401 or 1406, also switches off the checks of its pair, even if its
// step was shown before.
void GuideCenter::_DungeonCheck(int quest, int step, int flag) {
    if (!pChar || !pChar->questCenter) return;
    ClientQuest* q = pChar->questCenter->GetCurQuest(static_cast<unsigned short>(quest));
    if (!q || !q->byAllMet) return;
    if (g_guideProcess.dungeon[flag]) {
        SetGuide(step);
        g_guideProcess.dungeon[flag] = 0;
    }
    if (quest == 1401) dungeonGuideA = 0;
    if (quest == 1406) dungeonGuideB = 0;
}

// Runs every frame, so the death of a target is noticed as long as it stays selected.
void GuideCenter::UpdateMapCtrl() {
    if (!g_pMapCenter || !g_pMapCenter->selected || !g_pMapCenter->selected->obj) return;
    _SelectTriggers(g_pMapCenter->selected->obj, g_pMapCenter->selected->hostile != 0);
}

// The hostile part starts lessons as soon as a target is selected; the rules after it wait for a
// target's death. stepId is read anew in each rule because SetGuide may just have changed it.
void GuideCenter::_SelectTriggers(MapAIObj* obj, bool hostile) {
    const uint32_t type = obj->typeId;
    const bool dead = obj->hp == 0;
    if (hostile) {
        const EnemyBase* base = obj->typeRecord;
        if (!base && obj->kind == MAPOBJ_MONSTER && EnemyBaseCfg::GetInstance())
            base = EnemyBaseCfg::GetInstance()->GetEnemyBase(int(type));
        // A monster of attack type 3 ends up in this branch whatever its type id, so the step
        // tests in the else branches don't apply to it.
        if (obj->kind == MAPOBJ_MONSTER && base && base->byAtkType == 3) {
            if (type == 1011 && gatherArmed && oneShot[kRowGather]) {
                autoPlayOn = 1;
                SetGuide(2001);
                oneShot[kRowGather] = 0;
            }
        } else if (type == 1001 && stepId == 412) {
            SetGuide(5);
        } else if (type == 1004 && stepId == 112) {
            SetGuide(2);
        } else if (stepId == 2222 && furyArmed) {
            // The fury lesson wants the player's own hand: no guided walk, no auto-play.
            if (g_pMapCommand) g_pMapCommand->guidePoint = nullptr;
            if (pMainMenu && pMainMenu->pAutoMenu && pMainMenu->pAutoMenu->bActive)
                pMainMenu->pAutoMenu->SwitchActive(false, 0, 0);
            SetGuide(2201);
            furyArmed = 0;
        }
    }
    GuideProcessState& p = g_guideProcess;
    const int32_t objId = int32_t(obj->id);
    // Two kills are needed. The first corpse's id becomes the mark, and the next rule asks for a
    // different id, so the same corpse, still selected a frame later, isn't counted as the second.
    // A second target that is alive sets the mark to 5, and the rule keeps waiting for a death at
    // step 3.
    if (p.killMark == 0 && type == 1004 && stepId == 201 && dead) {
        SetGuide(3);
        p.killMark = objId;
    }
    if (p.killMark > 1 && objId != p.killMark && type == 1004 && stepId == 3) {
        if (dead) SetGuide(4);
        p.killMark = 5;
    }
    if (p.killRule[0] && type == 1001 && stepId == 501) {
        if (dead) {
            SetGuide(6);
            p.killRule[0] = 0;
        }
        // Any value but 0 keeps the first kill rule closed until the reset below.
        p.killMark = 8;
    }
    if (type == 5005 && dead && p.killRule[1] && stepId == 5405) {
        if (pChar) pChar->SendCmd(50, 108);
        SetGuide(1301);
        p.killRule[1] = 0;
    }
    if (type == 1010 && dead && p.killRule[2] && stepId == 5005) {
        SetGuide(5001);
        p.killRule[2] = 0;
    }
    if (type == 1135 && dead && p.killRule[3] && stepId == 5105) {
        SetGuide(5101);
        p.killRule[3] = 0;
    }
    // Re-arms the kill mark and the kill rules but not the dungeon flags. This is reached only
    // with a map object selected, so the request waits in byGuideReset until then.
    if (pMainMenu && pMainMenu->byGuideReset) {
        p.killMark = 0;
        std::memset(p.killRule, 1, sizeof(p.killRule));
        pMainMenu->byGuideReset = 0;
    }
}
