/*
 * Lets the player drag a tall picture up and down within its component. The constructor records
 * the position from the form as home, DragEvent turns touch changes into a wanted y, and MoveXY
 * clamps it and moves the picture.
 */
#include "windows/activity/DragShowMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

DragShowMenu::DragShowMenu(const char* szForm, const char* szPicture)
    : pForm(FormLookup::Form(szForm)),
      pPic(FormLookup::Comp(pForm, "z")),
      nHomeX(0),
      nHomeY(0),
      nLastY(0),
      nPicHeight(0) {
    if (!pPic) return;
    pPic->byType = COMPONENT_MAPGUIDE;
    pPic->SetViewSpr(szPicture);
    pPic->SetEvent(DragEvent, this);
    // The picture hangs from the top edge, centred: dragging shows more of it below.
    pPic->byAlignX = 1;
    pPic->byAlignY = 0;
    nHomeX = pPic->nX;
    nHomeY = pPic->nY;
}

void DragShowMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    if (pPic) pPic->SetPos(nHomeX, nHomeY, 0);
}

void DragShowMenu::Close() {
    if (pForm) pForm->Close();
}

void DragShowMenu::MoveXY(int y) {
    if (!pPic) return;
    // nPicHeight starts at 0; until it is set, the sprite's own height serves.
    const int height = nPicHeight > 0 ? nPicHeight : pPic->nSprHeight;
    // The highest position, where the picture's bottom meets the component's. With home 100,
    // component height 400 and picture height 1000 it is -500, so y may run from -500 to 100.
    const int top = nHomeY + pPic->nH - height;
    if (y > nHomeY) y = nHomeY;
    if (y < top) y = top;
    pPic->SetPos(nHomeX, y, 0);
}

void DragShowMenu::DragEvent(InterfaceEvent* ev, void* param) {
    DragShowMenu* menu = static_cast<DragShowMenu*>(param);
    if (!ev || !menu || !menu->pPic) return;
    switch (ev->byEvent) {
        case INTERFACE_EVENT_DOWN:
            menu->nLastY = ev->nY;
            break;
        case INTERFACE_EVENT_MOVE:
            // Adds only the change since the last event: picture at -50, touch from 300 to 280,
            // gives -70.
            menu->MoveXY(menu->pPic->nY + ev->nY - menu->nLastY);
            menu->nLastY = ev->nY;
            break;
        case INTERFACE_EVENT_UP:
            menu->MoveXY(menu->pPic->nY + ev->nY - menu->nLastY);
            menu->nLastY = 0;
            break;
        default:
            break;
    }
}
