#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct xnList;

enum { MARRY_SKILLS = 5 };

// One engagement or marriage, 153 bytes on the wire. The husband is side A, the wife side B.
struct ClientMarryData {
    int32_t nID;
    uint8_t byStage;              // 0 no bond, 1 engaged, 2 and above married
    int32_t nHusbandPoint;
    int32_t nHusbandBond;
    int32_t nWifePoint;
    int32_t nWifeBond;
    uint32_t dwHusband;
    uint32_t dwWife;
    char szHusband[20];           // GBK, terminated
    char szWife[20];
    char szHusbandHome[20];       // guild names
    char szWifeHome[20];
    uint8_t byHusbandJob;
    uint8_t byWifeJob;
    uint8_t byHusbandLv;
    uint8_t byWifeLv;
    int32_t nHusbandSkill[MARRY_SKILLS];
    int32_t nWifeSkill[MARRY_SKILLS];
};

// A player seeking a partner, 27 bytes on the wire.
struct MarryRequest {
    uint32_t dwUin;
    uint8_t byJob;
    uint8_t byLv;
    uint8_t bySex;     // 1 = male
    char szName[20];   // GBK, terminated
};

// The player's marriage: the relation records, the players seeking a partner, whether the
// player seeks and shows the couple title, and a pending marriage message; it asks the
// proposal and vow questions the server sends. A packet listener of group 207 that takes
// the marriage commands; the mentoring commands belong to the mentoring client before it.
class MarryClient : public PacketListener {
public:
    static constexpr uint8_t kGroup = 207;
    enum Cmd : uint8_t {
        CMD_SEEKERS = 20,       // replace u8, stamp i32, count i32, entries
        CMD_RELATIONS = 21,     // count i32, ClientMarryData
        CMD_SEEKING = 22,       // u8
        CMD_RELATION_ADD = 23,  // ClientMarryData
        CMD_RELATION_SET = 24,  // ClientMarryData
        CMD_RELATION_DEL = 25,  // relation id i32
        CMD_ASK_SEEKERS = 26,   // client: stamp i32
        CMD_INSTRUCT = 27,      // client, no data: seek a partner
        CMD_BREAK = 28,         // client, no data: divorce
        CMD_UP_SKILL = 29,      // client: skill index u8
        CMD_QUEST_TAKE = 30,    // client, no data: the couple quest of flag 28
        CMD_QUEST_DONE = 31,    // client, no data
        CMD_QUEST_GIVE_UP = 32, // client, no data
        CMD_RING = 33,          // client: ring kind u8
        CMD_PROPOSAL = 34,      // proposer id i32, name
        CMD_PROPOSAL_ANSWER = 35,  // client: accept u8, proposer id i32
        CMD_VOW = 37,           // partner name
        CMD_VOW_ANSWER = 38,    // client: accept u8
        CMD_MESSAGE = 40,       // title 22 bytes, text 128 bytes
        CMD_TITLE_SHOWN = 41,   // u8
        CMD_SHOW_TITLE = 42,    // client: 1 show, 0 hide
        CMD_ACTION = 43,        // client: action u8
        CMD_CANCEL = 47,        // client, no data: stop seeking
    };
    static constexpr size_t kRelationSize = 153, kSeekerSize = 27, kNameWidth = 20;
    static constexpr size_t kTitleWidth = 22, kTextWidth = 128;
    static constexpr int kSeekLevel = 30;
    static constexpr uint32_t kGoldRingCost = 50000, kRingDiamonds = 52, kBigRingDiamonds = 520;
    static constexpr unsigned short kRingsTodayFlag = 30;
    static constexpr int kRingsPerDay = 5;
    // Server-fed lists grow only by its packets; beyond this the oldest entries go.
    static constexpr int kMaxEntries = 256;

    MarryClient();
    ~MarryClient() override;

    int PacketProcess(ZPacket* packet) override;

    void AddData(ClientMarryData* data);
    void UpdateData(ClientMarryData* data);
    void DeleteData(int id);
    // The first relation with a bond (stage nonzero), or null.
    ClientMarryData* GetRelation();
    // A return to login or a reconnection.
    void ClearList();

    void GetRequestList();
    // From level 30; 1 when sent.
    int RequestInstruct();
    void CancelInstruct();
    // Asks before a divorce; 1 when asked.
    int RequestBreakRelation();
    int RequestUpSkill(unsigned char index);
    // Checks the ring's price and today's count; 1 when sent.
    int SendRing(unsigned char kind);
    void ShowMarryTitle(bool show);
    void SendActionEvent(unsigned char action);

    xnList* pListMarry;    // owned ClientMarryData
    xnList* pListRequest;  // owned MarryRequest
    int32_t nListStamp = 0;
    uint8_t bySeeking = 0;
    uint8_t byTitleShown = 0;
    uint8_t byMarryChanged = 0;
    uint8_t byRequestChanged = 0;
    char szMsgTitle[kTitleWidth] = {0};
    char szMsgText[kTextWidth] = {0};
    uint8_t byMsgWaiting = 0;

private:
    void _ask(const char* text, void (*answer)(void*, int), void* user);
    // The proposal and the vow go to the marriage box rather than the common question box.
    void _askMarry(const char* text, void (*answer)(void*, int), void* user);
};
