#pragma once

class DForm;
class CCtrlRadio;

// The marriage NPC's menus: actions "jiehun6", parade kinds "jiehun7", couple awards "jiehun8".
class MarryNpcMenu {
public:
    static constexpr int kAwards = 5;
    static constexpr unsigned short kAwardFlag = 29;  // bit i: award i claimed
    static constexpr unsigned char kActPropose = 0, kActParade = 10, kActAward = 20;

    MarryNpcMenu();
    ~MarryNpcMenu();
    MarryNpcMenu(const MarryNpcMenu&) = delete;
    MarryNpcMenu& operator=(const MarryNpcMenu&) = delete;

    void Open();
    void OpenChoose();
    void OpenAward();
    void Close();
    // Every frame: the award list while it is open.
    void Update();
    // "a1".."a5": propose, the NPC's two actions, the parade chooser, the awards.
    void ChooseAction(int nIndex);
    // "yes" of the chooser: the parade of the chosen kind.
    void SendParade();
    // "getN": asks for award n; its button changes only with the server's flag.
    void ClaimAward(int nIndex);
    // The player's intimacy in the current relation, 0 without one.
    static int Intimacy();

    DForm* pForm;        // "jiehun6"
    DForm* pFormChoose;  // "jiehun7"
    DForm* pFormAward;   // "jiehun8"
    CCtrlRadio* pRadio;  // parade kind over "g1".."g3" of "jiehun7", owned
};
