#pragma once
#include <cstdint>

#include "core/xnList.h"

class MapAIObj;

// The timed states (buffs, debuffs, conditions) the server says a map object is under, each a
// row of the state table. Adding one attaches its two effects to the object, removing it
// takes them off. The client keeps no timers: a state lasts until the server removes it.
class StateCenter {
public:
    static constexpr int kTranslucentFlag = 8;

    explicit StateCenter(MapAIObj* owner);
    ~StateCenter();
    StateCenter(const StateCenter&) = delete;
    StateCenter& operator=(const StateCenter&) = delete;

    // Unknown ids and states already present change nothing.
    void AddState(unsigned short id);
    void RemoveState(unsigned short id);
    int CheckState(unsigned short id) const;
    void ClearState();
    // Recomputes the translucent flag.
    void Update();

    xnList* pListState;   // StateBase*, rows of the state table, not owned; in the order added
    uint8_t byTranslucent;
    MapAIObj* pOwner;     // not owned
};
