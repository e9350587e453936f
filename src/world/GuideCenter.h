#pragma once
#include <cstdint>

#include "core/xnList.h"

class DForm;
class MapAIObj;

// One step of the tutorial guide, one section of "cfg/GuideConfig.txt".
class GuideObj {
public:
    GuideObj();
    ~GuideObj();
    GuideObj(const GuideObj&) = delete;
    GuideObj& operator=(const GuideObj&) = delete;

    int32_t id;
    char* form;      // owned; "zhiye..." stands for the form of the player's job
    char* comp;      // owned; special names "beng", "inlay", "eat", "star", "stars"
    int32_t X, Y, W, H;
    int32_t cX, cY;  // guide picture, percent of the frame size
    char* mapId;     // owned; picture under "ui/", empty for none
    char* map2;      // owned; second picture, or "zhiyesex"
    int32_t free;    // 1: any touch advances
    int32_t posX, posY;
    int32_t next;    // 0 ends the chain
    int32_t lvlimit; // highest player level the step starts at
    int32_t eff, eff2;
    int32_t eff2X, eff2Y;
    char* txt;       // owned, GBK
    uint32_t txtX, txtY;
    DForm* shownForm;  // not owned; null until the guide layer finds the step's form

    // Replaces an owned text field.
    static void SetText(char*& field, const char* value);
};

// The tutorial guide of one game scene: the steps not yet run, the active step, the saved
// progress (per server and account in the user-default store) and the fixed triggers.
class GuideCenter {
public:
    GuideCenter();
    ~GuideCenter();
    GuideCenter(const GuideCenter&) = delete;
    GuideCenter& operator=(const GuideCenter&) = delete;

    // Entering the game scene: resumes after the saved step.
    void SetGameSceneGuide();
    void SetGuide(int id);
    void NextGuide();
    void SaveQuitGuide(int questId);

    // Triggers: quest accepted or progressed (group 50/24), finished or abandoned (50/25),
    // after every value-by-kind packet (50/23), the HUD's strike swipe.
    void SetQuestInfoGuide(const void* questInfo);
    void SetQuestRemoveGuide(const void* questRemoval);
    void SetUserLvGuide();
    void SetStrikeGuide();
    // Once per frame, from the guide layer.
    void Update();

    // The store keys of the logged-in line and account; false without an account.
    static bool ProgressKey(const char* prefix, char* out, int size);

    GuideObj* current;  // owned
    xnList* steps;      // GuideObj*, owned, file order
    int32_t stepId;
    int32_t savedStep;
    int32_t savedQuest;
    int32_t savedLevel;
    int32_t bagCell;
    uint8_t gatherArmed;
    uint8_t furyArmed;
    uint8_t oneShot[100];
    uint8_t strikeShown;
    int32_t activityRow;
    int32_t inlayCell, eatCell;
    uint8_t dungeonGuideA, dungeonGuideB;
    uint8_t autoPlayOn;
    uint8_t hudRestore;
    int32_t hudMap;
    uint8_t inlayArmed, eatArmed;
    uint8_t itemWatch;

private:
    void _StoreKey(const char* prefix, int value);
    bool _Fire(int row);
    void UpdateMapCtrl();
    void _SelectTriggers(MapAIObj* obj, bool hostile);
    void _DungeonCheck(int quest, int step, int flag);
    void _ArmHudRestore();
    // Steps inside windows: each runs only while its window's form is in the interface
    // and open; a form the interface lacks skips the step.
    void _BagSteps();
    void _ActivitySteps();
    bool _InlayStep();
    void _EatStep();
    void _LocateBagItem(int baseId);
    void _ItemWatch();
};

// Process-wide guide state, kept across game scenes: the kill mark and the eleven flags.
struct GuideProcessState {
    int32_t killMark = 0;
    uint8_t dungeon[4] = {1, 1, 1, 1};  // quests 1037, 1401, 1405, 1406
    uint8_t killRule[4] = {1, 1, 1, 1}; // kill rules 3 to 6
    uint8_t levelGuide = 1;
    uint8_t itemStepNotRun = 1;
    uint8_t itemNeverSeen = 1;
};
extern GuideProcessState g_guideProcess;

extern GuideCenter* pGuideCenter;
