#pragma once
#include <cstdint>

// One mail of the player record's mail map (key: the mail id).
struct MailObj {
    uint32_t dwMailID;
    uint32_t dwVal1;          // two values stored as received
    uint32_t dwVal2;
    char szSender[32];        // GBK, terminated
    char szText[255];         // GBK, terminated
    uint8_t byState;          // 1 unread, 5 read, 6 attachments taken
    uint32_t dwGold;
    uint32_t dwItemID[4];
    uint32_t dwItemCnt[4];
    uint32_t dwItemTag[4];
    uint32_t dwExpireSec;     // server seconds
};
