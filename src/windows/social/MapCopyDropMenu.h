#pragma once

class DForm;

// The drop preview "fubendiaoluo" of a dungeon of the dungeon list: the shown drops, two to
// a row.
class MapCopyDropMenu {
public:
    MapCopyDropMenu();
    MapCopyDropMenu(const MapCopyDropMenu&) = delete;
    MapCopyDropMenu& operator=(const MapCopyDropMenu&) = delete;

    // Fills and opens the preview for a row of the dungeon list's shown page; nothing for a
    // row without a dungeon.
    void OpenDForm(int nRow);

    DForm* pForm;  // "fubendiaoluo"
};
