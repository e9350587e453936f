/*
 * Default bag lookups behind BagQuery's two hooks, reading the current player's item center and
 * answering 0 items or type -1 while there is no player or center.
 */
#include "state/BagQuery.h"

#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"

namespace {

constexpr int kBagPlaces = 1;

int bagCount(int itemId) {
    return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(itemId, kBagPlaces) : 0;
}

// An item without a base entry also gives -1.
int bagType(int serverIndex) {
    ItemObj* item = pChar && pChar->itemCenter ? pChar->itemCenter->GetItemByIndex(serverIndex) : nullptr;
    return item && item->pBase ? item->pBase->type : -1;
}

} // namespace

BagQuery::CountFn BagQuery::pfnCount = bagCount;
BagQuery::TypeFn BagQuery::pfnType = bagType;
