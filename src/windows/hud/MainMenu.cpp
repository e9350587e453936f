#include "windows/hud/MainMenu.h"

#include "state/GameActivityCenter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/xnTime.h"
#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/CastMenu.h"
#include "windows/hud/MyInputBox.h"
#include "windows/hud/MyMessageBox.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityMenu.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/MCAwardMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "world/HandSignCmd.h"

MainMenu* pMainMenu = nullptr;

namespace {

// "操作提示" and "系统提示"
const char kAskTitle[] = "\xb2\xd9\xd7\xf7\xcc\xe1\xca\xbe";
const char kSystemTitle[] = "\xcf\xb5\xcd\xb3\xcc\xe1\xca\xbe";

DForm* FindForm(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }

}  // namespace

MainMenu::MainMenu()
    : pFormWait(nullptr),
      dwWaitTick(0),
      pInputBox(nullptr),
      pMessageBox(nullptr),
      pFormTalk(nullptr),
      pCastMenu(nullptr),
      nPlayEffect(0),
      nPlayEffectCnt(0),
      byGuideReset(0),
      pMapCopyMenu(nullptr),
      pMCAwardMenu(nullptr),
      pGreenModeMenu(nullptr),
      pActivityMenu(nullptr),
      pActivityTab(nullptr),
      pActivityJoinMenu(nullptr),
      pWarRankMenu(nullptr) {
    pCastMenu = new CastMenu();
    pMessageBox = new MyMessageBox();
    // The swipe recogniser lives for the process; buttons feed it from the first form on.
    if (!g_pHandSign) g_pHandSign = new HandSignCmd();
    pFormTalk = FindForm("npcchat");
    pFormWait = FindForm("quanquan");
    if (pFormWait) pFormWait->byZOrder = kWaitZOrder;

    pMapCopyMenu = new MapCopyMenu();
    pMCAwardMenu = new MCAwardMenu();
    pGreenModeMenu = new GreenModeMenu();
    pActivityMenu = new ActivityMenu();
    TabMenuObj* activityTabs[5] = {pActivityMenu, nullptr, nullptr, nullptr, nullptr};
    pActivityTab = new TabMenuCtrl(activityTabs, 5);
    pActivityJoinMenu = new ActivityJoinMenu();
    pWarRankMenu = new WarRankMenu();
}

MainMenu::~MainMenu() {
    delete pMessageBox;
    delete pInputBox;
    delete pCastMenu;
    delete pWarRankMenu;
    delete pActivityJoinMenu;
    delete pActivityTab;
    delete pActivityMenu;
    delete pGreenModeMenu;
    delete pMCAwardMenu;
    delete pMapCopyMenu;
    if (pMainMenu == this) pMainMenu = nullptr;
}

void MainMenu::IBtnDefaulEvent(int nValue) {
    if (!pChar) return;
    PacketWriter w(50, 115, 4);
    w.PutU32(0, static_cast<uint32_t>(nValue));
    pChar->SendPacket(w.Packet());
}

void MainMenu::PopTipMsg(const char* format, ...) {
    if (!pMainToopTip || !format) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    pMainToopTip->ShowInterfaceTip(text);
}

void MainMenu::PopAskMsgBox(const char* szText, AskFn pfnCallback, void* pParam, unsigned char byStyle) {
    pMessageBox->PopMsgbox(kAskTitle, szText, byStyle, true);
    pMessageBox->pfnCallback = pfnCallback;
    pMessageBox->pParam = pParam;
}

void MainMenu::PopSystemMsg(const char* szText, bool bWait) {
    if (!pMessageBox) return;
    pMessageBox->PopMsgbox(kSystemTitle, szText, bWait ? 9 : 0, true);
    pMessageBox->pfnCallback = nullptr;
    pMessageBox->pParam = nullptr;
}

void MainMenu::PopInputBox(const char* szTitle, const char* szText, unsigned char byInputType, InputFn pfnCallback,
                           void* pParam) {
    if (!pInputBox) pInputBox = new MyInputBox();
    if (pInputBox->pEdit) pInputBox->pEdit->byStyle = byInputType;
    pInputBox->pfnCallback = pfnCallback;
    pInputBox->pParam = pParam;
    pInputBox->PopMsgbox(szTitle, szText, 0, true);
}

void MainMenu::PopTalkMsg(const char* szName, const char* szText, int nSkin) {
    if (!pFormTalk) return;
    pFormTalk->Open(2);
    if (DComponent* name = pFormTalk->GetComponent("name")) name->SetCaption(szName ? szName : "", 1);
    if (DComponent* text = pFormTalk->GetComponent("txt")) text->SetCaption(szText ? szText : "", 0);
    DComponent* figure = pFormTalk->GetComponent("tx");
    if (figure && nSkin == 0) {
        figure->SetVisible(false);
    } else if (figure) {
        char sheet[64];
        char action[64];
        std::snprintf(sheet, sizeof sheet, "skin/%d/1.plist", nSkin);
        std::snprintf(action, sizeof action, "skin/%d/%s/5", nSkin, "stand");
        figure->SetCartoonAction(sheet, action, 600, 100, false);
        figure->SetVisible(true);
    }
    if (pMainInterface) pMainInterface->pModalForm = pFormTalk;
}

void MainMenu::CloseMessageBox() {
    MyMessageBox* box = pMessageBox;
    if (!box) return;
    if (pMainInterface) pMainInterface->pModalForm = box->pSaveModalForm;
    box->pSaveModalForm = nullptr;
    if (box->pForm) box->pForm->Close();
    box->pfnCallback = nullptr;
    box->pParam = nullptr;
}

void MainMenu::StartCast(unsigned long dwTime, const char* szText, CastFn pfnCallback, void* pParam, bool bModal) {
    CastMenu* cast = pCastMenu;
    cast->dwStartTick = xnGetTickCount();
    cast->dwTime = uint32_t(dwTime);
    std::memset(cast->szText, 0, sizeof cast->szText);
    if (szText) std::strncpy(cast->szText, szText, sizeof cast->szText - 1);
    cast->pParam = pParam;
    cast->bModal = bModal ? 1 : 0;
    cast->pfnCallback = pfnCallback;
}

void MainMenu::StopCast() {
    if (pCastMenu->dwStartTick == 0) return;
    if (xnGetTickCount() - pCastMenu->dwStartTick > CastMenu::kStopGuardMs) pCastMenu->dwStartTick = 0;
}

bool MainMenu::IsCasting() { return pCastMenu->dwStartTick != 0; }

void MainMenu::ShowNetWaiting(int nElapsedMs) {
    if (!pFormWait) return;
    pFormWait->Open(1);
    if (pMainInterface) pMainInterface->pModalForm = pFormWait;
    dwWaitTick = xnGetTickCount() - uint32_t(nElapsedMs);
    if (dwWaitTick == 0) dwWaitTick = 1;  // 0 means no spinner
}

void MainMenu::HideNetWaiting() {
    if (pFormWait) pFormWait->Close();
    dwWaitTick = 0;
}

void MainMenu::Update() {
    pCastMenu->Update();
    const uint32_t now = xnGetTickCount();
    if (pFormWait && pFormWait->bOpened) {
        // A 30-degree step every 100 ms, turning against the clock.
        if (DComponent* spin = pFormWait->GetComponent("eff")) spin->SetSprRotation(360 - int(now / 100 % 12) * 30);
    }
    if (dwWaitTick != 0 && now - dwWaitTick > kWaitSpinMs) HideNetWaiting();
    if (pChar) pChar->CheckPendingRequests();
    if (pChar && pChar->activityCenter) pChar->activityCenter->OpenActWarnMenu();
}

void MainMenu::UpdateSec() {}

void MainMenu::PlayEffect(int nEffect) {
    nPlayEffect = nEffect;
    ++nPlayEffectCnt;
    DForm* form = FindForm("eff");
    if (form && !form->bOpened) form->Open(0);
}
