#pragma once

class CCtrlCheck;
class DForm;

// The chat block settings "pingbi": six check boxes over the first six block switches of the
// chat center. Only "ok" stores them; "close" drops the changes.
class ChatSysMenu {
public:
    static constexpr int kBoxes = 6;

    ChatSysMenu();
    ~ChatSysMenu();
    ChatSysMenu(const ChatSysMenu&) = delete;
    ChatSysMenu& operator=(const ChatSysMenu&) = delete;

    // Shows the current switches.
    void Open();
    // With bSave the boxes become switches 0 to 5 and all eight are stored.
    void Close(bool bSave);

    DForm* pForm;                // "pingbi", z-order 14
    CCtrlCheck* pCheck[kBoxes];  // over "g1".."g6"; owned
};
