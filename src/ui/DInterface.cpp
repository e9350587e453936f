/*
 * Loads the interface file into forms and components, finds them by name and closes them in
 * groups. The constructor walks the file's sections in order: one kind starts a form, the other
 * adds a component to the form started last. Opening is indirect, as RequestOpen just queues a
 * form for the interface layer. Update drops the modal and cover links once their forms have
 * closed and frees the released frame parts waiting in g_pListFPartCache.
 */
#include "ui/DInterface.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/xnExtstr.h"
#include "core/xnTime.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

DInterface* pMainInterface = nullptr;
xnList* g_pListFPartCache = nullptr;

namespace {

const char* Read(xnExtstr* r, const char* key) {
    return r->ReadString(key, nullptr);
}

// "a,b,c" into up to n integers; numbers missing from the value keep what out holds.
void ReadInts(xnExtstr* r, const char* key, int* out, int n) {
    // Walks the commas without copying the value: "12,,7" with n at 3 sets out[0] to 12, keeps
    // out[1] and sets out[2] to 7.
    const char* v = Read(r, key);
    for (int i = 0; v && i < n; i++) {
        const char* end = strchr(v, ',');
        size_t len = end ? size_t(end - v) : strlen(v);
        // An entry that is empty or holds nothing but spaces keeps its default; atoi would have
        // turned it into 0.
        if (strspn(v, " ") < len) out[i] = atoi(v);
        v = end ? end + 1 : nullptr;
    }
}

// Malformed values must not overflow: sums saturate.
int ClampInt(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v); }

// The default covers a missing key only; a value that is present but not a number reads as 0.
int ReadInt(xnExtstr* r, const char* key, int def) {
    const char* v = Read(r, key);
    return v ? atoi(v) : def;
}

// The old text is freed before the copy is made, so s must not point into field. A null s leaves
// the field null.
void ReplaceText(char*& field, const char* s) {
    free(field);
    field = s ? strdup(s) : nullptr;
}

}  // namespace

DInterface::DInterface(const char* file)
    : pModalForm(nullptr), pCoverForm(nullptr), pListOpenQueue(xnList::Create()),
      pListForm(xnList::Create()), m_bOwnsPartCache(!g_pListFPartCache) {
    // m_bOwnsPartCache was settled before this line, so an instance that finds a list already
    // there uses it and leaves it alone on destruction.
    if (m_bOwnsPartCache) g_pListFPartCache = xnList::Create();
    if (file) LoadFile(file);
    pModalForm = nullptr;
    pCoverForm = nullptr;
}

DInterface::~DInterface() {
    for (int i = 0; i < pListForm->nCount; i++) delete static_cast<DForm*>(pListForm->pItems[i]);
    pListForm->Free();
    pListOpenQueue->Free();
    if (m_bOwnsPartCache && g_pListFPartCache) {
        for (int i = 0; i < g_pListFPartCache->nCount; i++)
            delete static_cast<CCtrlFPart*>(g_pListFPartCache->pItems[i]);
        g_pListFPartCache->Free();
        g_pListFPartCache = nullptr;
    }
    if (pMainInterface == this) pMainInterface = nullptr;
}

void DInterface::LoadFile(const char* file) {
    xnExtstr* r = xnExtstr::Import(file);
    if (!r) return;
    DForm* form = nullptr;
    for (int s = 0; r->SetSection(s); s++) {
        const char* header = r->szSection;
        // The prefix is ten characters long, so "INTERFACE_main4" names the form "main4".
        if (strncmp(header, "INTERFACE_", 10) == 0) {
            form = new DForm(header + 10);
            ReplaceText(form->szSprName, Read(r, "sprName"));
            int base[2] = {0, 0}, per[2] = {0, 0}, size[2] = {0, 0};
            ReadInts(r, "Position", base, 2);
            ReadInts(r, "PositionPer", per, 2);
            ReadInts(r, "Size", size, 2);
            form->nBaseX = base[0];
            form->nBaseY = base[1];
            form->nPerX = per[0];
            form->nPerY = per[1];
            form->nWidth = size[0];
            form->nHeight = size[1];
            // Percent of the screen plus a fixed offset, in interface units: width 960, pix 2, 50
            // percent and base -100 give 960 * 2 * 50 / 100 - 100 = 860. The product is taken in
            // 64 bits and divided last, which keeps the precision.
            form->nPosX = ClampInt(int64_t(g_nDFScreenWidth) * g_nDFScreenPix * form->nPerX / 100 + form->nBaseX);
            form->nPosY = ClampInt(int64_t(g_nDFScreenHeight) * g_nDFScreenPix * form->nPerY / 100 + form->nBaseY);
            form->bLock = ReadInt(r, "Lock", 0) != 0;
            form->bClicked = ReadInt(r, "Clicked", 0) != 0;
            pListForm->Add(form);
        } else if (strncmp(header, "COMPONENT_", 10) == 0) {
            // A component section ahead of the first form section has no owner and is skipped.
            if (!form) continue;
            // The name is what follows the last underscore: "COMPONENT_main4_close" gives "close",
            // so a component name cannot contain an underscore itself. The matched prefix
            // guarantees that strrchr finds one.
            DComponent* c = new DComponent(strrchr(header, '_') + 1);
            c->pForm = form;
            c->byType = static_cast<uint8_t>(ReadInt(r, "type", 0));
            if (c->byType == COMPONENT_EDIT) c->byStyle = INPUT_TYPE_ALL;
            if (c->byType == COMPONENT_LINK) c->pSText = new SpecialTextCenter();
            ReplaceText(c->szSprName, Read(r, "sprName"));
            // White is the default colour, and a short value changes just its first entries:
            // "10,20" gives 10, 20, 255.
            int pos[2] = {0, 0}, size[2] = {0, 0}, color[3] = {255, 255, 255};
            ReadInts(r, "Position", pos, 2);
            ReadInts(r, "Size", size, 2);
            ReadInts(r, "CaptionColor", color, 3);
            c->nX = pos[0];
            c->nY = pos[1];
            c->nW = size[0];
            c->nH = size[1];
            c->nOrder = ReadInt(r, "Order", 0);
            c->nColorR = color[0];
            c->nColorG = color[1];
            c->nColorB = color[2];
            c->nCaptionMaxLength = ReadInt(r, "CaptionMaxLength", 0);
            if (c->nCaptionMaxLength != 0 && c->byType == COMPONENT_BUTTON)
                c->SetEvent(DefaulEvent, nullptr);
            c->bCaptionWrap = true;
            c->nCaptionWidth = c->nSprWidth = c->nSprHeight = 0;
            const char* caption = Read(r, "Caption");
            // A missing caption becomes an empty string, while a missing sprName stays null.
            ReplaceText(c->szCaption, caption ? caption : "");
            form->pListComp->Add(c);
            // Comes after the DefaulEvent line, so for a button named "close" this handler is the
            // last one set.
            if (strcmp(c->szName, "close") == 0) c->SetEvent(VirCloseEvent, nullptr);
        }
    }
    r->Free();
}

DForm* DInterface::GetDForm(const char* name) {
    if (!name) return nullptr;
    // Names are compared with case, and the first form in file order wins.
    for (int i = 0; i < pListForm->nCount; i++) {
        DForm* f = static_cast<DForm*>(pListForm->pItems[i]);
        if (strcmp(f->szName, name) == 0) return f;
    }
    return nullptr;
}

DComponent* DInterface::GetComponent(const char* formName, const char* compName) {
    DForm* f = GetDForm(formName);
    return f ? f->GetComponent(compName) : nullptr;
}

// Scripts reach this directly; a null form would only crash the interface layer later.
void DInterface::RequestOpen(DForm* form) {
    if (form) pListOpenQueue->Add(form);
}

void DInterface::CloseAllForm() {
    for (int i = 0; i < pListForm->nCount; i++) {
        DForm* f = static_cast<DForm*>(pListForm->pItems[i]);
        if (f->byZOrder != FORM_ZORDER_WARCOPYMAP) f->Close();
    }
}

// A null list or a count of 0 keeps nothing, and then FORM_ZORDER_WARCOPYMAP forms close too,
// unlike in CloseAllForm.
void DInterface::CloseAllFormBut(const int* zorders, int count) {
    for (int i = 0; i < pListForm->nCount; i++) {
        DForm* f = static_cast<DForm*>(pListForm->pItems[i]);
        bool keep = false;
        // Compared as stored: FORM_ZORDER_NET_WAIT (999) lives in byZOrder as 231.
        for (int k = 0; zorders && k < count; k++)
            if (f->byZOrder == static_cast<uint8_t>(zorders[k])) keep = true;
        if (!keep) f->Close();
    }
}

void DInterface::CloseAllFormButOne(int* zorder, int count) { CloseAllFormBut(zorder, count > 1 ? 1 : count); }

void DInterface::Update() {
    if (pModalForm && !pModalForm->bOpened) {
        pModalForm = nullptr;
        if (pMainMenu && pMainMenu->pMessageBox) pMainMenu->pMessageBox->pSaveModalForm = nullptr;
    }
    if (pCoverForm && !pCoverForm->bOpened) pCoverForm = nullptr;
    if (!g_pListFPartCache) return;
    // Ages are unsigned differences, so they survive the tick counter's wrap: released at
    // 0xFFFFFF00 and checked at 0x00000C00 gives 3328 ms.
    uint32_t now = xnGetTickCount();
    // Runs backwards so that Delete(i) does not shift entries still to be checked.
    for (int i = g_pListFPartCache->nCount - 1; i >= 0; i--) {
        CCtrlFPart* part = static_cast<CCtrlFPart*>(g_pListFPartCache->pItems[i]);
        // A view bound to a released part's component may still be on screen until its
        // frame layer is rebuilt; free the part only once no view can reach it.
        if (uint32_t(now - part->dwFreeTick) > 3000 && !part->HasView()) {
            g_pListFPartCache->Delete(i);
            delete part;
        }
    }
}

DInterface* DInterface::GetDefault() { return pMainInterface; }
