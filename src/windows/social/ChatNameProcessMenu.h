#pragma once
#include <cstdint>

class DForm;

// The pop-up "liaotianf2" on a touched player name in the chat: friend request, team
// invitation, view the player, private chat, cancel.
class ChatNameProcessMenu {
public:
    static constexpr int kActions = 5;
    static constexpr int kNameBytes = 20;

    ChatNameProcessMenu();
    ~ChatNameProcessMenu();
    ChatNameProcessMenu(const ChatNameProcessMenu&) = delete;
    ChatNameProcessMenu& operator=(const ChatNameProcessMenu&) = delete;

    // Keeps the id and a copy of the name (at most 20 bytes) and opens at (x, y) at once.
    void Open(int nID, int x, int y, char* szName);
    void Close();
    // Action 1 to 5 of the buttons "pd%d"; the pop-up closes after any of them.
    void DoAction(int nAction);
    // The renderer's callback of a name run: the touch record over the run's ChatNameLink.
    static void ClickNameFunc(void* pClick);

    DForm* pForm;  // "liaotianf2", z-order 14
    uint32_t dwID;
    char* szName;  // owned copy, or null
};
