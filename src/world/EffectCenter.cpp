/*
 * Loads effect definitions from a configuration file into an owned list, one record per section,
 * and finds them by id; until InitFile has run, the list is empty.
 */
#include "world/EffectCenter.h"

#include "data/CfgReader.h"

EffectCenter theEffectCenter;

EffectCenter::EffectCenter() : pList(xnList::Create()) {}

EffectCenter::~EffectCenter() {
    // The records were allocated in InitFile and belong to this list, so pointers handed out by
    // GetEffObj end here.
    FreeRecordList<EffectObj>(pList);
}

void EffectCenter::InitFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        EffectObj* e = new EffectObj;
        e->id = cfg.SectionId();
        e->plist = cfg.Int("plist", "1");
        e->posX = cfg.Int("posX", "0");
        e->posY = cfg.Int("posY", "0");
        e->R = uint8_t(cfg.Int("R", "255"));
        e->G = uint8_t(cfg.Int("G", "255"));
        e->B = uint8_t(cfg.Int("B", "255"));
        e->height = cfg.Int("height", "0");
        e->costtime = float(cfg.Int("costtime", "1000"));
        e->runtype = cfg.Int("runtype", "0");
        e->looptm = cfg.Int("looptm", "0");
        e->zorder = cfg.Int("zorder", "-1");
        const char* sound = cfg.Text("sound", "");
        // A std::string can't be built from null, so null text becomes empty.
        e->sound = sound ? sound : "";
        e->scale = cfg.Int("scale", "100");
        e->byobjsize = uint8_t(cfg.Int("byobjsize", "0"));
        e->posmark = uint8_t(cfg.Int("posmark", "0"));
        pList->Add(e);
    }
}

EffectObj* EffectCenter::GetEffObj(int id) { return FirstWithId<EffectObj>(pList, id); }
