#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct InterfaceEvent;

// A reward picture taller than its component "z", dragged up and down inside it: the
// manor's, the dream realm's and the damage board's reward windows.
class DragShowMenu {
public:
    DragShowMenu(const char* szForm, const char* szPicture);
    DragShowMenu(const DragShowMenu&) = delete;
    DragShowMenu& operator=(const DragShowMenu&) = delete;

    // Opens with no effect and puts the picture back at its home position.
    void Open();
    void Close();
    // Moves the picture to y, clamped so that it always covers the component.
    void MoveXY(int y);
    // Down remembers the touch's y, move and up drag by its change.
    static void DragEvent(InterfaceEvent* pEvent, void* pParam);

    DForm* pForm;
    DComponent* pPic;  // "z"
    int32_t nHomeX;
    int32_t nHomeY;
    int32_t nLastY;      // touch y of the drag, 0 none
    int32_t nPicHeight;  // interface pixels of the loaded picture
};
