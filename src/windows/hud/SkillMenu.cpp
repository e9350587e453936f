/*
 * Runs the skill window: it draws a job's skill tree, opens the popup of a clicked skill and turns
 * its buttons into requests to the server. _openTree binds the rows of one job form, and Update
 * refreshes levels, points and tints on them while the form is open. ViewSkillInfo stores the
 * clicked skill in pShowSkill, which RequestLvUp and SetShortCut then act on, so it has to run
 * before them. Requests change no skill data here; OnSkillLevel redraws the popup once a new level
 * is reported. The free functions at the end are the button and message box callbacks that lead
 * back into the menu.
 */
#include "windows/hud/SkillMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/xnTime.h"
#include "data/SkillConfig.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

namespace PP = PlayerPacket;

// The texts are GBK bytes written as hex escapes, so they do not depend on the encoding of the
// source file. Where a hex digit follows an escape the literal has to be split, as in "\xc3" "3",
// or the escape would swallow the digit.
const char kSelf[] = "\xd7\xd4\xc9\xed";                            // "自身"
const char kNone[] = "\xce\xde";                                    // "无"
const char kCurLevel[] = "\xb5\xb1\xc7\xb0\xb5\xc8\xbc\xb6:";       // "当前等级:"
const char kNextLevel[] = "\xcf\xc2\xd2\xbb\xb5\xc8\xbc\xb6:";      // "下一等级:"
const char kPointCost[] = "  (\xcf\xfb\xba\xc4 %d \xbc\xbc\xc4\xdc\xb5\xe3)";  // "  (消耗 %d 技能点)"
const char kMaxLevel[] = "\xd2\xd1\xc2\xfa\xbc\xb6";                // "已满级"
// "需要 前置技能 [%s] 达到lv.%d"
const char kNeedPre[] = "\xd0\xe8\xd2\xaa \xc7\xb0\xd6\xc3\xbc\xbc\xc4\xdc [%s] \xb4\xef\xb5\xbdlv.%d";  // 需要 前置技能 [%s] 达到lv.%d
// "需要人物等级达到%d级才能学习;且前置技能 [%s] 达到lv.%d"
const char kNeedLvPre[] = "\xd0\xe8\xd2\xaa\xc8\xcb\xce\xef\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd%d\xbc\xb6\xb2\xc5\xc4\xdc\xd1\xa7"  // 需要人物等级达到%d级才能学
                          "\xcf\xb0;\xc7\xd2\xc7\xb0\xd6\xc3\xbc\xbc\xc4\xdc [%s] \xb4\xef\xb5\xbdlv.%d";  // 习;且前置技能 [%s] 达到lv.%d
// "需要人物等级达到%d级才能学习。"
const char kNeedLv[] = "\xd0\xe8\xd2\xaa\xc8\xcb\xce\xef\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd%d\xbc\xb6\xb2\xc5\xc4\xdc\xd1\xa7\xcf\xb0\xa1\xa3";  // 需要人物等级达到%d级才能学习。
const char kNotLearned[] = "\xce\xb4\xd1\xa7\xcf\xb0";              // "未学习"
const char kTipMax[] = "\xb8\xc3\xbc\xbc\xc4\xdc\xd2\xd1\xc2\xfa\xbc\xb6";  // "该技能已满级"
const char kTipLevel[] = "\xd0\xe8\xd2\xaa\xc8\xcb\xce\xef\xb5\xc8\xbc\xb6lv.%d";  // "需要人物等级lv.%d"
// "技能点不足，人物等级每提升1级可获得3点技能点！"
const char kTipPoints[] = "\xbc\xbc\xc4\xdc\xb5\xe3\xb2\xbb\xd7\xe3\xa3\xac\xc8\xcb\xce\xef\xb5\xc8\xbc\xb6\xc3\xbf\xcc\xe1\xc9\xfd"  // 技能点不足，人物等级每提升
                          "1\xbc\xb6\xbf\xc9\xbb\xf1\xb5\xc3" "3\xb5\xe3\xbc\xbc\xc4\xdc\xb5\xe3\xa3\xa1";  // 1级可获得3点技能点！
const char kTipGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";         // "金币不足"
// "需要前置技能 [%s] 达到lv.%d"
const char kTipPre[] = "\xd0\xe8\xd2\xaa\xc7\xb0\xd6\xc3\xbc\xbc\xc4\xdc [%s] \xb4\xef\xb5\xbdlv.%d";  // 需要前置技能 [%s] 达到lv.%d
const char kTipNothingSpent[] = "\xce\xb4\xb7\xd6\xc5\xe4\xbc\xbc\xc4\xdc\xb5\xe3";  // "未分配技能点"
// "35级以下免费, 确定重置?"
const char kAskFree[] = "35\xbc\xb6\xd2\xd4\xcf\xc2\xc3\xe2\xb7\xd1, \xc8\xb7\xb6\xa8\xd6\xd8\xd6\xc3?";  // 35级以下免费, 确定重置?
// "钻石不足，是否前往充值?"
const char kAskRecharge[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb3\xe4\xd6\xb5?";  // 钻石不足，是否前往充值?
// "消耗30钻石, 确定重置?"
const char kAskPay[] = "\xcf\xfb\xba\xc4" "30\xd7\xea\xca\xaf, \xc8\xb7\xb6\xa8\xd6\xd8\xd6\xc3?";  // 消耗30钻石, 确定重置?

SkillCenter* skills() { return pChar ? pChar->skillCenter : nullptr; }

// Gives 0 for a skill that is not learned, for a null skill and when there is no character, so
// callers can compare the result without checks of their own.
int learnedLevel(const SkillBase* skill) {
    SkillCenter* sc = skills();
    SkillObj* obj = sc && skill ? sc->GetSkill(skill->id) : nullptr;
    return obj ? obj->byLv : 0;
}

void setVisible(DForm* form, const char* name, bool show) {
    if (DComponent* c = form ? form->GetComponent(name) : nullptr) c->SetVisible(show);
}

// lvcd is in milliseconds and is cut, not rounded, to tenths: 1250 gives 1250 / 1000 = 1 and 250 /
// 100 = 2, shown as "1.2s". A cooldown of 0 shows the text for none.
void setCooldown(DComponent* time, const SEffLvInfo* lv) {
    if (!time || !lv) return;
    if (lv->lvcd == 0)
        time->SetCaption(kNone, 1);
    else
        time->SetCaptionEx("%d.%ds", 1, lv->lvcd / 1000, lv->lvcd % 1000 / 100);
}

// The line of what learning the first level needs; false when nothing is to be shown.
bool requirementLine(const SkillBase* skill, char* out, size_t size) {
    const SEffLvInfo* first = skill->GetSELv(1, false);
    const int lvlimit = first ? first->lvlimit : 0;
    if (skill->preskillid) {
        SkillConfig* table = SkillConfig::GetInstance();
        SkillBase* pre = table ? table->GetSkillBase(skill->preskillid) : nullptr;
        // The line needs the name of the prerequisite skill, so without its table entry the caller
        // leaves the whole line out.
        if (!pre) return false;
        if (lvlimit == 0)
            std::snprintf(out, size, kNeedPre, pre->name.c_str(), int(skill->preskilllv));
        else
            std::snprintf(out, size, kNeedLvPre, lvlimit, pre->name.c_str(), int(skill->preskilllv));
        return true;
    }
    std::snprintf(out, size, kNeedLv, lvlimit);
    return true;
}

// Decides only how bright a row is drawn. It looks at the prerequisite and the character level for
// the first skill level, not at points or gold; RequestLvUp makes its own checks for the level
// actually asked for. A prerequisite missing from the table counts as level 0.
bool learnable(const SkillBase* skill) {
    if (skill->preskillid && learnedLevel(SkillConfig::GetInstance() ? SkillConfig::GetInstance()->GetSkillBase(skill->preskillid) : nullptr) < skill->preskilllv)
        return false;
    const SEffLvInfo* first = skill->GetSELv(1, false);
    return !first || (pChar && pChar->level >= first->lvlimit);
}

// The slot in the packet counts from 1, and 0 takes the skill off the bar; SetShortCut does the
// conversion.
void sendSkillSlot(uint16_t skill, uint8_t slot) {
    if (!pChar) return;
    PacketWriter w(PP::kGroup, PP::REQ_SKILL_SLOT, PP::kSkillSlotReqSize);
    w.PutU16(PP::kSkillReqId, skill);
    w.PutU8(PP::kSkillSlotReqSlot, slot);
    pChar->SendPacket(w.Packet());
}

SkillMenu* menuOf(void* param) { return static_cast<SkillMenu*>(param); }

} // namespace

SkillMenu::SkillMenu()
    : pShowSkill(nullptr), pFormInfo(FormLookup::Form("skill2")), pFormShortCut(FormLookup::Form("skill3")),
      pSkillIcon(), pSkillLv(), pPulse(), byTab(0), dwLvUpTick(0) {
    char name[16];
    for (int i = 0; i < kJobForms; i++) {
        std::snprintf(name, sizeof name, "zhiye%d", i + 1);
        pFormJob[i] = FormLookup::Form(name);
        if (DComponent* reset = FormLookup::Comp(pFormJob[i], "cz")) reset->SetEvent(CZSkillPnt, this);
        for (const char* caption : {"xue", "yu"})
            if (DComponent* c = FormLookup::Comp(pFormJob[i], caption)) c->nFontSize = 24;
    }
    // Gives the base a form before the first Open picks the one of the character's job.
    pForm = pFormJob[0];
    // Learning and levelling up are the same request: "xx", which FillPopup shows only at level 0,
    // and "sj" share one callback, and RequestLvUp works out the target level.
    if (DComponent* c = FormLookup::Comp(pFormInfo, "xx")) c->SetEvent(SLvUpEvent, this);
    if (DComponent* c = FormLookup::Comp(pFormInfo, "sj")) c->SetEvent(SLvUpEvent, this);
    if (DComponent* c = FormLookup::Comp(pFormInfo, "kj")) c->SetEvent(SOpenSCutEvent, this);
    if (DComponent* c = FormLookup::Comp(pFormInfo, "qc")) c->SetEvent(CancelSettingSkill, this);
    for (int i = 0; pFormShortCut && i < kBarSlots; i++) {
        std::snprintf(name, sizeof name, "%d", i + 1);
        // The callback parameter carries the slot index itself instead of the menu, so
        // SetSCutEvent has to reach the menu through pMainMenu.
        if (DComponent* c = pFormShortCut->GetComponent(name)) c->SetEvent(SetSCutEvent, reinterpret_cast<void*>(intptr_t(i)));
    }
    if (DComponent* c = FormLookup::Comp(pFormShortCut, "min")) c->SetEvent(ClickCancelShortCut, this);
}

void SkillMenu::Open(int effect) {
    const int job = pChar ? pChar->GetJob() : 0;
    // Jobs count from 1 and the forms from 0: job 3 opens pFormJob[2], "zhiye3".
    const bool known = job >= 1 && job <= kJobForms;
    pForm = pFormJob[known ? job - 1 : 0];
    // A character without a job of the four has no tree: the first form shows empty.
    _openTree(uint8_t(known ? job - 1 : 0), effect, known ? job : 0);
}

void SkillMenu::OpenForm(unsigned char tab, int effect) {
    if (tab < kJobForms) _openTree(tab, effect, tab + 1);
}

// Points the row, level and pulse arrays at the components of the form being opened. Update writes
// through these arrays, so they have to be bound again on each change of form. An invalid tab or a
// missing form returns before anything changes.
void SkillMenu::_openTree(unsigned char tab, int effect, int job) {
    if (tab >= kJobForms || !pFormJob[tab]) return;
    byTab = tab;
    DForm* form = pFormJob[tab];
    form->Open(uint8_t(effect));
    SkillConfig* table = SkillConfig::GetInstance();
    char name[16];
    for (int i = 0; i < kSkillRows; i++) {
        std::snprintf(name, sizeof name, "j%d", i + 1);
        pSkillIcon[i] = form->GetComponent(name);
        std::snprintf(name, sizeof name, "n%d", i + 1);
        pSkillLv[i] = form->GetComponent(name);
        if (job == 0) {
            if (pSkillIcon[i]) {
                pSkillIcon[i]->SetViewSpr("");
                // The form may still carry the skills of an earlier opening; dropping the callback
                // keeps a click on an emptied row from opening their popup.
                pSkillIcon[i]->SetEvent(nullptr, nullptr);
            }
            if (pSkillLv[i]) pSkillLv[i]->SetCaption("", 1);
            continue;
        }
        SkillBase* skill = table ? table->GetJobSkill(uint8_t(job), uint8_t(i)) : nullptr;
        if (!skill) continue;
        // Only a starting text with the number of levels; Update replaces the 0 with the learned
        // level.
        if (pSkillLv[i]) pSkillLv[i]->SetCaptionEx("0/%d", 1, skill->pListLv->nCount);
        if (pSkillIcon[i]) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "skill/%d.png", int(skill->ico));
            pSkillIcon[i]->SetViewSpr(pic);
            // The skill entry itself is the callback parameter, so it has to stay alive as long as
            // the icon can be clicked.
            pSkillIcon[i]->SetEvent(SkillInfoEvent, skill);
        }
    }
    for (int i = 0; i < kPulses; i++) {
        std::snprintf(name, sizeof name, "jd%d", i + 1);
        pPulse[i] = form->GetComponent(name);
    }
}

// Copies callbacks that already sit on the first job form, so it has to run after they are set
// there; later changes are not carried over. With tabs = 3 the loop handles "page1", "page2",
// "page3" and, in the extra last round, "close".
void SkillMenu::InitTabEvent(int tabs) {
    if (!pFormJob[0]) return;
    char name[16];
    for (int k = 0; k <= tabs; k++) {
        if (k < tabs)
            std::snprintf(name, sizeof name, "page%d", k + 1);
        else
            std::snprintf(name, sizeof name, "close");
        DComponent* from = pFormJob[0]->GetComponent(name);
        for (int i = 1; from && i < kJobForms; i++)
            if (DComponent* to = pFormJob[i] ? pFormJob[i]->GetComponent(name) : nullptr) to->SetEvent(from->pfnEvent, from->pEventParam);
    }
}

void SkillMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    const uint32_t s = xnGetTickCount() % 2000;
    // Swings the vertical scale between 110 and 90 percent in a cycle of two seconds: s = 0 gives
    // 110, 500 gives 100, 1000 gives 90, and 1500 gives 500 / 50 + 90 = 100 on the way back up.
    const uint8_t pulse = uint8_t(s > 1000 ? (s - 1000) / 50 + 90 : 110 - s / 50);
    for (DComponent* p : pPulse)
        if (p) p->byScaleYPer = pulse;
    const int unspent = pChar ? pChar->skillPoints : 0;
    const int level = pChar ? pChar->level : 0;
    // Spent points are derived, not stored: level 1 grants none, so the total is (level - 1) times
    // the points per level, less the unspent ones. At 3 points a level, level 10 with 5 unspent
    // gives 30 - 5 - 3 = 22.
    if (DComponent* c = pForm->GetComponent("xue")) c->SetCaptionEx("%d", 1, level * PP::kSkillPointsPerLevel - unspent - PP::kSkillPointsPerLevel);
    if (DComponent* c = pForm->GetComponent("yu")) c->SetCaptionEx("%d", 1, unspent);
    const int job = pChar ? pChar->GetJob() : 0;
    // Without one of the four jobs the rows were emptied by _openTree and must stay that way.
    if (job < 1 || job > kJobForms) return;
    SkillConfig* table = SkillConfig::GetInstance();
    for (int i = 0; table && i < kSkillRows; i++) {
        // Goes by the form on show, not by the character's own job, so the rows match the icons
        // that _openTree bound.
        SkillBase* skill = table->GetJobSkill(uint8_t(byTab + 1), uint8_t(i));
        if (!skill) continue;
        if (pSkillLv[i]) pSkillLv[i]->SetCaptionEx("%d/%d", 1, learnedLevel(skill), skill->pListLv->nCount);
        if (pSkillIcon[i]) {
            // Rows whose first level is still out of reach are dimmed, yet they stay clickable.
            const int tint = learnable(skill) ? 255 : 150;
            pSkillIcon[i]->SetSprColor(tint, tint, tint);
        }
    }
}

// Fills the popup but neither opens it nor touches pShowSkill; that is up to the caller. The
// visibility of the parts it handles is set both ways on each call, since the same form is reused
// for different skills.
void SkillMenu::FillPopup(DForm* popup, SkillBase* skill, unsigned char level, const char* noCurrent, bool cost) {
    if (!popup || !skill) return;
    setVisible(popup, "xx", level == 0);
    // Type 0 marks a passive skill: range, cooldown, cost and level are hidden and "beidong" takes
    // their place.
    const bool active = skill->type != 0;
    for (const char* name : {"djz", "jlz", "timez", "xhz", "dj", "jl", "time", "xh"}) setVisible(popup, name, active);
    setVisible(popup, "beidong", !active);
    char text[256];
    if (DComponent* icon = popup->GetComponent("icon")) {
        std::snprintf(text, sizeof text, "skill/%d.png", int(skill->ico));
        icon->SetViewSpr(text);
    }
    if (DComponent* name = popup->GetComponent("name")) {
        name->SetCaption(skill->name.c_str(), 1);
        name->SetSprColor(0, 255, 0);
    }
    if (DComponent* dj = popup->GetComponent("dj")) dj->SetCaptionEx("%d", 1, int(level));
    const SEffLvInfo* current = level ? skill->GetSELv(level, true) : nullptr;
    // At level 255 the cast wraps to 0, so whatever this lookup finds is discarded by the check
    // below.
    const SEffLvInfo* next = skill->GetSELv(uint8_t(level + 1), false);
    if (level == 255) next = nullptr;  // the level byte cannot go higher
    // A skill not yet learned shows the cooldown of its first level.
    setCooldown(popup->GetComponent("time"), current ? current : next);
    if (DComponent* jl = popup->GetComponent("jl")) {
        // A range of 9999 is a marker for skills cast on oneself, not a distance.
        if (skill->atkrange == 9999)
            jl->SetCaption(kSelf, 1);
        else
            jl->SetCaptionEx("%d", 1, int(skill->atkrange));
    }
    DComponent* ms = popup->GetComponent("ms");
    SpecialTextCenter* st = ms ? ms->pSText : nullptr;
    // Everything up to here also works for a popup without a text area; only the description is
    // left out.
    if (!st) return;
    st->ClearSText();
    int id = 0;
    st->AddSText(id++, 0, true, kCurLevel, 0, 255, 0);
    // The text under the current level label is the level's own description if there is one, else
    // the caller's text, else what learning needs. If even that cannot be built, no line is added
    // and no id is used up.
    if (current)
        st->AddSText(id++, 0, true, current->lvdesc.c_str(), 255, 255, 255);
    else if (noCurrent)
        st->AddSText(id++, 0, true, noCurrent, 255, 255, 255);
    else if (requirementLine(skill, text, sizeof text))
        st->AddSText(id++, 0, true, text, 255, 255, 255);
    st->AddSText(id++, 0, true, " ", 255, 255, 255);
    st->AddSText(id++, 0, true, kNextLevel, 255, 0, 0);
    if (cost) {
        std::snprintf(text, sizeof text, kPointCost, int(skill->lvpoint));
        if (STextObj* run = st->AddSText(id++, 0, false, text, 255, 222, 100, nullptr, nullptr, 4)) run->nFontSize = 16;
    }
    // No entry for the following level means the skill is at its maximum.
    if (next)
        st->AddSText(id++, 0, true, next->lvdesc.c_str(), 150, 150, 150);
    else
        st->AddSText(id++, 0, true, kMaxLevel, 0, 255, 0);
}

void SkillMenu::ViewSkillInfo(SkillBase* skill, unsigned char level) {
    if (!pFormInfo || !skill) return;
    // Set before anything is shown, because the popup's buttons do not carry the skill and act on
    // this field.
    pShowSkill = skill;
    pFormInfo->Open(2);
    // ViewPetSkillInfo hides this button on the same form, so it has to be brought back here.
    setVisible(pFormInfo, "sj", true);
    // Only a learned skill can go on the bar, and types 0 and 3 never get the button.
    setVisible(pFormInfo, "kj", level >= 1 && skill->type != 0 && skill->type != 3);
    FillPopup(pFormInfo, skill, level, nullptr, true);
    if (DComponent* xh = pFormInfo->GetComponent("xh")) {
        const SEffLvInfo* current = level ? skill->GetSELv(level, true) : nullptr;
        // The cost comes from the learned level; at level 0 the skill's base cost stands in.
        xh->SetCaptionEx("%d", 1, current ? current->lvmp : skill->mpcost);
    }
    SkillCenter* sc = skills();
    setVisible(pFormInfo, "qc", sc && sc->CheckSkillSetting(skill->id) != 0);
}

void SkillMenu::ViewPetSkillInfo(SkillBase* skill, unsigned char level) {
    if (!pFormInfo || !skill) return;
    pFormInfo->Open(2);
    FillPopup(pFormInfo, skill, level, kNotLearned, false);
    // Has to come after FillPopup, which may have just made "xx", "xhz" and "xh" visible.
    for (const char* name : {"xx", "kj", "sj", "qc", "xhz", "xh"}) setVisible(pFormInfo, name, false);
}

void SkillMenu::OnSkillLevel(unsigned short skill, unsigned char level) {
    // The skill ids are compared so that news about another skill does not replace the popup being
    // read.
    if (pFormInfo && pFormInfo->bOpened && pShowSkill && pShowSkill->id == skill) ViewSkillInfo(pShowSkill, level);
}

void SkillMenu::OpenShortCut() {
    if (!pFormShortCut) return;
    pFormShortCut->Open(1);
    SkillCenter* sc = skills();
    char name[8], pic[32];
    for (int i = 0; i < kBarSlots; i++) {
        std::snprintf(name, sizeof name, "%d", i + 1);
        DComponent* slot = pFormShortCut->GetComponent(name);
        if (!slot) continue;
        slot->SetEffect(38, 1);
        // The editor and the skill center each have their own slot count; a slot beyond the
        // center's array is drawn as empty instead of being read.
        SkillObj* obj = sc && i < SkillCenter::kBarSlots ? sc->pActSkill[i] : nullptr;
        if (obj && obj->pBase) {
            std::snprintf(pic, sizeof pic, "skill/%d.png", int(obj->pBase->ico));
            slot->SetViewSpr(pic);
        } else {
            slot->SetViewSpr("MB_SKILL.png");
        }
    }
}

void SkillMenu::CloseShortCut() {
    if (pFormShortCut) pFormShortCut->Close();
}

void SkillMenu::SetShortCut(int slot) {
    // Turns the slot index into the packet's numbering: slot 0 is sent as 1, slot 6 as 7, and -1
    // becomes 0, which clears the setting. The bar is not changed here, and both windows close
    // even when no skill was chosen.
    if (pShowSkill) sendSkillSlot(pShowSkill->id, uint8_t(slot + 1));
    CloseShortCut();
    if (pFormInfo && pFormInfo->bOpened) pFormInfo->Close();
}

// Checks in turn the request gap, level maximum, character level, points, gold and prerequisite,
// and the first failure ends the call. Most failures show a tip; a press within the gap is dropped
// silently.
void SkillMenu::RequestLvUp() {
    const uint32_t now = xnGetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it is 512 ms, still inside the 800 ms gap. The 0 test lets the first request
    // through.
    if (dwLvUpTick != 0 && now - dwLvUpTick < kLvUpGapMs) return;
    if (!pShowSkill || !pChar) return;
    const int target = learnedLevel(pShowSkill) + 1;
    // Level 256 would wrap to 0 in the byte cast, so it is treated as having no entry and ends in
    // the maximum tip.
    const SEffLvInfo* lv = target <= 255 ? pShowSkill->GetSELv(uint8_t(target), false) : nullptr;
    if (!lv) {
        pMainMenu->PopTipMsg("%s", kTipMax);
        return;
    }
    // This is the limit of the level being asked for, which can be higher than that of the first
    // level.
    if (lv->lvlimit > pChar->level) {
        pMainMenu->PopTipMsg(kTipLevel, int(lv->lvlimit));
        return;
    }
    if (pShowSkill->lvpoint > pChar->skillPoints) {
        pMainMenu->PopTipMsg("%s", kTipPoints);
        return;
    }
    if (unsigned(pShowSkill->lvlgold) > pChar->GetMoney()) {
        pMainMenu->PopTipMsg("%s", kTipGold);
        return;
    }
    if (pShowSkill->preskillid) {
        SkillConfig* table = SkillConfig::GetInstance();
        SkillBase* pre = table ? table->GetSkillBase(pShowSkill->preskillid) : nullptr;
        if (!pre || learnedLevel(pre) < pShowSkill->preskilllv) {
            // A prerequisite missing from the table still blocks the request, but without a name
            // there is no tip to show.
            if (pre) pMainMenu->PopTipMsg(kTipPre, pre->name.c_str(), int(pShowSkill->preskilllv));
            return;
        }
    }
    PacketWriter w(PP::kGroup, PP::REQ_SKILL_LVUP, PP::kSkillReqSize);
    w.PutU16(PP::kSkillReqId, pShowSkill->id);
    pChar->SendPacket(w.Packet());
    // Stamped only when a packet was sent, so a refused attempt does not delay the next one.
    dwLvUpTick = now;
}

void SkillMenu::RequestCZSkillPnt() {
    if (!pChar || !pMainMenu) return;
    const int level = pChar->level;
    // All points ever granted are still unspent, so there is nothing to reset: at 3 points a
    // level, level 10 with 27 unspent stops here.
    if (int(pChar->skillPoints) == (level - 1) * PP::kSkillPointsPerLevel) {
        pMainMenu->PopTipMsg("%s", kTipNothingSpent);
        return;
    }
    // Level 34 is asked the free question. From level 35 on, 29 diamonds lead to the recharge
    // question and 30 to the paid one. Nothing is sent until the player answers.
    if (level < kFreeResetBelow)
        pMainMenu->PopAskMsgBox(kAskFree, fun_cbResetSkill, this, 1);
    else if (pChar->GetRmb() < kResetDiamonds)
        pMainMenu->PopAskMsgBox(kAskRecharge, RechargeReturn4Event, this, 3);
    else
        pMainMenu->PopAskMsgBox(kAskPay, fun_cbResetSkill, this, 1);
}

void SkillInfoEvent(InterfaceEvent* ev, void* param) {
    SkillBase* skill = static_cast<SkillBase*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !skill || !pMainMenu || !pMainMenu->pSkillMenu) return;
    // The level is looked up at the click, so the popup does not depend on what the row last
    // displayed.
    pMainMenu->pSkillMenu->ViewSkillInfo(skill, uint8_t(learnedLevel(skill)));
}

void SOpenSCutEvent(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) menuOf(param)->OpenShortCut();
}

void SetSCutEvent(InterfaceEvent* ev, void* param) {
    // param is not checked for null, since slot 0 arrives as a null pointer.
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !pMainMenu || !pMainMenu->pSkillMenu) return;
    pMainMenu->pSkillMenu->SetShortCut(int(reinterpret_cast<intptr_t>(param)));
}

void SLvUpEvent(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) menuOf(param)->RequestLvUp();
}

void CZSkillPnt(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) menuOf(param)->RequestCZSkillPnt();
}

void ClickCancelShortCut(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) menuOf(param)->CloseShortCut();
}

void CancelSettingSkill(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) menuOf(param)->SetShortCut(-1);
}

void fun_cbResetSkill(void*, int answer) {
    // The free and the paid question end in the same command, which carries no price. The
    // character is checked again because the answer comes later than the question.
    if (answer == 1 && pChar) pChar->SendCmd(PP::kGroup, PP::REQ_SKILL_RESET);
}

void RechargeReturn4Event(void*, int answer) {
    // Agreeing only opens the recharge window; the reset has to be asked for again afterwards.
    if (answer == 1 && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}
