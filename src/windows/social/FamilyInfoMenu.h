#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Duty names by duty code: 0 member, 1 elder, 2 deputy, 3 leader (GBK).
extern const char* const szHomeDuty[4];
// Member cap by guild level 0 to 10.
extern const int nHomeMemberMax[11];

// The duty's name; a code above 3 reads as empty.
const char* HomeDutyText(int duty);
// The member cap of a guild level, the level clamped to 0-10.
int HomeMemberMax(int level);

// Guild information "juntuan1", first tab of the guild tab group.
class FamilyInfoMenu final : public TabMenuObj {
public:
    FamilyInfoMenu();
    FamilyInfoMenu(const FamilyInfoMenu&) = delete;
    FamilyInfoMenu& operator=(const FamilyInfoMenu&) = delete;

    // Asks for the guild information (51/7) and opens.
    void Open(int nEffect) override;
    void Update();
    // "fb": the day's entry and the caravan escort are checked before 50/97 goes out.
    void EnterCopy();

    uint8_t byDirty;
    uint32_t dwSeenCnt;  // the guild center's redraw mark last drawn

private:
    void _redraw();
};
