/*
 * Clears the event of each component whose parameter equals the given pointer; a null form, list
 * or parameter changes nothing.
 */
#include "ui/FormUnbind.h"

#include "core/xnList.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

void gfun_UnbindForm(DForm* form, const void* param) {
    if (!form || !form->pListComp || !param) return;
    for (int i = 0; i < form->pListComp->nCount; i++) {
        DComponent* c = static_cast<DComponent*>(form->pListComp->pItems[i]);
        if (c->pEventParam == param) c->SetEvent(nullptr, nullptr);
    }
}
