/*
 * Keeps the state of one interface form and owns its components; nothing is drawn here. Open,
 * Close and SetPos just record what is wanted, and Open also queues the form with pMainInterface.
 * FormLayer::Update later reads bOpened and bPosChanged and moves or closes what is on screen.
 */
#include "ui/DForm.h"

#include <cstdlib>
#include <cstring>

#include "core/xnNull.h"
#include "script/ClientLuaManager.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"

DForm::DForm(const char* name)
    : szName(strdup(name ? name : "")), bPosChanged(false), nMoveTime(0), bOpened(false),
      byOpenEffect(1), szSprName(nullptr), nPosX(0), nPosY(0), bLock(false), bClicked(false),
      pListComp(xnList::Create()), byZOrder(1), bHasLayer(false), pFrame(nullptr), nWidth(0),
      nHeight(0), pLayer(nullptr), nPerX(0), nPerY(0), nBaseX(0), nBaseY(0) {}

DForm::~DForm() {
    free(szName);
    free(szSprName);
    delete pFrame;
    for (int i = 0; i < pListComp->nCount; i++) delete static_cast<DComponent*>(pListComp->pItems[i]);
    pListComp->Free();
}

void DForm::Open(uint8_t effect) {
    if (xnIsNullSelf(this)) return;
    if (bOpened) return;
    // The script hook runs while bOpened is still false, so during it the form counts as closed.
    ClientLuaManager::sharedHD()->FormOpen(this);
    byOpenEffect = effect;
    bOpened = true;
    if (pMainInterface) pMainInterface->RequestOpen(this);
}

void DForm::Close() {
    if (xnIsNullSelf(this)) return;
    if (!bOpened) return;
    ClientLuaManager::sharedHD()->FormClose(this);
    bOpened = false;
}

// With ms at 250 the layer glides there in 0.25 s; with 0 it jumps.
void DForm::SetPos(int x, int y, int ms) {
    if (xnIsNullSelf(this)) return;
    nPosX = x;
    nPosY = y;
    nMoveTime = ms;
    bPosChanged = true;
}

DComponent* DForm::GetComponent(const char* name) {
    if (xnIsNullSelf(this)) return nullptr;
    if (!name) return nullptr;
    // Among duplicate names the first component in file order wins.
    for (int i = 0; i < pListComp->nCount; i++) {
        DComponent* c = static_cast<DComponent*>(pListComp->pItems[i]);
        if (strcmp(c->szName, name) == 0) return c;
    }
    return nullptr;
}

const char* DForm::GetName() {
    if (xnIsNullSelf(this)) return "";
    return szName;
}
int DForm::GetPosX() {
    if (xnIsNullSelf(this)) return 0;
    return nPosX;
}
int DForm::GetPosY() {
    if (xnIsNullSelf(this)) return 0;
    return nPosY;
}
