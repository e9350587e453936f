#pragma once

#include "ui/MyTextInput.h"

class DComponent;

// View of a COMPONENT_EDIT component. The component keeps the text (szEdit) when the
// view goes, and the next view shows it again.
class CObjTextInput : public MyTextInput {
public:
    static CObjTextInput* create(DComponent* pComp);
    CObjTextInput();
    ~CObjTextInput() override;
    bool init(DComponent* pComp);

    DComponent* pComp;
};

// View hooks of EDIT components.
void MyTxtSetEditTxt(const char* szText, int nAlign, void* pView);
const char* MyTxtGetEditTxt(void* pView);
