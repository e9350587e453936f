#include "data/FaceConfig.h"

#include <cstdio>

#include "data/CfgReader.h"
#include "engine/nodes/SpriteFrameCache.h"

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
        char sheet[64];
        std::snprintf(sheet, sizeof sheet, "icon/face/%d/1.plist", f->id);
        // Read and decoded off the frame: the frame that enters the game does not wait for
        // thirty pictures. A face shown before its sheet is there comes when it arrives.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesAsync(sheet, nullptr, nullptr);
    }
}

FaceObj* FaceConfig::GetFace(int id) const { return FirstWithId<FaceObj>(pList, id); }

FaceConfig theFaceConfig;
