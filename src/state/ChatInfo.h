#pragma once
#include <cstdint>

// One shown item of a chat line: the server's show id and the item's base id.
struct ChatLink {
    uint32_t dwShowID;
    uint32_t dwItemID;
};

// One chat line as the chat center keeps it (every list holds its own copy). The text is
// GBK with "/#" tokens: "/#!WP$" the next item link, "/#" and four digits a face.
struct ChatInfo {
    int32_t nLinkCnt;        // 0 to 5
    char szName[20];         // sender, GBK, zero-padded; empty for plain lines
    uint32_t dwUin;
    char szTargetName[20];
    uint32_t dwTargetUin;
    uint8_t byType;
    uint8_t bySenderVip;
    uint8_t byTargetVip;
    ChatLink xLinks[5];
    char szText[512];
};
