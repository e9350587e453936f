#pragma once

class DForm;

// The dungeon list. So far what the map control needs of it: its form, which entering a
// dungeon closes.
class MapCopyMenu {
public:
    MapCopyMenu();
    MapCopyMenu(const MapCopyMenu&) = delete;
    MapCopyMenu& operator=(const MapCopyMenu&) = delete;

    void CloseForm();

    DForm* pForm;   // "fuben", null when the interface lacks it
};
