#pragma once

#include "engine/nodes/LabelBMFont.h"

class DComponent;

// View of a COMPONENT_SLAB component: its caption in the bitmap font "ui/futura-48.fnt",
// centred on the component's alignment point. Null when the font cannot be loaded.
class CBMFCaption : public engine::LabelBMFont {
public:
    static CBMFCaption* create(DComponent* pComp);
    CBMFCaption();
    ~CBMFCaption() override;
    bool init(DComponent* pComp);

    DComponent* pComp;
};

void MyTxtSetBMFCaption(const char* szText, int nAlign, void* pView);
