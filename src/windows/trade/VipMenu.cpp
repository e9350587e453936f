/*
 * Runs the VIP window: a scrolling frame with one page per VIP level, and the gift of the page in
 * view. Open picks the first page and calls Refresh, which draws the player's level and progress
 * and ends in ResetPoint for the gift slots. Step events and the scroll position read in Update
 * change byPageLv, while dragging the knob only sets the frame's target. Frame pages count from 0
 * but byPageLv from 1. The buttons only send requests; the taken marks follow the player's flags.
 */
#include "windows/trade/VipMenu.h"

#include <cstdio>

#include "core/xnClamp.h"
#include "core/xnList.h"
#include "core/DisplayGlobals.h"
#include "data/ItemConfig.h"
#include "data/VipConfig.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemDisplay.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

constexpr uint8_t kPlayerGroup = 50, kGiftCmd = 81, kStaminaCmd = 82;
constexpr uint32_t kFullStamina = 50;
constexpr unsigned short kGiftFlag = 16, kStaminaFlag = 17;

// A missing table gives 0 levels, which the callers handle like an empty one.
int Levels() {
    VipConfig* vip = VipConfig::GetInstance();
    return vip ? vip->GetMaxLvl() : 0;
}

VipInfoObj* Level(int lv) {
    VipConfig* vip = VipConfig::GetInstance();
    return vip ? vip->GetObjByLv(lv) : nullptr;
}

int Flag(unsigned short id) { return pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(id) : 0; }

// The step event carries no user pointer, so the window is reached through pMainMenu.
void VIPStepEvent(int page) {
    if (pMainMenu && pMainMenu->pVipMenu) pMainMenu->pVipMenu->StepTo(page);
}

// Sends the level of the page in view, not the player's own: page level 3 puts 3 in byte 0. The
// level is not compared with the player's here; Update hides the button on pages not reached.
void ClickGetVIPGiftButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pChar) return;
    PacketWriter w(kPlayerGroup, kGiftCmd, 4);
    w.PutU8(0, static_cast<VipMenu*>(param)->byPageLv);
    pChar->SendPacket(w.Packet());
}

void ClickGetVIPPowerButton(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !pChar) return;
    // Stamina is requested only below 50; from 50 up the player gets a tip and no packet is sent.
    if (pChar->stamina < kFullStamina)
        pChar->SendCmd(kPlayerGroup, kStaminaCmd);
    else if (pMainMenu)
        pMainMenu->PopTipMsg("%s", "\xcc\xe5\xc1\xa6\xd6\xb5\xd2\xd1\xc2\xfa\xa3\xac\xce\xde\xb7\xa8\xc1\xec\xc8\xa1");  // 体力值已满，无法领取
}

void ClickVIPOKButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<VipMenu*>(param)->Close();
    if (pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}

void DragVIPScrollEvent(InterfaceEvent* ev, void* param) {
    // Press and move are handled alike, so a tap on the track moves the knob without a drag.
    if (!ev || !param || (ev->byEvent != INTERFACE_EVENT_DOWN && ev->byEvent != INTERFACE_EVENT_MOVE)) return;
    static_cast<VipMenu*>(param)->DragKnob(ev->nY);
}

}  // namespace

// nShownVip starts at -1, which matches no real level, so the first Update with a character draws
// the window even if Open was never called.
VipMenu::VipMenu()
    : pForm(FormLookup::Form("VIP")), pIcon{}, pFrameGift{}, byOpenLv(0), byPageLv(1), pKnob(nullptr), pTrack(nullptr),
      pFrame(nullptr), nPageH(0), nShownVip(-1), dwShownPoints(0), nShownLevels(0) {
    char name[8];
    for (int i = 0; i < 7; i++) {
        snprintf(name, sizeof name, "icon%d", i + 1);
        pIcon[i] = FormLookup::Comp(pForm, name);
        snprintf(name, sizeof name, "gezi%d", i + 1);
        pFrameGift[i] = FormLookup::Comp(pForm, name);
    }
    pKnob = FormLookup::Comp(pForm, "move1");
    pTrack = FormLookup::Comp(pForm, "move");
    if (pTrack) pTrack->SetEvent(DragVIPScrollEvent, this);
    if (DComponent* c = FormLookup::Comp(pForm, "libao")) c->SetEvent(ClickGetVIPGiftButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "tili")) c->SetEvent(ClickGetVIPPowerButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "cz")) c->SetEvent(ClickVIPOKButton, this);
    static const char* const kShown[] = {"lv1", "money", "lv2", "jd", "z", "yi1", "yi2"};
    for (const char* n : kShown) FormLookup::Comp(pForm, n);
    DComponent* base = FormLookup::Comp(pForm, "k1");
    DComponent* part = FormLookup::Comp(pForm, "k2");
    if (!pForm || !base) return;
    // An odd height is raised by one, 301 to 302, which keeps the half page used for rounding in
    // Update exact.
    if (base->nH % 2) base->nH += 1;
    nPageH = base->nH;
    pFrame = new CCtrlFrame(base->nX, base->nY, base->nW, base->nH + 4);
    // The form owns its frame: the old one is deleted here, and the destructor only detaches from
    // the new one.
    delete pForm->pFrame;
    pForm->pFrame = pFrame;
    pFrame->InitFParts(base, part ? &part : nullptr, part ? 1 : 0);
    pFrame->nPageSize = nPageH;
    pFrame->SetStepEvent(VIPStepEvent);
    // The arrows receive the frame, not the window, so they can be connected only after it is
    // built.
    if (DComponent* c = FormLookup::Comp(pForm, "left")) c->SetEvent(MoveFrmLeft, pFrame);
    if (DComponent* c = FormLookup::Comp(pForm, "right")) c->SetEvent(MoveFrmRight, pFrame);
}

VipMenu::~VipMenu() {
    // The frame can outlive this window inside the form, so its callback is removed, but only if
    // the form still holds this very frame.
    if (pFrame && pForm && pForm->pFrame == pFrame) pFrame->SetStepEvent(nullptr);
}

void VipMenu::Open() {
    if (!pForm) return;
    byOpenLv = pChar ? pChar->vipLvl : 0;
    // There is no page for level 0, so a player without VIP starts on page 1.
    if (byOpenLv == 0) byOpenLv = 1;
    byPageLv = byOpenLv;
    Refresh();
    pForm->Open(2);
}

void VipMenu::Close() {
    if (pForm) pForm->Close();
}

void VipMenu::Refresh() {
    if (!pForm) return;
    const int levels = Levels();
    // These three record what is being drawn. Update compares them with the current values, so a
    // new value shown here needs the same treatment to be redrawn on change.
    nShownVip = pChar ? pChar->vipLvl : 0;
    dwShownPoints = pChar ? pChar->vipPoints : 0;
    nShownLevels = levels;
    // The order matters: with an empty table the first line gives 0 and the second lifts it to 1.
    // Reversed, 0 would remain and the scroll target below would turn negative.
    if (byOpenLv > levels) byOpenLv = uint8_t(levels);
    if (byOpenLv == 0) byOpenLv = 1;
    const int vip = pChar ? pChar->vipLvl : 0;
    char pic[32];
    snprintf(pic, sizeof pic, "MB_LV%d.png", vip);
    if (DComponent* c = pForm->GetComponent("lv1")) c->SetViewSpr(pic);
    if (pFrame) {
        pFrame->SetFPCnt(levels, false, false);
        for (int i = 0; i < levels; i++) {
            snprintf(pic, sizeof pic, "MB_VIP%d.png", i + 1);
            pFrame->SetFPCompSpr(i, "k2", pic);
        }
        // Pages are nPageH apart: level 3 with pages of 300 gives 601.
        pFrame->nGoY = nPageH * (byOpenLv - 1) + 1;
    }
    DComponent* money = pForm->GetComponent("money");
    DComponent* next = pForm->GetComponent("lv2");
    DComponent* bar = pForm->GetComponent("jd");
    // The server's points are unsigned: above the signed range they still count as recharged.
    const int recharged = pChar ? xnClampI32(pChar->vipPoints) : 0;
    if (VipInfoObj* lv = Level(vip + 1)) {
        // The subtraction runs in 64 bits and is clamped afterwards, so it cannot wrap. A
        // threshold of 500 with 320 points leaves 180; a surplus shows as 0.
        const int still = xnClampI32(int64_t(lv->threshold) - recharged);
        if (money) money->SetCaptionEx("%d", 1, still > 0 ? still : 0);
        snprintf(pic, sizeof pic, "BT_VIP%d.png", vip + 1);
        if (next) {
            next->SetViewSpr(pic);
            next->SetCaption("", 1);
        }
        if (bar) bar->SetProgress(recharged, lv->threshold, "");
    } else {
        // Without a next level, at the top or with no table, nothing is left to recharge and the
        // bar is drawn full with a fixed text.
        if (money) money->SetCaption("0", 1);
        if (next) {
            next->SetViewSpr("");
            next->SetCaption("\xce\xb4\xbf\xaa\xb7\xc5", 1);  // 未开放
        }
        if (bar) bar->SetProgress(100, 100, "999/999");
    }
    ResetPoint();
}

void VipMenu::ResetPoint() {
    if (byPageLv == 0 || !pForm) return;
    char pic[32];
    snprintf(pic, sizeof pic, "ZB_VIP%d.png", byPageLv);
    if (DComponent* c = pForm->GetComponent("z")) c->SetViewSpr(pic);
    // All seven slots are emptied first, because the next gift may fill fewer of them; otherwise
    // items of the former page would stay. A level without a gift leaves them empty.
    for (int i = 0; i < 7; i++) {
        if (pIcon[i]) {
            pIcon[i]->SetViewSpr("");
            pIcon[i]->SetCaption("", 0);
            pIcon[i]->ClearEffect();
            pIcon[i]->SetEvent(nullptr, nullptr);
        }
        if (pFrameGift[i]) pFrameGift[i]->SetVisible(false);
    }
    VipAwardConfig* awards = VipAwardConfig::GetInstance();
    VipAwardObj* gift = awards ? awards->GetObjByVipLv(byPageLv) : nullptr;
    if (!gift) return;
    ItemConfig* table = ItemConfig::GetInstance();
    int k = 0;
    // Six items at most leave the seventh slot for the gold.
    for (; k < gift->items->nCount && k < 6; k++) {
        // An entry packs id and count as id * 100 + count: 120105 is 5 of item 1201, so a count
        // cannot exceed 99.
        const int entry = xnListGetInt(gift->items, k);
        ItemExBase* base = table ? table->GetItemBase(uint16_t(entry / 100)) : nullptr;
        // An unknown item still uses up its slot, which stays empty; the later items do not move
        // up.
        if (!base) continue;
        ShowItemInfoOnComp(pIcon[k], entry / 100, entry % 100);
        if (base->quality == 3 && pIcon[k]) pIcon[k]->SetEffect(238, 2);
        if (pFrameGift[k]) pFrameGift[k]->SetVisible(true);
    }
    // The loop leaves k just past the last entry, so four entries put the gold in the fifth slot.
    // k is at most 6, the last index of both arrays.
    if (pIcon[k]) {
        pIcon[k]->SetViewSpr("MB_MONEY1.png");
        pIcon[k]->bCountCaption = true;
        pIcon[k]->SetCaptionEx("%d", 2, gift->gold);
    }
    if (pFrameGift[k]) pFrameGift[k]->SetVisible(true);
}

void VipMenu::StepTo(int page) {
    // A step to the page already in view is dropped, which saves redrawing the slots.
    if (page < 0 || page + 1 == byPageLv) return;
    byPageLv = uint8_t(page + 1);
    ResetPoint();
}

void VipMenu::DragKnob(int touchY) {
    if (!pKnob || !pTrack) return;
    int y = pTrack->nY + touchY;
    // touchY counts from the top of the track, and the knob stops 10 short of its end: a track at
    // 100 with height 200 and a touch at 250 gives 290, not 350. The top limit comes last, so it
    // wins on a track shorter than 10.
    if (y > pTrack->nY + pTrack->nH - 10) y = pTrack->nY + pTrack->nH - 10;
    if (y < pTrack->nY) y = pTrack->nY;
    pKnob->SetPos(pKnob->nX, y, 0);
    MoveSetCFramPosY();
}

void VipMenu::MoveSetCFramPosY() {
    const int pages = Levels();
    // An empty table or a flat track has no position to follow.
    if (!pFrame || !pKnob || !pTrack || pTrack->nH <= 0 || nPageH <= 0 || pages <= 0) return;
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    // The knob's way down becomes a whole percentage, then a scroll distance less one page.
    // Halfway with 10 pages of 300 gives 1500 - 300 = 1200. Dividing by pix and multiplying again
    // rounds to whole steps of pix.
    const int y = ((pKnob->nY - pTrack->nY) * 100 / pTrack->nH * nPageH * pages / 100 - nPageH) / pix;
    pFrame->nGoY = y * pix + pFrame->nY;
}

void VipMenu::Update() {
    // The HUD's VIP button opens the form by its name, not through Open(), and the values a
    // role enters with come without the changed flag: a window drawn for other values, for
    // other tables or never is drawn again here.
    const int pages = Levels();
    const bool stale = pChar && (pChar->vipLvl != nShownVip || pChar->vipPoints != dwShownPoints);
    if ((pChar && pChar->vipDirty) || stale || pages != nShownLevels) {
        // The flag is cleared as it is consumed, so one change causes one redraw.
        if (pChar) pChar->vipDirty = 0;
        Refresh();
    }
    if (!pForm) return;
    if (pFrame && pFrame->pLayer && nPageH > 0 && pages > 0) {
        const int offset = pFrame->nScrollPos;
        // Adding half a page rounds to the nearest one: with pages of 300, offset 449 gives index
        // 1 and 450 gives index 2, which is level 3.
        const int index = (offset + nPageH / 2) / nPageH;
        if (index >= 0 && index + 1 != byPageLv) {
            byPageLv = uint8_t(index + 1);
            ResetPoint();
        }
        if (pKnob && pTrack)
            pKnob->SetPos(pKnob->nX, offset * 100 / (nPageH * pages) * pTrack->nH / 100 + pTrack->nY, 0);
    }
    const int vip = pChar ? pChar->vipLvl : 0;
    VipInfoObj* own = Level(vip);
    DComponent* stamina = pForm->GetComponent("tili");
    DComponent* staminaTaken = pForm->GetComponent("yi2");
    // Stamina depends on the player's own level, whichever page is in view, while the gift below
    // depends on the page.
    const bool hasStamina = own && own->stamina > 0;
    if (stamina) stamina->SetVisible(hasStamina);
    if (staminaTaken) staminaTaken->SetVisible(hasStamina && Flag(kStaminaFlag) != 0);
    DComponent* gift = pForm->GetComponent("libao");
    DComponent* giftTaken = pForm->GetComponent("yi1");
    const bool reached = byPageLv >= 1 && byPageLv <= vip;
    if (gift) gift->SetVisible(reached);
    // Bit 0 belongs to level 1, so a flag value of 5 marks the gifts of levels 1 and 3 as taken.
    // Testing reached first keeps the shift from going negative on page level 0.
    if (giftTaken) giftTaken->SetVisible(reached && ((uint32_t(Flag(kGiftFlag)) >> (byPageLv - 1)) & 1u));
}
