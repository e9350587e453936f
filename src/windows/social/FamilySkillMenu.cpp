/*
 * Shows the five guild skills with their levels and next costs, and sends the request to learn
 * one. Levels are read from the player record through GetSkillLv, while the cap on learning comes
 * from the guild center. A click on a row's learn part reaches Learn, which sends a packet or pops
 * a tip but never raises the level itself. Update redraws when byDirty is set or the guild
 * center's counter has moved.
 */
#include "windows/social/FamilySkillMenu.h"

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

// Indexed directly by the clamped level, so it needs kMaxLevel + 1 entries; the last is 0 because
// level 10 has no next step. The values are only displayed: Learn does not read them.
const int nHomeSkillCost[11] = {100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 0};

namespace {

namespace FP = FamilyPacket;

const char* const kRowParts[] = {"gezi", "icon", "ms", "name", "learn", "gx", "num", "mb", "x1"};
constexpr int kRowGap = 5, kShownRows = 4;

// The position is the skill number: it also indexes legionNote and is the byte sent by Learn, so
// reordering entries would mislabel skills.
const struct {
    const char* name;
    const char* picture;
} kSkillsShown[FamilySkillMenu::kSkills] = {
    {"\xc9\xfa\xc3\xfc\xc7\xbf\xbb\xaf", "BHSKILL1.png"},  // 生命强化
    {"\xc4\xa7\xb7\xa8\xc7\xbf\xbb\xaf", "BHSKILL2.png"},  // 魔法强化
    {"\xc3\xfc\xd6\xd0\xc7\xbf\xbb\xaf", "BHSKILL3.png"},  // 命中强化
    {"\xc9\xc1\xb1\xdc\xc7\xbf\xbb\xaf", "BHSKILL4.png"},  // 闪避强化
    {"\xb1\xa9\xbb\xf7\xc7\xbf\xbb\xaf", "BHSKILL5.png"},  // 暴击强化
};

const char kLevelFmt[] = "%s%d\xbc\xb6";                                                           // %s%d级
const char kTopLevel[] = "\xb8\xc3\xbc\xbc\xc4\xdc\xd2\xd1\xb5\xbd\xd7\xee\xb8\xdf\xbc\xb6";      // 该技能已到最高级
const char kNeedInstitute[] = "\xd0\xe8\xd2\xaa\xd1\xd0\xbe\xbf\xd4\xba\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd%d\xbc\xb6";  // 需要研究院等级达到%d级

// The prefix "lea" picks out the "learn" part; clicks on the row's other parts do nothing.
void ClickRow(int row, char* name, void* param) {
    if (param && name && std::strncmp(name, "lea", 3) == 0) static_cast<FamilySkillMenu*>(param)->Learn(row);
}

}  // namespace

FamilySkillMenu::FamilySkillMenu() : byDirty(1), dwSeenCnt(0) {
    pForm = FormLookup::Form("juntuan3");
    if (DComponent* row = FormLookup::Comp(pForm, "zi")) {
        // One step is a row plus its gap. With a row 80 high the step is 85 and the frame 4 * 85 =
        // 340, so the fifth skill is reached by scrolling.
        const int step = row->nH + kRowGap;
        // The 9 is the number of entries in kRowParts and must change with it.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, step * kShownRows, "zi", kRowParts, 9)) {
            list->nSpace = kRowGap;
            list->nPageSize = step;
            list->SetEventEx(ClickRow, this);
            list->SetFPCnt(kSkills, false, false);
        }
    }
    FormLookup::Comp(pForm, "num1");
}

void FamilySkillMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

// An invalid skill number or a missing player counts as level 0. The upper clamp keeps
// nHomeSkillCost[lv] within its table.
int FamilySkillMenu::GetSkillLv(int nSkill) const {
    if (!pChar || nSkill < 0 || nSkill >= kSkills) return 0;
    const int lv = pChar->legionNote[nSkill];
    return lv > kMaxLevel ? kMaxLevel : lv;
}

void FamilySkillMenu::Learn(int nSkill) {
    if (!pChar || nSkill < 0 || nSkill >= kSkills) return;
    const int lv = GetSkillLv(nSkill);
    if (lv >= kMaxLevel) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTopLevel);
        return;
    }
    // The institute must be above the present level: from level 3 it has to be at least 4. With an
    // institute of 3, or no guild center, the tip below names level 4.
    if (pLeague && lv < pLeague->byResearchLv) {
        PacketWriter w(FP::kPlayerGroup, FP::REQ_LEARN_SKILL, 1);
        w.PutU8(0, uint8_t(nSkill));
        pChar->SendPacket(w.Packet());
        return;
    }
    if (pMainMenu) pMainMenu->PopTipMsg(kNeedInstitute, lv + 1);
}

void FamilySkillMenu::Update() {
    // Nothing is consumed while the form is closed, so byDirty and the counter difference last
    // until it is open.
    if (!pForm || !pForm->bOpened) return;
    if (pLeague && pLeague->dwUpdateCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwUpdateCnt;
        byDirty = 1;
    }
    if (!byDirty) return;
    byDirty = 0;
    if (CCtrlFrame* list = pForm->pFrame) {
        for (int i = 0; i < kSkills; i++) {
            const int lv = GetSkillLv(i);
            if (DComponent* cp = list->GetFPComp(i, "name")) cp->SetCaptionEx(kLevelFmt, 0, kSkillsShown[i].name, lv);
            // The bonus shown in percent equals the level, so level 4 reads 4%.
            if (DComponent* cp = list->GetFPComp(i, "ms")) cp->SetCaptionEx("%s%d%%", 0, kSkillsShown[i].name, lv);
            if (DComponent* cp = list->GetFPComp(i, "num")) cp->SetCaptionEx("%d", 0, nHomeSkillCost[lv]);
            if (DComponent* cp = list->GetFPComp(i, "mb")) cp->SetVisible(false);
            if (DComponent* cp = list->GetFPComp(i, "icon")) cp->SetViewSpr(kSkillsShown[i].picture);
        }
    }
    if (DComponent* cp = pForm->GetComponent("num1")) cp->SetCaptionEx("%d", 0, pLeague ? pLeague->GetContribute() : 0);
}
