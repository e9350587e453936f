/*
 * Shows the two guild buildings with their levels and upgrade costs, and asks the server for
 * upgrades. Both Update and Upgrade read the guild state from pLeague, clamp the levels alike and
 * use the same cost tables, so the price shown is the price checked. Upgrade changes nothing
 * locally; a new level appears once pLeague's dwUpdateCnt moves and Update redraws.
 */
#include "windows/social/FamilyBuildMenu.h"

#include <cstring>

#include "net/PacketWriter.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"

// Indexed by the level being left: going from 3 to 4 costs 1000 for the hall and 400 for the
// institute. At level 10 there is no entry, so callers must test for that before indexing.
const int nHomeLvUpRes[10] = {0, 250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000};
const int nHomeInstituteRes[10] = {50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600};

namespace {

namespace FP = FamilyPacket;

const char* const kRowParts[] = {"gezi", "icon", "ms", "name", "tj", "up", "num", "mb", "x1"};
constexpr int kListX = 40, kListY = 230, kListW = 876, kListH = 340, kRowSpace = 11, kScrollStep = 105;
// These row numbers are also the value sent in the upgrade packet, so they cannot be reordered for
// display alone.
constexpr int kHall = 0, kInstitute = 1;

const char kFull[] = "\xd2\xd1\xc2\xfa\xbc\xb6";                                     // 已满级
const char kNone[] = "\xce\xde";                                                      // 无
const char kCostFmt[] = "\xcf\xfb\xba\xc4\xbe\xfc\xcd\xc5\xd7\xca\xd4\xb4%d";        // 消耗军团资源%d
const char kNeedLevelFmt[] = "\xbe\xfc\xcd\xc5\xb5\xc8\xbc\xb6%d";                    // 军团等级%d
const char kInstituteFmt[] = "\xd1\xd0\xbe\xbf\xd4\xba%d\xbc\xb6";                    // 研究院%d级
const char kHallFmt[] = "\xbe\xfc\xcd\xc5\xb5\xc8\xbc\xb6%d\xbc\xb6";                 // 军团等级%d级
// 军团等级不足，无法升级。 (with its final blank)
const char kLowGuild[] = "\xbe\xfc\xcd\xc5\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xc9\xfd\xbc\xb6\xa1\xa3 ";  // 军团等级不足，无法升级。
const char kBuiltOut[] = "\xb8\xc3\xbd\xa8\xd6\xfe\xd2\xd1\xc2\xfa\xbc\xb6";          // 该建筑已满级
const char kNoResource[] = "\xcb\xf9\xd0\xe8\xbe\xfc\xcd\xc5\xd7\xca\xd4\xb4\xb2\xbb\xd7\xe3";  // 所需军团资源不足

// Limits the top end only; a level above 10 is treated as 10, the full level.
int Clamped(int level) { return level > FamilyBuildMenu::kMaxLevel ? FamilyBuildMenu::kMaxLevel : level; }

// The list reports touches on any part of a row; only parts whose name begins with "up" start an
// upgrade.
void ClickRow(int row, char* name, void* param) {
    if (param && name && std::strncmp(name, "up", 2) == 0) static_cast<FamilyBuildMenu*>(param)->Upgrade(row);
}

void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

}  // namespace

FamilyBuildMenu::FamilyBuildMenu() : byDirty(1), dwSeenCnt(0) {
    pForm = FormLookup::Form("juntuan4");
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "zi", kRowParts, 9)) {
        list->nSpace = kRowSpace;
        list->nPageSize = kScrollStep;
        list->SetEventEx(ClickRow, this);
        // The two rows are created once here; Update just fills them.
        list->SetFPCnt(2, false, false);
    }
    FormLookup::Comp(pForm, "res");
}

void FamilyBuildMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

// Checks run from level to resources, and the first that fails shows its tip and ends the call. An
// institute at 3 needs a guild level of at least 4 and 400 resources.
void FamilyBuildMenu::Upgrade(int nRow) {
    if (!pLeague || !pChar || (nRow != kHall && nRow != kInstitute)) return;
    const int guild = Clamped(pLeague->byLv), institute = Clamped(pLeague->byResearchLv);
    int cost;
    if (nRow == kInstitute) {
        if (institute >= guild) return Tip(kLowGuild);
        if (institute > 9) return Tip(kBuiltOut);
        cost = nHomeInstituteRes[institute];
    } else {
        if (guild > 9) return Tip(kBuiltOut);
        cost = nHomeLvUpRes[guild];
    }
    // Having exactly the cost is enough. The tables hold no negative value, so the cast keeps the
    // cost as it is.
    if (pLeague->dwResource < uint32_t(cost)) return Tip(kNoResource);
    PacketWriter w(FP::kGroup, FP::REQ_UPGRADE, FP::kUpgradeSize);
    w.PutU8(0, uint8_t(nRow));
    pChar->SendPacket(w.Packet());
}

void FamilyBuildMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    // A changed counter marks the window dirty even if nobody set byDirty. The counter is compared
    // for inequality, so a wrap does no harm.
    if (pLeague && pLeague->dwUpdateCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwUpdateCnt;
        byDirty = 1;
    }
    // Without a guild the mark stays set, so the first call after pLeague appears draws the
    // window.
    if (!byDirty || !pLeague) return;
    byDirty = 0;
    const int guild = Clamped(pLeague->byLv), institute = Clamped(pLeague->byResearchLv);
    if (DComponent* cp = pForm->GetComponent("res")) cp->SetCaptionEx("%d", 0, int(pLeague->dwResource));
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    if (DComponent* ms = list->GetFPComp(kInstitute, "ms")) {
        if (institute > 9) ms->SetCaption(kFull, 0);
        else ms->SetCaptionEx(kCostFmt, 0, nHomeInstituteRes[institute]);
    }
    if (DComponent* num = list->GetFPComp(kInstitute, "num")) {
        // institute + 1 mirrors the test in Upgrade, which demands a guild level above the
        // institute's: at institute level 3 the row asks for guild level 4.
        if (institute > 9) num->SetCaption(kNone, 0);
        else num->SetCaptionEx(kNeedLevelFmt, 0, institute + 1);
    }
    if (DComponent* cp = list->GetFPComp(kInstitute, "name")) cp->SetCaptionEx(kInstituteFmt, 0, institute);
    if (DComponent* cp = list->GetFPComp(kInstitute, "icon")) cp->SetViewSpr("BHJZ2.png");
    if (DComponent* ms = list->GetFPComp(kHall, "ms")) {
        // The full level is caught before the table is read, as index 10 would lie outside it.
        if (guild > 9) ms->SetCaption(kFull, 0);
        else ms->SetCaptionEx(kCostFmt, 0, nHomeLvUpRes[guild]);
    }
    if (DComponent* cp = list->GetFPComp(kHall, "name")) cp->SetCaptionEx(kHallFmt, 0, guild);
    if (DComponent* cp = list->GetFPComp(kHall, "num")) cp->SetCaption(kNone, 0);
    if (DComponent* cp = list->GetFPComp(kHall, "icon")) cp->SetViewSpr("BHJZ1.png");
    for (int row : {kHall, kInstitute})
        if (DComponent* cp = list->GetFPComp(row, "mb")) cp->SetVisible(false);
}
