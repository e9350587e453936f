#include "data/FaceConfig.h"

#include "data/CfgReader.h"

FaceConfig::FaceConfig() : pList(xnList::Create()) {}
FaceConfig::~FaceConfig() { FreeRecordList<FaceObj>(pList); }

void FaceConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* f = new FaceObj;
        f->id = cfg.SectionId();
        f->frames = cfg.Int("fram", "4");
        f->speed = cfg.Int("speed", "250");
        pList->Add(f);
    }
}

FaceObj* FaceConfig::GetFace(int id) const { return FirstWithId<FaceObj>(pList, id); }

FaceConfig theFaceConfig;
