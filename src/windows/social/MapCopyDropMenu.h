#pragma once

class DForm;

// The drop preview "fubendiaoluo" of a dungeon of the dungeon list.
class MapCopyDropMenu {
public:
    MapCopyDropMenu();
    MapCopyDropMenu(const MapCopyDropMenu&) = delete;
    MapCopyDropMenu& operator=(const MapCopyDropMenu&) = delete;

    DForm* pForm;  // "fubendiaoluo"
};
