/*
 * Builds a form's list frame from components found by name, finishing the lookups before the form
 * changes, so a missing template leaves the old frame in place.
 */
#include "ui/ListBuilder.h"

#include <vector>

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

CCtrlFrame* gfun_AttachList(DForm* pForm, int x, int y, int w, int h, const char* szBase, const char* const* pChildren,
                            int nChildren) {
    DComponent* base = FormLookup::Comp(pForm, szBase);
    if (!base) return nullptr;
    std::vector<DComponent*> children;
    for (int i = 0; i < nChildren; i++)
        if (DComponent* c = FormLookup::Comp(pForm, pChildren[i])) children.push_back(c);
    CCtrlFrame* frame = new CCtrlFrame(x, y, w, h);
    // Pointers to the form's earlier frame become invalid here.
    delete pForm->pFrame;
    pForm->pFrame = frame;
    frame->InitFParts(base, children.data(), int(children.size()));
    return frame;
}
