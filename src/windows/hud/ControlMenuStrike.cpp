// The control panel's strike prompt on "qieshuiguo": the server names a skill (map packet
// 101/28), its icon grows in the swipe area, and a swipe across the centre cuts it.
#include <algorithm>
#include <cstdio>

#include "core/CSoundCenter.h"
#include "core/Geometry.h"
#include "core/xnTime.h"
#include "data/SkillConfig.h"
#include "engine/storage/UserDefaults.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/GuideCenter.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapSprObj.h"

namespace {

// Every blade picture goes under this one tag, so each move of the finger redraws the same blade
// instead of adding another.
constexpr int kBladeTag = 1;
constexpr int kMinStroke = 100;
constexpr int kCentreBox = 34;
constexpr uint32_t kPromptMs = 2000;
constexpr uint32_t kGuidePromptMs = 7000;
// Must stay below kPromptMs: the timeout is tested first and returns, so a larger value would let
// the prompt close before auto play could cut.
constexpr uint32_t kAutoCutMs = 1800;
constexpr uint32_t kShatterMs = 500;
constexpr uint32_t kShatterHoldMs = 200;

// One stroke at a time for the process.
int s_strokeX = 0, s_strokeY = 0, s_strokeDir = 0;
// Outlives the prompting phase on purpose: the value of the last prompting frame sizes the shatter
// pictures once the skill is cut.
float s_grow = 0.5f;

SkillBase* StrikeBase(uint16_t skill) {
    SkillConfig* table = SkillConfig::GetInstance();
    return table ? table->GetSkillBase(skill) : nullptr;
}
void PlayCut() {
    if (g_pSoundCenter) g_pSoundCenter->PlayerEffect("Sound/cut", false);
}
void RemoveBlade(DComponent* area) {
    if (area) area->SetAddSprByTag("", 0, 0, kBladeTag, 100, 0, 10);
}
bool GuideHint() { return pGuideCenter && pGuideCenter->strikeShown; }

}  // namespace

// Follows one stroke from press to release. It only draws the blade and sets the state; the skill
// itself is cast by _updateStrike on a later frame.
void StrikeSkillEvent(InterfaceEvent* e, void* param) {
    auto* panel = static_cast<ControlMenu*>(param);
    DComponent* area = panel ? panel->pStrikeArea : nullptr;
    if (!e || !area) return;
    // The vertical axis is turned over within the area: with a height of 400, an event at 100
    // becomes 300.
    const int x = e->nX, y = area->nH - e->nY;
    switch (e->byEvent) {
    case INTERFACE_EVENT_DOWN:
        s_strokeX = x;
        s_strokeY = y;
        s_strokeDir = 0;
        RemoveBlade(area);
        break;
    case INTERFACE_EVENT_MOVE: {
        const int d = CalcDistance(s_strokeX, s_strokeY, x, y);
        if (d <= kMinStroke) break;
        // The angle is taken once, when the stroke first passes 100, and then kept until the next
        // press, so the blade grows without turning.
        if (s_strokeDir == 0) s_strokeDir = CalcDirection(x, s_strokeY, s_strokeX, y, 100);
        // The size follows the length: a stroke of 200 gives 60, one of 360 gives 100.
        area->SetAddSprByTag("DAOGUANG.png", s_strokeX, s_strokeY, kBladeTag, d / 4 + 10, s_strokeDir + 90, 10);
        break;
    }
    case INTERFACE_EVENT_UP:
        if (panel->CheckHitStrike(s_strokeX, s_strokeY, x, y)) {
            // The clock restarts at the cut, because the shatter phase measures its 200 and 500 ms
            // from here and not from the offer.
            panel->dwStrikeTick = xnGetTickCount();
            PlayCut();
            panel->byStrikeState = 2;
        } else {
            panel->byStrikeState = 0;
            if (panel->pFormStrike) panel->pFormStrike->Close();
            RemoveBlade(area);
        }
        break;
    default:
        break;
    }
}

void ControlMenu::StrikeSkill(unsigned short skill) {
    if (engine::UserDefaults::getInstance()->getBoolForKey("set_hideskill", false)) return;
    // Looked up before the form opens, so a skill without a config row never shows an empty
    // prompt.
    SkillBase* base = StrikeBase(skill);
    if (!base) return;
    if (pFormStrike) pFormStrike->Open(1);
    dwStrikeTick = xnGetTickCount();
    wStrikeSkill = skill;
    if (pStrikePic) {
        char pic[32];
        std::snprintf(pic, sizeof pic, "skill/%d.png", base->ico);
        pStrikePic->SetViewSpr(pic);
    }
    RemoveBlade(pStrikeArea);
    byStrikeState = 1;
    if (pGuideCenter) pGuideCenter->SetStrikeGuide();
    if (DComponent* shatter = FormLookup::Comp(pFormStrike, "tubiao2")) shatter->SetViewSpr("");
}

// Tests only the two ends. The stroke fails if both lie on the same outer side of the centre box.
// In a 400 by 400 area the box runs from 166 to 234: (100,100) to (300,300) counts, (50,50) to
// (300,60) does not, as both y values are below 166.
int ControlMenu::CheckHitStrike(int x1, int y1, int x2, int y2) {
    if (CalcDistance(x1, y1, x2, y2) < kMinStroke || !pStrikeArea) return 0;
    const int cx = pStrikeArea->nW / 2, cy = pStrikeArea->nH / 2;
    if ((x1 < cx - kCentreBox && x2 < cx - kCentreBox) || (x1 > cx + kCentreBox && x2 > cx + kCentreBox)) return 0;
    if ((y1 < cy - kCentreBox && y2 < cy - kCentreBox) || (y1 > cy + kCentreBox && y2 > cy + kCentreBox)) return 0;
    return 1;
}

void ControlMenu::_updateStrike() {
    if (!pFormStrike || !pFormStrike->bOpened) return;
    // Unsigned subtraction, so the result stays right when the tick counter wraps.
    const uint32_t elapsed = xnGetTickCount() - dwStrikeTick;
    SkillBase* base = StrikeBase(wStrikeSkill);
    auto close = [this]() {
        pFormStrike->Close();
        if (pGuideCenter) pGuideCenter->strikeShown = 0;
    };
    if (byStrikeState == 2) {
        RemoveBlade(pStrikeArea);
        // Leaves state 2 before casting, so one cut gives one command even though this runs every
        // frame.
        byStrikeState = 3;
        if (DComponent* shatter = FormLookup::Comp(pFormStrike, "tubiao2")) {
            shatter->SetViewSpr("SUILIE.png");
            shatter->SetScale(s_grow * 10 / 15, s_grow * 10 / 15);
        }
        if (base && g_pMapCommand) {
            MapAIObj* target = g_pMapCenter && g_pMapCenter->selected ? g_pMapCenter->selected->obj : nullptr;
            g_pMapCommand->CmdSkillAtk(target && base->aoetype != 0 ? target : nullptr, wStrikeSkill);
        }
        return;
    }
    if (byStrikeState == 3) {
        if (elapsed > kShatterMs) {
            byStrikeState = 0;
            close();
        } else if (elapsed > kShatterHoldMs) {
            if (DComponent* shatter = FormLookup::Comp(pFormStrike, "tubiao2")) shatter->SetViewSpr("");
            if (pStrikePic && base) {
                char pic[32];
                std::snprintf(pic, sizeof pic, "fuckskill/%d.png", base->ico);
                pStrikePic->SetViewSpr(pic);
                pStrikePic->SetScale(s_grow * 10 / 15, s_grow * 10 / 15);
            }
        }
        return;
    }
    const uint32_t limit = GuideHint() ? kGuidePromptMs : kPromptMs;
    if (elapsed > limit) {
        close();
        return;
    }
    // Full size comes after 900 ms: at 300 ms s_grow is 0.5 and the icon scale 1.0, from 900 ms on
    // they are 1.5 and 2.0.
    s_grow = std::min(float(elapsed) / 600.f, 1.5f);
    if (pStrikePic) pStrikePic->SetScale(s_grow + 0.5f, s_grow + 0.5f);
    AutoMenu* autoPlay = pMainMenu ? pMainMenu->pAutoMenu : nullptr;
    // Auto play cuts without a stroke and skips CheckHitStrike. It sets the same state and clock
    // as a hit by hand, so the next frame casts the skill in the usual way.
    if (autoPlay && autoPlay->bActive && autoPlay->bAutoSkill && elapsed > kAutoCutMs && pStrikeArea) {
        PlayCut();
        pStrikeArea->SetAddSprByTag("DAOGUANG.png", pStrikeArea->nW / 2 - 140, pStrikeArea->nH / 2 - 140, kBladeTag, 100,
                                    315, 10);
        dwStrikeTick = xnGetTickCount();
        byStrikeState = 2;
    }
}
