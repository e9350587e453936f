#include "ui/CCtrlItem.h"

CCtrlItem::CCtrlItem(DComponent* comp) : pComp(comp), pItem(nullptr) {}

// Keeping the item would leave a pointer that outlives the item's record when the server
// removes it; nothing reads it.
void CCtrlItem::SetItem(ItemObj*) {}
