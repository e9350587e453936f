#pragma once
#include <vector>

#include "data/CSingleton.h"

// The main table load: every table of the load list, in its fixed order, filled through its
// CSingleton instance. Run once per process by the player record (UserData::MuliThreadInitCfg).
//
// Adding a table: include its header in TableLoadList.cpp and add one row
//     {order, "cfg/File.txt", &LoadTableStep<TableClass, &TableClass::LoadFile>},
// where order is the table's position in the load list (1 = first). Rows may stand in any
// order in the source; the order field alone decides when a file loads. Loaders take the
// path as const char*.
struct TableLoadStep {
    int order;                       // position in the load list, from 1
    const char* path;                // file under the resource root
    void (*load)(const char* path);  // calls the loader on the table's instance
};

template <class T, void (T::*Loader)(const char*)>
void LoadTableStep(const char* path) {
    if (T* table = CSingleton<T>::GetInstance()) (table->*Loader)(path);
}

// The steps sorted by their order field.
const std::vector<TableLoadStep>& GetTableLoadList();

// Loads every step in order. A missing file leaves its table empty; nothing is reported.
void LoadTableList();
