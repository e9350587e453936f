#include "windows/activity/ManorRecordMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

ManorRecordMenu::ManorRecordMenu() : pForm(FormLookup::Form("zyjilu")) {
    static const char* const kRow[] = {"name", "go"};
    if (DComponent* row = FormLookup::Comp(pForm, "n")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 4 * row->nH, "n", kRow, 2))
            list->nPageSize = row->nH;
    }
}

void ManorRecordMenu::InitMenu() {
    if (pForm) pForm->Open(1);
}
