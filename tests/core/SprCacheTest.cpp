/*
 * Checks the list of sprite sheet paths behind gfun_CheckSprCache, and that gFun_ClearSpriteCache
 * uses it to decide which frames to drop. The list and the engine's frame cache are global and
 * outlive a test, so the tests either compare against a starting count or clear the list first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/SprCache.h"
#include "core/xnList.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/PropertyList.h"
#include "support/ScopedResourceRoot.h"

TEST(SprCache, RemembersEachPathOnceAndChecksTheFile)
{
    ScopedResourceRoot at(DUSKMERE_FIXTURES "/res");
    int before = s_pListSprCache->nCount;

    // With true as second argument the path is added to the list, once however often it is asked
    // for; with false it is only checked. The result tells whether the file exists, not whether
    // the path was added.
    EXPECT_TRUE(gfun_CheckSprCache("probe.txt", true));
    EXPECT_TRUE(gfun_CheckSprCache("probe.txt", true));
    EXPECT_EQ(s_pListSprCache->nCount, before + 1);

    EXPECT_FALSE(gfun_CheckSprCache("missing/sheet.plist", true));  // remembered all the same
    EXPECT_EQ(s_pListSprCache->nCount, before + 2);
    EXPECT_FALSE(gfun_CheckSprCache("override", false));            // a folder is not a file
    // This path leads back to the existing probe.txt, so the refusal comes from the ".." and not
    // from a missing file.
    EXPECT_FALSE(gfun_CheckSprCache("../res/probe.txt", false));
    EXPECT_FALSE(gfun_CheckSprCache((std::string(300, 'a') + ".plist").c_str(), false));
    EXPECT_EQ(s_pListSprCache->nCount, before + 2);
}

TEST(SprCache, ClearDropsTheFramesOfRememberedSheetsOnly)
{
    const char xml[] = R"(<plist><dict><key>frames</key><dict>
        <key>%s_1.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>
        <key>%s_2.png</key><dict><key>frame</key><string>{{1,1},{1,1}}</string></dict>
      </dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
    const uint8_t rgba[16] = {};
    auto* tex = new engine::Texture2D;
    ASSERT_TRUE(tex->initWithRGBA(rgba, 2, 2, true));
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheetName : {"map", "ui"}) {
        // Each name replaces a two-character "%s", so "map" adds one character per use, two in
        // all, and the 8 spare bytes suffice.
        char text[sizeof(xml) + 8];
        std::snprintf(text, sizeof(text), xml, sheetName, sheetName);
        engine::PlistValue sheet;
        std::string error;
        ASSERT_TRUE(engine::PlistValue::parse(text, std::strlen(text), sheet, error)) << error;
        ASSERT_TRUE(frames->addSpriteFramesWithDictionary(sheet, tex, std::string(sheetName) + "/sheet.plist"));
    }
    gFun_ClearSpriteCache();  // start from an empty list
    // Three cases meet here: "map" is loaded and remembered, "gone" is remembered but was never
    // loaded, and "ui" is loaded but not remembered, so its frames must survive the clear.
    gfun_CheckSprCache("map/sheet.plist", true);
    gfun_CheckSprCache("gone/sheet.plist", true);
    ASSERT_NE(frames->getSpriteFrameByName("map_1.png"), nullptr);

    gFun_ClearSpriteCache();
    EXPECT_EQ(s_pListSprCache->nCount, 0);
    EXPECT_EQ(frames->getSpriteFrameByName("map_1.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("map_2.png"), nullptr);
    EXPECT_FALSE(frames->isSheetLoaded("map/sheet.plist"));
    EXPECT_NE(frames->getSpriteFrameByName("ui_1.png"), nullptr);

    // The "ui" frames are still cached and would carry over into later tests; the release then
    // gives up the reference this test got from new.
    frames->removeSpriteFrames();
    tex->release();
}
