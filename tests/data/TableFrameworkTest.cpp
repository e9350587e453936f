/*
 * Checks the helpers for table loading: the base that tracks a current instance, the splitter and
 * the digit mask reader for table values, the string that serves as a map key, and the list that
 * fixes the order of the table files. Each is tried on its own with values written in the code, so
 * no table file is read and the load functions in the list are only checked for null.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/CSingleton.h"
#include "data/SpliceString.h"
#include "data/TableLoadList.h"
#include "data/tempstring.h"

namespace {
// Probe passes itself to the template, so its current instance is kept apart from that of other
// CSingleton types.
struct Probe : CSingleton<Probe> {
    int tag = 0;
};
} // namespace

TEST(TableFrameworkTest, SingletonFollowsTheLiveInstances) {
    // GetInstance does not create anything: without a live instance it gives null.
    EXPECT_EQ(CSingleton<Probe>::GetInstance(), nullptr);
    {
        Probe a;
        EXPECT_EQ(Probe::GetInstance(), &a);
        {
            Probe b;
            EXPECT_EQ(Probe::GetInstance(), &b);
        }
        EXPECT_EQ(Probe::GetInstance(), &a);
        // The live instances now stand as a, c, d. If d only remembered its predecessor, deleting
        // c and then d would lead back to the freed c instead of a.
        auto* c = new Probe;
        auto* d = new Probe;
        delete c;  // out of order: d stays current, a comes back after d
        EXPECT_EQ(Probe::GetInstance(), d);
        delete d;
        EXPECT_EQ(Probe::GetInstance(), &a);
    }
    EXPECT_EQ(Probe::GetInstance(), nullptr);
}

TEST(TableFrameworkTest, SpliceStringKeepsEmptyPieces) {
    struct Case { const char* text; const char* sep; std::vector<std::string> pieces; };
    // In these rows n separators make n + 1 pieces: "1|2|" gives three, the last one empty, and an
    // empty text gives one empty piece, not none. "/n" is a slash and an n, not a line break, and
    // is matched as a whole.
    const Case cases[] = {
        {"a|b|c", "|", {"a", "b", "c"}},  {"", "|", {""}},           {"a|", "|", {"a", ""}},
        {"|a", "|", {"", "a"}},           {"a||b", "|", {"a", "", "b"}}, {"3,7,9", ",", {"3", "7", "9"}},
        {"1|2|", "|", {"1", "2", ""}},    {"abc", ",", {"abc"}},      {"a/nb/n", "/n", {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        auto got = SpliceString(c.text, c.sep);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.pieces) << c.text;
    }
}

TEST(TableFrameworkTest, ChangeToJobReadsDigitMasks) {
    struct Case { const char* text; int width; uint32_t mask; };
    // Position k of the text sets bit k, counted from the lowest: "10100" sets bits 0 and 2, 1 + 4
    // = 0x05. A character other than '0', such as x, counts as set, and so does the end of the
    // text, where reading stops: "11" gives 1 + 2 + 4 = 0x7. The width caps the result, so "11111"
    // read at width 3 is also 0x7.
    const Case cases[] = {
        {"11111", 5, 0x1F},       {"10100", 5, 0x05},      {"00000", 5, 0},
        {"111111111111", 12, 0xFFF}, {"011111111111", 12, 0xFFE}, {"011110001", 9, 0x11E},
        {"1x0", 3, 0x3},          {"11", 5, 0x7},  // short: the position after the end is set
        {"", 5, 0x1},             {"0", 5, 0x2},    {"11111", 3, 0x7},
    };
    for (const auto& c : cases) EXPECT_EQ(ChangeToJob(c.text, c.width), c.mask) << c.text << "/" << c.width;
    // Null gives 0, unlike the empty text above, which gives 0x1.
    EXPECT_EQ(ChangeToJob(nullptr, 5), 0u);
}

TEST(TableFrameworkTest, TempstringOwnsAndOrdersByBytes) {
    std::map<tempstring, int> m;
    m[tempstring("b")] = 2;
    // Bytes above 0x7F have to compare as unsigned; as signed chars they would be negative and
    // sort before "a".
    m[tempstring("\xC8\xB1\xCA\xA1")] = 3;  // GBK bytes sort after ASCII
    m[tempstring("ab")] = 1;
    m[tempstring("a")] = 0;
    std::vector<std::string> order;
    for (auto& kv : m) order.push_back(kv.first.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "ab", "b", "\xC8\xB1\xCA\xA1"}));

    char buf[] = "mine";
    tempstring t(buf);
    // Changing the buffer after construction shows that t made its own copy of the bytes.
    buf[0] = 'X';
    tempstring u = t;
    // Self-assignment must leave the text intact; freeing the old buffer before copying would read
    // freed memory.
    t = t;
    // Giving u a new value must not reach t, which u was copied from.
    u = tempstring("other");
    EXPECT_STREQ(t.c_str(), "mine");
    EXPECT_STREQ(u.c_str(), "other");
    EXPECT_STREQ(tempstring().c_str(), "");
}

TEST(TableFrameworkTest, LoadListHoldsEveryFileInItsOrder) {
    // The order matters: cfg/jobskill.txt comes after cfg/SkillConfig.txt because the job lists
    // resolve their ids against skills already loaded. Paths are compared with their case, as in
    // "EquipGroupCfg.TXT". A table added to the load list needs its path here at the same place.
    const char* const expected[] = {
        "cfg/SkillConfig.txt",   "cfg/jobskill.txt",        "cfg/StateConfig.txt",     "cfg/itemcfg.txt",
        "cfg/EquipConfig.txt",   "cfg/HorseBase.txt",       "cfg/HorseLvConfig.txt",   "cfg/SlaveBase.txt",
        "cfg/SlaveLvConfig.txt", "cfg/SlaveStrengthen.txt", "cfg/SlaveVariation.txt",  "cfg/EquipStarCfg.txt",
        "cfg/EquipAbsorbCfg.txt", "cfg/NpcCfg.txt",         "cfg/enemypos.txt",        "cfg/enemybase.txt",
        "cfg/bossinfo.txt",      "cfg/playerCfg.txt",       "cfg/mallCfg.txt",         "cfg/shopCfg.txt",
        "cfg/questcfg.txt",      "cfg/MapTransCfg.txt",     "cfg/mapcopycfg.txt",      "cfg/TestAward.txt",
        "cfg/TestLibrary.txt",   "cfg/VipConfig.txt",       "cfg/TitleConfig.txt",     "cfg/ActivedegreeCfg.txt",
        "cfg/GameActivityCfg.txt", "cfg/Turntablecfg.txt",  "cfg/GameAwardCfg.txt",    "cfg/StarSysCfg.txt",
        "cfg/EquipAttachCfg.txt", "cfg/MentoringCfg.txt",   "cfg/AchievementCfg.txt",  "cfg/AchieveAwardCfg.txt",
        "cfg/makeitem.txt",      "cfg/MarrySkillCfg.txt",   "cfg/EquipGroupCfg.TXT",   "cfg/VipAwardcfg.txt",
        "cfg/FaqHelpCfg.txt",
    };
    const std::vector<TableLoadStep>& steps = GetTableLoadList();
    // A different size has to stop the test here, since the loop below indexes expected by the
    // length of steps.
    ASSERT_EQ(steps.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].order, int(i) + 1);
        EXPECT_STREQ(steps[i].path, expected[i]) << "step " << i + 1;
        EXPECT_NE(steps[i].load, nullptr);
    }
}
