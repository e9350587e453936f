#pragma once

class DForm;

// The dungeon result and card window. So far what the map control needs of it: its form,
// which every map entry closes.
class MCAwardMenu {
public:
    MCAwardMenu();
    MCAwardMenu(const MCAwardMenu&) = delete;
    MCAwardMenu& operator=(const MCAwardMenu&) = delete;

    void CloseForm();

    DForm* pForm;   // the form in use: "fuben2"; null when the interface lacks it
};
