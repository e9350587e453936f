#pragma once

#include "engine/nodes/ProgressTimer.h"

class DComponent;
namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// View of a COMPONENT_PROGRESS component: a bar (or radial sector) with a value/maximum
// label and an optional head picture riding on the bar's end.
class CObjProgress : public engine::ProgressTimer {
public:
    static CObjProgress* create(DComponent* pComp);
    CObjProgress();
    ~CObjProgress() override;
    bool init(DComponent* pComp);

    engine::LabelTTF* pLabel;
    engine::Sprite* pHead;
    DComponent* pComp;
};

void MyProgressSetInfo(int nValue, int nMax, const char* szText, void* pView);
