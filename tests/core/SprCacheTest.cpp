#include <gtest/gtest.h>

#include <string>

#include "core/SprCache.h"
#include "core/xnList.h"
#include "engine/base/FileUtils.h"

TEST(SprCache, RemembersEachPathOnceAndChecksTheFile)
{
    auto* fu = engine::FileUtils::getInstance();
    const std::string oldRoot = fu->getResourceRoot();
    fu->setResourceRoot(DUSKMERE_FIXTURES "/res");
    int before = s_pListSprCache->nCount;

    EXPECT_TRUE(gfun_CheckSprCache("probe.txt", true));
    EXPECT_TRUE(gfun_CheckSprCache("probe.txt", true));
    EXPECT_EQ(s_pListSprCache->nCount, before + 1);

    EXPECT_FALSE(gfun_CheckSprCache("missing/sheet.plist", true));  // remembered all the same
    EXPECT_EQ(s_pListSprCache->nCount, before + 2);
    EXPECT_FALSE(gfun_CheckSprCache("override", false));            // a folder is not a file
    EXPECT_FALSE(gfun_CheckSprCache("../res/probe.txt", false));
    EXPECT_FALSE(gfun_CheckSprCache((std::string(300, 'a') + ".plist").c_str(), false));
    EXPECT_EQ(s_pListSprCache->nCount, before + 2);

    fu->setResourceRoot(oldRoot);
}
