#pragma once

class DForm;
class DComponent;
class ChatPageRenderer;

// The compact chat box "liaotian2" of the play screen: the chat center's latest lines,
// plain and still; its "chat" button opens the chat window.
class SimpleChatMenu {
public:
    SimpleChatMenu();
    ~SimpleChatMenu();
    SimpleChatMenu(const SimpleChatMenu&) = delete;
    SimpleChatMenu& operator=(const SimpleChatMenu&) = delete;

    // Draws the chat center's recent lines.
    void RefreshPage();

    DForm* pForm;               // "liaotian2"
    DComponent* pText;          // "txt"
    ChatPageRenderer* pRender;  // owned
};
