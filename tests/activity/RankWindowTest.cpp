/*
 * Feeds the ranking center rows built byte by byte and reads what the board windows draw from
 * them: places, values, effects and the player's own row. A packet marks its board as changed, and
 * the menus' Update redraws it and clears the mark, so tests call Update between feeding and
 * reading. Taps on a row go through the list's own event path, and the requests they cause are
 * read with Sent. Boards count from 0, but their forms are named from bang1.
 */
#include "support/ComponentClick.h"
#include "social/WindowFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "state/RankCenter.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/DToopTipCenter.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/RankDamageAwardMenu.h"
#include "windows/activity/RankMenuCenter.h"
#include "windows/activity/RankMenuObj.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/SelObjInfoMenu.h"
#include "world/EffectCenter.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace {

using RC = RankCenter;

// One ranking row as a test states it; RowBytes fills in the remaining fields.
struct RowSpec {
    uint32_t id;
    // Counts from 0, so place 0 is shown as first and place 10 as "11".
    int32_t place;
    int32_t value;
    const char* name;
    // Names the piece of equipment on a board that ranks pieces; it goes back to the server in the
    // request to view it. Rows of players leave it 0.
    int32_t key = 0;
};

void Append(Bytes& to, const std::vector<uint8_t>& more) {
    for (uint8_t v : more) to.u8(v);
}

// The fixed-width record shared by list rows and own rows. The second value is half the first, so
// 900 shows as 900 and 450 and a mix-up of the two columns would be seen.
Bytes RowBytes(int board, const RowSpec& r) {
    Bytes b;
    b.u32(r.id).i32(r.key).i32(0).i32(0);
    b.text(r.name, RC::kTextWidth).text("guild", RC::kTextWidth).text("", RC::kTextWidth).text("", RC::kTextWidth);
    b.i32(r.value).i32(r.value / 2).i32(0).i32(0);
    b.i32(r.place).i32(board);
    return b;
}

class RankWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
    }
    // Sends a list of rows to a board. A count of -1 declares the true number; another count can
    // promise more rows than follow. A cut removes that many bytes from the end, which leaves the
    // last row incomplete.
    void Rows(int board, const std::vector<RowSpec>& rows, int count = -1, size_t cut = 0) {
        Bytes b;
        b.u32(uint32_t(count < 0 ? int(rows.size()) : count));
        for (const RowSpec& r : rows) Append(b, RowBytes(board, r));
        if (cut) b.cut(b.size() - cut);
        PacketCopy p(RC::kGroup, RC::CMD_ROWS, b);
        EXPECT_EQ(player->rankCenter->PacketProcess(p.packet), 1);
    }
    // Sends a single row with no count before it: the player's own row, or with another command
    // the damage row.
    void Own(int board, const RowSpec& r, uint8_t cmd = RC::CMD_MINE) {
        PacketCopy p(RC::kGroup, cmd, RowBytes(board, r));
        EXPECT_EQ(player->rankCenter->PacketProcess(p.packet), 1);
    }
    CCtrlFrame* List(int board) { return menu->pRankMenu[board]->pForm->pFrame; }
    std::string Caption(DComponent* c) { return c && c->szCaption ? c->szCaption : ""; }
    std::string Picture(DComponent* c) { return c && c->szSprName ? c->szSprName : ""; }
    // The effect in slot 1 of a component, or 0 when it has none or the component is null. Other
    // slots are passed over.
    int Effect(DComponent* c) {
        for (int i = 0; c && i < c->pListEffect->nCount; i++) {
            auto* e = static_cast<DCompEffect*>(c->pListEffect->pItems[i]);
            if (e->nSlot == 1) return e->nEffectID;
        }
        return 0;
    }
    // A tap on a row's part as the frame hands it on.
    void Tap(int board, int row, const char* part) {
        ClickComponent(List(board)->GetFPComp(row, part), std::to_string(row) + part);
    }
    static std::string Form(int board) { return "bang" + std::to_string(board + 1); }
};

// The list's height has to be a whole number of template rows; otherwise the last row in view
// would be cut off.
TEST_F(RankWindowTest, TheBoardsFormsHaveEveryComponentTheirTabsLookUp) {
    EXPECT_EQ(Missing(), "");
    for (int b = 0; b < RC::kBoards; b++) {
        ASSERT_NE(List(b), nullptr) << b;
        EXPECT_EQ(List(b)->nH, RankMenuObj::kRows * Comp(Form(b).c_str(), "n1")->nH) << b;
    }
}

// Row 0 holds place 1 and still gets effect 281, because the effects go by position in the list.
// The first three places leave the rank cell empty, places 3 to 9 use a numbered picture, and from
// place 10 on the number is written as text.
TEST_F(RankWindowTest, PlacesShowAsEffectPictureOrNumberAndTheTopThreeRowsCarryTheirEffects) {
    // The rows arrive out of place order: the row effect follows the row, the rank cell the place.
    Rows(1, {{501, 1, 900, "b"}, {500, 0, 1000, "a"}, {502, 2, 800, "c"}, {503, 3, 700, "d"},
             {509, 9, 100, "j"}, {510, 10, 90, "k"}});
    menu->Update();  // redrawn while closed
    CCtrlFrame* list = List(1);
    ASSERT_EQ(list->GetFPCnt(), 6);
    struct Want {
        const char* caption;
        const char* picture;
        int effect;
    } want[] = {{"", "", 281}, {"", "", 282}, {"", "", 283}, {"", "MB_DT4.png", 0}, {"", "MB_DT10.png", 0},
                {"11", "", 0}};
    for (int j = 0; j < 6; j++) {
        EXPECT_EQ(Caption(list->GetFPComp(j, "rank")), want[j].caption) << j;
        EXPECT_EQ(Picture(list->GetFPComp(j, "rank")), want[j].picture) << j;
        EXPECT_EQ(Effect(list->GetFPCompBase(j)), want[j].effect) << j;
        EXPECT_TRUE(list->GetFPComp(j, "xz")->bVisible) << j;
    }
    EXPECT_EQ(Caption(list->GetFPComp(0, "val1")), "900");
    EXPECT_EQ(Caption(list->GetFPComp(0, "val2")), "450");
    EXPECT_EQ(Caption(list->GetFPComp(1, "desc1")), "a");
    // The redraw has cleared the mark, so the caption overwritten below survives the next Update.
    EXPECT_EQ(player->rankCenter->byChanged[1], 0);
    // An unchanged board is not redrawn.
    list->GetFPComp(0, "val1")->SetCaption("x", 0);
    menu->Update();
    EXPECT_EQ(Caption(list->GetFPComp(0, "val1")), "x");
}

// The top rows' effects are the tree's: each is defined, its sheet holds its frames, and its
// picture, drawn from the row's centre by the definition's offset, lies on the row over the
// rank cell, where the rows below the first three show their place.
TEST_F(RankWindowTest, TheTopRowsEffectsExistAndLieOverTheRankCell) {
    // Reads the game's own effect table, so the ids the rows carry are checked against real
    // definitions.
    EffectCenter effects;
    effects.InitFile("cfg/effectcfg.ini");
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int b = 0; b < RC::kBoards; b++) {
        Rows(b, {{500, 0, 9, "a"}, {501, 1, 8, "b"}, {502, 2, 7, "c"}, {503, 3, 6, "d"}});
        menu->Update();
        CCtrlFrame* list = List(b);
        ASSERT_EQ(list->GetFPCnt(), 4) << b;
        EXPECT_EQ(Effect(list->GetFPCompBase(3)), 0) << b;
        for (int j = 0; j < 3; j++) {
            // Of the views, a button's plays the effects of its component.
            EXPECT_EQ(list->GetFPCompBase(j)->byType, COMPONENT_BUTTON) << b;
            const int id = Effect(list->GetFPCompBase(j));
            const EffectObj* def = effects.GetEffObj(id);
            ASSERT_NE(def, nullptr) << b << " " << id;
            const std::string sheet = "effect/" + std::to_string(def->plist);
            ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet + ".plist")) << sheet;
            engine::SpriteFrame* first = frames->getSpriteFrameByName(sheet + "/1.png");
            ASSERT_NE(first, nullptr) << sheet;
            const float w = first->getOriginalSize().width, h = first->getOriginalSize().height;
            DComponent* row = Comp(Form(b).c_str(), "n1");
            DComponent* rank = Comp(Form(b).c_str(), "rank");
            // The offsets are percentages of the first frame's size: posX 100 would shift the
            // picture one full width left, posY 100 one full height down. Across, it must stay
            // inside the rank cell; in height it may use the whole row.
            const float cx = row->nX + row->nW / 2.f - def->posX / 100.f * w;
            const float cy = row->nY + row->nH / 2.f + def->posY / 100.f * h;
            EXPECT_GE(cx - w / 2, rank->nX) << b << " " << id;
            EXPECT_LE(cx + w / 2, rank->nX + rank->nW) << b << " " << id;
            EXPECT_GE(cy - h / 2, row->nY) << b << " " << id;
            EXPECT_LE(cy + h / 2, row->nY + row->nH) << b << " " << id;
        }
    }
}

// Places are the server's: at the ends of the range a row shows its place without overflow,
// the most a caption holds, and a place before the first shows none.
TEST_F(RankWindowTest, PlacesAtTheEndsOfTheRangeShowWithoutOverflow) {
    // The shown number is place + 1. INT32_MAX - 1 still fits as 2147483647, and INT32_MAX has to
    // stop at that same number instead of wrapping to a negative one.
    const struct {
        int32_t place;
        const char* name;
        const char* caption;
    } cases[] = {{INT32_MAX - 2, "a", "2147483646"}, {INT32_MAX - 1, "b", "2147483647"},
                 {INT32_MAX, "c", "2147483647"},     {INT32_MIN, "d", ""}};
    std::vector<RowSpec> rows;
    for (const auto& c : cases) rows.push_back({uint32_t(600 + rows.size()), c.place, 5, c.name});
    Rows(1, rows);
    menu->Update();
    CCtrlFrame* list = List(1);
    ASSERT_EQ(list->GetFPCnt(), 4);
    for (const auto& c : cases) {
        // Rows are found by name, so the test does not depend on the order in which such places
        // are listed.
        int row = -1;
        for (int j = 0; j < 4; j++)
            if (Caption(list->GetFPComp(j, "desc1")) == c.name) row = j;
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(Caption(list->GetFPComp(row, "rank")), c.caption) << c.place;
    }
}

// The first packet declares five rows and carries two; the second loses its last byte and keeps
// one whole row. That row, at place 2, joins the first two, so the board ends with three.
TEST_F(RankWindowTest, ACountPastThePayloadShowsOnlyTheWholeRows) {
    Rows(0, {{500, 0, 10, "a"}, {501, 1, 9, "b"}}, 5);
    Rows(0, {{502, 2, 8, "c"}, {503, 3, 7, "d"}}, 2, 1);  // the second row is a byte short
    menu->Update();
    ASSERT_EQ(List(0)->GetFPCnt(), 3);
    EXPECT_EQ(Caption(List(0)->GetFPComp(2, "desc1")), "c");
}

// Places 0 to 99 are on the board, and 100 is the first that is off it. Unlike a list row, the own
// row shows a picture for the first three places as well. The cases share one form, so each also
// checks that the last one's picture or text is gone: 10 must drop the picture of 9, and 100 the
// number of 99.
TEST_F(RankWindowTest, TheOwnRowShowsItsPlaceOrThatThePlayerIsOffTheBoard) {
    const char* form = "bang3";
    struct Case {
        int place;
        const char* rank;
        const char* picture;
        const char* val1;
        std::string me;
    } cases[] = {{0, "", "MB_DT1.png", "77", ""},
                 {9, "", "MB_DT10.png", "77", ""},
                 {10, "11", "", "77", ""},
                 {99, "100", "", "77", ""},
                 {100, "", "", "", GbkText("您未进入排行榜")}};
    for (const Case& c : cases) {
        Own(2, {7, c.place, 77, "me"});
        menu->Update();
        EXPECT_EQ(Caption(Comp(form, "mrank")), c.rank) << c.place;
        EXPECT_EQ(Picture(Comp(form, "mrank")), c.picture) << c.place;
        EXPECT_EQ(Caption(Comp(form, "mval1")), c.val1) << c.place;
        EXPECT_EQ(Caption(Comp(form, "mdesc1")), c.place < 100 ? "me" : "") << c.place;
        EXPECT_EQ(Caption(Comp(form, "me")), c.me) << c.place;
    }
    // No own row at all: the row is empty and says nothing.
    Rows(3, {{500, 0, 10, "a"}});
    menu->Update();
    EXPECT_EQ(Caption(Comp("bang4", "mval1")), "");
    EXPECT_EQ(Caption(Comp("bang4", "me")), "");
}

// Both rows are sent for board 6. Place 500 would give the off-the-board text, so an empty "me"
// and the picture for place 4 show that the damage row is the one drawn.
TEST_F(RankWindowTest, TheDamageBoardsOwnRowIsTheDamageRow) {
    Own(6, {7, 500, 0, "board row"});  // an own row of board 6 is not what it shows
    Own(6, {7, 4, 123456, "hero"}, RC::CMD_DAMAGE);
    menu->Update();
    EXPECT_EQ(Picture(Comp("bang7", "mrank")), "MB_DT5.png");
    EXPECT_EQ(Caption(Comp("bang7", "mval1")), "123456");
    EXPECT_EQ(Caption(Comp("bang7", "mdesc1")), "hero");
    EXPECT_EQ(Caption(Comp("bang7", "me")), "");
}

// Below level 20 the tab gives a tip, opens nothing and sends nothing. From 20 on, each of the two
// openings sends its own request with a four-byte version for every board, so the server can tell
// what the client already holds.
TEST_F(RankWindowTest, TabsOpenFromLevelTwentyAskingForTheBoardsOnEveryOpening) {
    Connect();
    player->level = 19;
    menu->pCharacterTab->Open(1, 2);
    EXPECT_FALSE(menu->pRankMenu[0]->pForm->bOpened);
    EXPECT_EQ(TakeLastTip(), GbkText("等级达到20级开启排行功能"));
    EXPECT_TRUE(Sent().empty());
    player->level = 20;
    // A recognisable version for board 3; it comes back at byte 12, which is 3 times 4.
    player->rankCenter->boards[3].nStamp = 9;
    menu->pCharacterTab->Open(1, 7);
    EXPECT_TRUE(menu->pRankMenu[3]->pForm->bOpened);
    menu->pCharacterTab->Open(1, 8);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.group, RC::kGroup);
        EXPECT_EQ(r.cmd, RC::CMD_ASK_BOARDS);
        ASSERT_EQ(r.payload.size(), 4u * RC::kBoards);
        EXPECT_EQ(r.payload[12], 9);  // board 3's version
    }
    // Tab 8 counted from 0 is page 9, the tab of board 4 on form bang5. Page 3 is lit along with
    // it, and the other pages stay dim at 127.
    for (int k = 1; k <= 11; k++) {
        const std::string page = "page" + std::to_string(k);
        const int v = (k == 3 || k == 4 + 5) ? 255 : 127;
        EXPECT_EQ(Comp("bang5", page.c_str())->nColorR, v) << page;
    }
}

// On board 0 the button asks for the player by id. On board 4 it asks for a piece by owner and
// key, so its request is longer: 601, 77 and a closing zero byte.
TEST_F(RankWindowTest, ViewButtonsAskForThePlayerOrThePieceAndShowTheAnswer) {
    Connect();
    Rows(0, {{600, 0, 50, "a"}});
    Rows(4, {{601, 0, 50, "b", 77}});
    menu->Update();
    Tap(0, 0, "ck");
    Tap(4, 0, "ck");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, RC::CMD_ASK_USER);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x58, 0x02, 0, 0}));
    EXPECT_EQ(sent[1].cmd, RC::CMD_ASK_EQUIP);
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{0x59, 0x02, 0, 0, 77, 0, 0, 0, 0}));
    // The piece's answer opens the tooltip; a second tap shows the cached piece at once.
    Bytes equip;
    // The reply repeats the owner and key of the request. The item data is padded to a fixed
    // length, and its true size follows in one byte behind the padding.
    equip.u32(601).i32(77).u8(0).u8(0);
    Bytes item = ItemDataBytes(0, 77, 10001);
    Append(equip, item);
    while (equip.size() < RC::kEquipLen) equip.u8(0);
    equip.u8(uint8_t(item.size()));
    PacketCopy answer(RC::kGroup, RC::CMD_EQUIP, equip);
    EXPECT_EQ(player->rankCenter->PacketProcess(answer.packet), 1);
    EXPECT_TRUE(menu->pEquipInfoMenu->pForm->bOpened);
    menu->pEquipInfoMenu->pForm->Close();
    Tap(4, 0, "ck");
    EXPECT_TRUE(menu->pEquipInfoMenu->pForm->bOpened);
    // Other parts and rows the board lacks ask nothing.
    char other[] = "xz";
    List(0)->pfnEventEx(0, other, List(0)->pParam);
    // The board has a single row, so 1 is the first index past it and -1 lies before it.
    menu->pRankMenu[0]->ViewRow(1);
    menu->pRankMenu[0]->ViewRow(-1);
    // Nothing has been sent since the two requests above, so the second tap on the piece was
    // answered from the cache as well.
    EXPECT_TRUE(Sent().empty());
}

// A drawn row must not lean on the record it was drawn from, since a new list frees it. The tap
// looks up the player shown in the row among the current records.
TEST_F(RankWindowTest, RowsTappedAfterANewListFreedTheirRecordsNameTheNewRowOrNothing) {
    Connect();
    Rows(0, {{600, 0, 50, "a"}, {601, 1, 40, "b"}});
    menu->Update();
    ASSERT_NE(List(0)->GetFPComp(1, "ck"), nullptr);
    // A new list replaces the records while the rows still show the old ones: "b" moved up,
    // "a" left the board.
    Rows(0, {{601, 0, 90, "b"}, {700, 1, 80, "c"}});
    // Row 0 still shows "a", who is no longer on the board, so this tap asks nothing. Row 1 still
    // shows "b" and asks for 601, although the new list has 700 in that position.
    Tap(0, 0, "ck");
    Tap(0, 1, "ck");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, RC::CMD_ASK_USER);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x59, 0x02, 0, 0}));
    // Drawn again, each row names what it shows.
    menu->Update();
    Tap(0, 1, "ck");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // 0x02bc is 700: after the redraw row 1 shows "c" and asks for that player.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xbc, 0x02, 0, 0}));
}

// The picture may move up until its bottom meets the component's bottom and no lower than home.
// Closing and opening again puts it back at home.
TEST_F(RankWindowTest, TheAwardButtonOpensTheDamagePictureAtHomeAndDragsStayInside) {
    Click("bang7", "jiangli");
    RankDamageAwardMenu& award = *menu->pRankDamageAwardMenu;
    ASSERT_TRUE(award.pForm->bOpened);
    DComponent* pic = award.pPic;
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->byType, COMPONENT_MAPGUIDE);
    // 200 taller than the component, so the picture can travel exactly 200 whatever its real size.
    award.nPicHeight = pic->nH + 200;
    const int home = award.nHomeY;
    auto drag = [&](int from, int to) {
        // Press and release without a move between them: the release alone has to carry the whole
        // distance.
        InterfaceEvent down{0, from, INTERFACE_EVENT_DOWN, pic}, up{0, to, INTERFACE_EVENT_UP, pic};
        pic->pfnEvent(&down, pic->pEventParam);
        pic->pfnEvent(&up, pic->pEventParam);
    };
    drag(100, 150);  // down at home: stays
    EXPECT_EQ(pic->nY, home);
    drag(300, 150);
    EXPECT_EQ(pic->nY, home - 150);
    // The drag asks for 300 more on top of 150 and is held at 200.
    drag(300, 0);  // stops with its bottom on the component's
    EXPECT_EQ(pic->nY, home - 200);
    award.pForm->Close();
    award.Open();
    EXPECT_EQ(pic->nY, home);
}

} // namespace
