/*
 * Keeps the state of one form control and passes changes on to its view through function hooks. A
 * typical setter drops a null component, often skips an unchanged value, stores its own copy and
 * then calls the hook if one is installed. Position, visibility and effects have no hook: they
 * raise bChanged or bEffectChanged instead. Texts and list entries are owned by the component and
 * released in its destructor, whereas the view, form, tag and callback parameters are only
 * borrowed. Two ready-made click handlers at the end serve the main menu and closing a form.
 */
#include "ui/DComponent.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnNull.h"
#include "ui/DForm.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"

namespace {

// Sizes come from the definition file: sums of huge values saturate instead of overflowing.
int ClampInt(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v); }

// The copy comes from strdup, so it has to be released with free, not delete.
char* DupText(const char* s) { return s ? strdup(s) : nullptr; }

// The copy is made before the old text is freed, so s may point into the field itself, as in
// SetEdit(GetEdit()). A null s leaves the field null.
void ReplaceText(char*& field, const char* s) {
    char* copy = DupText(s);
    free(field);
    field = copy;
}

// Null equals only null. A field that was never set therefore differs from an empty text, and the
// first empty value still reaches the view.
bool SameText(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return strcmp(a, b) == 0;
}

// Length of the longest prefix of at most max bytes that ends on a GBK character boundary.
size_t GbkPrefix(const char* s, size_t len, size_t max) {
    // A byte with its high bit set starts a two-byte character. For one ASCII letter and two
    // double-byte characters (5 bytes) with max 4, i goes 1, 3 and stops, because the next step
    // would reach 5.
    size_t i = 0;
    while (i < len) {
        size_t step = (static_cast<unsigned char>(s[i]) & 0x80) ? 2 : 1;
        if (i + step > max) break;
        i += step;
    }
    return i;
}

}  // namespace

// The three lists are created here and kept for the whole life of the component, so other methods
// use them without a null check. szName is never null either, which GetName relies on. Both
// alignments start at 1, the middle.
DComponent::DComponent(const char* name)
    : bChanged(false), byScaleYPer(0), nMoveTime(0), byType(0), byStyle(0), byAction(0),
      pEventParam(nullptr), pView(nullptr), pfnEvent(nullptr), pfnAction(nullptr),
      pfnSetCaption(nullptr), pfnSetEnable(nullptr), pfnGetEdit(nullptr), pfnSetProgress(nullptr),
      nProgress(100), nProgressMax(100), pfnSetSpr(nullptr), pfnSetColor(nullptr),
      pfnSetScale(nullptr), pfnSetSprByScale(nullptr), pfnSetRotation(nullptr),
      pfnSetTouchMoveSpr(nullptr), pfnSetOpacity(nullptr), pfnSetSelectSpr(nullptr),
      pfnAddSprByTag(nullptr), pListTagSpr(xnList::Create()), bEffectChanged(false),
      pListEffect(xnList::Create()), pListNumEffect(xnList::Create()), pfnSetCartoon(nullptr),
      szCartoonPlist(nullptr), szCartoonAction(nullptr), nCartoonTime(1000), nCartoonScale(100),
      szName(DupText(name ? name : "")), szSprName(nullptr), szCaption(nullptr), szEdit(nullptr),
      szSelectSpr(nullptr), bSelectFront(false), byAlignX(1), byAlignY(1), bClickSound(true),
      nColorR(255), nColorG(255), nColorB(255), nCaptionAlign(0), pForm(nullptr),
      bCaptionWrap(false), nCaptionWidth(0), nSprWidth(0), nSprHeight(0), nCaptionMaxLength(0),
      nX(0), nY(0), nW(0), nH(0), bVisible(true), bEnable(true), bLock(false), bNoTouch(false),
      nFontSize(19), nOrder(0), pSText(nullptr), pActionParam(nullptr), pBatchNode(nullptr),
      fScaleX(1.0f), fScaleY(1.0f), pTag(nullptr), bHoldPos(false), bCountCaption(false) {}

// The entries are released before the lists that hold them. A tagged picture also owns its name,
// which comes from strdup and is freed separately.
DComponent::~DComponent() {
    for (int i = 0; i < pListTagSpr->nCount; i++) {
        DCompTagSpr* t = static_cast<DCompTagSpr*>(pListTagSpr->pItems[i]);
        free(t->szName);
        delete t;
    }
    for (int i = 0; i < pListEffect->nCount; i++) delete static_cast<DCompEffect*>(pListEffect->pItems[i]);
    for (int i = 0; i < pListNumEffect->nCount; i++)
        delete static_cast<DCompNumEffect*>(pListNumEffect->pItems[i]);
    pListTagSpr->Free();
    pListEffect->Free();
    pListNumEffect->Free();
    free(szCartoonPlist);
    free(szCartoonAction);
    free(szName);
    free(szSprName);
    free(szCaption);
    free(szEdit);
    free(szSelectSpr);
    delete pSText;
}

void DComponent::SetEvent(InterfaceEventFn pfn, void* pParam) {
    // The null test has to stay ahead of the first field access in every method, because callers
    // may use the result of a failed lookup directly.
    if (xnIsNullSelf(this)) return;
    pfnEvent = pfn;
    pEventParam = pParam;
}

// pActionParam has a second use: gfun_RunCompAction reads it as the target index for codes 13 and
// 20. Setting a callback parameter replaces that index, and the other way round.
void DComponent::SetActionCallback(ComponentActionFn pfn, void* pParam) {
    if (xnIsNullSelf(this)) return;
    pfnAction = pfn;
    pActionParam = pParam;
}

// pData is the number the animation reports, carried as a pointer value; the registered parameter
// goes second.
void DComponent::ActionCallBack(void* pData) {
    if (xnIsNullSelf(this)) return;
    if (pfnAction) pfnAction(pData, pActionParam);
}

// Returns 1 only when the text changed. A null text or the same text returns 0 and leaves the
// stored alignment alone.
int DComponent::SetCaption(const char* text, int align) {
    if (xnIsNullSelf(this)) return 0;
    if (!text || SameText(szCaption, text)) return 0;
    ReplaceText(szCaption, text);
    nCaptionAlign = align;
    if (pfnSetCaption) pfnSetCaption(szCaption, align, pView);
    return 1;
}

int DComponent::SetCaptionEx(const char* format, int align, ...) {
    if (xnIsNullSelf(this)) return 0;
    if (!format) return 0;
    char buf[1024];
    va_list args;
    va_start(args, align);
    // vsnprintf returns the length the whole text needs, so n above len means it was cut: 1500
    // wanted bytes leave a len of 1023. A negative n is a formatting error and the old caption
    // stays.
    int n = vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    if (n < 0) return 0;
    size_t len = strlen(buf);
    if (static_cast<size_t>(n) > len) {
        // Cut output: never leave half a double-byte character at the end.
        buf[GbkPrefix(buf, len, len)] = '\0';
    }
    return SetCaption(buf, align);
}

// Uses the caption hook but leaves szCaption untouched. There is no test for equal text, since the
// view's text may have changed without szEdit following until GetEdit is called.
void DComponent::SetEdit(const char* text) {
    if (xnIsNullSelf(this)) return;
    ReplaceText(szEdit, text);
    if (pfnSetCaption) pfnSetCaption(szEdit, 0, pView);
}

const char* DComponent::GetEdit() {
    if (xnIsNullSelf(this)) return "";
    if (pfnGetEdit) {
        // The view hands its text over in a conversion buffer that the next field's reading
        // overwrites: the component keeps its own copy, so two fields read one after the
        // other (a mail's recipient and text) each keep theirs.
        const char* s = pfnGetEdit(pView);
        if (!s) s = "";
        // Replacing only on a difference keeps an earlier returned pointer valid while the text
        // stays the same. Any change frees it, so callers should not hold on to it.
        if (!szEdit || std::strcmp(szEdit, s) != 0) ReplaceText(szEdit, s);
    }
    return szEdit ? szEdit : "";
}

void DComponent::SetProgress(int value, int max, const char* text) {
    if (xnIsNullSelf(this)) return;
    nProgressMax = max;
    nProgress = value;
    // The progress text shares szCaption with SetCaption; a null text keeps the one already there.
    if (text) ReplaceText(szCaption, text);
    if (pfnSetProgress) pfnSetProgress(value, max, szCaption, pView);
}

void DComponent::SetViewSpr(const char* name) {
    if (xnIsNullSelf(this)) return;
    if (!name) name = "";
    // The same picture name returns before the reset, so the scale and the tagged pictures survive
    // a repeated call. A new name starts over with scale 1 and no tagged pictures.
    if (SameText(szSprName, name)) return;
    ReplaceText(szSprName, name);
    fScaleX = 1.0f;
    fScaleY = 1.0f;
    if (pfnSetSpr) pfnSetSpr(szSprName, pView);
    for (int i = 0; i < pListTagSpr->nCount; i++) {
        DCompTagSpr* t = static_cast<DCompTagSpr*>(pListTagSpr->pItems[i]);
        // An empty name for a tag means removal, as in SetAddSprByTag. The hook needs the tag, so
        // it runs before the record is deleted.
        if (pfnAddSprByTag) pfnAddSprByTag("", 0, 0, t->nTag, pView, 100, 0, 10);
        free(t->szName);
        delete t;
    }
    // The list still holds pointers to the deleted records until it is cleared.
    pListTagSpr->Clear();
}

// Shares szSprName with SetViewSpr, so a name set through either one counts as unchanged for the
// other. Unlike there, the tagged pictures stay.
void DComponent::SetViewSprByScale(const char* name, float sx, float sy) {
    if (xnIsNullSelf(this)) return;
    fScaleX = sx;
    fScaleY = sy;
    if (!name) name = "";
    if (SameText(szSprName, name)) return;
    ReplaceText(szSprName, name);
    if (pfnSetSprByScale) pfnSetSprByScale(szSprName, pView, sx, sy);
}

void DComponent::SetSelectSpr(const char* name, bool front) {
    if (xnIsNullSelf(this)) return;
    if (!name) name = "";
    if (SameText(szSelectSpr, name)) return;
    ReplaceText(szSelectSpr, name);
    bSelectFront = front;
    if (pfnSetSelectSpr) pfnSetSelectSpr(szSelectSpr, front, pView);
}

void DComponent::SetCartoonAction(const char* sheet, const char* action, int ms, int scale,
                                  bool flip) {
    if (xnIsNullSelf(this)) return;
    if (!sheet) sheet = "";
    if (!action) action = "";
    // Sheet and action name together identify the animation; the time, scale and flip are taken
    // only along with a new pair.
    if (SameText(szCartoonPlist, sheet) && SameText(szCartoonAction, action)) return;
    ReplaceText(szCartoonPlist, sheet);
    ReplaceText(szCartoonAction, action);
    nCartoonTime = ms;
    nCartoonScale = scale;
    if (pfnSetCartoon) pfnSetCartoon(szCartoonPlist, szCartoonAction, ms, pView, scale, flip);
}

// Equal colours are passed on as well, which SetLock needs.
void DComponent::SetSprColor(int r, int g, int b) {
    if (xnIsNullSelf(this)) return;
    nColorR = r;
    nColorG = g;
    nColorB = b;
    if (pfnSetColor) pfnSetColor(r, g, b, pView);
}

void DComponent::SetLock(bool lockIt) {
    if (xnIsNullSelf(this)) return;
    if (bLock == lockIt) return;
    bLock = lockIt;
    // Sends the unchanged colour again so that the colour hook runs with bLock already updated.
    SetSprColor(nColorR, nColorG, nColorB);
}

void DComponent::SetEnable(bool enableIt) {
    if (xnIsNullSelf(this)) return;
    if (bEnable == enableIt) return;
    bEnable = enableIt;
    // The hook receives a shader type, not the flag: grey for a disabled control.
    if (pfnSetEnable) pfnSetEnable(enableIt ? SHADER_NULL : SHADER_GRAY, pView);
}

void DComponent::SetVisible(bool show) {
    if (xnIsNullSelf(this)) return;
    if (bVisible == show) return;
    bVisible = show;
    bChanged = true;
}

// The position is only stored, with the move time in ms, and flagged through bChanged. Returns 1
// when it differs from the old one; otherwise the move time is not touched either.
int DComponent::SetPos(int x, int y, int ms) {
    if (xnIsNullSelf(this)) return 0;
    if (x == nX && y == nY) return 0;
    nX = x;
    nY = y;
    nMoveTime = ms;
    bChanged = true;
    return 1;
}

void DComponent::SetPosX(int x, int ms) {
    if (xnIsNullSelf(this)) return;
    if (x == nX) return;
    nX = x;
    nMoveTime = ms;
    bChanged = true;
}

void DComponent::SetAlignmentX(int x) {
    if (xnIsNullSelf(this)) return;
    // The alignment value counts half widths: 0 is the left edge, 1 the middle, 2 the right edge.
    // With x 200 and width 100 the left edge becomes 200, 150 or 100. The product is taken in 64
    // bits so that huge sizes reach the clamp without overflowing. LINK components store the point
    // as it is.
    nX = byType == COMPONENT_LINK ? x : ClampInt(int64_t(x) - int64_t(nW) * byAlignX / 2);
    bChanged = true;
}

void DComponent::SetAlignmentY(int y) {
    if (xnIsNullSelf(this)) return;
    nY = byType == COMPONENT_LINK ? y : ClampInt(int64_t(y) - int64_t(nH) * byAlignY / 2);
    bChanged = true;
}

int DComponent::GetAlignmentX() {
    if (xnIsNullSelf(this)) return 0;
    // The reverse of SetAlignmentX with the same rounding, so a point that was set reads back
    // unchanged unless it was clamped.
    return byType == COMPONENT_LINK ? nX : ClampInt(int64_t(nX) + int64_t(nW) * byAlignX / 2);
}

int DComponent::GetAlignmentY() {
    if (xnIsNullSelf(this)) return 0;
    return byType == COMPONENT_LINK ? nY : ClampInt(int64_t(nY) + int64_t(nH) * byAlignY / 2);
}

void DComponent::SetScale(float x, float y) {
    if (xnIsNullSelf(this)) return;
    fScaleX = x;
    fScaleY = y;
    if (pfnSetScale) pfnSetScale(pView, x, y);
}

// The alpha is not stored, so a call without an installed hook has no effect. The same holds for
// SetSprRotation and SetTouchMoveSpr.
void DComponent::SetOpacity(int alpha) {
    if (xnIsNullSelf(this)) return;
    if (pfnSetOpacity) pfnSetOpacity(pView, alpha);
}

void DComponent::SetSprRotation(int degrees) {
    if (xnIsNullSelf(this)) return;
    if (pfnSetRotation) pfnSetRotation(degrees, pView);
}

void DComponent::SetTouchMoveSpr(const char* prev, const char* next) {
    if (xnIsNullSelf(this)) return;
    if (pfnSetTouchMoveSpr) pfnSetTouchMoveSpr(prev ? prev : "", next ? next : "", pView);
}

// A slot holds one effect: id 5 and then id 7 in slot 0 leave a single entry with id 7, while slot
// -1 would give two. Setting the same id again returns the entry without raising bEffectChanged.
// The returned entry belongs to the list and is gone after ClearEffect.
DCompEffect* DComponent::SetEffect(int id, int slot) {
    if (xnIsNullSelf(this)) return nullptr;
    DCompEffect* found = nullptr;
    if (slot != -1) {
        for (int i = pListEffect->nCount - 1; i >= 0; i--) {
            DCompEffect* e = static_cast<DCompEffect*>(pListEffect->pItems[i]);
            if (e->nSlot == slot) {
                found = e;
                break;
            }
        }
    }
    if (found && found->nEffectID == id) return found;
    bEffectChanged = true;
    if (found) {
        found->nEffectID = id;
        return found;
    }
    DCompEffect* e = new DCompEffect{id, slot};
    pListEffect->Add(e);
    return e;
}

void DComponent::ClearEffect() {
    if (xnIsNullSelf(this)) return;
    for (int i = 0; i < pListEffect->nCount; i++) delete static_cast<DCompEffect*>(pListEffect->pItems[i]);
    pListEffect->Clear();
    bEffectChanged = true;
}

// Only queues the number; no hook is called and no flag is raised.
void DComponent::AddNumEffect(int value, uint8_t numStyle, uint8_t motion) {
    if (xnIsNullSelf(this)) return;
    pListNumEffect->Add(new DCompNumEffect{value, numStyle, motion});
}

// The tag is the key, with one record for each. A picture name adds or updates the record, and an
// empty name removes it.
void DComponent::SetAddSprByTag(const char* pic, int x, int y, int tag, int scale, int rotation,
                                int z) {
    if (xnIsNullSelf(this)) return;
    if (!pic) pic = "";
    DCompTagSpr* found = nullptr;
    int index = -1;
    for (int i = 0; i < pListTagSpr->nCount; i++) {
        DCompTagSpr* t = static_cast<DCompTagSpr*>(pListTagSpr->pItems[i]);
        if (t->nTag == tag) {
            found = t;
            index = i;
            break;
        }
    }
    if (found && pic[0]) {
        if (SameText(found->szName, pic) && found->nX == x && found->nY == y &&
            found->nScale == scale && found->nRotation == rotation)
            return;
        ReplaceText(found->szName, pic);
        found->nX = x;
        found->nY = y;
        found->nScale = scale;
        found->nRotation = rotation;
    } else if (found) {
        // The index from the search is still right because the list has not changed in between.
        // The record leaves the list before its memory is released.
        pListTagSpr->Delete(index);
        free(found->szName);
        delete found;
    } else if (pic[0]) {
        pListTagSpr->Add(new DCompTagSpr{tag, x, y, z, scale, rotation, DupText(pic)});
    }
    // Runs for removals too, passing the empty name, and even when the tag had no record.
    if (pfnAddSprByTag) pfnAddSprByTag(pic, x, y, tag, pView, scale, rotation, z);
}

// Copies what describes the control: type, texts, geometry, colours, alignment and font.
// Callbacks, view, hooks, effects, tagged pictures, tag and the visible, enabled and locked states
// start at their defaults. pForm is copied, but the new object is not added to the form here, so
// the caller has to take care of it.
DComponent* DComponent::BeCopy() {
    if (xnIsNullSelf(this)) return nullptr;
    DComponent* c = new DComponent(szName);
    c->byType = byType;
    if (byType == COMPONENT_EDIT) c->byStyle = INPUT_TYPE_ALL;
    // Each component deletes its own pSText, so sharing the pointer would free it twice. The copy
    // starts with a new one instead.
    if (byType == COMPONENT_LINK) c->pSText = new SpecialTextCenter();
    c->szSprName = DupText(szSprName);
    c->szCaption = DupText(szCaption);
    c->nX = nX;
    c->nY = nY;
    c->nW = nW;
    c->nH = nH;
    c->nColorR = nColorR;
    c->nColorG = nColorG;
    c->nColorB = nColorB;
    c->nCaptionMaxLength = nCaptionMaxLength;
    c->pForm = pForm;
    c->bCaptionWrap = bCaptionWrap;
    c->byAlignX = byAlignX;
    c->byAlignY = byAlignY;
    c->nFontSize = nFontSize;
    return c;
}

void DComponent::SetTag(void* p) {
    if (xnIsNullSelf(this)) return;
    // The tag is stored as given and never freed here.
    pTag = p;
}
void* DComponent::GetTag() {
    if (xnIsNullSelf(this)) return nullptr;
    return pTag;
}
const char* DComponent::GetName() {
    if (xnIsNullSelf(this)) return "";
    return szName;
}
int DComponent::GetPosX() {
    if (xnIsNullSelf(this)) return 0;
    return nX;
}
int DComponent::GetPosY() {
    if (xnIsNullSelf(this)) return 0;
    return nY;
}

void DefaulEvent(InterfaceEvent* pEvent, void*) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pEvent->pComponent) return;
    // For these buttons nCaptionMaxLength carries the number handed to the main menu. BeCopy
    // copies the field, so a copied button keeps its number.
    if (pMainMenu) pMainMenu->IBtnDefaulEvent(pEvent->pComponent->nCaptionMaxLength);
}

void VirCloseEvent(InterfaceEvent* pEvent, void*) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pEvent->pComponent) return;
    // Nothing is read from the component or the event after Close.
    if (pEvent->pComponent->pForm) pEvent->pComponent->pForm->Close();
}
