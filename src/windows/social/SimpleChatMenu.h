#pragma once

class DForm;
class DComponent;

// The compact chat box "liaotian2" of the play screen; its "chat" button opens the chat window.
class SimpleChatMenu {
public:
    SimpleChatMenu();
    SimpleChatMenu(const SimpleChatMenu&) = delete;
    SimpleChatMenu& operator=(const SimpleChatMenu&) = delete;

    DForm* pForm;       // "liaotian2"
    DComponent* pText;  // "txt"
};
