/*
 * Draws the pages of star rings and turns a click on a ring into a request to light that star.
 * Update runs while the form is open: it sizes the list from the player's level, has SetStarLv
 * paint the rings and attributes, then works out the page in view and adds numbers, rewards and
 * motion to that page alone. A click goes through StarSysClick to RqOpenStar, which sends at once
 * or asks first, and UseGoldAndExp sends after a yes. Both the click and the lighting effect rely
 * on nPage, which Update sets, to tell which star a ring stands for.
 */
#include "windows/hud/StarSysMenu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnTime.h"
#include "data/TitleConfig.h"
#include "net/PacketWriter.h"
#include "state/CharacterPacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"

namespace {

// "等级达到11级开启星辰系统"
const char kLevelTip[] = "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "11\xbc\xb6\xbf\xaa\xc6\xf4\xd0\xc7\xb3\xbd\xcf\xb5\xcd\xb3";  // 等级达到11级开启星辰系统
// "需要消耗%d经验,可通过任务或者副本打怪获得。"
const char kNeedExp[] =
    "\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4%d\xbe\xad\xd1\xe9,\xbf\xc9\xcd\xa8\xb9\xfd\xc8\xce\xce\xf1\xbb\xf2\xd5\xdf\xb8\xb1"  // 需要消耗%d经验,可通过任务或者副
    "\xb1\xbe\xb4\xf2\xb9\xd6\xbb\xf1\xb5\xc3\xa1\xa3";  // 本打怪获得。
// "需要消耗%d金币,可以点击日常参加活动快速获得金币。"
const char kNeedGold[] =
    "\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4%d\xbd\xf0\xb1\xd2,\xbf\xc9\xd2\xd4\xb5\xe3\xbb\xf7\xc8\xd5\xb3\xa3\xb2\xce\xbc\xd3"  // 需要消耗%d金币,可以点击日常参加
    "\xbb\xee\xb6\xaf\xbf\xec\xcb\xd9\xbb\xf1\xb5\xc3\xbd\xf0\xb1\xd2\xa1\xa3";  // 活动快速获得金币。
// "激活星辰需要消耗%d金币和%d经验，是否激活。"
const char kAskBoth[] =
    "\xbc\xa4\xbb\xee\xd0\xc7\xb3\xbd\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4%d\xbd\xf0\xb1\xd2\xba\xcd%d\xbe\xad\xd1\xe9\xa3\xac"  // 激活星辰需要消耗%d金币和%d经验，
    "\xca\xc7\xb7\xf1\xbc\xa4\xbb\xee\xa1\xa3";  // 是否激活。
// "激活星辰需要消耗%d金币，是否激活。"
const char kAskGold[] =
    "\xbc\xa4\xbb\xee\xd0\xc7\xb3\xbd\xd0\xe8\xd2\xaa\xcf\xfb\xba\xc4%d\xbd\xf0\xb1\xd2\xa3\xac\xca\xc7\xb7\xf1\xbc\xa4"  // 激活星辰需要消耗%d金币，是否激
    "\xbb\xee\xa1\xa3";  // 活。
// "等级不足，可以点击日常参加活动快速获得经验。"
const char kLevelLow[] =
    "\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xbf\xc9\xd2\xd4\xb5\xe3\xbb\xf7\xc8\xd5\xb3\xa3\xb2\xce\xbc\xd3\xbb\xee"  // 等级不足，可以点击日常参加活
    "\xb6\xaf\xbf\xec\xcb\xd9\xbb\xf1\xb5\xc3\xbe\xad\xd1\xe9\xa1\xa3";  // 动快速获得经验。
// "      激活星辰成功！", six leading blanks as stored
const char kLit[] = "      \xbc\xa4\xbb\xee\xd0\xc7\xb3\xbd\xb3\xc9\xb9\xa6\xa3\xa1";  // 激活星辰成功！

// The big ring marks a lit star whose record has a first reward icon, the small one other lit
// stars and the next star, the grey one the rest.
const char kRingBig[] = "MB_XC_DAQUAN.png";
const char kRingLit[] = "MB_XC_XIAQUAN.png";
const char kRingGrey[] = "MB_XC_HUIQUAN.png";
const char kRewardFrame[] = "MB_GEZI.png";

constexpr int kEffBig = 148;
constexpr int kEffLit = 155;
constexpr int kEffNext = 149;
constexpr int kEffLighting = 147;
constexpr uint8_t kPauseAction = 87;
// First of five action values, 80 to 84, spread over the rings by place and page.
constexpr uint8_t kBobAction = 80;
constexpr int kLowerRowY = 150;
// Attribute components and the parameter type each shows.
const char* const kAttrComp[9] = {"hp", "sd", "wg", "mg", "wf", "mf", "mz", "sb", "bj"};
// Index into a job's row of the star record, parallel to kAttrComp. Index 2 has no component here,
// so "sd" reads 3.
const int kAttrType[9] = {1, 3, 4, 5, 6, 7, 8, 9, 10};

// The table is asked by a byte, so a number outside 0 to 255 gives null here instead of wrapping
// round to another star.
StarLvObject* Star(int star) {
    StarSysCfg* table = StarSysCfg::GetInstance();
    return table && star >= 0 && star <= 255 ? table->GetStarInfo(static_cast<unsigned char>(star)) : nullptr;
}

// Without a character the level is 0, which makes Open refuse.
int Level() { return pChar ? pChar->GetLevel() : 0; }

// Position 0 to 9 becomes "q1" to "q10". The buffer is static and the next call overwrites it, so
// use the name before asking for another.
const char* Ring(int position) {
    static char name[8];
    std::snprintf(name, sizeof name, "q%d", position + 1);
    return name;
}

// The picture names have a leading zero only up to 3: digit 3 gives "MB_DT03.png", digit 4
// "MB_DT4.png". The static buffer is shared by successive calls.
const char* Digit(int d) {
    static char name[16];
    std::snprintf(name, sizeof name, d <= 3 ? "MB_DT0%d.png" : "MB_DT%d.png", d);
    return name;
}

void SendLight(unsigned char star) {
    if (!pChar) return;
    PacketWriter w(CharacterPacket::kGroup, CharacterPacket::REQ_LIGHT_STAR, CharacterPacket::kLightStarSize);
    w.PutU8(0, star);
    pChar->SendPacket(w.Packet());
}

// The format must hold exactly one %d.
void Tip(const char* format, int value) {
    if (pMainMenu) pMainMenu->PopTipMsg(format, value);
}

}  // namespace

// nPage starts at -1 so that the first Update takes its page-change branch and fills the blink
// times.
StarSysMenu::StarSysMenu()
    : pForm(FormLookup::Form("xingchen")), pSelect(nullptr), nPage(-1), nBlinkTick{}, pfnRandom(lrand48) {
    DComponent* page = FormLookup::Comp(pForm, "kuang");
    static const char* const kParts[19] = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "q1",
                                          "q2", "q3", "q4", "q5", "q6", "q7", "q8", "q9", "q10"};
    // The first nine names are the links between rings, dimmed until their star is lit; the ten
    // from index 9 on are the rings.
    for (int i = 0; i < 9; i++)
        if (DComponent* link = FormLookup::Comp(pForm, kParts[i])) link->SetSprColor(100, 100, 100);
    for (int i = 9; i < 19; i++)
        if (DComponent* ring = FormLookup::Comp(pForm, kParts[i])) ring->SetViewSpr(kRingGrey);
    CCtrlFrame* list = page ? gfun_AttachList(pForm, 20, 109, 914, 440, "kuang", kParts, 19) : nullptr;
    if (list) {
        list->nSpace = 54;
        list->nPageSize = 914;
        list->nPriority = -1;
        list->SetFPCnt(9, true, false);
        list->SetEventEx(StarSysClick, this);
    }
    if (DComponent* left = FormLookup::Comp(pForm, "left")) left->SetEvent(MoveFrmLeft, list);
    if (DComponent* right = FormLookup::Comp(pForm, "right")) right->SetEvent(MoveFrmRight, list);
    if (DComponent* range = FormLookup::Comp(pForm, "dengji")) range->SetSprColor(200, 180, 33);
    FormLookup::Comp(pForm, "num");
    for (const char* name : kAttrComp) FormLookup::Comp(pForm, name);
}

CCtrlFrame* StarSysMenu::_frame() const { return pForm ? pForm->pFrame : nullptr; }

void StarSysMenu::Open() {
    if (Level() < kMinLevel) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelTip);
        return;
    }
    if (pForm) pForm->Open(2);
}

void StarSysMenu::Close() {
    if (pForm) pForm->Close();
}

// Ring j of page k, both from 0, stands for star 10k + j + 11, so page 1, ring 2 is star 23. Stars
// up to the given level are drawn lit, the one after it as next, the others grey. A level of 0
// counts as 10 once the player is past level 10, which makes star 11 the next one.
void StarSysMenu::SetStarLv(unsigned char byStar) {
    const int level = Level();
    int star = byStar;
    if (star == 0 && level > 10) star = 10;
    CCtrlFrame* list = _frame();
    // From level 100 the tenth page keeps the rings it was built with.
    const int pages = level < 100 ? level / kPageStars : 9;
    for (int k = 0; list && k < pages; k++) {
        for (int j = 0; j < kPageStars; j++) {
            DComponent* ring = list->GetFPComp(k, Ring(j));
            if (!ring) continue;
            const int s = kPageStars * k + j + 11;
            if (s <= star) {
                // Link j + 1 brightens together with its ring. The tenth ring has no link among
                // the parts, hence the null check.
                char link[8];
                std::snprintf(link, sizeof link, "x%d", j + 1);
                if (DComponent* x = list->GetFPComp(k, link)) x->SetSprColor(255, 255, 255);
                StarLvObject* rec = Star(s);
                if (!rec) continue;
                const bool big = !rec->strIco1.empty();
                ring->SetViewSpr(big ? kRingBig : kRingLit);
                ring->SetEffect(big ? kEffBig : kEffLit, 0);
            } else if (s == star + 1) {
                ring->SetViewSpr(kRingLit);
                ring->SetEffect(kEffNext, 0);
            } else {
                ring->SetViewSpr(kRingGrey);
                ring->SetEffect(0, 0);
            }
        }
    }
    StarLvObject* rec = Star(star);
    const int job = pChar ? pChar->GetJob() : 0;
    // Jobs count from 1 and the attribute blocks from 0; a job outside the range reads the first
    // block.
    const int block = job >= 1 && job <= STAR_JOB_CNT ? job - 1 : 0;
    for (int i = 0; i < 9; i++)
        if (DComponent* c = pForm ? pForm->GetComponent(kAttrComp[i]) : nullptr)
            c->SetCaptionEx("%d", 1, rec ? rec->nAttr[block][kAttrType[i]] : 0);
}

void StarSysMenu::Update() {
    if (!pForm || !pForm->bOpened || !pChar) return;
    CCtrlFrame* list = _frame();
    if (!list) return;
    const int level = Level();
    const int pages = level / kPageStars;
    list->SetFPCnt(pages, true, false);
    SetStarLv(static_cast<unsigned char>(pChar->starLv));
    // Stars the player's level still allows: level 25 with star 17 leaves 8. Star levels below 10
    // count as 10, since the first star is 11.
    if (DComponent* num = pForm->GetComponent("num"))
        num->SetCaptionEx("%d", 1, std::max(0, level - std::max<int>(pChar->starLv, 10)));
    // The scroll position runs negative as the list moves on: -1820 is page 2. The division drops
    // the rest, so a page counts as reached only after its full 910.
    const int page = -list->nScrollPos / kPageStep;
    if (page < 0 || page >= list->GetFPCnt()) return;
    const uint32_t now = xnGetTickCount();
    if (page != nPage) {
        // Each ring gets its own delay of 0 to 299 ms, so they do not all start together. The
        // selection is dropped below because it points to a ring of the page just left.
        for (int32_t& t : nBlinkTick) t = int32_t(now + uint32_t(pfnRandom() % 300));
        nPage = page;
        pSelect = nullptr;
    }
    if (DComponent* right = pForm->GetComponent("right")) right->SetVisible(page < pages - 1);
    if (DComponent* range = pForm->GetComponent("dengji"))
        range->SetCaptionEx("%d--%d", 1, kPageStars * page + 11, kPageStars * page + 20);
    for (int j = 0; j < kPageStars; j++) {
        DComponent* ring = list->GetFPComp(page, Ring(j));
        if (!ring) continue;
        const int s = kPageStars * page + j + 11;
        // The signed difference keeps the comparison right when the tick counter wraps. The
        // clicked ring is left out, or its pause action would be overwritten on the next frame.
        if (ring != pSelect && int32_t(now - uint32_t(nBlinkTick[j])) >= 0)
            ring->byAction = uint8_t(kBobAction + (j + page) % 5);
        ring->SetAddSprByTag(Digit(s / 10 % 10), -4, 16, 1, 100, 0, 10);
        ring->SetAddSprByTag(Digit(s % 10), 12, 16, 2, 100, 0, 10);
        StarLvObject* rec = Star(s);
        if (!rec || rec->strIco1.empty()) continue;
        // Rewards of the lower row are offset by -70 and those of the upper row by 70. Two rewards
        // stand side by side at -40 and 40, a single one in the middle, each icon 5 inside its
        // frame.
        const int t = ring->nY >= kLowerRowY ? -70 : 70;
        if (!rec->strIco2.empty()) {
            ring->SetAddSprByTag(kRewardFrame, -40, t, 10, 100, 0, 10);
            ring->SetAddSprByTag(rec->strIco1.c_str(), -35, t + 5, 11, 100, 0, 10);
            ring->SetAddSprByTag(kRewardFrame, 40, t, 12, 100, 0, 10);
            ring->SetAddSprByTag(rec->strIco2.c_str(), 45, t + 5, 13, 100, 0, 10);
        } else {
            ring->SetAddSprByTag(kRewardFrame, 0, t, 10, 100, 0, 10);
            ring->SetAddSprByTag(rec->strIco1.c_str(), 5, t + 5, 11, 100, 0, 10);
        }
    }
    if (DComponent* left = pForm->GetComponent("left")) left->SetVisible(page != 0);
}

// The ring after star b has position b - 10 * nPage - 10: star 17 on page 0 gives 7, which is
// "q8", star 18. A ring on another page falls outside 0 to 9 and gets no effect; so does every
// star while nPage is -1.
void StarSysMenu::_lightEffect(int star) {
    CCtrlFrame* list = _frame();
    const int b = star <= 9 ? 10 : star;
    const int position = b - kPageStars * nPage - 10;
    if (DComponent* ring = list && position >= 0 && position < kPageStars ? list->GetFPComp(nPage, Ring(position)) : nullptr)
        ring->SetEffect(kEffLighting, -1);
}

// Stars are lit strictly in order: only the one after the current level is accepted, and only up
// to the player's level. One above the level brings a tip; one already lit, or further ahead but
// within the level, is ignored.
void StarSysMenu::RqOpenStar(unsigned char a) {
    if (!pChar) return;
    const int b = pChar->starLv <= 9 ? 10 : pChar->starLv;
    const int level = Level();
    if (a == b + 1 && a <= level) {
        StarLvObject* rec = Star(a);
        if (!rec) return;
        // A star without a gold cost is requested at once, with no question and no look at its
        // experience cost.
        if (rec->nCostGold == 0) {
            _lightEffect(b);
            SendLight(a);
            return;
        }
        if (uint32_t(rec->nCostExp) > pChar->exp) {
            Tip(kNeedExp, rec->nCostExp);
        } else if (uint32_t(rec->nCostGold) > pChar->GetMoney()) {
            Tip(kNeedGold, rec->nCostGold);
        } else if (pMainMenu) {
            char text[160];
            if (rec->nCostExp != 0)
                std::snprintf(text, sizeof text, kAskBoth, rec->nCostGold, rec->nCostExp);
            else
                std::snprintf(text, sizeof text, kAskGold, rec->nCostGold);
            // The star travels inside the pointer value itself, so nothing has to be kept alive
            // until the answer.
            pMainMenu->PopAskMsgBox(text, UseGoldAndExp, reinterpret_cast<void*>(intptr_t(a)), 1);
        }
    } else if (a > level) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelLow);
    }
}

void StarSysClick(int part, char* name, void* param) {
    StarSysMenu* menu = static_cast<StarSysMenu*>(param);
    if (!menu || !name) return;
    CCtrlFrame* list = menu->pForm ? menu->pForm->pFrame : nullptr;
    if (name[0] != 'q') {
        menu->pSelect = nullptr;
        return;
    }
    (void)part;
    // "q3" on page 1 gives 3 + 10 + 10 = 23, the same number SetStarLv and Update give that ring.
    const unsigned char star = static_cast<unsigned char>(std::atoi(name + 1) + StarSysMenu::kPageStars * menu->nPage + 10);
    menu->RqOpenStar(star);
    menu->pSelect = list ? list->GetFPComp(menu->nPage, name) : nullptr;
    if (menu->pSelect) menu->pSelect->byAction = kPauseAction;
}

// Any answer but 1 drops the request. The effect uses the current star level, whose following ring
// is the star being lit; when the window is gone only the effect is skipped and the request still
// goes out.
void UseGoldAndExp(void* param, int answer) {
    if (answer != 1) return;
    const unsigned char star = static_cast<unsigned char>(reinterpret_cast<intptr_t>(param));
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kLit);
    StarSysMenu* menu = pMainMenu ? pMainMenu->pStarSysMenu : nullptr;
    if (menu && pChar) menu->_lightEffect(pChar->starLv);
    SendLight(star);
}
