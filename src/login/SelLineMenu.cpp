/*
 * Runs the server choice at login: it lists areas and lines from theServerLineCfg in the chooser,
 * mirrors the chosen line on the panel and starts the connection to it. Clicks on an area or a
 * line both end in SetSelLine, which rebuilds the buttons, marks the match and looks up the entry
 * that SelLineExOKEvent later connects to. Button tags carry the data from the rebuild to the
 * click handlers. The line pointers in tags and in selected are borrowed from theServerLineCfg and
 * stay valid only until it reloads or is destroyed.
 */
#include "login/SelLineMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "login/AccountPacket.h"
#include "login/LoginMenu.h"
#include "login/LoginScene.h"
#include "login/ServerLineCfg.h"
#include "net/PacketCenter.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormUnbind.h"
#include "ui/DInterface.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"

namespace {

// Must equal the size of the three component arrays in the class, which are indexed up to this
// bound.
constexpr int kLineSlots = 9;
constexpr int kAreaSlots = 20;

const char kChooseLineFirst[] = "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xCF\xEB\xD2\xAA\xBD\xF8\xC8\xEB\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7";  // 请先选择想要进入的服务器
const char kConnectingLine[] = "\xD5\xFD\xD4\xDA\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7\xD6\xD0\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2...";  // 正在连接服务器中，请稍候...

// Gives null without a main interface; the helpers below accept null, so a missing form or
// component only leaves its part undrawn.
DForm* findForm(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }

DComponent* comp(DForm* form, const char* name) { return form ? form->GetComponent(name) : nullptr; }

// The finished name must fit in 15 characters, or snprintf cuts it and the lookup asks for another
// name.
DComponent* compN(DForm* form, const char* pattern, int n) {
    char name[16];
    std::snprintf(name, sizeof name, pattern, n);
    return comp(form, name);
}

// The component setters below take a component that a damaged form may lack.
void showPicture(DComponent* c, const char* pattern, int n) {
    if (!c) return;
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    c->SetViewSpr(name);
}

void setPicture(DComponent* c, const char* name) {
    if (c) c->SetViewSpr(name);
}

void setVisible(DComponent* c, bool show) {
    if (c) c->SetVisible(show);
}

void setTint(DComponent* c, int tint) {
    if (c) c->SetSprColor(tint, tint, tint);
}

void setTag(DComponent* c, void* tag) {
    if (c) c->SetTag(tag);
}

void openForm(DForm* form) {
    if (form) form->Open(1);
}

void closeForm(DForm* form) {
    if (form) form->Close();
}

// A non-null result also proves that param is non-null, which lets the callbacks use the scene
// again after checking only the menu.
SelLineMenu* sceneMenu(void* param) { return param ? static_cast<LoginScene*>(param)->lineMenu : nullptr; }

void popMessage(const char* text, bool wait) {
    if (pMainMenu) pMainMenu->PopSystemMsg(text, wait);
}

} // namespace

// The state list is created in the initialisers because the closing SetMaxLine(1) already lists
// area 1 and asks GetLineState about each line shown.
SelLineMenu::SelLineMenu()
    : chooserForm(findForm("xuanxian")),
      panelForm(findForm("denglu2")),
      noticeForm(nullptr),
      lineButtons{},
      linePlates{},
      lineStates{},
      noticeText(nullptr),
      area(1),
      lineNo(-1),
      maxLine(0),
      selected(nullptr),
      states(xnList::Create()) {
    for (int i = 0; i < kLineSlots; ++i) {
        lineButtons[i] = compN(chooserForm, "x%d", i + 1);
        // The button keeps a raw pointer to this menu, so the destructor has to unbind the form
        // before the menu goes.
        if (lineButtons[i]) lineButtons[i]->SetEvent(SelLineEvent, this);
        linePlates[i] = compN(chooserForm, "n%d", i + 1);
        lineStates[i] = compN(chooserForm, "r%d", i + 1);
    }
    noticeForm = findForm("gengxin");
    notice.clear();
    noticeText = comp(noticeForm, "txt");
    if (noticeText && noticeText->pSText)
        noticeText->pSText->SetSlide(comp(noticeForm, "move"), comp(noticeForm, "move1"), false);
    SetMaxLine(1);
}

SelLineMenu::~SelLineMenu() {
    closeForm(chooserForm);
    for (DForm* form : {chooserForm, panelForm, noticeForm}) gfun_UnbindForm(form, this);
    // The items are packed integers, not addresses, so there is nothing to delete behind them.
    states->Clear();
    states->Free();
}

void SelLineMenu::Close() {
    closeForm(chooserForm);
    closeForm(panelForm);
    closeForm(noticeForm);
}

void SelLineMenu::ShowNotice() {
    if (!notice.empty()) openForm(noticeForm);
}

int SelLineMenu::GetLineState(int index) {
    for (int i = 0; i < states->nCount; ++i) {
        const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(states->pItems[i]));
        if (value != 0 && int(value >> 16) == index) return int(value & 0x0F);
    }
    return 0;
}

void SelLineMenu::SetSelLine(int index) {
    area = index < 100 ? 1 : static_cast<uint8_t>(index / 100);
    // This has to come before the marking loop, which compares the tags that the rebuild sets.
    RefreshLineByArea(area);
    for (DComponent* button : lineButtons) {
        if (!button) continue;
        button->SetAddSprByTag("", 0, 0, 1, 100, 0, 10);
        auto* line = static_cast<ServerLineObj*>(button->GetTag());
        if (line && line->index == index) button->SetAddSprByTag("MB_XUANZHONG.png", -16, 16, 1, 100, 0, 10);
    }
    lineNo = index % 100;
    // Looked up in the configuration and not among the buttons, so a line beyond the nine slots
    // can be selected too.
    selected = theServerLineCfg.GetLine(area, static_cast<unsigned char>(lineNo));
    // On a miss the panel keeps its former pictures, while selected is null and entering is
    // refused.
    if (!selected) return;
    showPicture(comp(panelForm, "qu"), "X_QU%d.png", area - 1);
    setPicture(comp(panelForm, "1n"), selected->spr);
    // The picture numbers start at 1, so state 0 shows MB_QU1.png.
    showPicture(comp(panelForm, "r1"), "MB_QU%d.png", GetLineState(index) + 1);
}

void SelLineMenu::SetMaxLine(int count) {
    maxLine = count;
    // Only the displayed list returns to area 1; the selected line and the area field keep their
    // values.
    RefreshLineByArea(1);
}

void SelLineMenu::RefreshArea(uint8_t current) {
    // All twenty slots are reset first, since the new list may be shorter than the one shown
    // before.
    for (int k = 1; k <= kAreaSlots; ++k) {
        setVisible(compN(chooserForm, "q%d", k), false);
        setPicture(compN(chooserForm, "qu%d", k), "");
    }
    xnList* areas = xnList::Create();
    theServerLineCfg.GetAreaList(areas, static_cast<unsigned char>(g_nClientAreaLock));
    for (int j = 0; j < areas->nCount && j < kAreaSlots; ++j) {
        // The list stores area numbers in its pointer slots; they must never be dereferenced.
        const int areaNo = static_cast<int>(reinterpret_cast<intptr_t>(areas->pItems[j]));
        DComponent* button = compN(chooserForm, "q%d", j + 1);
        DComponent* plate = compN(chooserForm, "qu%d", j + 1);
        // The current area is drawn at full brightness and the others at about half.
        const int tint = areaNo == current ? 255 : 125;
        setVisible(button, true);
        setTint(button, tint);
        // SelAreaEvent reads this number back from the tag, so both casts have to stay in step.
        setTag(button, reinterpret_cast<void*>(static_cast<intptr_t>(areaNo)));
        if (button) button->SetEvent(SelAreaEvent, this);
        showPicture(plate, "X_QU%d.png", j);
        setTint(plate, tint);
    }
    areas->Free();
}

void SelLineMenu::RefreshLineByArea(uint8_t areaNo) {
    RefreshArea(areaNo);
    for (int p = 0; p < kLineSlots; ++p) {
        setVisible(lineButtons[p], false);
        setTag(lineButtons[p], nullptr);  // a hidden button keeps no line that a reload may free
        setVisible(lineStates[p], false);
        setPicture(linePlates[p], "");
    }
    xnList* lines = xnList::Create();
    theServerLineCfg.GetSvrListByArea(lines, areaNo);
    // i walks the lines and p the slots. p moves only when a line is shown, so a skipped entry
    // leaves no gap; lines beyond the ninth are not shown.
    for (int i = 0, p = 0; i < lines->nCount && p < kLineSlots; ++i) {
        auto* line = static_cast<ServerLineObj*>(lines->pItems[i]);
        // Index 0 can only turn up when area 0 is listed, because 0 / 100 is 0.
        if (line->index == 0) continue;
        setVisible(lineButtons[p], true);
        setTag(lineButtons[p], line);
        setPicture(linePlates[p], line->spr);
        setVisible(lineStates[p], true);
        showPicture(lineStates[p], "MB_QU%d.png", GetLineState(line->index) + 1);
        ++p;
    }
    // This list was only a temporary selection; the tags point at the entries held by
    // theServerLineCfg.
    lines->Free();
}

void SelLineEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam || !pEvent->pComponent) return;
    auto* line = static_cast<ServerLineObj*>(pEvent->pComponent->GetTag());
    // An empty slot has a null tag, so a click on it changes nothing.
    if (line) static_cast<SelLineMenu*>(pParam)->SetSelLine(line->index);
}

void SelAreaEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam || !pEvent->pComponent) return;
    const int areaNo = static_cast<int>(reinterpret_cast<intptr_t>(pEvent->pComponent->GetTag()));
    // An area click selects the first line of that area: area 3 becomes index 301.
    static_cast<SelLineMenu*>(pParam)->SetSelLine(areaNo * 100 + 1);
}

// "ok" and "qx" of the chooser both go back to the panel with the selection made.
void SelLineOKEvent(InterfaceEvent* pEvent, void* pParam) {
    SelLineMenu* menu = sceneMenu(pParam);
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !menu) return;
    closeForm(menu->chooserForm);
    openForm(menu->panelForm);
}

void SelLineCancelEvent(InterfaceEvent* pEvent, void* pParam) { SelLineOKEvent(pEvent, pParam); }

void SelLineOpenEvent(InterfaceEvent* pEvent, void* pParam) {
    SelLineMenu* menu = sceneMenu(pParam);
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !menu) return;
    // Lock 1 lists only areas above 10, so a server number below 1100 is replaced by 1101, the
    // first line of area 11, before the chooser opens.
    if (g_nClientAreaLock == 1 && g_nServerID < 1100) menu->SetSelLine(1101);
    closeForm(menu->panelForm);
    closeForm(menu->noticeForm);
    openForm(menu->chooserForm);
}

void SelLineExCancelEvent(InterfaceEvent* pEvent, void* pParam) {
    SelLineMenu* menu = sceneMenu(pParam);
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !menu) return;
    closeForm(menu->panelForm);
    closeForm(menu->noticeForm);
    // The cast needs no check of its own, since sceneMenu found a menu through the same pointer.
    LoginMenu* login = static_cast<LoginScene*>(pParam)->loginMenu;
    if (login) login->Open();
}

void SelLineExOKEvent(InterfaceEvent* pEvent, void* pParam) {
    SelLineMenu* menu = sceneMenu(pParam);
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !menu) return;
    // selected is null until SetSelLine finds an entry, so this check protects the address read
    // below.
    if (!menu->selected) {
        popMessage(kChooseLineFirst, false);
        return;
    }
    g_packetCenter.ConnectServer(menu->selected->ip, menu->selected->port);
    popMessage(kConnectingLine, true);
    static_cast<LoginScene*>(pParam)->ArmRequest();
}
