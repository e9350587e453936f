#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct xnList;

// One teacher and student relation, 62 bytes on the wire.
struct MCData {
    int32_t nID;
    uint8_t byStudentGift;  // 1 = a gift waits for the student
    uint8_t byTeacherGift;  // 1 = a gift waits for the teacher
    uint32_t dwTeacher;
    uint32_t dwStudent;
    char szTeacher[20];     // GBK, terminated
    char szStudent[20];
    uint8_t byTeacherJob;
    uint8_t byStudentJob;
    uint8_t byTeacherLv;
    uint8_t byStudentLv;
    int32_t nTeacherVal;    // mentoring value, a title through MentoringCfg
};

// A registered teacher or a request to teach the player, 27 bytes on the wire.
struct MCRequest {
    int32_t nID;   // the teacher's user id in the teacher list, the request id in requests
    uint8_t byJob;
    uint8_t byLv;
    uint8_t byExtra;
    char szName[20];  // GBK, terminated
};

// The player's teacher and student relations: registered teachers to choose from, the own
// relations with their gift marks, other players' requests to the player and the teachers
// the player has asked. A packet listener of group 207 that takes only the mentoring
// commands; the marriage client after it takes the rest of the group.
class MentoringClient : public PacketListener {
public:
    static constexpr uint8_t kGroup = 207;
    enum Cmd : uint8_t {
        CMD_REGISTERED = 0,     // u8
        CMD_RELATIONS = 1,      // count i32, MCData
        CMD_RELATION_ADD = 2,   // MCData
        CMD_RELATION_SET = 3,   // MCData
        CMD_RELATION_DEL = 4,   // relation id i32
        CMD_REQUESTS = 5,       // count i32, MCRequest
        CMD_REQUEST_ADD = 6,    // MCRequest
        CMD_REQUEST_DEL = 7,    // request id i32
        CMD_ASKED = 8,          // count i32, teacher ids i32
        CMD_ASKED_ADD = 9,      // teacher id i32
        CMD_ASKED_DEL = 10,     // teacher id i32
        CMD_ASK_TEACHERS = 11,  // client: list stamp i32
        CMD_TEACHERS = 12,      // replace u8, stamp i32, count i32, entries
        CMD_INSTRUCT = 13,      // client, no data: register as teacher
        CMD_STUDY = 14,         // client: teacher id i32
        CMD_SEND_GIFT = 15,     // client: relation id i32
        CMD_GET_GIFT = 16,      // client: relation id i32
        CMD_BREAK = 17,         // client: relation id i32
        CMD_DEAL = 18,          // client: request id i32, accept u8
        CMD_REQUEST_TIP = 19,   // u8
        CMD_TAKE_ME = 44,       // teacher name 20 bytes, user id i32
        CMD_INVITE = 45,        // client: user id u32
        CMD_INVITE_DEAL = 46,   // client: user id u32, accept u8
    };
    static constexpr size_t kRelationSize = 62, kEntrySize = 27, kNameWidth = 20;
    // Server-fed lists grow only by its packets; beyond this the oldest entries go.
    static constexpr int kMaxEntries = 256;

    MentoringClient();
    ~MentoringClient() override;

    int PacketProcess(ZPacket* packet) override;

    void AddData(MCData* data);
    void UpdateData(MCData* data);
    void DeleteData(int id);
    void AddRequest(MCRequest* request);
    void DeleteRequest(int id);
    void AddMyRequest(int uin);
    void DeleteMyRequest(int uin);
    // A return to login or a reconnection (the teacher list stays until replaced).
    void ClearList();
    // 1 when a gift waits for the player in the first relation of theirs.
    int CheckGift();
    // 1 when the player has asked that teacher.
    int CheckTeacherUin(int uin);

    void RequestTeacherList();
    void RequestInstruct();
    // The Request* of list rows return 1 when sent (or asked, for breaking).
    int RequestStudy(int index);
    int RequestSendItem(int index);
    int RequestGetItem(int index);
    int RequestBreakRelation(int index);
    int RequestDealWith(int index, bool accept);
    void RequestMsg(unsigned long uin);
    void RequestDealWithST(unsigned long uin, bool accept);

    xnList* pListTeacher;    // owned MCRequest (teacher entries)
    xnList* pListRelation;   // owned MCData
    xnList* pListRequest;    // owned MCRequest
    xnList* pListMyRequest;  // teacher user ids
    int32_t nListStamp = 0;
    uint8_t byInstruct = 0;  // registered as teacher
    uint8_t byRequestTip = 1;
    uint8_t byRelationChanged = 0;
    uint8_t byTeacherChanged = 0;
    uint8_t byRequestChanged = 0;

private:
    MCData* _relation(int index);
};
