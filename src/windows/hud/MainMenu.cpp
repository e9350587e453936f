#include "windows/hud/MainMenu.h"

#include <cstdarg>
#include <cstdio>

#include "net/PacketWriter.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "state/UserData.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MyMessageBox.h"
#include "world/HandSignCmd.h"

MainMenu* pMainMenu = nullptr;

MainMenu::MainMenu() : pMessageBox(new MyMessageBox()), nPlayEffect(0), nPlayEffectCnt(0) {
    // The swipe recogniser lives for the process; buttons feed it from the first form on.
    if (!g_pHandSign) g_pHandSign = new HandSignCmd();
}

MainMenu::~MainMenu() {
    delete pMessageBox;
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

void MainMenu::Update() {}

void MainMenu::UpdateSec() {}

void MainMenu::CloseMessageBox() {
    MyMessageBox* box = pMessageBox;
    if (!box->pForm || !box->pForm->bOpened) return;
    if (pMainInterface && pMainInterface->pModalForm == box->pForm) pMainInterface->pModalForm = box->pSaveModalForm;
    box->pSaveModalForm = nullptr;
    box->pForm->Close();
}

void MainMenu::PlayEffect(int nEffect) {
    nPlayEffect = nEffect;
    ++nPlayEffectCnt;
    DForm* form = pMainInterface ? pMainInterface->GetDForm("eff") : nullptr;
    if (form && !form->bOpened) form->Open(0);
}
