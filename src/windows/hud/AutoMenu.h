#pragma once
#include <cstdint>

class DForm;
class DComponent;

// Auto-play: its settings window "gauji" with the options "guaji2" and the pet page
// "guaji3", the HUD button "gj" of "main5", and the one switch every part of the client
// turns auto-play on and off with.
class AutoMenu {
public:
    AutoMenu();
    AutoMenu(const AutoMenu&) = delete;
    AutoMenu& operator=(const AutoMenu&) = delete;

    // On around the point (the player's own position when both are 0) or off.
    void SwitchActive(bool bOn, unsigned short x, unsigned short y);
    // The device-wide keys; the per-character options start off.
    void _loadCfg();
    // The per-character keys, once the server has named the character.
    void LoadPersonalCfg();
    void Update();

    DForm* pForm;          // "gauji"
    DForm* pFormSet;       // "guaji2"
    DForm* pFormPet;       // "guaji3"
    DComponent* pHudBtn;   // "gj" of "main5"
    bool bActive;
    int32_t nHpPer;
    int32_t nMpPer;
    bool bAutoTeam;
    bool bAutoBuy;
    bool bAutoFix;
    bool bAutoSkill;
    bool bAutoRecover;
    bool bLockPlayer;
    bool bOption[4];       // no white, no blue, no potions, no materials
    int32_t nPetHpPer;
    bool bPetMode[3];      // attack, defend, follow
    int32_t nHpDrug;
    int32_t nMpDrug;
    int32_t nPetHpDrug;
    uint32_t dwLastBuy;
    uint32_t dwLastFix;
    bool bVipGrant;        // the server granted the three VIP options
    bool bPetStateRq;      // the pet mode must be sent again
    int32_t nAnchorMap;
    uint16_t wAnchorX;
    uint16_t wAnchorY;
    uint16_t wSkillRot;
    uint32_t dwInviteTick;
    uint8_t byDirty;
};
