#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class SpecialTextCenter;
struct ChatInfo;
struct STextObj;
struct xnList;

// The name and id a clickable name stands for. The id follows the name, as in a chat line,
// so the name pop-up finds it the same way; each is a copy owned by the renderer, since the
// chat center may drop the line it came from while the page still shows it.
struct ChatNameLink {
    char szName[20];
    uint32_t dwUin;
};

// Draws chat lines as rich-text runs: the channel tag, VIP icons and names, plain text, item
// links in their quality colours and emoticons. With links, names and items are clickable
// and the emoticon runs are listed for the animation; without, everything is plain.
class ChatPageRenderer {
public:
    static constexpr int kCodes = 8;
    static constexpr int kVipIcons = 12;

    ChatPageRenderer(SpecialTextCenter* pText, bool bLinks, xnList* pFaceRuns);
    ChatPageRenderer(const ChatPageRenderer&) = delete;
    ChatPageRenderer& operator=(const ChatPageRenderer&) = delete;

    // Empties the text (and the face list); run ids start again at 1.
    void Clear();
    // Appends one line; `myUin` is the player's own id.
    void AddLine(const ChatInfo* pLine, uint32_t myUin);

    SpecialTextCenter* pText;  // not owned
    bool bLinks;
    xnList* pFaceRuns;  // run ids of the emoticons drawn (int in the pointer slots), or null
    int nNextID;

private:
    STextObj* _text(const char* szText, const uint8_t* rgb, bool bNewLine = false);
    void _vip(int nVip);
    void _name(const char* szText, const char* szName, uint32_t dwUin, const uint8_t* rgb);
    void _names(const ChatInfo* pLine, int nCode, uint32_t myUin, const uint8_t* rgb);
    void _body(const ChatInfo* pLine, const uint8_t* rgb);

    std::vector<std::unique_ptr<ChatNameLink>> m_names;
};

// Click callback of an item link; the user value is the link's show id. The shown item's
// tooltip opens when the chat center holds it, else the server is asked for it.
void ClickShowID(void* pID);
