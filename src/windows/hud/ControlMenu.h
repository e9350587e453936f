#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlProgress;
class MapAIObj;

// The HUD control panel: the player frame "team", the skill and potion bar "main4", the
// target frame "mubiaotx", the strike prompt "qieshuiguo", the death window "siwang" and
// the buttons of the radar form "map". Every attack and skill the player gives by hand
// starts here; the command executor and the server decide what comes of it.
class ControlMenu {
public:
    static constexpr int kSlots = 7;
    static constexpr int kStates = 7;
    static constexpr int kFurySlot = 4;            // button "5": the rage skill
    static constexpr int kFuryFull = 5000;         // hundredths of a fury point: 50 fury
    static constexpr int kFuryEffect = 79;
    static constexpr int kArenaDeathEffect = 222;
    static constexpr int kReviveItem = 30007;
    static constexpr uint32_t kReviveWaitMs = 60000;
    static constexpr uint32_t kReviveRepeatMs = 2000;   // the automatic revive asks again at most this often
    static constexpr uint32_t kTargetSearchRange = 300000;
    static constexpr int kTargetSlide = 300;
    static constexpr int kTargetSlideMs = 200;
    static constexpr int kMinShownMaxHp = 100;
    static constexpr uint32_t kCommandFreshMs = 999;
    static constexpr uint32_t kExpAnimateAfterMs = 8000;

    ControlMenu();
    ~ControlMenu();
    ControlMenu(const ControlMenu&) = delete;
    ControlMenu& operator=(const ControlMenu&) = delete;

    // The skill center's shortcut slots changed (map packets 7 and 20): redraw the bar.
    void ResetSkill();
    // The server offers a strike with the skill: the prompt shows.
    void StrikeSkill(unsigned short wSkill);
    // 1 when a stroke counts as a cut of the strike prompt.
    int CheckHitStrike(int x1, int y1, int x2, int y2);
    // Per frame while the strike prompt shows.
    void _updateStrike();
    void Update();
    void UpdateFastItem();
    void UpdateSkillCD();

    // The panel's buttons, as their callbacks call them.
    void ClickAttack();
    void ClickSkill(int nSlot);
    void ClickFastItem();
    void ClickReviveItem();
    // 50/40: 1 on the spot with the revive item, 0 at the return point.
    static void SendRevive(uint8_t byMode);

    DForm* pFormTeam;        // "team"
    DForm* pFormBar;         // "main4"
    DForm* pFormTarget;      // "mubiaotx"
    DForm* pFormStrike;      // "qieshuiguo"
    DForm* pFormDead;        // "siwang", z-order 12
    DComponent* pHp;         // "hp1" of "team"
    DComponent* pMp;         // "mp1"
    DComponent* pName;       // "name1"
    DComponent* pHead;       // "tx1"
    DComponent* pAttack;     // "min" of "main4"
    DComponent* pLeave;      // "likai" of "map"
    DComponent* pMail;       // "mail" of "map", hidden
    DComponent* pSkillUp;    // "up" of "map", hidden
    DComponent* pManor;      // "cs" of "map", hidden
    DComponent* pPetIcon;    // "ico" of "team"
    DComponent* pPetLv;      // "f2"
    DComponent* pPetFrame;   // "cw"
    DComponent* pPetLvFrame; // "lv"
    DComponent* pPetHp;      // "cwhp"
    DComponent* pPetHpFrame; // "cwdi"
    DComponent* pPetName;    // "cwname"
    DComponent* pTargetHead; // "tx" of "mubiaotx"
    DComponent* pTargetName; // "name1"
    DComponent* pTargetHp;   // "hp1"
    DComponent* pTargetLv;   // "f1"
    DComponent* pLevel;      // "f1" of "team"
    DComponent* pSkill[kSlots];   // "1" .. "7" of "main4"
    DComponent* pSkillCD[kSlots]; // "cd1" .. "cd7"
    DComponent* pFury;       // "dt" of "main4"
    DComponent* pState[kStates];  // "z1" .. "z7" of "team"
    DComponent* pStrikePic;  // "tubiao" of "qieshuiguo"
    DComponent* pStrikeArea; // "qy"
    uint32_t dwStrikeTick;
    uint16_t wStrikeSkill;
    uint8_t byStrikeState;   // 0 idle, 1 prompting, 2 hit, 3 shatter shown
    CCtrlProgress* pExp;     // over "exp" of "main4", no label
    uint32_t dwDeadTick;     // when the death window opened
    uint32_t dwArenaDeadTick;  // death on a map without death window; 0 = alive
    int32_t nShowFury;       // hundredths of a fury point
    uint32_t dwLastTick;
    uint32_t dwAutoReviveTick; // last automatic revive request of this death; 0 = none yet

private:
    void _updateFuryBar(uint32_t dwNow);
    void _updateSelObj();
    void _updateState(MapAIObj* pOwn);
    void _updateDeath(MapAIObj* pOwn, uint32_t dwNow);
    void _updatePet(MapAIObj* pOwn, uint32_t dwNow);
    void _updateTargetFrame();
};

// The map packets filled the skill bar's slots: the panel's buttons follow.
void gfun_ResetSkillBar();
