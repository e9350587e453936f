#include "windows/social/MapCopyMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/MCopyConfig.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "world/MapControl.h"

namespace {

const char kInFight[] =
    "\xd5\xbd\xb6\xb7\xd7\xb4\xcc\xac\xcf\xc2\xb2\xbb\xbf\xc9\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";
const char kActivityMap[] =
    "\xb8\xc3\xbb\xee\xb6\xaf\xb5\xd8\xcd\xbc\xc4\xda\xa3\xac\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xb8\xc3\xbd\xe7\xc3\xe6!";
const char kSearching[] = "\xd5\xfd\xd4\xda\xd1\xb0\xd5\xd2\xb6\xd3\xce\xe9...%d";  // "正在寻找队伍...%d"
const char kNoLimit[] = "\xce\xde\xcf\xde";                                         // "无限"
constexpr int kActivityMapIndex = 66;
constexpr uint8_t kCmdSearch = 53, kCmdSearchTimeout = 54;
constexpr int kListX = 20, kListY = 240, kListW = 926, kListH = 310, kListGap = 20;
const int kPageColor[MapCopyMenu::kPages][3] = {{0, 255, 0}, {21, 137, 255}, {212, 9, 255}};

}  // namespace

MapCopyMenu::MapCopyMenu()
    : pForm(FormLookup::Form("fuben")), pPageBtn{}, pPageBack{}, byPage(255), nSelect(-1), dwSearchStart(0) {
    for (int i = 0; i < kPages; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "page%d", i + 1);
        pPageBtn[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "di%d", i + 1);
        pPageBack[i] = FormLookup::Comp(pForm, name);
    }
    for (int i = 1; i < kPages; i++)
        if (pPageBtn[i]) pPageBtn[i]->SetSprColor(127, 127, 127);
    for (const char* c : {"ks", "zd", "sy", "gm", "icon", "tl"}) FormLookup::Comp(pForm, c);
    static const char* const kRow[] = {"gezi1", "icon1", "zhi", "name", "lv", "tl1", "time", "zi", "dl", "x1"};
    if (DComponent* cp = FormLookup::Comp(pForm, "name")) cp->SetSprColor(0, 255, 0);
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "mb", kRow, 10)) {
        list->nSpace = kListGap;
        list->nPageSize = kRowStep;
    }
    if (pForm) pForm->byZOrder = FORM_ZORDER_WARCOPY;
}

void MapCopyMenu::OpenForm(MCopyBase* pCopy) {
    if (!pForm) return;
    if (pChar && pChar->CheckInFight()) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kInFight);
        return;
    }
    if (g_pMapCenter && g_pMapCenter->mapIndex == kActivityMapIndex) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kActivityMap);
        return;
    }
    if (pCopy) {
        InitMenu(pCopy->byKind, pCopy->nID);
        if (pForm->pFrame) pForm->pFrame->nScrollPos = nSelect > 0 ? nSelect * kRowStep : 0;
    } else {
        InitMenu(byPage < kPages ? byPage : 0, -1);
    }
    pForm->Open(2);
}

void MapCopyMenu::InitMenu(int page, int copyId) {
    if (page < 0 || page >= kPages) return;
    if (byPage < kPages && pPageBtn[byPage]) pPageBtn[byPage]->SetSprColor(127, 127, 127);
    if (pPageBtn[page]) pPageBtn[page]->SetSprColor(255, 255, 255);
    byPage = uint8_t(page);
    nSelect = -1;
    for (int i = 0; i < kPages; i++)
        if (pPageBack[i]) pPageBack[i]->SetVisible(i == page);
    MCopyConfig* table = MCopyConfig::GetInstance();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!table || !list) return;
    list->SetFPCnt(table->nKindCnt[page], false, false);
    ClientFlagCenter* flags = pChar ? pChar->flagCenter : nullptr;
    int row = 0;
    for (int i = 0; i < table->pList->nCount && row < table->nKindCnt[page]; i++) {
        MCopyBase* copy = static_cast<MCopyBase*>(table->pList->pItems[i]);
        if (copy->byKind != page) continue;
        list->SetFPTag(row, copy);
        if (DComponent* cp = list->GetFPComp(row, "mb")) cp->SetVisible(false);
        list->SetFPCompCaption(row, "name", copy->strName.c_str(), 0);
        if (DComponent* cp = list->GetFPComp(row, "name"))
            cp->SetSprColor(kPageColor[page][0], kPageColor[page][1], kPageColor[page][2]);
        char text[32];
        std::snprintf(text, sizeof text, "%d", copy->byLvNeed);
        list->SetFPCompCaption(row, "lv", text, 1);
        std::snprintf(text, sizeof text, "%d", copy->byLife);
        list->SetFPCompCaption(row, "tl1", text, 1);
        std::snprintf(text, sizeof text, "map/%d.png", copy->wIcon);
        list->SetFPCompSpr(row, "icon1", text);
        if (copy->byLimitTime == 0) {
            list->SetFPCompCaption(row, "time", kNoLimit, 1);
        } else {
            const int left = int(copy->byLimitTime) - (flags ? flags->GetCPlimitF(copy->nID) : 0);
            std::snprintf(text, sizeof text, "%d", left < 0 ? 0 : left);
            list->SetFPCompCaption(row, "time", text, 1);
        }
        if (copy->nID == copyId) SetCurSel(row);
        ++row;
    }
}

void MapCopyMenu::SetCurSel(int row) {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    if (nSelect >= 0)
        if (DComponent* cp = list->GetFPComp(nSelect, "mb")) cp->SetVisible(false);
    nSelect = row;
    if (DComponent* cp = list->GetFPComp(row, "mb")) cp->SetVisible(true);
}

void MapCopyMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (DComponent* cp = pForm->GetComponent("tl")) cp->SetProgress(pChar ? int(pChar->stamina) : 0, kStaminaMax, "");
    if (dwSearchStart == 0 || !pMainMenu) return;
    const uint32_t gone = xnGetTickCount() - dwSearchStart;
    if (gone > kSearchMs) {
        pMainMenu->CloseMessageBox();
        if (pChar) pChar->SendCmd(UserData::kGroup, kCmdSearchTimeout);
        dwSearchStart = 0;
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, kSearching, int((kSearchMs - gone) / 1000));
    pMainMenu->PopAskMsgBox(text, fun_cbMCopyTeam, this, 2);
}

void MapCopyMenu::CloseForm() {
    if (pForm) pForm->Close();
}

void fun_cbMCopyTeam(void* pParam, int) {
    if (pChar) {
        PacketWriter w(UserData::kGroup, kCmdSearch, 2);
        w.PutU16(0, 0);
        pChar->SendPacket(w.Packet());
    }
    if (pParam) static_cast<MapCopyMenu*>(pParam)->dwSearchStart = 0;
}
