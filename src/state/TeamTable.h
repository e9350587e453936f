#pragma once
#include <cstddef>
#include <cstdint>

// One member slot of the team, 41 bytes: exactly the server's team member record.
#pragma pack(push, 1)
struct _TeamNet {
    uint8_t byPos;           // slot index 0 to 4
    uint32_t dwUin;          // member id, 0 = empty slot
    uint8_t byReserved;      // stored as received
    uint8_t byState;         // 0 invited, 1 member, 2 leader
    int32_t nHp;
    int32_t nMaxHp;
    uint8_t byJob;
    int32_t nLv;
    // The name field, char[21] at offset 20: at most 20 bytes of GBK text. Its last byte is
    // where the server puts the member's sex, which the marriage proposal compares.
    union {
        char szName[21];
        struct {
            char szNameText[20];
            uint8_t bySex;
        };
    };
};
#pragma pack(pop)
static_assert(sizeof(_TeamNet) == 41, "team member record as on the wire");
static_assert(offsetof(_TeamNet, szName) == 20 && offsetof(_TeamNet, bySex) == 40, "name at 20, its last byte at 40");

// The player's team: the five member slots the server fills (one of them normally the
// player), the selected row of the team window and its redraw flag. The player record
// writes it; the team window, chat, mentoring, marriage, dungeons and the map read it.
class TeamTable {
public:
    static constexpr int kSlots = 5;
    enum State : uint8_t { STATE_INVITED = 0, STATE_MEMBER = 1, STATE_LEADER = 2 };

    TeamTable() { Clear(); }

    // Zeroes all five slots.
    void Clear();
    // Slots with a member id (invited members and the player included).
    int GetTeamCount() const;
    // Slots with a member id and a state other than invited; 0: the player is in no team.
    int GetTeamedCount() const;
    // Id of the first slot with an id that leads, else 0.
    uint32_t GetLeadID() const;
    // 0 when another member leads, else 2 (the player leads, or nobody does).
    int GetMyTeamState(uint32_t myUin) const;
    // 1 when the id is not 0 and fills a slot.
    int IsTeamMember(uint32_t uin) const;
    // The first member of level 45 or less, else null.
    const _TeamNet* GetStudentInfo() const;
    // The slot of that id, else null (0 is never found).
    _TeamNet* Find(uint32_t uin);
    // Average level of the filled slots, modulo 256; `fallback` with no filled slot.
    int AverageLevel(int fallback) const;

    _TeamNet slots[kSlots];
    uint8_t byDirty = 1;     // the team window redraws and clears it
    int32_t nSelect = -1;    // selected row of the team window, -1 = none
};
