/*
 * Runs the guild quest tab: works out the day's quest and how far the player has got with it,
 * draws its reward, and sends the take, complete and give-up requests. The quest id and the day's
 * count come from player flags, the quest itself from QuestCfg, and the progress from the quest
 * center. Update compares what it sees with the marks last drawn and calls _redraw only on a
 * difference or when byDirty is set. The buttons change no local state; their effect shows once
 * the flags or the held quest have changed.
 */
#include "windows/social/FamilyQuestMenu.h"

#include <cstdio>
#include <string>

#include "core/DescExpand.h"
#include "core/xnClamp.h"
#include "core/xnList.h"
#include "data/QuestCfg.h"
#include "data/TransPointCfg.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "world/MapCommand.h"

const int nHomeQuestAward[10] = {3, 6, 9, 12, 15, 18, 21, 24, 27, 30};

namespace {

namespace FP = FamilyPacket;

constexpr uint8_t kQuestTextSize = 18;
// The texts are GBK bytes written as escapes. In kDayDone the literal is split before 10 because a
// hex escape takes in the hex digits that follow it, and would swallow the 1 and the 0.
const char kItemGoal[] = "\xce\xef\xc6\xb7\xc5\xe4\xd6\xc3";  // 物品配置
// 每天最多领取10次军团任务
const char kDayDone[] = "\xc3\xbf\xcc\xec\xd7\xee\xb6\xe0\xc1\xec\xc8\xa1" "10\xb4\xce\xbe\xfc\xcd\xc5\xc8\xce\xce\xf1";  // 每天最多领取10次军团任务
// These components are shown and hidden together, depending on whether there is a quest to draw.
const char* const kDetail[] = {"zi1", "zi2C8", "zi2", "di2", "rw", "exp", "money"};
// The order is take, complete, give up, go. The handler array in the constructor and the bt
// indices in _redraw both rely on it.
const char* const kButtons[] = {"bt1", "bt2", "bt3", "bt4"};

FamilyQuestMenu* MenuOf(void* param) { return static_cast<FamilyQuestMenu*>(param); }
bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickTake(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Take();
}
void ClickComplete(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Complete();
}
void ClickGiveUp(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->GiveUp();
}
void ClickGo(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Go();
}

// A missing player or flag center reads as 0, which the callers take as no quest and none taken
// today.
int Flag(unsigned short id) { return pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(id) : 0; }

// Only the low 16 bits hold the id: a flag value of 0x10005 gives quest 5.
uint16_t CurrentQuestId() { return uint16_t(Flag(FamilyQuestMenu::kFlagQuest) & 0xffff); }

int TakenToday() { return Flag(FamilyQuestMenu::kFlagTaken); }

// Null for id 0 as well as for an id that the table does not know, so callers need only one check.
QuestObj* QuestOf(uint16_t id) {
    QuestCfg* table = QuestCfg::GetInstance();
    return id && table ? table->GetQuestByID(id) : nullptr;
}

ClientQuest* Held(uint16_t id) { return pChar && pChar->questCenter ? pChar->questCenter->GetCurQuest(id) : nullptr; }

// The text with the player's name put in: white when a name went in, else `plain` colours.
void AddNamed(SpecialTextCenter* st, bool newLine, const std::string& text, bool greenWhenPlain) {
    char out[DESC_OUT_SIZE] = {0};
    if (gfun_ReplaceTxtName(text.c_str(), out))
        st->AddSText(1, 0, newLine, out, 255, 255, 255);
    else if (greenWhenPlain)
        st->AddSText(1, 0, newLine, text.c_str(), 10, 220, 10);
    else
        st->AddSText(1, 0, newLine, text.c_str(), 255, 255, 255);
}

// The body is the quest id at offset 0. Take, Complete and GiveUp differ only in the command byte.
void SendQuest(uint8_t cmd, uint16_t id) {
    if (!pChar) return;
    PacketWriter w(FP::kPlayerGroup, cmd, FP::kQuestIdSize);
    w.PutU16(0, id);
    pChar->SendPacket(w.Packet());
}

}  // namespace

// byDirty starts at 1 so that the first Update with the form open draws, even if the marks happen
// to match.
FamilyQuestMenu::FamilyQuestMenu() : byDirty(1), dwSeenCnt(0), dwSeenState(0) {
    pForm = FormLookup::Form("juntuan5");
    // Handler i goes to kButtons[i], so the two arrays must keep the same order and length.
    void (*const handlers[])(InterfaceEvent*, void*) = {ClickTake, ClickComplete, ClickGiveUp, ClickGo};
    for (int i = 0; i < 4; i++)
        if (DComponent* cp = FormLookup::Comp(pForm, kButtons[i])) cp->SetEvent(handlers[i], this);
    for (const char* c : kDetail) FormLookup::Comp(pForm, c);
}

void FamilyQuestMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

// Works only on the form passed in and is static, so another form with the same component names
// can use it.
void FamilyQuestMenu::UpViewQuestComp(DForm* form, QuestObj* quest, ClientQuest* current) {
    if (!form) return;
    // Comes before the null check so that a call without a quest still hides the details.
    for (const char* name : kDetail)
        if (DComponent* cp = form->GetComponent(name)) cp->SetVisible(quest != nullptr);
    if (!quest) return;
    if (DComponent* goals = form->GetComponent("zi1"))
        if (SpecialTextCenter* st = goals->pSText) {
            st->byFontSize = kQuestTextSize;
            st->ClearSText();
            AddNamed(st, true, quest->takerText, true);
            // AddNamed wrote the heading with id 1, so the targets go on from 2: three targets get
            // 2, 3 and 4.
            int id = 2;
            for (int i = 0; i < quest->pListTarget->nCount; i++) {
                const QuestTarget* t = static_cast<QuestTarget*>(quest->pListTarget->pItems[i]);
                char line[256];
                // Both collecting kinds show one fixed text; other kinds show their own text and
                // amount, such as "name:  5".
                if (t->kind == QUEST_TARGET_COLLECT || t->kind == QUEST_TARGET_COLLECT_COUNTED)
                    std::snprintf(line, sizeof line, "%s", kItemGoal);
                else
                    std::snprintf(line, sizeof line, "%s:  %d", t->text.c_str(), int(t->amount));
                st->AddSText(id++, 0, true, line, 10, 220, 10);
            }
        }
    if (DComponent* story = form->GetComponent("zi2C8"))
        if (SpecialTextCenter* st = story->pSText) {
            st->ClearSText();
            AddNamed(st, false, quest->giverText, false);
        }
    if (DComponent* talk = form->GetComponent("zi2"))
        if (SpecialTextCenter* st = talk->pSText) {
            // The taker's lines are used only for a held quest with its targets met; otherwise the
            // giver speaks. Just the first line of the chosen list is drawn.
            xnList* lines = current && current->byAllMet ? quest->pListTakerDlg : quest->pListGiverDlg;
            // Leaves the whole function, so a block added below would not run for a quest without
            // dialogue.
            if (!lines || lines->nCount == 0) return;
            st->ClearSText();
            AddNamed(st, false, *static_cast<std::string*>(lines->pItems[0]), false);
        }
}

// Packs what the drawing depends on into one word: quest id in bits 0-15, the day's count in bits
// 16-23, and from bit 24 on 0 for not held, 1 for held, 2 for targets met. Quest 5, held and
// unfinished, with three taken gives 0x01030005.
uint32_t FamilyQuestMenu::_state() const {
    const uint16_t id = CurrentQuestId();
    const ClientQuest* held = Held(id);
    const uint32_t quest = held ? (held->byAllMet ? 2u : 1u) : 0u;
    return uint32_t(id) | (uint32_t(TakenToday() & 0xff) << 16) | (quest << 24);
}

void FamilyQuestMenu::_redraw() {
    const uint16_t id = CurrentQuestId();
    QuestObj* quest = QuestOf(id);
    if (!quest) return;
    // Passing no held quest makes this tab show the giver's line at every stage.
    UpViewQuestComp(pForm, quest, nullptr);
    const int taken = TakenToday();
    // Ten quests a day is the normal end of the day: the last award stands for them.
    const int award = nHomeQuestAward[taken < 0 ? 0 : taken > 9 ? 9 : taken];
    const int level = pChar ? pChar->level : 0;
    if (DComponent* cp = pForm->GetComponent("money")) cp->SetCaptionEx("%d", 1, award);
    // The product is taken in 64 bits and clamped afterwards, so it cannot overflow on the way.
    // With 2 taken at level 50 it is 3 * 50 * 50 = 7500.
    if (DComponent* cp = pForm->GetComponent("exp")) cp->SetCaptionEx("%d", 1, xnClampI32((int64_t(taken) + 1) * level * level));
    if (DComponent* cp = pForm->GetComponent("zi2")) cp->SetCaptionEx("%s(%d/10)", 0, quest->name.c_str(), taken);
    DComponent* bt[4];
    // Hide the four first, so that the one chosen below is the only one left showing.
    for (int i = 0; i < 4; i++) {
        bt[i] = pForm->GetComponent(kButtons[i]);
        if (bt[i]) bt[i]->SetVisible(false);
    }
    const ClientQuest* held = Held(id);
    DComponent* shown;
    // A step that has an NPC is done by walking there, so the go button replaces complete or take.
    // A held quest with open targets offers giving up.
    if (held && held->byAllMet)
        shown = quest->takerNpc ? bt[3] : bt[1];
    else if (held)
        shown = bt[2];
    else
        shown = quest->giverNpc ? bt[3] : bt[0];
    if (shown) shown->SetVisible(true);
}

void FamilyQuestMenu::Update() {
    // A closed form returns before the marks are updated, so changes made meanwhile are still
    // noticed after it opens.
    if (!pForm || !pForm->bOpened) return;
    if (pLeague && pLeague->dwUpdateCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwUpdateCnt;
        byDirty = 1;
    }
    const uint32_t state = _state();
    if (state != dwSeenState) {
        dwSeenState = state;
        byDirty = 1;
    }
    if (!byDirty) return;
    byDirty = 0;
    _redraw();
}

void FamilyQuestMenu::Take() {
    const uint16_t id = CurrentQuestId();
    if (!id) return;
    // Refused here with a tip, so no request goes out once ten have been taken.
    if (TakenToday() >= kDayMax) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kDayDone);
        return;
    }
    SendQuest(FP::REQ_TAKE_QUEST, id);
}

void FamilyQuestMenu::Complete() {
    if (const uint16_t id = CurrentQuestId()) SendQuest(FP::REQ_DONE_QUEST, id);
}

void FamilyQuestMenu::GiveUp() {
    if (const uint16_t id = CurrentQuestId()) SendQuest(FP::REQ_GIVE_UP_QUEST, id);
}

void FamilyQuestMenu::Go() {
    const uint16_t id = CurrentQuestId();
    QuestObj* quest = QuestOf(id);
    if (!quest) return;
    const ClientQuest* held = Held(id);
    // A held quest with open targets has no NPC to visit and yields 0, which ends the call with
    // the form still open.
    const int npc = held ? (held->byAllMet ? quest->takerNpc : 0) : quest->giverNpc;
    if (npc == 0) return;
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    if (PathObj* path = npcs ? npcs->GetNpcPath(npc) : nullptr)
        if (g_pMapCommand) g_pMapCommand->CmdPathObj(path);
    // Closes even when no path was found; only the lack of a quest or an NPC keeps the form open.
    if (pForm) pForm->Close();
}
