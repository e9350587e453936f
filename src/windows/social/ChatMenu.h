#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class DForm;
class DComponent;
class ItemObj;
class ItemChooseMenu;
class ChatSysMenu;
class ChatNameProcessMenu;
class ChatPageRenderer;
class FaceChooseMenu;
struct xnList;

// The chat window "liaotian" with its channel list "liaotianf": eight pages, six send
// channels, private chat, item links and emoticons. The input is held twice: the edit shows
// tokens, the coded message carries markers of the same byte length.
class ChatMenu {
public:
    static constexpr int kMaxItems = 5;
    static constexpr size_t kMaxInsertBytes = 35;  // a link or emoticon needs less than this
    static constexpr size_t kMaxInputBytes = 60;
    static constexpr int kPages = 8;
    static constexpr int kChannels = 6;
    static constexpr int kWorldLevel = 20;

    ChatMenu();
    ~ChatMenu();
    ChatMenu(const ChatMenu&) = delete;
    ChatMenu& operator=(const ChatMenu&) = delete;

    void Open();
    // Closes the window, its channel list and the name pop-up.
    void Close();
    // Redraws after the chat center's changes, mirrors the edit into the coded message and
    // keeps the buttons in step with the channel, the page and the voice mode.
    void Update();
    // Sends the message on the current channel: the world level gate and cooldown, the team
    // and legion conditions.
    void Send();
    // Private chat with a name: channel 6 and the prefix in both strings.
    void SetTargent(char* szName);
    // Appends an item link: at most five links, and only while the message is short.
    void InsertItem(ItemObj* pItem);
    // Appends an emoticon marker (codes from 1001), only while the message is short.
    void InsertFace(int nCode);
    void Clear();
    // 1 to 6 only; clears the private target.
    void SetChannel(unsigned char byChannel);
    // 0 to 7 only: shows that page.
    void SetPage(unsigned char byPage);
    // Draws the current page of the chat center.
    void RefleshPage();
    // One step of the emoticons' animation on the page.
    void UpdateFace();

    // Seconds between two world messages at a level (20 and above).
    static int WorldCooldown(int nLevel);
    // The chat center code that a send channel (1 to 6) goes out with.
    static uint8_t ChannelCode(int nChannel);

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
    char szTarget[20];                   // private target, GBK, zero-padded
    xnList* pListFace;                   // run ids of the emoticons on the page
    FaceChooseMenu* pFaceChoose;         // owned
    ItemChooseMenu* pItemChoose;         // owned; the main menu refreshes it every frame
    ChatNameProcessMenu* pNameProcess;   // owned
    ChatSysMenu* pChatSys;               // owned
    uint32_t dwWorldStamp;               // seconds at the last world message let through, 0 none
    ChatPageRenderer* pRender;           // draws the pages into "txt"; owned
    uint32_t dwFaceCounter;              // the emoticons' shared step counter, 40 at first

private:
    void _mirrorEdit();
};
