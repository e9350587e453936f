/*
 * Keeps a table of level thresholds and resource pack addresses, read from a sectioned text file
 * and searched from the front.
 */
#include "core/ResControl.h"

#include <cstdlib>
#include <cstring>

#include "core/xnExtstr.h"
#include "core/xnList.h"

ResControl theResControl;

namespace {

void clearList(xnList* list) {
    for (int i = 0; i < list->nCount; ++i) {
        auto* obj = static_cast<ResControlObj*>(list->pItems[i]);
        std::free(obj->szRes);
        delete obj;
    }
    list->Clear();
}

} // namespace

ResControl::ResControl() : pListLv(xnList::Create()) {}

ResControl::~ResControl() {
    clearList(pListLv);
    pListLv->Free();
}

void ResControl::Load(const char* szFile) {
    // Emptied before the import, so a null or unreadable file leaves an empty table.
    clearList(pListLv);
    xnExtstr* reader = szFile ? xnExtstr::Import(szFile) : nullptr;
    if (!reader) return;
    for (int i = 0; reader->SetSection(i); ++i) {
        const char* lv = reader->ReadString("lv", "0");
        // The reader's strings end with reader->Free(), hence the copy.
        pListLv->Add(new ResControlObj{std::atoi(lv), strdup(reader->ReadString("res", ""))});
    }
    reader->Free();
}

ResControlObj* ResControl::GetByLv(int nLv) {
    for (int i = 0; i < pListLv->nCount; ++i) {
        auto* obj = static_cast<ResControlObj*>(pListLv->pItems[i]);
        // The first fit wins: with thresholds 60, 30, 0 a level of 45 gets the entry for 30.
        if (obj->nLv <= nLv) return obj;
    }
    return nullptr;
}
