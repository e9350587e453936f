/*
 * Builds the quest log, the NPC quest dialog and the HUD tracker from the two lists of the
 * player's quest center: pListCur for quests under way and pListCanAcc for offers. Rows carry a
 * pointer as tag, and a click reads it back to choose the quest to show or the place to walk to.
 * Buttons only send a request; nothing here edits the lists, and the views follow when byChanged
 * is set. Update must look at that flag for the log before _updateQuickTrack clears it.
 */
#include "windows/hud/MissionMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DescExpand.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/QuestCfg.h"
#include "data/TransPointCfg.h"
#include "net/PacketWriter.h"
#include "state/ClientQuestCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "state/PlayerPacket.h"
#include "state/StateCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MiniMapMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"

namespace {

namespace PP = PlayerPacket;

// "等级达到20级开启。。。"
const char kPageLevelTip[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "20\xbc\xb6\xbf\xaa\xc6\xf4\xa1\xa3\xa1\xa3\xa1\xa3";  // 等级达到20级开启。。。
// Level 20 gives "[20级]". A hex escape runs on through following hex digits, so a byte followed by
// a digit or a letter a to f needs the literal split, as the tip above does before its 20.
const char kLevelFmt[] = "[%d\xbc\xb6]";                       // "[%d级]"
const char kItemGoal[] = "\xce\xef\xc6\xb7";                    // "物品"
const char kSpecial[] = "\xcc\xd8\xca\xe2";                     // "特殊"
const char kDone[] = "(\xcd\xea\xb3\xc9)";                      // "(完成)"
const char kNotDone[] = "(\xce\xb4\xcd\xea\xb3\xc9)";           // "(未完成)"
const char kLevelNeed[] = "(\xb5\xc8\xbc\xb6%d\xbf\xc9\xbd\xd3)"; // "(等级%d可接)"
const char kCanAccept[] = "(\xbf\xc9\xbd\xd3)";                 // "(可接)"
// "任务变身失效，任务失败"
const char kShapeLost[] = "\xc8\xce\xce\xf1\xb1\xe4\xc9\xed\xca\xa7\xd0\xa7\xa3\xac\xc8\xce\xce\xf1\xca\xa7\xb0\xdc";  // 任务变身失效，任务失败

// Besides naming the row template, this component's caption tells what a tracker row's tag is: an
// empty caption means a PathObj, a blank " " means a QuestObj. CBFrameTraceEvent casts the tag by
// it, so caption and tag must be set together.
const char kTrackBase[] = "t1";
const char* const kTrackParts[] = {"q1", "name1", "wc1"};
const char kLogBase[] = "mb";
const char* const kLogParts[] = {"zi2", "zi"};
// The tracker list's size; it starts at the row template's place on "main7" and ends with it.
constexpr int kTrackW = 200, kTrackH = 220;
constexpr int kLogX = 15, kLogY = 200, kLogW = 510, kLogH = 380;

// Null before the player exists, so callers test the result before using the lists.
ClientQuestCenter* quests() { return pChar ? pChar->questCenter : nullptr; }

// Only sends the quest id under the given command and leaves the local lists as they are. Without
// a player nothing is sent.
void sendQuestRequest(uint8_t cmd, uint16_t quest) {
    if (!pChar) return;
    PacketWriter w(PP::kGroup, cmd, PP::kQuestReqSize);
    w.PutU16(PP::kQuestReqId, quest);
    pChar->SendPacket(w.Packet());
}

// Turns a page index into the quest kind it lists: pages 0, 1, 2, 3 give kinds 0, 1, 4, 3.
uint8_t pageType(uint8_t page) { return page == 2 ? 4 : page; }

// The text with the player's name put in; "" when nothing was replaced (the caller shows
// the text as it is). Texts past the replacement limit are never replaced.
bool replaceName(const std::string& text, std::string& out) {
    char buf[DESC_OUT_SIZE] = {0};
    if (!gfun_ReplaceTxtName(text.c_str(), buf)) return false;
    out = buf;
    return true;
}

// Appends one text to a rich text under the given id. A text in which the name was replaced is
// always white; an unchanged one is green only when greenWhenPlain is set.
void addReplaced(SpecialTextCenter* st, int id, bool newLine, const std::string& text, bool greenWhenPlain) {
    std::string replaced;
    if (replaceName(text, replaced))
        st->AddSText(id, 0, newLine, replaced.c_str(), 255, 255, 255);
    else if (greenWhenPlain)
        st->AddSText(id, 0, newLine, text.c_str(), 10, 220, 10);
    else
        st->AddSText(id, 0, newLine, text.c_str(), 255, 255, 255);
}

// Npc 0 stands for "no NPC" in the quest data and gives null without a lookup.
PathObj* npcPath(int npc) {
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    return npc && npcs ? npcs->GetNpcPath(npc) : nullptr;
}

PathObj* monsterPath(int id) {
    MonsterPathLeadCfg* mons = MonsterPathLeadCfg::GetInstance();
    return mons ? mons->GetPathObj(id) : nullptr;
}

// Counts as 0 while there is no player or item center, so goal texts can still be built.
int bagCount(int item) { return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(item, 1) : 0; }

// A missing form or component is skipped, which lets one list of names serve forms that have only
// some of them.
void setVisible(DForm* form, const char* name, bool show) {
    if (DComponent* c = form ? form->GetComponent(name) : nullptr) c->SetVisible(show);
}

// Shows the NPC's standing figure, with its skin taken from the path entry: skin 7 loads
// "skin/7/1.plist" and plays "skin/7/stand/5". An NPC without a path entry leaves the model as it
// was.
void showModel(DComponent* model, int npc) {
    PathObj* path = npcPath(npc);
    if (!model || !path) return;
    char sheet[48], action[48];
    std::snprintf(sheet, sizeof sheet, "skin/%d/1.plist", path->nSkin);
    std::snprintf(action, sizeof action, "skin/%d/%s/5", path->nSkin, "stand");
    model->SetCartoonAction(sheet, action, 600, 100, false);
    model->SetVisible(true);
}

// True when the player's own map object has at least one state from 6001 to 6008, both ends
// included. No map object or no state list counts as having none.
bool hasShapeState() {
    MapAIObj* own = UserData::GetMyMapObj();
    if (!own || !own->states) return false;
    for (int s = MissionMenu::kShapeStateMin; s <= MissionMenu::kShapeStateMax; s++)
        if (own->states->CheckState(uint16_t(s))) return true;
    return false;
}

} // namespace

// The dialog's and the log's components are looked up through pForm and pFormDlg inside the
// initializer list. Members are initialized in declaration order, so those two must stay declared
// before the components.
MissionMenu::MissionMenu()
    : pForm(FormLookup::Form("mission")), pFormDlg(FormLookup::Form("renwu")), pDlgBtn(FormLookup::Comp(pFormDlg, "bt")),
      pDlgModel(FormLookup::Comp(pFormDlg, "model")), pPageBtn(), pTabCanAcc(FormLookup::Comp(pForm, "p1")),
      pTabAcc(FormLookup::Comp(pForm, "p2")), pTrackFrame(nullptr), byPage(0), byAccepted(0), pSelQuest(nullptr),
      pLogFrame(nullptr) {
    if (pFormDlg) pFormDlg->byZOrder = 11;
    char name[16];
    // Component names count from 1 and indexes from 0: pPageBtn[0] is "page1". MissionTypeEvent
    // parses the name back into the index, so the two must agree.
    for (int i = 0; i < kPages; i++) {
        std::snprintf(name, sizeof name, "page%d", i + 1);
        pPageBtn[i] = FormLookup::Comp(pForm, name);
        if (pPageBtn[i]) pPageBtn[i]->SetEvent(MissionTypeEvent, this);
    }
    if (pTabCanAcc) pTabCanAcc->SetEvent(MissionAcptEvent, this);
    if (pTabAcc) pTabAcc->SetEvent(MissionAcptEvent, this);
    // The four buttons of the log. SetSelQuest shows and hides them by the same names, so a new
    // order here must be matched there.
    static const struct { const char* name; void (*fn)(InterfaceEvent*, void*); } kButtons[] = {
        {"bt1", MissionAcceptEvent}, {"bt2", MissionCompleteEvent}, {"bt3", MissionGiveUpEvent}, {"bt4", MissionGotoEvent}};
    for (const auto& b : kButtons)
        if (DComponent* c = FormLookup::Comp(pForm, b.name)) c->SetEvent(b.fn, this);

    if (DForm* hud = FormLookup::Form("main7")) {
        DComponent* row = FormLookup::Comp(hud, kTrackBase);
        // Without the template row the list starts at 0,0. With y at 150, a panel 300 high leaves
        // 150 for the list, one 500 high gives the full 220, and one that doesn't reach past y
        // also keeps 220.
        const int x = row ? row->nX : 0, y = row ? row->nY : 0;
        // The HUD panel may be shorter than the list: the list ends with it.
        const int h = hud->nHeight > y && hud->nHeight - y < kTrackH ? hud->nHeight - y : kTrackH;
        pTrackFrame = gfun_AttachList(hud, x, y, kTrackW, h, kTrackBase, kTrackParts, 3);
        if (pTrackFrame) {
            pTrackFrame->nSpace = 6;
            pTrackFrame->nPageSize = 56;
            if (DComponent* c = pTrackFrame->pBasePart ? pTrackFrame->pBasePart->GetDComp("name1") : nullptr) c->nFontSize = 20;
            if (DComponent* c = pTrackFrame->pBasePart ? pTrackFrame->pBasePart->GetDComp("wc1") : nullptr) c->nFontSize = 18;
            // The callback parameter is the list itself, not the menu; CBFrameTraceEvent casts it
            // to CCtrlFrame and finds the menu through pMainMenu.
            pTrackFrame->SetEventAdv(CBFrameTraceEvent, pTrackFrame);
        }
    }
    if (pForm) {
        pLogFrame = gfun_AttachList(pForm, kLogX, kLogY, kLogW, kLogH, kLogBase, kLogParts, 2);
        if (pLogFrame) {
            pLogFrame->nSpace = 14;
            pLogFrame->nPageSize = 66;
            if (CCtrlFPart* tpl = pLogFrame->pBasePart) {
                if (DComponent* c = tpl->GetDComp("zi2")) {
                    c->nFontSize = 26;
                    c->SetSprColor(200, 180, 33);
                }
                if (DComponent* c = tpl->GetDComp("zi")) c->nFontSize = 26;
            }
            // A starting count only: SetViewQuest at the end of the constructor sets the real
            // number of rows.
            pLogFrame->SetFPCnt(5, false, false);
            pLogFrame->SetEventEx(CBFrameMissionEvent, this);
        }
    }
    if (DComponent* story = FormLookup::Comp(pFormDlg, "zi2"))
        if (story->pSText) {
            story->pSText->byFontSize = 20;
            story->pSText->ClearSText();
        }
    // Must come last, since it uses the page buttons, the tabs and the log list set up above.
    SetViewQuest(0, false);
}

MissionMenu::~MissionMenu() {}

// The recheck runs before SetViewQuest reads the offers. The log opens on the accepted tab when
// any quest is under way, but on the page last viewed, so that page may still have no rows.
void MissionMenu::Open() {
    if (!pForm) return;
    pForm->Open(2);
    ClientQuestCenter* qc = quests();
    if (qc) qc->ReCheckCanAccept();
    SetViewQuest(byPage, qc && qc->pListCur->nCount > 0);
}

void MissionMenu::Close() {
    if (pForm) pForm->Close();
}

// The log's test has to stay ahead of _updateQuickTrack, which clears byChanged after its rebuild;
// swapped, an open log would miss the change. The redraw goes through SetViewQuest and so moves
// the selection back to the first row.
void MissionMenu::Update() {
    ClientQuestCenter* qc = quests();
    if (pForm && pForm->bOpened && qc && qc->byChanged) SetViewQuest(byPage, byAccepted != 0);
    _updateQuickTrack();
}

// Rebuilds the log in three steps: tint the page and tab buttons, collect the matching quests in a
// temporary list, then write one row for each. A page of 4 or more falls back to page 0.
void MissionMenu::SetViewQuest(unsigned char page, bool accepted) {
    if (page >= kPages) page = 0;
    byPage = page;
    byAccepted = accepted ? 1 : 0;
    const uint8_t type = pageType(page);
    for (int i = 0; i < kPages; i++)
        if (pPageBtn[i]) {
            const int tint = i == page ? 255 : 127;
            pPageBtn[i]->SetSprColor(tint, tint, tint);
        }
    if (pTabAcc) pTabAcc->SetSprColor(accepted ? 255 : 127, accepted ? 255 : 127, accepted ? 255 : 127);
    if (pTabCanAcc) pTabCanAcc->SetSprColor(accepted ? 127 : 255, accepted ? 127 : 255, accepted ? 127 : 255);

    xnList* shown = xnList::Create();
    if (ClientQuestCenter* qc = quests()) {
        // Accepted quests come wrapped in a ClientQuest, whose pQuest may be null and is then
        // passed over. On pages 1 and 3 the kind is only tested against 0 and 4, so an accepted
        // quest of kind 2 is listed on both.
        if (accepted) {
            for (int i = 0; i < qc->pListCur->nCount; i++) {
                QuestObj* q = static_cast<ClientQuest*>(qc->pListCur->pItems[i])->pQuest;
                if (!q) continue;
                // Pages 1 and 3 share every kind that has no page of its own.
                const bool take = (page == 0 || page == 2) ? q->kind == type : (q->kind != 0 && q->kind != 4);
                if (take) shown->Add(q);
            }
        } else {
            for (int i = 0; i < qc->pListCanAcc->nCount; i++) {
                QuestObj* q = static_cast<QuestObj*>(qc->pListCanAcc->pItems[i]);
                if (!q || q->kind != type || q->line == 0) continue;
                // One offer per line: the first of the line in the center's order.
                if (!qc->CheckQuestByLine(q->line, shown)) shown->Add(q);
            }
        }
    }
    if (pLogFrame) {
        pLogFrame->SetFPCnt(shown->nCount, false, false);
        for (int i = 0; i < shown->nCount; i++) {
            QuestObj* q = static_cast<QuestObj*>(shown->pItems[i]);
            pLogFrame->SetFPCompCaption(i, "zi2", q->name.c_str(), 0);
            if (DComponent* lv = pLogFrame->GetFPComp(i, "zi")) {
                // Level 0 blanks the caption, because the row may still hold the level of a quest
                // shown there before.
                if (q->level)
                    lv->SetCaptionEx(kLevelFmt, 1, int(q->level));
                else
                    lv->SetCaption("", 1);
            }
            // SetSelQuest casts this tag back to QuestObj, so log rows must never be tagged with
            // another type.
            pLogFrame->SetFPTag(i, q);
        }
    }
    // Only the temporary list is done with; the row tags go on pointing at the quests.
    shown->Free();
    SetSelQuest(0);
}

// Takes the quest from the row's tag, fills the detail part, then shows only the buttons that fit
// its state. All four are hidden first so that none is left from the previous selection; a null
// tag stops there.
void MissionMenu::SetSelQuest(int row) {
    pSelQuest = pLogFrame ? static_cast<QuestObj*>(pLogFrame->GetFPTag(row)) : nullptr;
    UpViewQuestComp(pForm, pSelQuest, nullptr);
    DComponent* bt[4];
    for (int i = 0; i < 4; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "bt%d", i + 1);
        bt[i] = pForm ? pForm->GetComponent(name) : nullptr;
        if (bt[i]) bt[i]->SetVisible(false);
    }
    if (!pSelQuest) return;
    ClientQuestCenter* qc = quests();
    ClientQuest* cur = qc ? qc->GetCurQuest(pSelQuest->id) : nullptr;
    if (cur) {
        // A finished quest with a taker NPC gets the go-to button, since it is handed in at the
        // NPC; without one it can be completed from the log. Unfinished quests get neither.
        if (cur->byAllMet) {
            DComponent* go = pSelQuest->takerNpc ? bt[3] : bt[1];
            if (go) {
                go->SetVisible(true);
                go->SetPosX(550, 0);
            }
        }
        // Giving up is possible for each quest under way. The button stands at 728 beside the
        // hand-in or go-to button at 550, or at 642 when it is alone.
        if (bt[2]) {
            bt[2]->SetVisible(true);
            bt[2]->SetPosX(cur->byAllMet ? 728 : 642, 0);
        }
    } else {
        // The same choice for an offer: go to the giver NPC if there is one, else accept directly.
        DComponent* go = pSelQuest->giverNpc ? bt[3] : bt[0];
        if (go) go->SetVisible(true);
    }
}

// Fills the detail components for both the log and the NPC dialog, which share component names.
// The parameter current matters only for the talk text, where it selects the hand-in lines; with
// null the giver's lines are used.
void MissionMenu::UpViewQuestComp(DForm* form, QuestObj* quest, ClientQuest* current) {
    if (!form) return;
    // "jb" goes with the money it marks: without a quest no reward coin is left standing.
    static const char* const kDetail[] = {"zi1", "gezi1", "gezi2", "icon1", "icon2", "zi2C8", "zi2", "di2", "rw", "exp", "money", "jb"};
    for (const char* name : kDetail) {
        // The log's row template shares a name with a detail text; it stays the list's.
        if (form == pForm && pLogFrame && std::strcmp(name, kLogParts[0]) == 0) continue;
        setVisible(form, name, quest != nullptr);
    }
    if (!quest) return;

    if (DComponent* goals = form->GetComponent("zi1"))
        if (SpecialTextCenter* st = goals->pSText) {
            st->ClearSText();
            st->byFontSize = 20;
            // The goal text takes id 1 and the goals follow from 2, each on a new line. With
            // greenWhenPlain set, a text without the player's name has the same green as the goals
            // below.
            addReplaced(st, 1, false, quest->takerText, true);
            int id = 2;
            for (int i = 0; i < quest->pListTarget->nCount; i++) {
                QuestTarget* t = static_cast<QuestTarget*>(quest->pListTarget->pItems[i]);
                char line[256];
                // Collect goals show only the word for items, without text or amount; other kinds
                // show both, such as "text:  10".
                if (t->kind == QUEST_TARGET_COLLECT || t->kind == QUEST_TARGET_COLLECT_COUNTED)
                    std::snprintf(line, sizeof line, "%s", kItemGoal);
                else
                    std::snprintf(line, sizeof line, "%s:  %d", t->text.c_str(), int(t->amount));
                st->AddSText(id++, 0, true, line, 10, 220, 10);
            }
        }
    DComponent* exp = form->GetComponent("exp");
    DComponent* money = form->GetComponent("money");
    // Only when both rewards are zero do the two fields read "特殊". If just one is zero it is shown
    // as 0 beside the other.
    if (quest->exp == 0 && quest->gold == 0) {
        if (exp) exp->SetCaption(kSpecial, 1);
        if (money) money->SetCaption(kSpecial, 1);
    } else {
        if (exp) exp->SetCaptionEx("%d", 1, quest->exp);
        if (money) money->SetCaptionEx("%d", 1, quest->gold);
    }
    if (DComponent* jb = form->GetComponent("jb")) jb->SetViewSpr(quest->kind == 4 ? "MB_RONGYU1.png" : "MB_MONEY.png");

    DComponent* icons[2] = {form->GetComponent("icon1"), form->GetComponent("icon2")};
    DComponent* cells[2] = {form->GetComponent("gezi1"), form->GetComponent("gezi2")};
    // Counts the reward cells used so far. It advances only for rewards that are shown, so skipped
    // ones leave no gap, and the loop stops at the two cells the forms have.
    int filled = 0;
    // Capped at 31 because the job is used below as a shift on a 32-bit mask, where a larger shift
    // is undefined.
    const int job = pChar ? (pChar->job > 31 ? 31 : pChar->job) : 0;
    ItemConfig* items = ItemConfig::GetInstance();
    for (int i = 0; i < quest->pListReward->nCount && filled < 2; i++) {
        QuestReward* r = static_cast<QuestReward*>(quest->pListReward->pItems[i]);
        DComponent* icon = icons[filled];
        // Ids below 10000 don't go through the item table: they are drawn by ShowIcon, with 1 for
        // ids up to 1999 and 0 from 2000 to 9999. The job filter below doesn't apply to them. The
        // component's event and caption are cleared first, as it may have shown an item before.
        if (r->item < 10000) {
            if (icon) {
                icon->SetEvent(nullptr, nullptr);
                icon->SetCaption("", 0);
                SlaveMenuCtrl::ShowIcon(icon, r->item, r->item <= 1999 ? 1 : 0);
            }
            filled++;
            continue;
        }
        // The reward list then holds items for several jobs, and only those whose mask has the
        // player's bit are kept. For job 2 the bit is 1 << 2 = 4, so a mask of 4 or 6 passes and 3
        // does not. An item without a base entry is skipped.
        if (quest->perJobItems) {
            ItemExBase* base = items ? items->GetItemBase(uint16_t(r->item)) : nullptr;
            if (!base || !(base->jobMask & (1u << job))) continue;
        }
        if (icon) ShowItemInfoOnComp(icon, r->item, r->count);
        filled++;
    }
    // The loop over kDetail made both cells visible, so the unused ones are hidden again here,
    // after the count is known.
    for (int i = 0; i < 2; i++) {
        if (icons[i]) icons[i]->SetVisible(i < filled);
        if (cells[i]) cells[i]->SetVisible(i < filled);
    }

    if (DComponent* story = form->GetComponent("zi2C8"))
        if (SpecialTextCenter* st = story->pSText) {
            st->ClearSText();
            addReplaced(st, 0, false, quest->giverText, false);
        }
    if (DComponent* talk = form->GetComponent("zi2"))
        if (SpecialTextCenter* st = talk->pSText) {
            // Only the first line of the chosen dialogue is shown.
            xnList* lines = current && current->byAllMet ? quest->pListTakerDlg : quest->pListGiverDlg;
            if (lines && lines->nCount > 0) {
                st->ClearSText();
                addReplaced(st, 0, false, *static_cast<std::string*>(lines->pItems[0]), false);
            }
        }
}

// The button is bound to the quest itself rather than to the menu, as TrackAcceptEvent and
// TrackCompleteEvent cast their parameter to QuestObj. Picture and handler are switched together.
// The bound quest must stay alive as long as the button can be clicked.
void MissionMenu::_openDialog(QuestObj* quest, bool complete) {
    if (!pFormDlg) return;
    pFormDlg->Open(2);
    if (pDlgBtn) {
        pDlgBtn->SetViewSpr(complete ? "BT_WANCHENG_RW.png" : "BT_JIESHOU_RW.png");
        pDlgBtn->SetEvent(complete ? TrackCompleteEvent : TrackAcceptEvent, quest);
    }
}

// Hand-ins go before offers: the first finished quest whose taker is this NPC is shown, and offers
// are looked at only when there is none. Returns 0 when the NPC has neither, or when the dialog or
// quest center is missing.
int MissionMenu::CheckNpcQ(int npc) {
    ClientQuestCenter* qc = quests();
    if (!pFormDlg || !qc) return 0;
    for (int i = 0; i < qc->pListCur->nCount; i++) {
        ClientQuest* cur = static_cast<ClientQuest*>(qc->pListCur->pItems[i]);
        if (!cur->pQuest || !cur->byAllMet || cur->pQuest->takerNpc != npc) continue;
        _openDialog(cur->pQuest, true);
        UpViewQuestComp(pFormDlg, cur->pQuest, cur);
        showModel(pDlgModel, npc);
        return 1;
    }
    xnList* offers = xnList::Create();
    for (int i = 0; i < qc->pListCanAcc->nCount; i++) {
        QuestObj* q = static_cast<QuestObj*>(qc->pListCanAcc->pItems[i]);
        if (q && q->giverNpc == npc) offers->Add(q);
    }
    // The empty case must leave before the random pick, whose remainder would divide by zero.
    if (offers->nCount == 0) {
        offers->Free();
        return 0;
    }
    // One of the NPC's offers is picked at random on each call: with 3 offers the index is 0, 1 or
    // 2.
    QuestObj* quest = static_cast<QuestObj*>(offers->pItems[std::rand() % offers->nCount]);
    offers->Free();
    _openDialog(quest, false);
    showModel(pDlgModel, npc);
    UpViewQuestComp(pFormDlg, quest, nullptr);
    return 1;
}

// Walks the goals in order and writes the text of the one it ends at into out. A goal that was
// passed is overwritten by the next, both in out and in the row. Without mark the row number is
// unused, so the caller may give -1.
void MissionMenu::_trackProgress(int row, ClientQuest* cur, bool mark, char* out, int outSize) {
    out[0] = 0;
    QuestObj* q = cur->pQuest;
    for (int i = 0; i < q->pListTarget->nCount; i++) {
        QuestTarget* t = static_cast<QuestTarget*>(q->pListTarget->pItems[i]);
        PathObj* path = nullptr;
        int progress = 0;
        bool counted = true;
        if (t->kind == QUEST_TARGET_KILL) {
            path = monsterPath(t->target);
            // The goal names its counter by index; an index outside the quest's counters, or
            // missing progress data, reads as 0.
            progress = cur->pwProgress && t->counter < q->counterCount ? cur->pwProgress[t->counter] : 0;
        } else if (t->kind == QUEST_TARGET_COLLECT || t->kind == QUEST_TARGET_COLLECT_COUNTED) {
            progress = bagCount(t->target);
            // An item has no place of its own, so the way leads to a monster that drops it: the
            // first drop entry for this item whose monster has a path.
            for (int k = 0; !path && k < q->pListDrop->nCount; k++) {
                QuestDrop* d = static_cast<QuestDrop*>(q->pListDrop->pItems[k]);
                if (d->item == t->target) path = monsterPath(d->monster);
            }
        } else {
            counted = false;
        }
        bool stop = false;
        // Goals that are neither kill nor collect have no number to show. They read "(未完成)" and
        // don't end the walk, so a later goal replaces the text. A count above the amount is cut
        // to it: 12 of 10 shows 10/10 and the walk goes on, while 4 of 10 shows 4/10 and ends it.
        if (!counted)
            std::snprintf(out, size_t(outSize), "%s", kNotDone);
        else if (progress > t->amount)
            std::snprintf(out, size_t(outSize), "%s:%d/%d", t->text.c_str(), int(t->amount), int(t->amount));
        else {
            std::snprintf(out, size_t(outSize), "%s:%d/%d", t->text.c_str(), progress, int(t->amount));
            stop = true;
        }
        if (mark && pTrackFrame) {
            pTrackFrame->SetFPCompCaption(row, "wc1", out, 0);
            // The empty caption declares the tag to be a PathObj. The path may be null, and a
            // click on the row then does nothing.
            pTrackFrame->SetFPCompCaption(row, kTrackBase, "", 0);
            pTrackFrame->SetFPTag(row, path);
            if (path) path->byMark = 3;
        }
        if (stop) break;
    }
}

// Fills the row of a quest under way. Finished quests are green and lead to the taker NPC; for the
// others _trackProgress supplies the text, the tag and the mark.
void MissionMenu::_trackQuest(int row, ClientQuest* cur) {
    QuestObj* q = cur->pQuest;
    DComponent* icon = pTrackFrame->GetFPComp(row, "q1");
    if (icon) icon->SetViewSpr(q->kind == 0 ? "MB_RW1.png" : q->kind == 4 ? "MB_RW5.png" : "MB_RW2.png");
    DComponent* name = pTrackFrame->GetFPComp(row, "name1");
    DComponent* state = pTrackFrame->GetFPComp(row, "wc1");
    if (name) name->SetCaption(q->name.c_str(), 0);
    if (cur->byAllMet) {
        if (name) name->SetSprColor(113, 164, 70);
        if (state) {
            state->SetSprColor(113, 164, 70);
            state->SetCaption(kDone, 0);
        }
        if (q->takerNpc) {
            pTrackFrame->SetFPCompCaption(row, kTrackBase, "", 0);
            PathObj* path = npcPath(q->takerNpc);
            pTrackFrame->SetFPTag(row, path);
            // The quest id is stored on the path because the tag of such a row holds no quest;
            // CBFrameTraceEvent needs it to check for transformation quests.
            if (path) {
                path->byMark = 2;
                path->wQuest = q->id;
            }
        } else {
            // No NPC to walk to: the blank caption marks the tag as a quest, and a click opens the
            // hand-in dialog instead.
            pTrackFrame->SetFPCompCaption(row, kTrackBase, " ", 0);
            pTrackFrame->SetFPTag(row, q);
        }
        return;
    }
    if (name) name->SetSprColor(213, 213, 18);
    if (state) state->SetSprColor(255, 255, 255);
    char text[256];
    _trackProgress(row, cur, true, text, sizeof text);
}

// Fills the row of an offer. If the giver NPC has a path the row leads there, otherwise it is
// tagged with the quest so that a click opens the accept dialog.
void MissionMenu::_trackQBase(int row, QuestObj* q) {
    if (DComponent* icon = pTrackFrame->GetFPComp(row, "q1"))
        icon->SetViewSpr(q->kind == 0 ? "MB_RW1.png" : q->kind == 4 ? "MB_RW5.png" : "MB_RW2.png");
    if (DComponent* name = pTrackFrame->GetFPComp(row, "name1")) {
        name->SetCaption(q->name.c_str(), 0);
        name->SetSprColor(11, 161, 216);
    }
    if (DComponent* state = pTrackFrame->GetFPComp(row, "wc1")) {
        // A player below the quest's level sees it in grey with the level needed: at level 15 a
        // level 20 quest reads "(等级20可接)".
        if (pChar && pChar->level < q->level) {
            state->SetSprColor(111, 111, 122);
            state->SetCaptionEx(kLevelNeed, 0, int(q->level));
        } else {
            state->SetSprColor(11, 161, 216);
            state->SetCaption(kCanAccept, 0);
        }
    }
    PathObj* path = npcPath(q->giverNpc);
    if (path) {
        pTrackFrame->SetFPCompCaption(row, kTrackBase, "", 0);
        pTrackFrame->SetFPTag(row, path);
        path->byMark = 1;
    } else {
        pTrackFrame->SetFPCompCaption(row, kTrackBase, " ", 0);
        pTrackFrame->SetFPTag(row, q);
    }
}

// Works in two ways. Without byChanged only the progress texts of quests with byReceived set are
// refreshed; with it, the marks and all rows are built anew.
void MissionMenu::_updateQuickTrack() {
    ClientQuestCenter* qc = quests();
    if (!qc || !pTrackFrame) return;
    if (!qc->byChanged) {
        char text[256];
        for (int i = 0; i < qc->pListCur->nCount; i++) {
            ClientQuest* cur = static_cast<ClientQuest*>(qc->pListCur->pItems[i]);
            if (!cur->pQuest || cur->byAllMet || cur->byReceived != 1) continue;
            // Called without mark so that rows, tags and path marks stay untouched; only the text
            // is wanted here.
            _trackProgress(-1, cur, false, text, sizeof text);
            for (int r = 0; r < pTrackFrame->GetFPCnt(); r++) {
                DComponent* name = pTrackFrame->GetFPComp(r, "name1");
                // Rows are tagged with paths or quest definitions, not with the ClientQuest, so
                // the row is found by comparing the displayed name.
                if (name && name->szCaption && cur->pQuest->name == name->szCaption)
                    pTrackFrame->SetFPCompCaption(r, "wc1", text, 0);
            }
            cur->byReceived = 0;
        }
        return;
    }
    if (pMainMenu && pMainMenu->pMiniMapMenu) pMainMenu->pMiniMapMenu->byDirty = 1;
    // Old marks are reset before the rows are built, because _trackQuest and _trackQBase set the
    // new ones while filling their rows.
    if (NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance()) npcs->ResetMark();
    if (MonsterPathLeadCfg* mons = MonsterPathLeadCfg::GetInstance()) mons->ResetMark();

    xnList* curMain = xnList::Create();
    xnList* curOther = xnList::Create();
    xnList* accMain = xnList::Create();
    xnList* accOther = xnList::Create();
    for (int i = 0; i < qc->pListCur->nCount; i++) {
        ClientQuest* cur = static_cast<ClientQuest*>(qc->pListCur->pItems[i]);
        // Entries without a quest are dropped here, which lets _trackQuest and the line check
        // below use pQuest without testing it.
        if (!cur->pQuest) continue;
        (cur->pQuest->kind == 0 ? curMain : curOther)->Add(cur);
        // The full rebuild writes current progress as well, so a pending text refresh is no longer
        // needed.
        cur->byReceived = 0;
    }
    for (int i = 0; i < qc->pListCanAcc->nCount; i++) {
        QuestObj* q = static_cast<QuestObj*>(qc->pListCanAcc->pItems[i]);
        if (!q || (q->kind != 0 && q->kind != 1 && q->kind != 4)) continue;
        bool lineBusy = false;
        for (int k = 0; q->line && !lineBusy && k < curOther->nCount; k++)
            lineBusy = static_cast<ClientQuest*>(curOther->pItems[k])->pQuest->line == q->line;
        if (lineBusy) continue;
        // Inserting at the front reverses the center's order for kind 0 offers; the other offers
        // keep it.
        if (q->kind == 0)
            accMain->Insert(0, q);
        else
            accOther->Add(q);
    }
    // The count must equal the four loops below, which number the rows through one running index:
    // kind 0 under way, kind 0 offers, then the other quests under way and the other offers.
    pTrackFrame->SetFPCnt(curMain->nCount + accMain->nCount + curOther->nCount + accOther->nCount, false, false);
    int row = 0;
    for (int i = 0; i < curMain->nCount; i++) _trackQuest(row++, static_cast<ClientQuest*>(curMain->pItems[i]));
    for (int i = 0; i < accMain->nCount; i++) _trackQBase(row++, static_cast<QuestObj*>(accMain->pItems[i]));
    for (int i = 0; i < curOther->nCount; i++) _trackQuest(row++, static_cast<ClientQuest*>(curOther->pItems[i]));
    for (int i = 0; i < accOther->nCount; i++) _trackQBase(row++, static_cast<QuestObj*>(accOther->pItems[i]));
    curMain->Free();
    curOther->Free();
    accMain->Free();
    accOther->Free();
    // Cleared only after the rebuild; until the flag is set again, calls take the short path
    // above.
    qc->byChanged = 0;
}

// Reads the page from the clicked component's name: "page3" gives 3 and opens page index 2. Every
// page but the first has to pass the level 20 gate; the tab in use is kept.
void MissionTypeEvent(InterfaceEvent* ev, void* param) {
    MissionMenu* menu = static_cast<MissionMenu*>(param);
    if (!ev || !menu || ev->byEvent != INTERFACE_EVENT_CLICK || !ev->pComponent) return;
    int n = 0;
    if (std::sscanf(ev->pComponent->GetName(), "page%d", &n) != 1 || n < 1 || n > MissionMenu::kPages) return;
    if (n >= 2 && !gfun_LevelGate(20, kPageLevelTip)) return;
    menu->SetViewQuest(uint8_t(n - 1), menu->byAccepted != 0);
}

// Both tabs share this handler: the sender "p2" means accepted, anything else the offers. The page
// stays.
void MissionAcptEvent(InterfaceEvent* ev, void* param) {
    MissionMenu* menu = static_cast<MissionMenu*>(param);
    if (!ev || !menu || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    menu->SetViewQuest(menu->byPage, ev->pComponent == menu->pTabAcc);
}

void MissionAcceptEvent(InterfaceEvent* ev, void* param) {
    MissionMenu* menu = static_cast<MissionMenu*>(param);
    if (!ev || !menu || ev->byEvent != INTERFACE_EVENT_CLICK || !menu->pSelQuest) return;
    sendQuestRequest(PP::REQ_QUEST_ACCEPT, menu->pSelQuest->id);
}

void MissionCompleteEvent(InterfaceEvent* ev, void* param) {
    MissionMenu* menu = static_cast<MissionMenu*>(param);
    if (!ev || !menu || ev->byEvent != INTERFACE_EVENT_CLICK || !menu->pSelQuest) return;
    sendQuestRequest(PP::REQ_QUEST_COMPLETE, menu->pSelQuest->id);
}

void MissionGiveUpEvent(InterfaceEvent* ev, void* param) {
    MissionMenu* menu = static_cast<MissionMenu*>(param);
    if (!ev || !menu || ev->byEvent != INTERFACE_EVENT_CLICK || !menu->pSelQuest) return;
    sendQuestRequest(PP::REQ_QUEST_GIVEUP, menu->pSelQuest->id);
}

// Heads for the NPC that comes next: the giver for an offer, the taker for a finished quest. An
// unfinished quest, or one without that NPC, returns with the log still open.
void MissionGotoEvent(InterfaceEvent* ev, void* param) {
    MissionMenu* menu = static_cast<MissionMenu*>(param);
    if (!ev || !menu || ev->byEvent != INTERFACE_EVENT_CLICK || !menu->pSelQuest) return;
    QuestObj* q = menu->pSelQuest;
    ClientQuestCenter* qc = quests();
    ClientQuest* cur = qc ? qc->GetCurQuest(q->id) : nullptr;
    int npc = 0;
    if (!cur)
        npc = q->giverNpc;
    else if (cur->byAllMet)
        npc = q->takerNpc;
    else
        return;
    if (!npc) return;
    if (PathObj* path = npcPath(npc))
        if (g_pMapCommand) g_pMapCommand->CmdPathObj(path);
    menu->Close();
}

// The parameter is the quest that _openDialog bound to the button, so this works without the log's
// selection.
void TrackAcceptEvent(InterfaceEvent* ev, void* param) {
    QuestObj* q = static_cast<QuestObj*>(param);
    if (!ev || !q || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    sendQuestRequest(PP::REQ_QUEST_ACCEPT, q->id);
}

void TrackCompleteEvent(InterfaceEvent* ev, void* param) {
    QuestObj* q = static_cast<QuestObj*>(param);
    if (!ev || !q || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    sendQuestRequest(PP::REQ_QUEST_COMPLETE, q->id);
}

void CBFrameMissionEvent(int row, char*, void* param) {
    if (MissionMenu* menu = static_cast<MissionMenu*>(param)) menu->SetSelQuest(row);
}

// Press and release switch the row's highlight. A click either opens the quest dialog or starts
// the walk, depending on what the row's tag is.
void CBFrameTraceEvent(InterfaceEvent* ev, int row, char*, void* param) {
    CCtrlFrame* frame = static_cast<CCtrlFrame*>(param);
    if (!ev || !frame) return;
    DComponent* base = frame->GetFPComp(row, kTrackBase);
    if (!base) return;
    if (ev->byEvent == INTERFACE_EVENT_DOWN) {
        base->SetViewSpr("MB_XUANZHONG_RW.png");
        return;
    }
    if (ev->byEvent == INTERFACE_EVENT_UP) {
        base->SetViewSpr("");
        return;
    }
    if (ev->byEvent != INTERFACE_EVENT_CLICK) return;
    MissionMenu* menu = pMainMenu ? pMainMenu->pMissionMenu : nullptr;
    // The blank " " set by _trackQuest or _trackQBase: the tag is a QuestObj. It must be tested
    // before the tag is cast, as the other rows hold a PathObj.
    if (base->szCaption && base->szCaption[0]) {
        QuestObj* q = static_cast<QuestObj*>(frame->GetFPTag(row));
        if (!menu || !q || !menu->pFormDlg) return;
        ClientQuestCenter* qc = quests();
        ClientQuest* cur = qc ? qc->GetCurQuest(q->id) : nullptr;
        menu->_openDialog(q, cur && cur->byAllMet);
        // This dialog is opened without an NPC, so a figure left from an earlier CheckNpcQ is
        // hidden.
        if (menu->pDlgModel) menu->pDlgModel->SetVisible(false);
        menu->UpViewQuestComp(menu->pFormDlg, q, nullptr);
        return;
    }
    PathObj* path = static_cast<PathObj*>(frame->GetFPTag(row));
    if (!path) return;
    // For a path carrying quest 5100 to 5199 the player must still have a transformation state.
    // With quest 5150 and none of the states, the quest is given up, the tip is shown and no walk
    // starts.
    if (path->wQuest >= MissionMenu::kShapeQuestMin && path->wQuest <= MissionMenu::kShapeQuestMax && !hasShapeState()) {
        sendQuestRequest(PP::REQ_QUEST_GIVEUP, path->wQuest);
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kShapeLost);
        return;
    }
    if (g_pMapCommand) g_pMapCommand->CmdPathObj(path);
}
