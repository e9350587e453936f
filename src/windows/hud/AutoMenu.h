#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlSlide;
class CCtrlCheck;
class MapAIObj;
class ItemObj;
struct xnList;

// Auto-play: its settings window "gauji" with the options "guaji2" and the pet page
// "guaji3", the HUD button "gj" of "main5", the one switch every part of the client turns
// auto-play on and off with, and the per-frame driver: potions and the pet mode whenever the
// player is in the world; while running also the fight loop five times a second, team
// invitations, potion purchases and repairs. Settings are kept per device, the paid options
// per character.
class AutoMenu {
public:
    static constexpr uint32_t kRunMs = 200;
    static constexpr uint32_t kInviteMs = 600000;
    static constexpr uint32_t kBuyMs = 5000;
    static constexpr uint32_t kFixMs = 5000;
    static constexpr uint32_t kDrugMs = 500;   // a potion at most this often (or by its cooldown)
    static constexpr int kWalkRange = 800;

    AutoMenu();
    ~AutoMenu();
    AutoMenu(const AutoMenu&) = delete;
    AutoMenu& operator=(const AutoMenu&) = delete;

    // On around the point (the player's own position when both are 0) or off.
    void SwitchActive(bool bOn, unsigned short x, unsigned short y);
    // The device-wide keys; the per-character options start off.
    void _loadCfg();
    // The per-character keys, once the server has named the character.
    void LoadPersonalCfg();
    // Stores every control that differs from its value.
    void CheckSaveCfg();
    void Update();
    // One step of the fight loop.
    void RunAuto();
    // Keeps the chosen potion of a kind (1 health, 2 mana, 3 pet) usable.
    void AutoSwitchDrug(int nKind, int nId);
    void AutoTeam();
    void CheckPetState();
    bool _checkSelObj();
    void _randWalk();
    // The potion picker's answer.
    void SetDrug(ItemObj* pItem);

    DForm* pForm;          // "gauji"
    DForm* pFormSet;       // "guaji2"
    DForm* pFormPet;       // "guaji3"
    DComponent* pHudBtn;   // "gj" of "main5"
    CCtrlSlide* pHpSlide;
    CCtrlSlide* pMpSlide;
    CCtrlCheck* pTeamCheck;
    CCtrlCheck* pBuyCheck;
    CCtrlCheck* pFixCheck;
    CCtrlCheck* pSkillCheck;
    CCtrlCheck* pRecoverCheck;
    CCtrlCheck* pLockCheck;
    CCtrlCheck* pOptionCheck[4];
    CCtrlSlide* pPetHpSlide;
    CCtrlCheck* pPetCheck[3];   // attack "g2", defend "g1", follow "g3" of "guaji3"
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
    uint8_t byDirty;       // values changed outside the window: the controls follow them
    uint32_t dwDrugTick[3];  // last potion used: health, mana, pet
    static uint32_t s_dwRunTick;
};
