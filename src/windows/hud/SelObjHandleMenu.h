#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;

// The actions on a selected player, "mubiao": a list of six rows (chat, view, team, friend,
// mail, duel) that drops down from the target portrait. It reads the map's selection at
// every click, so it acts on whoever is selected then.
class SelObjHandleMenu {
public:
    static constexpr int kRows = 6;
    static constexpr int kRowSpace = 15;
    static constexpr int kMailLevel = 20;

    SelObjHandleMenu();
    SelObjHandleMenu(const SelObjHandleMenu&) = delete;
    SelObjHandleMenu& operator=(const SelObjHandleMenu&) = delete;

    // Writes the six row captions and opens "mubiao".
    void Open();
    void Close();
    // A row of the list was clicked on the named part.
    void ClickRow(int nRow, const char* szPart);

    // Shared with the player view: the friend request by name (52/9) and the mail write form
    // addressed to the name (refused with a tip below level 20).
    static void RequestFriend(const char* szName);
    static void WriteMailTo(const char* szName);

    DForm* pForm;          // "mubiao"
    CCtrlFrame* pList;     // over "d1", owned by the form
};
