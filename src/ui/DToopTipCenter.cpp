/*
 * Creates message tips, fills talk bubbles, animates the faces in them and keeps the list of
 * gained items. A message tip goes into pListTip, which owns it, and into pListNew, where it waits
 * for its node. Closing takes two flags: bCloseReq asks for it, and Update deletes a listed tip
 * once bClosed is set. pListFace borrows text runs from a bubble, so its entries must be dropped
 * when those runs go. Gained items collect in pListGet, and Update copies them into the bound
 * form's frame when bGetChanged is set.
 */
#include "ui/DToopTipCenter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/StringHelpers.h"
#include "core/xnNull.h"
#include "core/xnTime.h"
#include "data/FaceConfig.h"
#include "data/ItemConfig.h"
#include "state/ChatInfo.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"

DToopTipCenter* pMainToopTip = nullptr;

namespace {

// Red, green and blue by item quality 0 to 6; ShowTalkTip maps other qualities to row 0.
const uint8_t kQualityColor[7][3] = {{255, 255, 255}, {0, 255, 0},   {0, 204, 255}, {188, 52, 186},
                                      {188, 52, 186},  {230, 20, 16}, {0, 255, 0}};
const uint8_t kBubble[3] = {180, 210, 30};
const uint8_t kMessage[3] = {244, 222, 44};

// Shared by every face: steps of 40 per frame, a face moves on multiples of its speed.
uint32_t g_faceCounter = 40;

}  // namespace

DToopTipCenter::DToopTipCenter()
    : pListNew(xnList::Create()), pLastMsg(nullptr), pPopMenu(nullptr), pGetForm(nullptr),
      pListGet(xnList::Create()), bGetChanged(false), pListTip(xnList::Create()), pListFace(xnList::Create()) {}

DToopTipCenter::~DToopTipCenter() {
    for (int i = 0; i < pListTip->nCount; i++) delete static_cast<ToopTip9Spr*>(pListTip->pItems[i]);
    // Has to come before pListGet is freed, because it walks that list to release the entries and
    // their strings.
    ClearGetList();
    pListTip->Free();
    pListGet->Free();
    pListNew->Free();
    pListFace->Free();
    if (pMainToopTip == this) pMainToopTip = nullptr;
}

// The tip sits in two lists, so Update has to take it out of both before deleting it.
ToopTip9Spr* DToopTipCenter::AddMessage(int x, int y, int w, int h, uint8_t flags, const char* text, bool newLine) {
    ToopTip9Spr* t = new ToopTip9Spr(x, y, w, h, flags, "9spr2");
    t->pSText->AddSText(1, 0, newLine, text ? text : "", kMessage[0], kMessage[1], kMessage[2]);
    pListTip->Add(t);
    pListNew->Add(t);
    return t;
}

void DToopTipCenter::ShowInterfaceTip(const char* text) {
    if (!text) text = "";
    // A text that is already up is not shown twice. A tip counts until Update removes it from
    // pListTip, even if it has just closed.
    for (int i = 0; i < pListTip->nCount; i++) {
        ToopTip9Spr* t = static_cast<ToopTip9Spr*>(pListTip->pItems[i]);
        if (t->szText && strcmp(t->szText, text) == 0) return;
    }
    // Shifts the tips already listed, those of the other message methods included, so the new one
    // does not cover them. After two further tips, one placed at 320, 213 stands at 340, 243.
    for (int i = 0; i < pListTip->nCount; i++) {
        ToopTip9Spr* t = static_cast<ToopTip9Spr*>(pListTip->pItems[i]);
        t->nX += 10;
        t->nY += 15;
        t->bMoved = true;
    }
    ToopTip9Spr* t = AddMessage(g_nDFScreenWidth * g_nDFScreenPix / 3, g_nDFScreenHeight * g_nDFScreenPix / 3,
                                300, 100, 3, text, false);
    t->szText = strdup(text);
}

void DToopTipCenter::ShowCornerSysMsg(const char* text) {
    // The corner message takes its place and size from component "gonggao" of form "main4";
    // without either, nothing is shown.
    DForm* f = pMainInterface ? pMainInterface->GetDForm("main4") : nullptr;
    DComponent* c = f ? f->GetComponent("gonggao") : nullptr;
    if (!c) return;
    pLastMsg = AddMessage(f->nPosX + c->nX, f->nPosY + c->nY, c->nW, c->nH, 2, text, true);
}

void DToopTipCenter::ShowMsgTipOnComp(const char* text, DComponent* c) {
    if (!c || !c->pForm) return;
    DForm* f = c->pForm;
    // The tip is 300 wide and goes left of the component unless that crosses the screen edge. Form
    // x 100, component x 150 and width 80 give -50, so it moves to the right side at 330.
    int x = f->nPosX + c->nX - 300;
    if (x < 0) x = f->nPosX + c->nX + c->nW;
    pLastMsg = AddMessage(x, f->nPosY + c->nY, 300, 100, 3, text, false);
}

void DToopTipCenter::CloseAllInterfaceTip() {
    if (xnIsNullSelf(this)) return;   // called through a center that may not exist yet
    // This asks the tips to close; they stay in the list until Update finds bClosed set.
    for (int i = 0; i < pListTip->nCount; i++) static_cast<ToopTip9Spr*>(pListTip->pItems[i])->bCloseReq = true;
}

void DToopTipCenter::ShowPopMenus(ToopTip9Spr* tip) {
    if (!tip) return;
    // One pop menu is open at a time: showing another asks the previous one to close, while
    // showing the same one again leaves it open.
    if (pPopMenu && pPopMenu != tip && !pPopMenu->bClosed) pPopMenu->bCloseReq = true;
    pPopMenu = tip;
    tip->bClosed = false;
    tip->pSText->bChanged = true;
    pListNew->Add(tip);
}

void DToopTipCenter::ShowTalkTip(ToopTip9Spr* tip, const char* text) {
    if (!tip) return;
    ClearFace(tip);   // its face runs are about to go
    tip->pSText->ClearSText();
    tip->pSText->byFontSize = 16;
    tip->pSText->AddSText(1, 0, false, text ? text : "", kBubble[0], kBubble[1], kBubble[2]);
    // The bubble's closing time lies 5000 ms ahead, and a new text for the same bubble starts that
    // time again.
    tip->nCloseTick = int32_t(xnGetTickCount() + 5000);
    tip->pSText->bNoTouch = true;
    tip->bClosed = false;
}

void DToopTipCenter::ShowTalkTip(ToopTip9Spr* tip, const ChatInfo* chat) {
    if (!tip || !chat) return;
    SpecialTextCenter* m = tip->pSText;
    m->ClearSText();
    m->byFontSize = 16;
    // Empties the list for any bubble, not just this one, so the faces of the newest chat bubble
    // are the ones that keep moving.
    pListFace->Clear();
    int id = 0;
    auto plain = [&](const std::string& s, bool newLine) {
        m->AddSText(id++, 0, newLine, s.c_str(), kBubble[0], kBubble[1], kBubble[2]);
    };
    // The text is outside input: never read past its field.
    std::string text(chat->szText, strnlen(chat->szText, sizeof chat->szText));
    std::vector<std::string> pieces;
    StringSplit(text, "/#", pieces);
    // The count comes with the message, so it is held to 0..5: 9 counts as 5 and -1 as 0. The
    // index used stays below it when reading xLinks.
    int links = chat->nLinkCnt < 0 ? 0 : (chat->nLinkCnt > 5 ? 5 : chat->nLinkCnt);
    int used = 0;
    for (size_t i = 0; i < pieces.size(); i++) {
        const std::string& p = pieces[i];
        if (i == 0 || p.size() <= 3) {
            // Too short for a marker: plain text, whatever the bytes are.
            plain(p, false);
            continue;
        }
        // The piece has at least four characters here, so the marker can be cut off; rest may be
        // empty.
        std::string rest = p.substr(4);
        if (p.compare(0, 4, "!WP$") == 0) {
            if (used < links) {
                const ItemExBase* item =
                    ItemConfig::GetInstance()->GetItemBase(static_cast<unsigned short>(chat->xLinks[used].dwItemID));
                // Counted even when the item is unknown, so that later markers stay paired with
                // their own links.
                used++;
                if (item) {
                    int q = (item->quality >= 0 && item->quality < 7) ? item->quality : 0;
                    std::string name = "[" + item->name + "]";
                    m->AddSText(id++, 0, false, name.c_str(), kQualityColor[q][0], kQualityColor[q][1],
                                kQualityColor[q][2]);
                    plain(rest, false);
                }
            } else {
                plain(rest, true);
            }
            continue;
        }
        // Exactly four characters form the face number: "0012345" shows face 12 followed by the
        // text "345". A marker that is not a number gives face 0.
        char num[5];
        memcpy(num, p.data(), 4);
        num[4] = 0;
        char pic[64];
        // UpdateFace reads both numbers back out of this path, so the two formats must stay alike.
        snprintf(pic, sizeof pic, "ui/face/%d/1.png", atoi(num));
        STextObj* face = m->AddSText(id++, 1, false, pic, 255, 255, 255);
        face->nOffsetY = 1;
        pListFace->Add(face);
        plain(rest, false);
    }
    tip->nCloseTick = int32_t(xnGetTickCount() + 5000);
    m->bNoTouch = true;
    tip->bClosed = false;
}

// Matches runs by pointer, so it must be called while the tip still holds them, before ClearSText.
void DToopTipCenter::ClearFace(ToopTip9Spr* tip) {
    if (!tip || !tip->pSText) return;
    xnList* runs = tip->pSText->pListSText;
    for (int i = pListFace->nCount - 1; i >= 0; i--) {
        for (int k = 0; k < runs->nCount; k++) {
            if (runs->pItems[k] == pListFace->pItems[i]) {
                pListFace->Delete(i);
                break;
            }
        }
    }
}

void DToopTipCenter::UpdateFace() {
    if (pListFace->nCount == 0) return;
    for (int i = pListFace->nCount - 1; i >= 0; i--) {
        STextObj* o = static_cast<STextObj*>(pListFace->pItems[i]);
        if (!o->szText) continue;
        int face = 0, pic = 0;
        sscanf(o->szText, "ui/face/%d/%d.png", &face, &pic);
        const FaceObj* f = FaceConfig::GetInstance()->GetFace(face);
        // A face without a speed stays on its picture.
        if (!f || f->speed <= 0 || g_faceCounter % uint32_t(f->speed) != 0) continue;
        // Pictures count from 1 to frames and start over: 1, 2, 3, 1 for three frames. The counter
        // grows by 40 per call, so speed 120 steps on every third call and speed 100 on every
        // fifth.
        if (++pic > f->frames) pic = 1;
        char name[64];
        snprintf(name, sizeof name, "ui/face/%d/%d.png", face, pic);
        free(o->szText);
        o->szText = strdup(name);
        o->bChanged = true;
    }
    g_faceCounter += 40;
}

void DToopTipCenter::Update() {
    for (int i = pListTip->nCount - 1; i >= 0; i--) {
        ToopTip9Spr* t = static_cast<ToopTip9Spr*>(pListTip->pItems[i]);
        if (!t->bClosed) continue;
        pListTip->Delete(i);
        // A tip may close before its node was made; left in pListNew, it would be a dangling
        // pointer.
        for (int k = pListNew->nCount - 1; k >= 0; k--)
            if (pListNew->pItems[k] == t) pListNew->Delete(k);
        if (pLastMsg == t) pLastMsg = nullptr;
        delete t;
    }
    UpdateFace();
    if (!bGetChanged) return;
    bGetChanged = false;
    CCtrlFrame* frame = pGetForm ? pGetForm->pFrame : nullptr;
    if (!frame) return;
    frame->SetFPCnt(pListGet->nCount, true, false);
    char buf[64];
    for (int i = 0; i < pListGet->nCount; i++) {
        DTGetTipObj* e = static_cast<DTGetTipObj*>(pListGet->pItems[i]);
        frame->SetFPCompCaption(i, "name", e->szName, 1);
        snprintf(buf, sizeof buf, e->byIconSet == 3 ? "item3/%d.png" : "item1/%d.png", e->nIcon);
        frame->SetFPCompSpr(i, "icon", buf);
        snprintf(buf, sizeof buf, "%d", e->nCount);
        frame->SetFPCompCaption(i, "num", buf, 1);
        // The tag carries the text that CB_DTTipFrameEvent fetches by part index when an icon is
        // used.
        frame->SetFPTag(i, e->szText);
        DComponent* txt = pGetForm->GetComponent("txt");
        // New entries are inserted at index 0, so the body text shows the latest new item.
        if (i == 0 && txt) txt->SetCaption(e->szText, 1);
    }
}

void DToopTipCenter::AddGetTipObj(const char* name, const char* text, int icon, int count, uint8_t iconSet) {
    // Gains are ignored without a character, while enterTick is 0 and for the first 8000 ms after
    // it.
    if (!pChar || pChar->enterTick == 0 || uint32_t(xnGetTickCount() - pChar->enterTick) <= 7999) return;
    if (!name) name = "";
    for (int i = 0; i < pListGet->nCount; i++) {
        DTGetTipObj* e = static_cast<DTGetTipObj*>(pListGet->pItems[i]);
        // Gains of the same name add up: 2 and then 3 give one entry of 5, which keeps its place,
        // text and icon.
        if (strcmp(e->szName, name) == 0) {
            e->nCount += count;
            bGetChanged = true;
            return;
        }
    }
    DTGetTipObj* e = new DTGetTipObj{strdup(name), strdup(text ? text : ""), icon, count, iconSet};
    pListGet->Insert(0, e);
    bGetChanged = true;
}

void DToopTipCenter::SetGetForm(DForm* form) {
    pGetForm = form;
    if (!form) return;
    // The frame callback has no parameter for the center and goes through pMainToopTip, while the
    // close handler is handed this object.
    if (form->pFrame) form->pFrame->SetEvent(CB_DTTipFrameEvent);
    if (DComponent* close = form->GetComponent("close")) close->SetEvent(DTGTipCloseEvent, this);
}

void DToopTipCenter::ClearGetList() {
    for (int i = 0; i < pListGet->nCount; i++) {
        DTGetTipObj* e = static_cast<DTGetTipObj*>(pListGet->pItems[i]);
        free(e->szName);
        free(e->szText);
        delete e;
    }
    pListGet->Clear();
}

void CB_DTTipFrameEvent(int index, char* name) {
    DToopTipCenter* c = pMainToopTip;
    if (!c || !c->pGetForm || !c->pGetForm->pFrame || !name || strncmp(name, "icon", 4) != 0) return;
    const char* text = static_cast<const char*>(c->pGetForm->pFrame->GetFPTag(index));
    DComponent* txt = c->pGetForm->GetComponent("txt");
    if (text && txt) txt->SetCaption(text, 1);
}

void DTGTipCloseEvent(InterfaceEvent* ev, void* param) {
    DToopTipCenter* c = static_cast<DToopTipCenter*>(param);
    if (!ev || !c || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    // Clears the entries and the frame parts made from them, so the form starts empty when it is
    // next opened.
    c->ClearGetList();
    if (c->pGetForm) {
        if (c->pGetForm->pFrame) c->pGetForm->pFrame->SetFPCnt(0, true, false);
        c->pGetForm->Close();
    }
}
