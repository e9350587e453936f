/*
 * Checks how ResManager counts the users of sprite sheets and releases them late, and how
 * ResControl picks a record by level. The manager tests add and drop users, move a test clock
 * forward and call Update, then read the per-class lists directly to see which entries are left.
 * The ResControl test loads small tables from a temporary folder set as the resource root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ResControl.h"
#include "core/ResManager.h"
#include "core/xnList.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/resources/Image.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

namespace {

// The class must be valid and i not negative; an index past the end gives null. Update and
// ClearPList can remove entries, so the tests fetch the entry again for each check instead of
// keeping the pointer.
_plistResObj* entry(ResManager& m, int cls, int i) {
    return i < m.pListRes[cls]->nCount ? static_cast<_plistResObj*>(m.pListRes[cls]->pItems[i]) : nullptr;
}

// A one-frame sheet "skin/1/1.plist" (frame "skin/1/a.png") written into dir.
void writeSheet(const TempDir& dir) {
    std::filesystem::create_directories(dir.file("skin/1"));
    const uint8_t px[4 * 4 * 4] = {};
    ASSERT_TRUE(engine::Image::writePNG(dir.file("skin/1/1.png"), 4, 4, px));
    // The stream is a temporary, closed at the end of this statement, so the sheet is fully on
    // disk before a test loads it.
    std::ofstream(dir.file("skin/1/1.plist"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>skin/1/a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
           "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>"
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>1.png</string></dict></dict></plist>\n";
}

TEST(ResManagerTest, CountsUsersAndReleasesThirtySecondsAfterTheLast) {
    TestClock clock;
    TempDir dir;
    writeSheet(dir);
    ScopedResourceRoot at(dir.path());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("skin/1/1.plist"));
    ASSERT_NE(frames->getSpriteFrameByName("skin/1/a.png"), nullptr);
    ResManager m;
    m.AddPList("skin/1/1.plist", 1, 1);
    // The same path, id and class again raises the count of the existing entry instead of adding a
    // second one.
    m.AddPList("skin/1/1.plist", 1, 1);
    ASSERT_EQ(m.pListRes[1]->nCount, 1);
    EXPECT_EQ(entry(m, 1, 0)->nRefCnt, 2);
    m.SubPList("skin/1/1.plist", 1, 1);
    EXPECT_EQ(entry(m, 1, 0)->dwFreeTick, 0u);
    m.SubPList("skin/1/1.plist", 1, 1);
    EXPECT_EQ(entry(m, 1, 0)->dwFreeTick, clock.tickMs());
    m.SubPList("skin/1/1.plist", 1, 1);  // already 0: nothing
    EXPECT_EQ(entry(m, 1, 0)->nRefCnt, 0);

    // The limit is exclusive: at exactly 30000 ms the sheet stays, at 30001 ms Update drops it.
    clock.advanceMs(30000);
    m.Update();
    EXPECT_EQ(m.pListRes[1]->nCount, 1);
    EXPECT_NE(frames->getSpriteFrameByName("skin/1/a.png"), nullptr);
    clock.advanceMs(1);
    m.Update();
    EXPECT_EQ(m.pListRes[1]->nCount, 0);
    EXPECT_EQ(frames->getSpriteFrameByName("skin/1/a.png"), nullptr);  // given back to the engine
}

TEST(ResManagerTest, AUserComingBackKeepsTheSheet) {
    TestClock clock;
    ResManager m;
    m.AddPList("eff/5.plist", 5, 0);
    m.SubPList("eff/5.plist", 5, 0);
    clock.advanceMs(20000);
    m.AddPList("eff/5.plist", 5, 0);
    // By now 40000 ms have passed since the release, but the entry is in use again, so the old
    // release time no longer counts.
    clock.advanceMs(20000);
    m.Update();
    ASSERT_EQ(m.pListRes[0]->nCount, 1);
    EXPECT_EQ(entry(m, 0, 0)->nRefCnt, 1);
}

TEST(ResManagerTest, IdsClassesAndClear) {
    TestClock clock;
    ResManager m;
    // The id is part of the key: one path under ids 7 and 8 makes two entries.
    m.AddPList("a.plist", 7, 2);
    m.AddPList("a.plist", 8, 2);
    EXPECT_EQ(m.pListRes[2]->nCount, 2);
    m.SubPList("a.plist", 0, 2);  // id 0 matches the first
    EXPECT_EQ(entry(m, 2, 0)->nRefCnt, 0);
    EXPECT_EQ(entry(m, 2, 1)->nRefCnt, 1);
    // Class 5 has no list, so both calls must leave the existing lists as they are.
    m.AddPList("a.plist", 1, 5);
    m.SubPList("a.plist", 7, 5);
    for (int c = 0; c < ResManager::kClassCount; ++c) EXPECT_EQ(m.pListRes[c]->nCount, c == 2 ? 2 : 0);
    // Clearing does not wait for users: the entry for id 8 still has one.
    m.ClearPList();
    EXPECT_EQ(m.pListRes[2]->nCount, 0);
}

TEST(ResControlTest, FirstThresholdAtOrBelowTheLevel) {
    TempDir dir;
    ScopedResourceRoot at(dir.path());
    std::ofstream(dir.file("down.txt")) << "[a]\nlv=60\nres=http://h/60\n[b]\nlv=40\nres=http://h/40\n[c]\nlv=20\nres=http://h/20\n";
    std::ofstream(dir.file("up.txt")) << "[a]\nlv=20\nres=u20\n[b]\nlv=40\nres=u40\n[c]\nlv=60\nres=u60\n";
    ResControl rc;
    rc.Load("down.txt");
    // Records are tried in file order: 45 fails lv=60 and takes lv=40.
    ASSERT_NE(rc.GetByLv(45), nullptr);
    EXPECT_STREQ(rc.GetByLv(45)->szRes, "http://h/40");
    EXPECT_STREQ(rc.GetByLv(70)->szRes, "http://h/60");
    EXPECT_EQ(rc.GetByLv(10), nullptr);
    // With rising thresholds 99 already meets lv=20, so the later records are never reached; a
    // table has to list its highest level first.
    rc.Load("up.txt");
    EXPECT_STREQ(rc.GetByLv(99)->szRes, "u20");
    // A failed load also drops the records of the previous table.
    rc.Load("missing.txt");
    EXPECT_EQ(rc.GetByLv(99), nullptr);
}

} // namespace
