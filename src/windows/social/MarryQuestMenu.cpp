/*
 * Shows the couple quest whose id is held in a player flag, with one button that fits its
 * progress. Update goes from flag to id to quest record, then asks the quest centre whether the
 * player holds the quest, and picks the button from that. The commands carry no quest id, only the
 * group and the command number. GoToQuestNpc repeats Update's choice of NPC when "bt4" is clicked,
 * so the two have to stay in step.
 */
#include "windows/social/MarryQuestMenu.h"

#include "data/QuestCfg.h"
#include "data/TransPointCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/MarryClient.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/social/FamilyQuestMenu.h"
#include "world/MapCommand.h"

namespace {

const char kLevelLine[] = "[%d\xbc\xb6]";  // "[%d级]"
const char kCoupleMoney[] = "20";

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickTakeQuest(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryQuestMenu*>(param)->SendQuestCmd(MarryClient::CMD_QUEST_TAKE);
}

void ClickCompleteQuest(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryQuestMenu*>(param)->SendQuestCmd(MarryClient::CMD_QUEST_DONE);
}

void ClickGiveUpQuest(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryQuestMenu*>(param)->SendQuestCmd(MarryClient::CMD_QUEST_GIVE_UP);
}

void ClickGoQuest(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<MarryQuestMenu*>(param)->GoToQuestNpc();
}

// Id 0 stands for no quest and gives null without a lookup, as does a missing quest table.
QuestObj* QuestOf(unsigned short id) {
    QuestCfg* quests = QuestCfg::GetInstance();
    return id && quests ? quests->GetQuestByID(id) : nullptr;
}

ClientQuest* Held(unsigned short id) {
    return pChar && pChar->questCenter ? pChar->questCenter->GetCurQuest(id) : nullptr;
}

}  // namespace

MarryQuestMenu::MarryQuestMenu() {
    pForm = FormLookup::Form("jiehun4");
    // Paired by index with the names below: "bt1" takes, "bt2" completes, "bt3" gives up and "bt4"
    // walks to the NPC.
    void (*const clicks[4])(InterfaceEvent*, void*) = {ClickTakeQuest, ClickCompleteQuest, ClickGiveUpQuest, ClickGoQuest};
    const char* const buttons[4] = {"bt1", "bt2", "bt3", "bt4"};
    for (int i = 0; i < 4; i++)
        if (DComponent* b = FormLookup::Comp(pForm, buttons[i])) b->SetEvent(clicks[i], this);
    for (const char* name : {"zi1", "zi2C8", "zi2", "di2", "rw", "exp", "money", "zi"}) FormLookup::Comp(pForm, name);
}

void MarryQuestMenu::Open(int nEffect) {
    if (pForm) pForm->Open(uint8_t(nEffect));
}

unsigned short MarryQuestMenu::QuestId() {
    const int flag = pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(kQuestFlag) : 0;
    // Only the low 16 bits hold the id: a flag of 0x10005 gives quest 5. A missing player or flag
    // centre gives 0, no quest.
    return static_cast<unsigned short>(flag & 0xFFFF);
}

void MarryQuestMenu::UpViewQuestComp(DForm* form, QuestObj* quest, ClientQuest* current) {
    FamilyQuestMenu::UpViewQuestComp(form, quest, current);
}

void MarryQuestMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    QuestObj* quest = QuestOf(QuestId());
    if (!quest) return;
    // Called before the captions below are set, so the values written there are the ones that
    // remain.
    UpViewQuestComp(pForm, quest, nullptr);
    if (DComponent* exp = pForm->GetComponent("exp")) exp->SetCaptionEx("%d", 1, quest->exp);
    if (DComponent* money = pForm->GetComponent("money")) money->SetCaption(kCoupleMoney, 1);
    if (DComponent* name = pForm->GetComponent("zi2")) name->SetCaptionEx("%s", 0, quest->name.c_str());
    DComponent* bt[4] = {pForm->GetComponent("bt1"), pForm->GetComponent("bt2"), pForm->GetComponent("bt3"),
                         pForm->GetComponent("bt4")};
    // All four are hidden first so that a change of state can't leave the previous button beside
    // the new one.
    for (DComponent* b : bt)
        if (b) b->SetVisible(false);
    const ClientQuest* held = Held(quest->id);
    DComponent* shown;
    // A finished quest is completed here unless a taker NPC is set, and a quest not yet held is
    // taken here unless a giver NPC is set; with an NPC the walk button shows instead. Held but
    // unfinished, it can only be given up.
    if (held && held->byAllMet) shown = quest->takerNpc ? bt[3] : bt[1];
    else if (held) shown = bt[2];
    else shown = quest->giverNpc ? bt[3] : bt[0];
    if (shown) shown->SetVisible(true);
    if (DComponent* lv = pForm->GetComponent("zi")) {
        // A level of 30 reads "[30级]"; at 0 or below the caption is emptied, so no earlier quest's
        // level remains.
        if (quest->level > 0) lv->SetCaptionEx(kLevelLine, 0, int(quest->level));
        else lv->SetCaption("", 0);
    }
}

void MarryQuestMenu::SendQuestCmd(unsigned char cmd) {
    // Nothing is sent without a current quest; the id itself is only tested here and not passed
    // on.
    if (QuestId() == 0 || !pChar) return;
    pChar->SendCmd(MarryClient::kGroup, cmd);
}

void MarryQuestMenu::GoToQuestNpc() {
    QuestObj* quest = QuestOf(QuestId());
    if (!quest) return;
    const ClientQuest* held = Held(quest->id);
    // The giver for a quest not yet held, the taker once all is met, and 0 in between. With giver
    // 7 and taker 9 the target is 7 before taking and 9 after finishing; 0 ends the call with the
    // form still open.
    const int npc = held ? (held->byAllMet ? quest->takerNpc : 0) : quest->giverNpc;
    if (npc == 0) return;
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    if (PathObj* point = npcs ? npcs->GetNpcPath(npc) : nullptr)
        if (g_pMapCommand) g_pMapCommand->CmdPathObj(point);
    // Closes even when no path to the NPC was found.
    if (pForm) pForm->Close();
}
