#include "windows/social/MapCopyDropMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

MapCopyDropMenu::MapCopyDropMenu() : pForm(FormLookup::Form("fubendiaoluo")) {
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"gezi1", "icon1", "name1", "gezi2", "icon2", "name2", "x1"};
    if (row) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 3 * row->nH + 60, "n1", kRow, 7)) {
            list->nSpace = 20;
            list->nPageSize = row->nH + 20;
        }
    }
    FormLookup::Comp(pForm, "down");
}
