/*
 * Loads small ini texts into the global theServerLineCfg and checks how it parses, corrects, lists
 * and draws lines. An index splits into area (index / 100) and line (index % 100), so GetLine(2,
 * 5) finds 205, and area 0 holds the gateways. LoadFile replaces the whole list, so a test sees
 * just what it loaded last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "engine/base/FileUtils.h"
#include "login/ServerLineCfg.h"
#include "support/TempDir.h"

namespace {

// Writes "Servercfg.ini" into a fresh resource root and loads it.
class ServerLineCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(m_dir.path());
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
        // Runs after the root is put back, so the global list is read from the original root again
        // and no test lines outlive the test.
        theServerLineCfg.LoadFile();
    }
    void Load(const std::string& text) {
        // The stream is a temporary: its destruction at the end of this statement flushes and
        // closes the file before LoadFile reads it.
        std::ofstream(m_dir.file("Servercfg.ini"), std::ios::binary) << text;
        theServerLineCfg.LoadFile();
    }
    // The list carries area numbers cast to pointers, so only the list itself needs freeing.
    static std::vector<int> Areas(unsigned char lock) {
        xnList* list = xnList::Create();
        theServerLineCfg.GetAreaList(list, lock);
        std::vector<int> areas;
        for (int i = 0; i < list->nCount; ++i)
            areas.push_back(static_cast<int>(reinterpret_cast<intptr_t>(list->pItems[i])));
        list->Free();
        return areas;
    }

    TempDir m_dir;
    std::string m_root;
};

TEST_F(ServerLineCfgTest, ReadsSectionsWithTheirDefaults) {
    Load("[gate]\nindex=0\nip=10.0.0.7\nport=9000\nspr=g.png\nappurl=http://rate\n"
         "[bare]\n"
         "[odd]\nindex=abc\nport=x\nappurl=ignored\n");
    ASSERT_EQ(theServerLineCfg.pList->nCount, 3);
    ServerLineObj* gate = theServerLineCfg.GetLine(0, 0);
    ASSERT_NE(gate, nullptr);
    EXPECT_STREQ(gate->ip, "10.0.0.7");
    EXPECT_EQ(gate->port, 9000);
    EXPECT_STREQ(gate->spr, "g.png");
    EXPECT_STREQ(gate->name, "gate");
    // [odd] also ends up with index 0, yet its appurl does not replace this one.
    EXPECT_STREQ(theServerLineCfg.appurl, "http://rate");

    ServerLineObj* bare = theServerLineCfg.GetLine(1, 1);
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->name, "bare");
    EXPECT_EQ(bare->port, 8030);
    EXPECT_STREQ(bare->spr, "1x.png");
    EXPECT_STREQ(bare->ip, "127.0.0.1");

    // Non-numeric numbers read as 0: the third line is a second gateway 0 behind the first.
    auto* odd = static_cast<ServerLineObj*>(theServerLineCfg.pList->pItems[2]);
    EXPECT_EQ(odd->index, 0);
    EXPECT_EQ(odd->port, 0);
    EXPECT_EQ(theServerLineCfg.GetLine(0, 0), gate);
}

TEST_F(ServerLineCfgTest, MissingFileLeavesTheListEmpty) {
    // Fills the list first, so the checks below show that a failed load empties it instead of
    // keeping the old lines.
    Load("[a]\nindex=101\n");
    std::remove(m_dir.file("Servercfg.ini").c_str());
    theServerLineCfg.LoadFile();
    EXPECT_EQ(theServerLineCfg.pList->nCount, 0);
    EXPECT_EQ(theServerLineCfg.GetLine(1, 1), nullptr);
    EXPECT_EQ(theServerLineCfg.GetRandomGateway(), nullptr);
    EXPECT_TRUE(Areas(255).empty());
}

TEST_F(ServerLineCfgTest, GreetingCorrectsTheFirstOfAnIndexOrAppendsABareLine) {
    Load("[one]\nindex=101\nip=a\nport=1\n[two]\nindex=101\nip=b\nport=2\n");
    theServerLineCfg.RfSvrLine(101, "c", 3);
    auto* first = static_cast<ServerLineObj*>(theServerLineCfg.pList->pItems[0]);
    auto* second = static_cast<ServerLineObj*>(theServerLineCfg.pList->pItems[1]);
    EXPECT_STREQ(first->ip, "c");
    EXPECT_EQ(first->port, 3);
    EXPECT_STREQ(first->name, "one");
    EXPECT_STREQ(second->ip, "b");

    theServerLineCfg.RfSvrLine(205, "d", 4);
    ServerLineObj* added = theServerLineCfg.GetLine(2, 5);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->ip, "d");
    // A line appended by a greeting skips the ini defaults: its picture is empty, not 1x.png.
    EXPECT_STREQ(added->spr, "");
    EXPECT_STREQ(added->name, "");
    xnList* lines = xnList::Create();
    theServerLineCfg.GetSvrListByArea(lines, 2);
    ASSERT_EQ(lines->nCount, 1);
    EXPECT_EQ(lines->pItems[0], added);
    lines->Free();
}

TEST_F(ServerLineCfgTest, AreaListFollowsTheLock) {
    Load("[g]\nindex=0\n[a]\nindex=101\n[b]\nindex=1101\n[c]\nindex=1201\n[d]\nindex=1102\n"
         "[e]\nindex=1001\n[f]\nindex=102\n");
    // Lock 1 keeps areas above 10 and lock 0 those from 1 to 10, while 255 and 7 filter nothing.
    // Areas come in order of first appearance without repeats, so 1101, 1201, 1102 give 11, 12.
    // Area 0 is left out.
    EXPECT_EQ(Areas(1), (std::vector<int>{11, 12}));
    EXPECT_EQ(Areas(0), (std::vector<int>{1, 10}));
    EXPECT_EQ(Areas(255), (std::vector<int>{1, 11, 12, 10}));
    EXPECT_EQ(Areas(7), (std::vector<int>{1, 11, 12, 10}));

    xnList* list = xnList::Create();
    list->Add(nullptr);  // a list that already holds an item keeps it
    theServerLineCfg.GetSvrListByArea(list, 11);
    ASSERT_EQ(list->nCount, 3);
    EXPECT_EQ(static_cast<ServerLineObj*>(list->pItems[1])->index, 1101);
    EXPECT_EQ(static_cast<ServerLineObj*>(list->pItems[2])->index, 1102);
    theServerLineCfg.GetAreaList(list, 255);  // empties first
    EXPECT_EQ(list->nCount, 4);
    list->Free();
}

TEST_F(ServerLineCfgTest, RandomGatewayFallsBackToLineZero) {
    Load("[only]\nindex=0\nip=g0\n[game]\nindex=101\n");
    for (int seed = 0; seed < 20; ++seed) {
        srand48(seed);
        ServerLineObj* line = theServerLineCfg.GetRandomGateway();
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line->ip, "g0");
    }
    Load("[g0]\nindex=0\n[g1]\nindex=1\n[g2]\nindex=2\n");
    bool seen[3] = {false, false, false};
    for (int seed = 0; seed < 200; ++seed) {
        srand48(seed);
        ServerLineObj* line = theServerLineCfg.GetRandomGateway();
        ASSERT_NE(line, nullptr);
        // Checked before the write below, because the index addresses a three-element array.
        ASSERT_LT(line->index, 3);
        seen[line->index] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

} // namespace
