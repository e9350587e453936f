/*
 * Shows the dream realm's stages as a horizontal strip of pages and starts or sweeps the chosen
 * one. Progress comes from the character's flag center: Update compares it with what is drawn,
 * then rebuilds the pages or animates the newest stage. A click on a stage leads through OpenStart
 * to the stage dialog, whose buttons call StartMCopy or OverMCopy, and both end in SendStage.
 * nShowProgress, the progress already displayed, links the two halves, since it also decides which
 * stages may be swept.
 */
#include "windows/activity/GreenModeMenu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/xnClamp.h"
#include "core/xnTime.h"
#include "data/MCopyConfig.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/GreenAwardMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

constexpr int kListX = 20, kListY = 120, kListW = 915, kListH = 400, kListGap = 55;
constexpr int kPageWidth = 910;  // the strip's page for the pulse and the arrows
constexpr int kDecorations = 5;
constexpr uint8_t kPulse = 50, kPopIn = 40;
constexpr int kVipFreeLevel = 3;

const char kStageDone[] = "\xb8\xc3\xb9\xd8\xbf\xa8\xd2\xd1\xcc\xf4\xd5\xbd\xb3\xc9\xb9\xa6";  // 该关卡已挑战成功
const char kInTeam[] = "\xd7\xe9\xb6\xd3\xd7\xb4\xcc\xac\xcf\xc2\xb2\xbb\xbf\xc9\xcc\xf4\xd5\xbd";  // 组队状态下不可挑战
const char kStageFmt[] = "\xb5\xda%d\xb9\xd8";                                                // 第%d关
const char kFree[] = "\xc3\xe2\xb7\xd1";                                                      // 免费
const char kVipFree[] = "VIP\xc3\xe2\xb7\xd1";                                                // VIP免费
const char kPrice[] = "20";
// Split around the digits, as otherwise "20" would be read as part of the hex escape before it.
// The amount repeats kPrice.
const char kAskPay[] = "\xca\xc7\xb7\xf1\xbb\xa8\xb7\xd1" "20\xd7\xea\xca\xaf\xcc\xf4\xd5\xbd?";  // 是否花费20钻石挑战?

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// Missing character data reads as 0, the same as a stage not yet played.
int StageCounter(int stage) {
    return pChar && pChar->flagCenter ? pChar->flagCenter->GetCPlimitF(uint16_t(GreenModeMenu::kStageBase + stage)) : 0;
}

int Reached() {
    // The result is the newest playable stage, one past the last cleared: 7 cleared gives 8, and
    // no character gives 1. The sum is made in 64 bits so that the largest flag value cannot
    // overflow before the clamp.
    const int cleared = pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(GreenModeMenu::kStageFlag) : 0;
    // A stage is entered by a 16-bit dungeon id: none lies beyond the last such id.
    return int(xnClampI64(int64_t(cleared) + 1, 1, GreenModeMenu::kLastStage));
}

GreenModeMenu* Menu() { return pMainMenu ? pMainMenu->pGreenModeMenu : nullptr; }

void CBFrmGreenMEvent(int page, char* name, void* param) {
    // Only the "x" components react. The test also rejects an empty name, which keeps name[len -
    // 1] below within bounds.
    if (!name || name[0] != 'x' || !param) return;
    const size_t len = std::strlen(name);
    const char last = name[len - 1];
    if (last < '0' || last > '9') return;
    // Pages count from 0 and slots from 1, so "x3" on page 0 is stage 3. The slot is read from a
    // single digit, so kPerPage must stay below 10.
    static_cast<GreenModeMenu*>(param)->OpenStart(GreenModeMenu::kPerPage * page + (last - '0'));
}

void StartMCopyEvent(InterfaceEvent* ev, void* param) {
    // The pointer carries the stage number, which is why the menu is fetched through pMainMenu
    // instead.
    if (IsClick(ev) && Menu()) Menu()->StartMCopy(int(reinterpret_cast<intptr_t>(param)));
}

void OverMCopyEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && Menu()) Menu()->OverMCopy(int(reinterpret_cast<intptr_t>(param)));
}

void ChickGreenAwardEvent(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pGreenAwardMenu) pMainMenu->pGreenAwardMenu->Open();
}

void fun_CBStartGreen(void* param, int answer) {
    // Here the pointer holds the full copy id with kStageBase already added, unlike the stage
    // number in the two click handlers above.
    if (answer == 1) GreenModeMenu::SendStage(GreenModeMenu::kCmdEnter, int(reinterpret_cast<intptr_t>(param)));
}

std::string SlotName(const char* format, int slot) {
    char name[16];
    std::snprintf(name, sizeof name, format, slot);
    return name;
}

std::string DecorationName(int slot, int k) {
    // Slot first, then decoration: slot 2 with k 3 is "t23".
    char name[16];
    std::snprintf(name, sizeof name, "t%d%d", slot, k);
    return name;
}

}  // namespace

GreenModeMenu::GreenModeMenu()
    : pForm(FormLookup::Form("meng")),
      pFormStage(FormLookup::Form("meng2")),
      byDirty(1),
      nShowProgress(0),
      dwPageTick(0),
      byPendingScroll(0) {
    DComponent* base = FormLookup::Comp(pForm, "kuang");
    if (pForm && base) {
        std::vector<DComponent*> children;
        for (int s = 1; s <= kPerPage; s++) {
            // Collects the parts that are repeated on each page. _showSlot and _revealNewest walk
            // the same name patterns, so a new part has to be added in all three places.
            for (const char* format : {"taizi%d", "gk%d", "q%d", "x%d"})
                if (DComponent* c = FormLookup::Comp(pForm, SlotName(format, s).c_str())) children.push_back(c);
            // Decorations are optional: each slot has those the form gives it.
            for (int k = 1; k <= kDecorations; k++)
                if (DComponent* c = pForm->GetComponent(DecorationName(s, k).c_str())) children.push_back(c);
        }
        CCtrlFrame* list = new CCtrlFrame(kListX, kListY, kListW, kListH);
        // The form holds one strip, so the former one is freed before its pointer is overwritten.
        delete pForm->pFrame;
        pForm->pFrame = list;
        list->InitFParts(base, children.data(), int(children.size()));
        list->nSpace = kListGap;
        list->nPageSize = kPageStep;
        list->nPriority = -1;
        list->bHorizontal = true;
        list->SetEventEx(CBFrmGreenMEvent, this);
        for (const char* arrow : {"left", "right"})
            if (DComponent* c = FormLookup::Comp(pForm, arrow)) {
                // The arrows keep the raw strip pointer. They must be set after the strip is
                // created, and again if pFrame is ever replaced.
                c->SetEvent(arrow[0] == 'l' ? MoveFrmLeft : MoveFrmRight, list);
                c->nOrder = 5;
            }
    }
    if (DComponent* c = FormLookup::Comp(pForm, "jl")) c->SetEvent(ChickGreenAwardEvent, this);
    for (const char* c : {"jr", "sdC0", "icon3", "name", "money", "exp", "ci"}) FormLookup::Comp(pFormStage, c);
}

void GreenModeMenu::OpenForm(uint8_t effect) {
    byDirty = 1;
    if (pForm) pForm->Open(effect);
}

void GreenModeMenu::CloseForm() {
    if (pForm) pForm->Close();
}

// True while some cleared stage still has attempts left. The newest, uncleared stage is not looked
// at: with 3 cleared, only stages 1 to 3 are tested.
bool GreenModeMenu::CheckShine() const {
    if (!pChar || !pChar->flagCenter || pChar->level < kOpenLevel) return false;
    const int cleared = pChar->flagCenter->GetFlag(kStageFlag);
    for (int stage = 1; stage <= cleared && stage <= kLastStage; stage++)
        if (StageCounter(stage) < kStageTimes) return true;
    return false;
}

void GreenModeMenu::_showSlot(int page, int slot, bool show) {
    CCtrlFrame* list = pForm->pFrame;
    for (const char* format : {"taizi%d", "gk%d", "x%d", "q%d"})
        if (DComponent* c = list->GetFPComp(page, SlotName(format, slot).c_str())) c->SetVisible(show);
    for (int k = 1; k <= kDecorations; k++)
        if (DComponent* c = list->GetFPComp(page, DecorationName(slot, k).c_str())) c->SetVisible(show);
}

// The newest stage pops in: its decorations one after another, then the stage itself.
void GreenModeMenu::_revealNewest(int reached) {
    CCtrlFrame* list = pForm->pFrame;
    // Stages count from 1, hence the subtraction before dividing and the addition after it: stage
    // kPerPage is the last slot of page 0, and the next stage is slot 1 of page 1.
    const int page = (reached - 1) / kPerPage, slot = (reached - 1) % kPerPage + 1;
    int shown = 0;
    for (int k = 1; k <= kDecorations; k++)
        if (DComponent* c = list->GetFPComp(page, DecorationName(slot, k).c_str())) {
            c->SetVisible(true);
            // Only decorations that exist advance the count, so the actions have no gaps. Three of
            // them take 40, 41 and 42, and the stage's own parts then share 43.
            c->byAction = uint8_t(kPopIn + shown++);
        }
    for (const char* format : {"taizi%d", "gk%d", "x%d", "q%d"})
        if (DComponent* c = list->GetFPComp(page, SlotName(format, slot).c_str())) {
            c->SetVisible(true);
            c->byAction = uint8_t(kPopIn + shown);
        }
}

void GreenModeMenu::Update() {
    if (!pForm || !pForm->bOpened || !pForm->pFrame) return;
    byDirty = 0;
    CCtrlFrame* list = pForm->pFrame;
    const int reached = Reached();
    const int pages = (reached - 1) / kPerPage + 1;
    const uint32_t now = xnGetTickCount();
    if (list->GetFPCnt() != pages) {
        // The first build has no pages before it and stays where it is; only a later change of the
        // page count schedules a scroll to the end.
        if (list->GetFPCnt() > 0) {
            dwPageTick = now;
            byPendingScroll = 1;
        }
        list->SetFPCnt(pages, true, false);
        for (int page = 0; page < pages; page++)
            for (int slot = 1; slot <= kPerPage; slot++) {
                const int stage = kPerPage * page + slot;
                if (DComponent* c = list->GetFPComp(page, SlotName("gk%d", slot).c_str())) c->SetCaptionEx(kStageFmt, 1, stage);
                // The last page can be partly filled, so its slots beyond the reached stage are
                // hidden until progress gets there.
                if (stage > reached)
                    _showSlot(page, slot, false);
                else if (DComponent* q = list->GetFPComp(page, SlotName("q%d", slot).c_str()))
                    q->byAction = kPulse;
            }
    } else if (nShowProgress < reached) {
        // nShowProgress is 0 until the first pass through here, so stages reached earlier appear
        // without animation. When a new stage also adds a page, one Update rebuilds the strip and
        // the next comes here to animate it.
        if (nShowProgress != 0) _revealNewest(reached);
        nShowProgress = reached;
    }
    // The signed difference stays right when the tick counter wraps: a start at 0xFFFFFFFB and now
    // at 5 gives 10.
    if (byPendingScroll && int32_t(now - dwPageTick) > kScrollDelayMs) {
        // Forward is towards negative offsets here; the move is clamped to the last page.
        list->nMoveX = -pages * kPageStep;
        byPendingScroll = 0;
    }
    // Scrolling forward makes nScrollPos negative. The division drops the remainder, so -900 is
    // still page 0 and -910 is page 1.
    const int page = -list->nScrollPos / kPageWidth;
    // Restarts the pulse on the visible page where no action is set; a pop-in whose code is still
    // there is left alone.
    if (page >= 0 && page < list->GetFPCnt())
        for (int slot = 1; slot <= kPerPage; slot++)
            if (DComponent* q = list->GetFPComp(page, SlotName("q%d", slot).c_str()); q && q->byAction == 0) q->byAction = kPulse;
    if (DComponent* c = pForm->GetComponent("left")) c->SetVisible(page != 0);
    if (DComponent* c = pForm->GetComponent("right")) c->SetVisible(page != pages - 1);
}

void GreenModeMenu::OpenStart(int stage) {
    if (!pChar || pChar->level < kOpenLevel || !pMainMenu) return;
    const int counter = StageCounter(stage);
    // Tips for a finished stage come before the team check, so a player in a team learns first
    // that the stage is done.
    if (counter >= kStageTimes) {
        pMainMenu->PopTipMsg("%s", kStageDone);
        return;
    }
    if (pMainMenu->pTeamMenu && pMainMenu->pTeamMenu->GetTeamedCount() != 0) {
        pMainMenu->PopTipMsg("%s", kInTeam);
        return;
    }
    if (!pFormStage) return;
    void* value = reinterpret_cast<void*>(intptr_t(stage));
    // The dialog is shared by the stages, so its handlers are bound anew to the clicked stage each
    // time.
    if (DComponent* c = pFormStage->GetComponent("jr")) c->SetEvent(StartMCopyEvent, value);
    DComponent* sweep = pFormStage->GetComponent("sdC0");
    if (sweep) sweep->SetEvent(OverMCopyEvent, value);
    MCopyConfig* copies = MCopyConfig::GetInstance();
    MCopyBase* copy = copies ? copies->GetMCopy(uint16_t(kStageBase + stage)) : nullptr;
    // Without a configuration entry the dialog is not opened, as there is no name or reward to
    // show.
    if (!copy) return;
    if (DComponent* c = pFormStage->GetComponent("icon3")) c->SetVisible(stage % kPerPage == 0);
    if (DComponent* c = pFormStage->GetComponent("name")) c->SetCaption(copy->strName.c_str(), 1);
    if (DComponent* c = pFormStage->GetComponent("money")) c->SetCaptionEx("%d", 1, copy->nGold);
    if (DComponent* c = pFormStage->GetComponent("exp")) c->SetCaptionEx("%d", 1, copy->nExp);
    // Sweeping is offered only below the newest stage: with nShowProgress at 8, stage 7 has the
    // button and stage 8 has not.
    if (sweep) sweep->SetVisible(stage < nShowProgress);
    if (DComponent* c = pFormStage->GetComponent("ci")) {
        // The first attempt is free, the second is free from VIP level 3, and otherwise the price
        // is shown. StartMCopy reads this caption back, so the text decides whether the player is
        // asked to pay.
        if (counter == 0)
            c->SetCaption(kFree, 1);
        else if (counter == 1 && pChar->vipLvl >= kVipFreeLevel)
            c->SetCaption(kVipFree, 1);
        else
            c->SetCaption(kPrice, 1);
    }
    pFormStage->Open(2);
}

void GreenModeMenu::StartMCopy(int stage) {
    if (pFormStage) pFormStage->Close();
    // Tested again because the counter may have changed while the dialog stood open.
    if (StageCounter(stage) >= kStageTimes || !pChar || pChar->level < kOpenLevel) return;
    DComponent* price = pFormStage ? pFormStage->GetComponent("ci") : nullptr;
    // The caption set by OpenStart is the only record of the price. It must equal kPrice exactly;
    // with different text the stage would be entered without the question.
    if (price && price->szCaption && std::strcmp(price->szCaption, kPrice) == 0) {
        if (pMainMenu) pMainMenu->PopAskMsgBox(kAskPay, fun_CBStartGreen, reinterpret_cast<void*>(intptr_t(kStageBase + stage)), 1);
        return;
    }
    SendStage(kCmdEnter, kStageBase + stage);
}

void GreenModeMenu::OverMCopy(int stage) {
    if (pFormStage) pFormStage->Close();
    // Repeats the condition of the sweep button, so a stage that is not yet passed sends nothing.
    if (StageCounter(stage) >= kStageTimes || stage >= nShowProgress) return;
    SendStage(kCmdSweep, kStageBase + stage);
}

void GreenModeMenu::SendStage(uint8_t cmd, int copyId) {
    if (!pChar) return;
    // Entering and sweeping share one layout: a two-byte body with the copy id at offset 0. The id
    // has to fit in 16 bits, which is what the upper limit in Reached ensures.
    PacketWriter w(UserData::kGroup, cmd, 2);
    w.PutU16(0, uint16_t(copyId));
    pChar->SendPacket(w.Packet());
}
