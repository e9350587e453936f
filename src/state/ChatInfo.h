#pragma once
#include <cstdint>

class ItemObj;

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

// One queued announcement; the announcement windows show it `nRepeat` times (at least once).
struct ChatSystemMsg {
    uint8_t byKind;
    char szText[512];
    int32_t nRepeat;
};

// An item a player showed in chat: its show id and the item built from the shown data.
struct ShowItemObj {
    ShowItemObj() = default;
    ~ShowItemObj();  // deletes the item
    ShowItemObj(const ShowItemObj&) = delete;
    ShowItemObj& operator=(const ShowItemObj&) = delete;

    uint32_t dwShowID = 0;
    ItemObj* pItem = nullptr;  // owned; null when the data could not be read
};
