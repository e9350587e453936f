#pragma once
#include <cstdint>
#include <string>

class DForm;
class DComponent;
class ItemObj;
class ItemChooseMenu;

// The chat window "liaotian" with its channel list "liaotianf". The input is held twice: the
// edit shows tokens, the coded message carries markers of the same byte length.
class ChatMenu {
public:
    static constexpr int kMaxItems = 5;
    static constexpr size_t kMaxInsertBytes = 35;  // a link or emoticon needs less than this
    static constexpr size_t kMaxInputBytes = 60;

    ChatMenu();
    ~ChatMenu();
    ChatMenu(const ChatMenu&) = delete;
    ChatMenu& operator=(const ChatMenu&) = delete;

    void Open();
    void Close();
    // Mirrors the edit into the coded message and drops links whose markers went away.
    void Update();
    // Private chat with a name: channel 6 and the prefix in both strings.
    void SetTargent(char* szName);
    // Appends an item link: at most five links, and only while the message is short.
    void InsertItem(ItemObj* pItem);
    void Clear();
    // 1 to 6 only; clears the private target.
    void SetChannel(unsigned char byChannel);

    DForm* pForm;         // "liaotian", z-order 8
    DForm* pFormChannel;  // "liaotianf", z-order 14
    DComponent* pEdit;    // "shuru"
    DComponent* pText;    // "txt"
    DComponent* pBack;    // "di0"
    std::string strMsg;   // coded message, GBK
    uint32_t dwItemIdx[kMaxItems];
    int32_t nItemCnt;
    uint8_t byChannel;  // 1 to 6, 2 (country) at first
    uint8_t byPage;     // 0 to 7, 7 (all) at first
    uint8_t byVoice;
    char szTarget[20];            // private target, GBK, zero-padded
    ItemChooseMenu* pItemChoose;  // owned; the main menu refreshes it every frame
};
