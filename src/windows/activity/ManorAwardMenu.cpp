/*
 * Hands a fixed form name and picture path to DragShowMenu.
 */
#include "windows/activity/ManorAwardMenu.h"

ManorAwardMenu::ManorAwardMenu() : DragShowMenu("zhuangyuan2", "ui/MB_YS1.png") {}
