#pragma once

class DForm;
class CCtrlRadio;

// The marriage NPC's menus: actions "jiehun6", parade kinds "jiehun7", couple awards "jiehun8".
class MarryNpcMenu {
public:
    MarryNpcMenu();
    ~MarryNpcMenu();
    MarryNpcMenu(const MarryNpcMenu&) = delete;
    MarryNpcMenu& operator=(const MarryNpcMenu&) = delete;

    void Open();
    void OpenChoose();
    void OpenAward();
    void Close();
    void Update();

    DForm* pForm;        // "jiehun6"
    DForm* pFormChoose;  // "jiehun7"
    DForm* pFormAward;   // "jiehun8"
    CCtrlRadio* pRadio;  // parade kind over "g1".."g3" of "jiehun7", owned
};
