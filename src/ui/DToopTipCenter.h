#pragma once
#include <cstdint>

#include "core/xnList.h"

class DForm;
class DComponent;
class ToopTip9Spr;
struct ChatInfo;
struct InterfaceEvent;

// One entry of the item-gain list; the strings are the center's own copies.
struct DTGetTipObj {
    char* szName;
    char* szText;
    int32_t nIcon;
    int32_t nCount;
    uint8_t byIconSet;   // 3: "item3/%d.png", else "item1/%d.png"
};

// Makes the message tips, fills talk bubbles, animates their faces and keeps the tips
// waiting to be put on screen. One instance, pMainToopTip.
class DToopTipCenter {
public:
    DToopTipCenter();
    ~DToopTipCenter();
    DToopTipCenter(const DToopTipCenter&) = delete;
    DToopTipCenter& operator=(const DToopTipCenter&) = delete;

    // The text is shown as it is, never read as a format.
    void ShowInterfaceTip(const char* szText);
    void ShowCornerSysMsg(const char* szText);
    void ShowMsgTipOnComp(const char* szText, DComponent* pComp);
    void CloseAllInterfaceTip();
    void ShowPopMenus(ToopTip9Spr* pTip);
    void ShowTalkTip(ToopTip9Spr* pTip, const char* szText);
    void ShowTalkTip(ToopTip9Spr* pTip, const ChatInfo* pChat);
    void ClearFace(ToopTip9Spr* pTip);
    void UpdateFace();
    void Update();
    void AddGetTipObj(const char* szName, const char* szText, int nIcon, int nCount, uint8_t byIconSet);
    // Binds the item-gain form: its frame's parts have "name", "icon" and "num", its body "txt".
    void SetGetForm(DForm* pForm);
    void ClearGetList();

    xnList* pListNew;    // ToopTip9Spr*, not owned: waiting for their nodes
    ToopTip9Spr* pLastMsg;
    ToopTip9Spr* pPopMenu;
    DForm* pGetForm;
    xnList* pListGet;    // DTGetTipObj*, owned
    bool bGetChanged;
    xnList* pListTip;    // ToopTip9Spr*, owned: message tips until they close
    xnList* pListFace;   // STextObj*, not owned: face runs of the current talk bubble

private:
    ToopTip9Spr* AddMessage(int x, int y, int w, int h, uint8_t flags, const char* szText, bool bNewLine);
};

extern DToopTipCenter* pMainToopTip;

void CB_DTTipFrameEvent(int nIndex, char* szName);
void DTGTipCloseEvent(InterfaceEvent* pEvent, void* pParam);
