/*
 * Hands two fixed strings to DragShowMenu and adds no behaviour.
 */
#include "windows/activity/RankDamageAwardMenu.h"

RankDamageAwardMenu::RankDamageAwardMenu() : DragShowMenu("tumo", "ui/MB_TUMOJL.png") {}
