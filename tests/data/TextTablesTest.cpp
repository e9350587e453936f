/*
 * Covers the tables that hold text: forbidden words, random names, loading tips, emoticons and
 * help pages. Much of it concerns bytes rather than letters, because a GBK character takes two
 * bytes and neither masking nor cutting may treat half of one as a character. The tests also pin
 * down which loaders empty their lists before reading and which append, since a second load
 * depends on it.
 */
#include "TableFixture.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/FaceConfig.h"
#include "data/FaqHelpCfg.h"
#include "data/LoadingTxtConfig.h"
#include "data/CfgReader.h"
#include "data/RandNameConfig.h"

class TextTablesTest : public TableFixture {};

TEST_F(TextTablesTest, ForbiddenWordsAreMaskedAtCharacterBoundaries) {
    RandNameConfig cfg;
    cfg.LoadFBFile("cfg/Forbid.txt");
    ASSERT_EQ(cfg.pListForbid->nCount, 4);  // only section 0
    const std::string bad = GbkText("坏人");
    struct Case { std::string in; std::string out; int result; };
    // The literals are split after the escapes because a and b are hex digits too and would be
    // read as part of the escape. Masks are one asterisk per byte, so the two characters of the
    // bad word become four.
    const std::vector<Case> cases = {
        {"xaby", "x**y", 1},
        {"abab", "****", 1},
        {"AB", "AB", 0},
        {"hello", "hello", 0},
        {"xyz", "xyz", 0},                                   // a word of another section
        {"\xC4\xE3" "ab", "\xC4\xE3**", 1},                   // after a character of two high bytes
        {"\x81\x61" "ab", "\x81\x61" "ab", 0},               // second byte below 0x80: judged inside
        {GbkText("你是") + bad, GbkText("你是") + "****", 1},
    };
    for (const auto& c : cases) {
        std::vector<char> buf(c.in.begin(), c.in.end());
        // The vector copies only the characters of the string, so the terminator has to be added.
        // Each case needs its own writable buffer, because CheckForbid masks in place.
        buf.push_back(0);
        EXPECT_EQ(cfg.CheckForbid(buf.data()), c.result) << c.in;
        EXPECT_EQ(std::string(buf.data()), c.out) << c.in;
    }
    EXPECT_EQ(cfg.CheckForbid(nullptr), 0);
    cfg.LoadFBFile("cfg/Forbid.txt");  // reloading empties first
    EXPECT_EQ(cfg.pListForbid->nCount, 4);
    cfg.LoadFBFile("cfg/missing.txt");
    // The loader empties the list even when the file cannot be read, so old words do not survive a
    // failed reload.
    EXPECT_EQ(cfg.pListForbid->nCount, 0);
}

TEST_F(TextTablesTest, EarlierWordMasksBeforeLaterOnes) {
    RandNameConfig cfg;
    cfg.pListForbid->Add(new std::string("ab"));
    cfg.pListForbid->Add(new std::string("abc"));
    // An array, not a pointer to a literal, because the text is overwritten.
    char text[] = "abc";
    EXPECT_EQ(cfg.CheckForbid(text), 1);
    // Words apply in list order: "ab" masks the first two bytes, after which "abc" no longer
    // occurs. The other order would give three asterisks.
    EXPECT_STREQ(text, "**c");
}

TEST_F(TextTablesTest, RandomNamesFromPartsAndCutAtCharacters) {
    RandNameConfig cfg;
    cfg.LoadFile("cfg/RandNameCfg.txt");
    cfg.LoadFile("cfg/RandNameCfg.txt");  // emptied first: no duplicates
    const int sizes[4] = {2, 1, 2, 1};    // sections 4 and 5 are not read
    for (int k = 0; k < 4; ++k) EXPECT_EQ(cfg.pListPart[k]->nCount, sizes[k]) << k;
    // An index past the end still yields a part: 3 on the second-part list of two gives its second
    // entry.
    EXPECT_EQ(std::string(cfg.GetRndName(0, 3, 3, 0)), GbkText("钱大明"));
    EXPECT_EQ(std::string(cfg.GetRndName(1, 0, 0, 0)), GbkText("孙小明"));
    srand48(7);
    std::string sex0 = cfg.GetRndName(0);
    // Sex 0 draws from lists of 2, 2 and 1 entries, so four names are possible and any of them
    // passes.
    EXPECT_TRUE(sex0 == GbkText("赵小明") || sex0 == GbkText("赵大明") || sex0 == GbkText("钱小明") || sex0 == GbkText("钱大明")) << sex0;
    // Two bytes are one GBK character, here the whole surname. Only the surname is fixed, as the
    // rest is drawn at random.
    EXPECT_EQ(std::string(cfg.GetRndName(2)).substr(0, 2), GbkText("孙"));

    // Parts of 6, 4 and 6 bytes: 15 bytes, or 14 when byte 15 would split a character.
    RandNameConfig cut;
    // List 1 stays empty, as sex 0 builds its name from lists 0, 2 and 3.
    cut.pListPart[0]->Add(new std::string("abcdef"));
    cut.pListPart[2]->Add(new std::string("ghij"));
    cut.pListPart[3]->Add(new std::string("klmnop"));
    // The parts make 6 + 4 + 6 = 16 bytes, one over the limit, so the final p is dropped.
    EXPECT_EQ(std::string(cut.GetRndName(0, 0, 0, 0)), "abcdefghijklmno");
    ClearRecordList<std::string>(cut.pListPart[3]);
    cut.pListPart[3]->Add(new std::string("klmn" "\xC4\xE3"));
    // The last character now fills bytes 15 and 16. Keeping 15 bytes would leave its first half
    // alone, so the cut moves back to 14.
    EXPECT_EQ(std::string(cut.GetRndName(0, 0, 0, 0)), "abcdefghijklmn");
    ClearRecordList<std::string>(cut.pListPart[3]);
    EXPECT_EQ(std::string(cut.GetRndName(0)), "abcdefghij");  // an empty list gives an empty part

    RandNameConfig none;
    none.LoadFile("cfg/missing.txt");
    EXPECT_STREQ(none.GetRndName(0), "");
}

TEST_F(TextTablesTest, TipsEmoticonsAndHelpPages) {
    LoadingTxtConfig tips;
    EXPECT_STREQ(tips.GetLoadingTxt(), "");
    tips.LoadFile("cfg/loadingcfg.txt");
    tips.LoadFile("cfg/loadingcfg.txt");
    // Two loads still give two tips, so this loader empties first, unlike the emoticons below.
    ASSERT_EQ(tips.pList->nCount, 2);
    std::string tip = tips.GetLoadingTxt();
    EXPECT_TRUE(tip == GbkText("按住屏幕可以移动") || tip == GbkText("组队打怪经验更多")) << tip;

    FaceConfig faces;
    faces.LoadFile("cfg/FaceConfig.txt");
    faces.LoadFile("cfg/FaceConfig.txt");  // appends: every emoticon listed twice
    // Two loads of three rows each. Lookups by code still work with the duplicates in the list.
    EXPECT_EQ(faces.pList->nCount, 6);
    EXPECT_EQ(faces.GetFace(1)->frames, 6);
    EXPECT_EQ(faces.GetFace(1)->speed, 100);
    EXPECT_EQ(faces.GetFace(2)->frames, 4);
    EXPECT_EQ(faces.GetFace(2)->speed, 250);
    EXPECT_EQ(faces.GetFace(3), nullptr);

    FaqHelpCfg help;
    help.LoadFile("cfg/FaqHelpCfg.txt");
    FaqHelpObj* page = help.GetPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->name, GbkText("新手指引"));
    ASSERT_EQ(page->pListEntry->nCount, 3);
    auto* first = static_cast<FaqHelpEntry*>(page->pListEntry->pItems[0]);
    auto* last = static_cast<FaqHelpEntry*>(page->pListEntry->pItems[2]);
    EXPECT_EQ(first->answer, GbkText("完成任务"));
    EXPECT_EQ(last->question, "0");
    EXPECT_EQ(last->answer, "0");
    EXPECT_EQ(help.GetPage(1)->count, 0);  // negative count: no rows
    EXPECT_EQ(help.GetPage(1)->pListEntry->nCount, 0);
    EXPECT_EQ(help.GetPage(2), nullptr);
    EXPECT_EQ(help.GetPage(-1), nullptr);
    // The largest int would overflow in a bounds test that adds to the index before comparing.
    EXPECT_EQ(help.GetPage(INT_MAX), nullptr);
}
