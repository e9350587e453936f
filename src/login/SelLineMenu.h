#pragma once
#include <cstdint>
#include <string>

class DForm;
class DComponent;
struct InterfaceEvent;
struct ServerLineObj;
struct xnList;

// The line chooser: the chosen-line panel "denglu2" (enter, back, change), the chooser
// "xuanxian" with its area buttons and nine line buttons, and the notice "gengxin". One per
// login scene.
class SelLineMenu {
public:
    SelLineMenu();
    ~SelLineMenu();
    SelLineMenu(const SelLineMenu&) = delete;
    SelLineMenu& operator=(const SelLineMenu&) = delete;

    // Closes the chooser, the panel and the notice.
    void Close();
    // Opens the notice when one is kept.
    void ShowNotice();
    // State 0..15 of a line from the last state list; 0 when it has none.
    int GetLineState(int index);
    // Selects a line by index (area * 100 + line): the chooser shows its area, marks its
    // button, and the panel shows its plates when the line exists.
    void SetSelLine(int index);
    // Keeps the gateway's line byte and lists area 1.
    void SetMaxLine(int count);
    void RefreshArea(uint8_t current);
    void RefreshLineByArea(uint8_t area);

    DForm* chooserForm;             // "xuanxian"
    DForm* panelForm;               // "denglu2"
    DForm* noticeForm;              // "gengxin"
    DComponent* lineButtons[9];     // "x1".."x9"; tag = the line shown
    DComponent* linePlates[9];      // "n1".."n9"
    DComponent* lineStates[9];      // "r1".."r9"
    DComponent* noticeText;         // "txt" of the notice, rich text
    std::string notice;             // the kept notice, GBK; empty = none
    uint8_t area;                   // shown in the chooser
    int32_t lineNo;                 // line number of the selection, -1 = none
    int32_t maxLine;                // line byte of the last gateway greeting
    ServerLineObj* selected;        // the selected line, null = none
    xnList* states;                 // uint32 values: bits 16..31 line index, bits 0..3 state
};

// Component callbacks; each acts on a click only. The first two take the menu as user
// value, the rest the login scene.
void SelLineEvent(InterfaceEvent* pEvent, void* pParam);
void SelAreaEvent(InterfaceEvent* pEvent, void* pParam);
void SelLineOKEvent(InterfaceEvent* pEvent, void* pParam);
void SelLineCancelEvent(InterfaceEvent* pEvent, void* pParam);
void SelLineOpenEvent(InterfaceEvent* pEvent, void* pParam);
void SelLineExCancelEvent(InterfaceEvent* pEvent, void* pParam);
void SelLineExOKEvent(InterfaceEvent* pEvent, void* pParam);
