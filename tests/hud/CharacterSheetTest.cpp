/*
 * Checks the two pages of the character sheet, the information form and the title form, against
 * the player record and small tables written for the test. OpenSheet opens a page, then a test
 * changes the player and runs a frame, after which the captions and bars are read back. Texts are
 * compared as GBK bytes. The titles hang on the player as pointers into the title table, so they
 * have to be set again whenever honour or the table changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ItemWindowFixture.h"
#include "data/TitleConfig.h"
#include "data/UserConfig.h"
#include "support/ScopedResourceRoot.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/hud/UserTitleMenu.h"

namespace {

// The texts are spelled out as GBK bytes, two per Chinese character, so they do not depend on the
// encoding of the source. A hex escape takes in all hex digits that follow it; the plus sign after
// the escapes in the life texts ends them cleanly.
const char kNone[] = "\xce\xde";                                  // "无"
const char kFemale[] = "\xc5\xae";                                // "女"
const char kCommoner[] = "\xc6\xbd\xc3\xf1";                      // "平民"
const char kTop[] = "\xd2\xd1\xbb\xf1\xd6\xc1\xb8\xdf\xc8\xd9\xd3\xfe";  // "已获至高荣誉"
// Title bonuses are in hundredths of a percent: the hp=150 of the first title is shown as 1.50%.
const char kLife150[] = "\xc9\xfa\xc3\xfc\xd6\xb5+1.50%";         // "生命值+1.50%"
const char kLife0[] = "\xc9\xfa\xc3\xfc\xd6\xb5+0.00%";           // "生命值+0.00%"

// Adds the experience and title tables to the item window fixture and owns them for the length of
// a test.
class CharacterSheetTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Experience of levels 1 to 99 (level 100 has none), three titles of 10, 20 and 30.
        std::string exp = "[exp]\n";
        // Each level needs a hundred times its number, so 98 asks for 9800. A line for level 100
        // is written too, but the sheet is expected to show a maximum of 1 there and not 10000.
        for (int lv = 1; lv <= 100; lv++) exp += std::to_string(lv) + "=" + std::to_string(lv * 100) + "\n";
        Write("player.txt", exp.c_str());
        Write("titles.txt",
              "[1]\nneedval=10\nname1=Knight\nname2=Ritter\nhp=150\n"
              "[2]\nneedval=20\nname1=Lord\nname2=Herr\nmp=25\n"
              "[3]\nneedval=30\nname1=Duke\nname2=Herzog\ndp=1\n");
        Load(users, "player.txt");
        Load(titles, "titles.txt");
    }
    void TearDown() override {
        // Both tables go before the base fixture is torn down, in the reverse of the order they
        // were loaded.
        titles.reset();
        users.reset();
        ItemWindowFixture::TearDown();
    }
    // Replaces the table with a new one before filling it from the test's directory, so nothing of
    // an earlier load remains.
    template <class T>
    void Load(std::unique_ptr<T>& table, const char* name) {
        table.reset(new T);
        LoadTable(*table, tables.path(), name);
    }
    // Sets honour together with the two title pointers, which the sheet reads from the player and
    // does not look up itself. Honour 15, for example, holds the first title and has the second as
    // its next.
    void Honour(int honour) {
        player->honor = uint32_t(honour);
        player->title = TitleConfig::GetInstance()->GetObj(honour);
        player->nextTitle = TitleConfig::GetInstance()->GetNextObj(honour);
        Frame();
    }
    void OpenSheet(int tab) {
        menu->pCharacterTab->Open(2, tab);
        Frame();
    }
    int ExpMax(const char* form) { return Comp(form, "exp")->nProgressMax; }

    std::unique_ptr<UserConfig> users;
    std::unique_ptr<TitleConfig> titles;
};

TEST_F(CharacterSheetTest, OpeningAsksForTheGuildListAndThePanelValues) {
    Connect();
    OpenSheet(0);
    EXPECT_TRUE(Form("information")->bOpened);
    // Compares the whole list, so an extra request or a different order fails as well. Both
    // requests have no body.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Bare(51, 6), Bare(101, 33)}));
}

TEST_F(CharacterSheetTest, TheExperienceBarKeepsAMaximumAtTheTopLevel) {
    OpenSheet(0);
    for (int level : {98, 99, 100}) {
        player->level = uint8_t(level);
        player->exp = 5;
        Frame();
        EXPECT_EQ(Caption("information", "lv"), std::to_string(level));
        // The maximum stays at 1 at the top level, so the bar never gets a maximum of zero.
        EXPECT_EQ(ExpMax("information"), level < 100 ? level * 100 : 1) << level;
        EXPECT_EQ(Comp("information", "exp")->nProgress, 5);
    }
}

// The experience is the server's unsigned value: above the signed range it still counts as
// the most there is, never as a negative bar.
TEST_F(CharacterSheetTest, UnsignedExperienceAboveTheSignedRangeFillsTheBar) {
    const struct {
        uint32_t value;
        int shown;
    } cases[] = {{0x7ffffffeu, INT32_MAX - 1}, {0x7fffffffu, INT32_MAX}, {0x80000000u, INT32_MAX}, {UINT32_MAX, INT32_MAX}};
    OpenSheet(0);
    player->level = 50;
    for (const auto& c : cases) {
        player->exp = c.value;
        Frame();
        // Values up to INT32_MAX pass unchanged and larger ones stop there. The progress is not
        // cut to the bar's maximum, which at level 50 is only 5000.
        EXPECT_EQ(Comp("information", "exp")->nProgress, c.shown) << c.value;
    }
}

TEST_F(CharacterSheetTest, IdentityGuildJobSexAndTheRunningValue) {
    struct Case {
        int level, job, sex, country;
        const char* rx;
        const char* job_;
        const char* sex_;
    } cases[] = {
        {1, 0, 0, 1, "50", kNone, kFemale},
        {10, 2, 1, 2, "72", "\xb7\xa8\xca\xa6", "\xc4\xd0"},  // "法师", "男"
        {11, 9, 0, 0, "75", kNone, kFemale},                  // a job past the table reads as none
    };
    OpenSheet(0);
    // The running values fit 50 + (level - 1) * 5 / 2 in whole numbers: level 10 gives 50 + 22 =
    // 72 and level 11 gives 75.
    for (const Case& c : cases) {
        player->level = uint8_t(c.level);
        player->job = uint8_t(c.job);
        player->sex = uint8_t(c.sex);
        player->country = uint8_t(c.country);
        player->homeID = 77;  // a legion the guild list does not know yet
        // Marks the page as out of date, so the next frame fills in the captions again from the
        // changed record.
        menu->pUserParamMenu->byDirty = 1;
        Frame();
        EXPECT_EQ(Caption("information", "rx"), c.rx) << c.level;
        EXPECT_EQ(Caption("information", "job"), c.job_) << c.job;
        EXPECT_EQ(Caption("information", "zy"), c.sex_) << c.sex;
        EXPECT_EQ(Caption("information", "org"), kNone);
        EXPECT_EQ(Caption("information", "gj"), CountryText(c.country == 1 ? 1 : 2));
    }
}

TEST_F(CharacterSheetTest, AFullNameFieldShowsAllTwentyBytesAndNoMore) {
    // Fills the field to its last byte. Reading it as an ordinary C string would run on into
    // whatever follows, so the caption has to stop at 20 characters.
    std::memset(player->name, 'n', sizeof player->name);  // no terminating zero in the field
    player->stamina = 33;
    player->attrs[0] = 1200;
    player->attrs[9] = 7;
    OpenSheet(0);
    EXPECT_EQ(Caption("information", "name"), std::string(20, 'n'));
    EXPECT_EQ(Caption("information", "tl"), "33");
    EXPECT_EQ(Caption("information", "hp"), "1200");
    EXPECT_EQ(Caption("information", "sd"), "7");
}

TEST_F(CharacterSheetTest, AWornPieceOpensItsTooltip) {
    // Position 31 is the worn piece that the first equipment component shows.
    Give(1, 100, 50, 31);
    OpenSheet(0);
    EXPECT_EQ(ItemOfDCom(Comp("information", szEquipComp[0])), items->GetItemByIndex(1));
    Click("information", szEquipComp[0]);
    EXPECT_TRUE(menu->pEquipInfoMenu->pForm->bOpened);
}

TEST_F(CharacterSheetTest, TitlesFollowHonourAndCountry) {
    OpenSheet(1);
    ASSERT_TRUE(Form("chenghao")->bOpened);
    player->country = 1;
    // Without a title the current panel falls back to the commoner text and a zero bonus, while
    // the bar counts 5 of the 10 needed for the first one.
    Honour(5);  // below the first title
    EXPECT_EQ(Caption("chenghao", "name1"), kCommoner);
    EXPECT_EQ(Caption("chenghao", "a1"), kLife0);
    EXPECT_EQ(Caption("chenghao", "name2"), "Knight");
    EXPECT_EQ(Caption("chenghao", "b1"), kLife150);
    EXPECT_EQ(Comp("chenghao", "exp")->nProgress, 5);
    EXPECT_EQ(ExpMax("chenghao"), 10);

    // The country selects the name column: country 1 reads name1 and country 2 reads name2.
    player->country = 2;
    Honour(15);
    EXPECT_EQ(Caption("chenghao", "name1"), "Ritter");
    EXPECT_EQ(Caption("chenghao", "a1"), kLife150);
    EXPECT_EQ(Caption("chenghao", "name2"), "Herr");

    Honour(60);  // the last title: the next panel repeats it
    EXPECT_EQ(Caption("chenghao", "name1"), "Herzog");
    EXPECT_EQ(Caption("chenghao", "name2"), "Herzog");
    EXPECT_EQ(Comp("chenghao", "exp")->nProgress, 999);
    EXPECT_EQ(ExpMax("chenghao"), 999);
}

TEST_F(CharacterSheetTest, WithoutTitlesTheNextPanelShowsTheTopHonourAndEmptyLines) {
    TitleConfig empty;  // takes over from the fixture's table while it lives
    OpenSheet(1);
    // The pointers still lead into the fixture's table, so they are cleared by hand. A missing
    // next title gives the top honour text, unlike the last title, which is repeated.
    player->title = player->nextTitle = nullptr;
    Frame();
    EXPECT_EQ(Caption("chenghao", "name1"), kCommoner);
    EXPECT_EQ(Caption("chenghao", "name2"), kTop);
    for (const char* b : {"b1", "b6"}) EXPECT_EQ(Caption("chenghao", b), "") << b;
}

// The server's honour is unsigned: above the signed range it has every title, never reads
// as a negative honour below the first one. The titles need 10, 20 and 30.
TEST_F(CharacterSheetTest, HonourFromTheServerAboveTheSignedRangeHoldsTheLastTitle) {
    const struct {
        uint32_t honour;
        const char* held;
        int cur, max;
    } cases[] = {{59, "Lord", 29, 30},          {60, "Duke", 999, 999},         {0x7FFFFFFEu, "Duke", 999, 999},
                 {0x7FFFFFFFu, "Duke", 999, 999}, {0x80000000u, "Duke", 999, 999}, {UINT32_MAX, "Duke", 999, 999}};
    OpenSheet(1);
    player->country = 1;
    // The needs add up: the titles start at 10, 30 and 60. Honour 59 is therefore 29 of the 30
    // points past the second title, and from 60 on the bar shows 999 of 999.
    for (const auto& c : cases) {
        // Here the titles come from the packet handler and not from the Honour helper, so the
        // conversion of the unsigned value is tested on the real path.
        PacketCopy p(50, 23, Bytes().u8(9).u32(c.honour));
        EXPECT_EQ(player->PacketProcess(p.packet), 1);
        Frame();
        EXPECT_EQ(player->honor, c.honour);
        EXPECT_EQ(Caption("chenghao", "name1"), c.held) << c.honour;
        EXPECT_EQ(Comp("chenghao", "exp")->nProgress, c.cur) << c.honour;
        EXPECT_EQ(ExpMax("chenghao"), c.max) << c.honour;
    }
}

}  // namespace
