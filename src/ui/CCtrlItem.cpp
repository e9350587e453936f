#include "ui/CCtrlItem.h"

CCtrlItem::CCtrlItem(DComponent* comp) : pComp(comp), pItem(nullptr) {}

void CCtrlItem::SetItem(ItemObj* item) { pItem = item; }
