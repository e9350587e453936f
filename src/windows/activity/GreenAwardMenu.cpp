/*
 * Names the form and the picture; DragShowMenu does the rest.
 */
#include "windows/activity/GreenAwardMenu.h"

GreenAwardMenu::GreenAwardMenu() : DragShowMenu("meng5", "ui/MB_MENG1.png") {}
