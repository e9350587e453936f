#pragma once
#include <cstdint>

#include "net/PacketListener.h"

struct xnList;

// A member of the legion as the server sends it (also an applicant: level, name, id, job).
struct HomeMember {
    uint8_t byLv;
    char szName[16];
    uint32_t dwUin;
    uint8_t byDuty;          // 0 member, 1 elder, 2 deputy, 3 leader
    int32_t nContribute;
    uint8_t byJob;
    uint8_t byOnline;
};

// What a guild window's row keeps for a member or an applicant: the id, marked so that no row
// reads as id 0; the lists are freed by every new list while the rows still show them.
void* HomeMemberKey(const HomeMember* member);
// The member of the list (of HomeMember) that the key names, or null.
HomeMember* FindHomeMember(const xnList* list, const void* key);

// A legion of the player's country as the server sends it.
struct HomeInfo {
    uint8_t byLv;
    char szName[20];
    uint16_t wHomeID;
    uint16_t wMemberCnt;
    char szLeader[20];
    uint8_t byCountry;
    uint8_t byApplied;       // the player's application is pending
};

// The player's legion (guild): one instance, pLeague, created by the login scene right after
// the player record, so it follows the record's centers in dispatch order. A packet
// listener of group 51; it takes every packet of the group.
class FamilyCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 51;

    FamilyCenter();
    ~FamilyCenter() override;

    int PacketProcess(ZPacket* packet) override;

    int GetContribute();
    int GetDuty();
    HomeInfo* GetHomeInfoByID(unsigned long id);
    int GetOnlineCount();
    void DissolveHome();

    // Marks the guild windows, the legion list and the attributes window for redrawing.
    void _familyUpdate();

    xnList* pListHome;       // legions of the player's country, highest level first
    uint8_t byLv = 0;
    uint8_t byInfo = 0;
    uint32_t dwResource = 0;
    uint16_t wMemberCnt = 0;
    char szName[20] = {0};
    char szNotice[100] = {0};
    xnList* pListMember;     // HomeMember, in arrival order
    xnList* pListApply;      // HomeMember
    uint8_t byResearchLv = 0;

    // Redraw marks: raised by every change; a window redraws when it differs from its own copy.
    uint32_t dwUpdateCnt = 0;       // the guild windows and the attributes window
    uint32_t dwHomeListCnt = 0;     // the legion list window

private:
    HomeMember* _myMember();
    void _clearLists();
};

extern FamilyCenter* pLeague;
