/*
 * Lists the diamond packs and starts a payment through the platform object g_pTPObj. The
 * constructor builds the row frame and hands it to the form, OpenForm fills the rows from the
 * tables, and a row's event reaches RqGoPayEvent with the row number as table index. The diamond
 * count shown is read from pChar; nothing here adds to it.
 */
#include "windows/trade/RechargeMenu.h"

#include <cstdio>

#include "core/IosThirdPlat.h"
#include "core/xnTime.h"
#include "login/AccountPacket.h"
#include "state/RechargeAwardCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

// Row order ties RechargeRmb, RechargeZuan and kBadge together, so they must be reordered
// together: row 3 costs 78 and shows 780 diamonds.
const int RechargeRmb[6] = {648, 328, 198, 78, 30, 6};
const char* const RechargeZuan[6] = {"7776", "3772", "2178", "780", "300", "60"};

namespace {

const char* const kBadge[6] = {"MB_CZ_DUOSONG2.png", "MB_CZ_DUOSONG1.png", "MB_CZ_DUOSONG0.png", "", "", ""};

}  // namespace

void MakeRechargeOrder(char* out, int size) {
    // Server 3, player 1001 and second 5000 give IOSAPP200-3-1001-5000. A short buffer cuts the
    // text but still ends it with a null.
    snprintf(out, size_t(size), "%s-%d-%d-%d", "IOSAPP200", g_nServerID, int(pChar ? pChar->uin : 0), int(xnGetSecCount()));
}

void RqGoPayEvent(int row, char*, void*) {
    if (row < 0 || row >= RechargeMenu::kPacks || !g_pTPObj) return;
    char order[128];
    MakeRechargeOrder(order, sizeof order);
    if (g_pTPObj->TP_GetPlat() == RechargeMenu::kPayPlatform35) g_pTPObj->TP_OtherEvent(pChar ? int(pChar->rmb) : 0, "");
    g_pTPObj->TP_RqPay(RechargeRmb[row], g_nServerID, g_szLoginAcc ? g_szLoginAcc : "", order);
}

RechargeMenu::RechargeMenu() : pForm(FormLookup::Form("chongzhi")), byDirty(1), pFrame(nullptr) {
    DComponent* row = FormLookup::Comp(pForm, "cz");
    FormLookup::Comp(pForm, "zuan1");
    FormLookup::Comp(pForm, "z");
    if (!pForm || !row) return;
    DComponent* parts[4] = {FormLookup::Comp(pForm, "ds"), FormLookup::Comp(pForm, "zuan"), FormLookup::Comp(pForm, "rmb"),
                            FormLookup::Comp(pForm, "mai")};
    // The height is six rows at a pitch of nH + 5: rows of 40 give 270. The same pitch becomes
    // nPageSize below.
    pFrame = new CCtrlFrame(row->nX, row->nY, row->nW, 6 * row->nH + 30);
    // The form owns its frame, so the old one is deleted before the new one takes its place.
    delete pForm->pFrame;
    pForm->pFrame = pFrame;
    pFrame->InitFParts(row, parts, 4);
    pFrame->nSpace = 5;
    pFrame->nPageSize = row->nH + 5;
    pFrame->SetFPCnt(kPacks, false, false);
    pFrame->SetEventEx(RqGoPayEvent, this);
}

// The frame stays with the form, so the handler holding this window is detached. The comparison
// avoids touching a frame that the form has since replaced.
RechargeMenu::~RechargeMenu() {
    if (pFrame && pForm && pForm->pFrame == pFrame) pFrame->SetEventEx(nullptr, nullptr);
}

void RechargeMenu::OpenForm(int effect) {
    if (!pForm) return;
    pForm->Open(uint8_t(effect));
    if (pFrame) {
        pFrame->nMoveY = 0;
        for (int i = 0; i < kPacks; i++) {
            pFrame->SetFPCompSpr(i, "ds", kBadge[i]);
            if (DComponent* c = pFrame->GetFPComp(i, "zuan")) c->SetCaptionEx("%s", 1, RechargeZuan[i]);
            if (DComponent* c = pFrame->GetFPComp(i, "rmb")) c->SetCaptionEx("%d.00", 1, RechargeRmb[i]);
        }
    }
    if (DComponent* c = pForm->GetComponent("zuan1")) c->SetCaptionEx("%u", 1, pChar ? pChar->rmb : 0u);
}

void RechargeMenu::Close() {
    if (pForm) pForm->Close();
}

void RechargeMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (DComponent* c = pForm->GetComponent("zuan1")) c->SetCaptionEx("%u", 1, pChar ? pChar->rmb : 0u);
    // Without character or award data the component counts as unclaimed and stays visible.
    if (DComponent* c = pForm->GetComponent("z")) c->SetVisible(!(pChar && pChar->rechargeAward && pChar->rechargeAward->byClaimed[0]));
}
