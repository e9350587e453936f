/*
 * Lists the character's rage skills in rows, opens a detail popup when a row icon is clicked, and
 * sends the requests that put a skill into the rage slot or remove it. Open fills the rows once
 * per opening, while Update refreshes the panel of the active skill and does nothing on a closed
 * form. ViewSkillInfo stores pShowSkill, which both popup buttons read, so they stay inert until a
 * skill was shown. The handlers change no skill state themselves; the panel reads the active slot
 * afresh at each Update.
 */
#include "windows/hud/SkillSPMenu.h"

#include <cstdint>
#include <cstdio>

#include "data/SkillConfig.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SkillMenu.h"

namespace {

namespace PP = PlayerPacket;

// "等级达到18级完成追查任务开启怒气技能"
const char kOpenTip[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "18\xbc\xb6\xcd\xea\xb3\xc9\xd7\xb7\xb2\xe9\xc8\xce\xce\xf1\xbf\xaa\xc6\xf4\xc5\xad\xc6\xf8\xbc\xbc\xc4\xdc";  // 等级达到18级完成追查任务开启怒气技能
const char kNotLearned[] = "\xce\xb4\xd1\xa7\xcf\xb0";  // "未学习"
const char kNone[] = "\xce\xde";                        // "无"
// "确定删除该怒气技能?"
const char kAskRemove[] = "\xc8\xb7\xb6\xa8\xc9\xbe\xb3\xfd\xb8\xc3\xc5\xad\xc6\xf8\xbc\xbc\xc4\xdc?";  // 确定删除该怒气技能?

// Null without a character, which the callers below treat like an empty skill center.
SkillCenter* skills() { return pChar ? pChar->skillCenter : nullptr; }

// Level 0 stands for a skill that the center does not hold, and also for a missing center or
// skill.
int learnedLevel(const SkillBase* skill) {
    SkillCenter* sc = skills();
    SkillObj* obj = sc && skill ? sc->GetSkill(skill->id) : nullptr;
    return obj ? obj->byLv : 0;
}

void iconOf(DComponent* c, const SkillBase* skill) {
    if (!c) return;
    char pic[32];
    std::snprintf(pic, sizeof pic, "skill/%d.png", int(skill->ico));
    c->SetViewSpr(pic);
}

// Goes through pMainMenu because the message box callback receives a skill id as its parameter,
// not the menu.
void closePopup() {
    SkillSPMenu* menu = pMainMenu ? pMainMenu->pSkillSPMenu : nullptr;
    if (menu && menu->pFormInfo) menu->pFormInfo->Close();
}

} // namespace

// Part names count from 1 while the arrays count from 0: index 0 holds "j1", "n1" and "jn1", index
// 11 holds "j12", "n12" and "jn12".
SkillSPMenu::SkillSPMenu() : pShowSkill(nullptr), pFormInfo(FormLookup::Form("nuqi2")), pRowIcon(), pRowName(), pRowFrame() {
    pForm = FormLookup::Form("nuqi1");
    if (DComponent* c = FormLookup::Comp(pFormInfo, "zb")) c->SetEvent(SPSActiveEvent, this);
    if (DComponent* c = FormLookup::Comp(pFormInfo, "qc")) c->SetEvent(SPSRemoveEvent, this);
    char name[16];
    for (int i = 0; i < kRows; i++) {
        std::snprintf(name, sizeof name, "j%d", i + 1);
        pRowIcon[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "n%d", i + 1);
        pRowName[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "jn%d", i + 1);
        pRowFrame[i] = FormLookup::Comp(pForm, name);
    }
}

bool SkillSPMenu::CheckCanOpen() { return gfun_LevelGate(kOpenLevel, kOpenTip); }

void SkillSPMenu::Open(int effect) {
    if (!pForm) return;
    SkillCenter* sc = skills();
    xnList* rage = sc ? sc->pListRage : nullptr;
    // With three rage skills, rows 0 to 2 are filled and rows 3 to 11 hidden. Entries past the
    // twelfth get no row.
    for (int i = 0; i < kRows; i++) {
        SkillObj* obj = rage && i < rage->nCount ? static_cast<SkillObj*>(rage->pItems[i]) : nullptr;
        SkillBase* skill = obj ? obj->pBase : nullptr;
        if (skill) {
            if (pRowName[i]) pRowName[i]->SetCaption(skill->name.c_str(), 1);
            iconOf(pRowIcon[i], skill);
            // The handler gets the skill base rather than the SkillObj, so the level is looked up
            // at the click and not frozen when the window opened.
            if (pRowIcon[i]) pRowIcon[i]->SetEvent(SpSkillInfoEvent, skill);
        }
        for (DComponent* c : {pRowIcon[i], pRowName[i], pRowFrame[i]})
            if (c) c->SetVisible(skill != nullptr);
    }
    pForm->Open(uint8_t(effect));
}

void SkillSPMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    SkillCenter* sc = skills();
    SkillObj* active = sc ? sc->pActSkill[kActiveBarIndex] : nullptr;
    SkillBase* skill = active ? active->pBase : nullptr;
    DComponent* icon = pForm->GetComponent("jn");
    DComponent* name = pForm->GetComponent("name");
    DComponent* lv = pForm->GetComponent("lv");
    DComponent* cost = pForm->GetComponent("nuqi");
    DComponent* desc = pForm->GetComponent("miaosu");
    // An empty slot has to overwrite each part, or the panel would go on showing the skill that
    // was active before.
    if (!skill) {
        if (icon) icon->SetViewSpr("");
        if (name) name->SetCaption(kNone, 1);
        if (lv) lv->SetCaption("0", 1);
        if (cost) cost->SetCaption("0", 1);
        if (desc) desc->SetCaption("", 0);
        return;
    }
    iconOf(icon, skill);
    if (name) name->SetCaption(skill->name.c_str(), 1);
    if (lv) lv->SetCaptionEx("%d", 1, int(active->byLv));
    if (cost) {
        if (skill->costisper == 0)
            cost->SetCaptionEx("%d%%", 1, skill->spcost);
        else
            cost->SetCaptionEx("%d", 1, skill->spcost);
    }
    // A level the table has no record of (0 among them) shows no text.
    const SEffLvInfo* current = active->byLv ? skill->GetSELv(active->byLv, false) : nullptr;
    if (desc) desc->SetCaption(current ? current->lvdesc.c_str() : "", 0);
}

void SkillSPMenu::ViewSkillInfo(SkillBase* skill, unsigned char level) {
    if (!pFormInfo || !skill) return;
    pShowSkill = skill;
    pFormInfo->Open(2);
    SkillMenu::FillPopup(pFormInfo, skill, level, kNotLearned, true);
    // Shown only for a learned skill, and not for types 0 and 3.
    if (DComponent* kj = pFormInfo->GetComponent("kj")) kj->SetVisible(level != 0 && skill->type != 3 && skill->type != 0);
    if (DComponent* xh = pFormInfo->GetComponent("xh")) xh->SetCaptionEx("%d", 1, skill->spcost);
}

void SpSkillInfoEvent(InterfaceEvent* ev, void* param) {
    SkillBase* skill = static_cast<SkillBase*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !skill || !pMainMenu || !pMainMenu->pSkillSPMenu) return;
    pMainMenu->pSkillSPMenu->ViewSkillInfo(skill, uint8_t(learnedLevel(skill)));
}

void SPSActiveEvent(InterfaceEvent* ev, void* param) {
    SkillSPMenu* menu = static_cast<SkillSPMenu*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !menu || !menu->pShowSkill || !pChar) return;
    PacketWriter w(PP::kGroup, PP::REQ_SKILL_SLOT, PP::kSkillSlotReqSize);
    w.PutU16(PP::kSkillReqId, menu->pShowSkill->id);
    w.PutU8(PP::kSkillSlotReqSlot, PP::kRageWireSlot);
    pChar->SendPacket(w.Packet());
    // Closes right after sending, without waiting for an answer.
    if (menu->pFormInfo) menu->pFormInfo->Close();
}

void SPSRemoveEvent(InterfaceEvent* ev, void* param) {
    SkillSPMenu* menu = static_cast<SkillSPMenu*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !menu || !menu->pShowSkill || !pMainMenu) return;
    // The id itself travels in the pointer argument. The answer therefore concerns the skill that
    // was asked about, even if pShowSkill has changed in the meantime.
    pMainMenu->PopAskMsgBox(kAskRemove, fun_cbSPRemove, reinterpret_cast<void*>(uintptr_t(menu->pShowSkill->id)), 1);
}

void fun_cbSPRemove(void* param, int answer) {
    // Undoes the packing done in SPSRemoveEvent; the value is an id and must not be dereferenced.
    const uint16_t skill = uint16_t(reinterpret_cast<uintptr_t>(param));
    if (answer == 1 && pChar) {
        PacketWriter w(PP::kGroup, PP::REQ_RAGE_REMOVE, PP::kSkillReqSize);
        w.PutU16(PP::kSkillReqId, skill);
        pChar->SendPacket(w.Packet());
    }
    // Runs for every answer, so declining closes the popup as well.
    closePopup();
}
