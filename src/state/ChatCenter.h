#pragma once
#include <cstdint>

#include "net/PacketListener.h"

struct ChatInfo;
struct ChatSystemMsg;
struct ShowItemObj;
struct xnList;

// Chat channels, recent lines, announcement queues and shown items.
// A packet listener of group 202, created by the player record in its dispatch place; it
// takes every packet of the group.
class ChatCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 202;
    static constexpr int kPageCount = 8;
    static constexpr int kPageAll = 7;
    static constexpr int kMaxPageLines = 34;
    static constexpr int kMaxRecent = 4;
    static constexpr int kMaxShowItems = 29;
    // The server feeds the announcement queues without a bound; beyond this the oldest go.
    static constexpr int kMaxSystemMsgs = 64;

    ChatCenter();
    ~ChatCenter() override;

    int PacketProcess(ZPacket* packet) override;

    void ClearList();
    void SaveSystemSet();

    // Page list of a wire type.
    static int PageOfType(uint8_t type);
    // Wire type of a send channel of the chat window (1 world .. 6 private); 0 for others.
    static uint8_t TypeOfChannel(int channel);

    void AddMsg(const ChatInfo* line);
    void AddSimplemsg(const char* text);
    void AddSystemMsg(const char* text, unsigned char kind, int repeat);
    void AddShowItem(uint32_t showId, const uint8_t* data, int length);

    ShowItemObj* GetShowInfo(int id);
    void RequestForItemInfo(int id);
    // Sends one chat line with the server item indexes of up to five linked items.
    void SendMsg(unsigned char type, const char* text, const int* items, int count);

    xnList* pListPage[kPageCount];
    uint8_t bySysSet[kPageCount];
    xnList* pListShowItem;
    xnList* pListRecent;
    xnList* pListSystem;
    xnList* pListBanner;
    uint8_t byPageChanged = 0;
    uint8_t byRecentChanged = 0;

private:
    static void _append(xnList* list, ChatInfo* line, int bound);
    static void _clearLines(xnList* list);
    static void _clearSystem(xnList* list);
};
