/*
 * Loads help pages, one per section, into an owned list; a page in turn owns its question and
 * answer entries, so freeing the pages frees both levels.
 */
#include "data/FaqHelpCfg.h"

#include "data/CfgReader.h"

FaqHelpObj::FaqHelpObj() : pListEntry(xnList::Create()) {}
FaqHelpObj::~FaqHelpObj() { FreeRecordList<FaqHelpEntry>(pListEntry); }

FaqHelpCfg::FaqHelpCfg() : pList(xnList::Create()) {}
FaqHelpCfg::~FaqHelpCfg() { FreeRecordList<FaqHelpObj>(pList); }

void FaqHelpCfg::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* page = new FaqHelpObj;
        page->id = cfg.SectionId();
        page->name = cfg.Text("name", "");
        page->count = cfg.Count("cnt", "0");
        // Adds an entry even where a key is missing, so count matches the list length and
        // "faqname1" sits at index 0.
        for (int i = 1; i <= page->count; ++i) {
            auto* e = new FaqHelpEntry;
            e->question = cfg.TextN("faqname%d", i, "0");
            e->answer = cfg.TextN("faqdesc%d", i, "0");
            page->pListEntry->Add(e);
        }
        pList->Add(page);
    }
}

FaqHelpObj* FaqHelpCfg::GetPage(int i) const { return RecordAtIndex<FaqHelpObj>(pList, i); }

FaqHelpCfg theFaqHelpCfg;
