#pragma once

class DForm;
class CCtrlRadio;

// The world quiz "dati".
class WTestMenu {
public:
    WTestMenu();
    ~WTestMenu();
    WTestMenu(const WTestMenu&) = delete;
    WTestMenu& operator=(const WTestMenu&) = delete;

    void Open();
    void Close();
    // Answers with the current selection.
    void Answer();
    void Update();

    DForm* pForm;        // "dati"
    CCtrlRadio* pRadio;  // answers "k1".."k4", owned
};
