#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlProgress;

// The HUD control panel: the player frame "team", the skill and potion bar "main4", the
// target frame "mubiaotx", the strike prompt "qieshuiguo", the death window "siwang" and
// the buttons of the radar form "map".
class ControlMenu {
public:
    static constexpr int kSlots = 7;
    static constexpr int kStates = 7;

    ControlMenu();
    ~ControlMenu();
    ControlMenu(const ControlMenu&) = delete;
    ControlMenu& operator=(const ControlMenu&) = delete;

    // The skill center's shortcut slots changed (map packets 7 and 20): redraw the bar.
    void ResetSkill();
    // The server offers a strike with the skill: the prompt shows.
    void StrikeSkill(int nSkill);
    void Update();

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
    CCtrlProgress* pExp;     // over "exp" of "main4"
    uint32_t dwDeadTick;
    uint32_t dwArenaDeadTick;
    int32_t nShowFury;       // hundredths of a fury point
    uint32_t dwLastTick;
    uint8_t bySkillDirty;    // 1 = redraw the skill bar
};
