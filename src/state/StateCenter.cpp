/*
 * Keeps the list of state table rows in force on one map object and attaches or detaches their
 * effects as rows come and go. Removal and clearing share one path, so list and effects stay in
 * step. The translucent flag is not touched by either and follows the list only at the next
 * Update.
 */
#include "state/StateCenter.h"

#include "data/StateConfig.h"
#include "world/MapAIObj.h"

StateCenter::StateCenter(MapAIObj* owner) : pListState(xnList::Create()), byTranslucent(0), pOwner(owner) {}

// The effects stay with the dying object.
StateCenter::~StateCenter() { pListState->Free(); }

void StateCenter::AddState(unsigned short id) {
    StateBase* base = StateConfig::GetInstance() ? StateConfig::GetInstance()->GetStateBase(id) : nullptr;
    // Refusing duplicates lets RemoveState stop at its first match.
    if (!base || CheckState(id)) return;
    pListState->Add(base);
    if (pOwner) {
        pOwner->AddEff(base->eff, 0, 0, 0, true);
        pOwner->AddEff(base->effex, 0, 0, 0, true);
    }
}

void StateCenter::RemoveState(unsigned short id) {
    for (int i = 0; i < pListState->nCount; i++) {
        StateBase* base = static_cast<StateBase*>(pListState->pItems[i]);
        if (base->id != id) continue;
        // The row belongs to the state table, so base stays usable after leaving the list.
        pListState->Delete(i);
        if (pOwner) {
            pOwner->RemoveEff(base->eff);
            pOwner->RemoveEff(base->effex);
        }
        return;
    }
}

int StateCenter::CheckState(unsigned short id) const {
    for (int i = 0; i < pListState->nCount; i++)
        if (static_cast<const StateBase*>(pListState->pItems[i])->id == id) return 1;
    return 0;
}

void StateCenter::ClearState() {
    while (pListState->nCount > 0) RemoveState(static_cast<StateBase*>(pListState->pItems[0])->id);
}

void StateCenter::Update() {
    uint8_t translucent = 0;
    for (int i = 0; i < pListState->nCount && !translucent; i++)
        if (static_cast<const StateBase*>(pListState->pItems[i])->GetFlag(kTranslucentFlag)) translucent = 1;
    byTranslucent = translucent;
}
