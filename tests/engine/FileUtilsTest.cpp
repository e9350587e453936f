#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"

TEST(FileUtilsTest, NamesThatLeaveTheRootAreRefused) {
    struct Case { const char* name; bool safe; };
    const Case cases[] = {
        {"cfg/itemcfg.txt", true}, {"a/b/c.png", true}, {"x..y/z", true}, {"...", true},
        {"", false}, {"/etc/passwd", false}, {"../x", false}, {"a/../../x", false},
        {"a/..", false}, {"a\\..\\b", false}, {"\\x", false}, {"C:/x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::FileUtils::isSafeRelativeName(c.name), c.safe) << c.name;
}

TEST(FileUtilsTest, ResolvesThroughSearchPathThenRoot) {
    engine::FileUtils fu;
    fu.setResourceRoot(DUSKMERE_FIXTURES "/res");
    std::vector<unsigned char> data;
    EXPECT_FALSE(fu.getFileData("no/such/file.txt", data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(fu.getFileData("../res/probe.txt", data));
    ASSERT_TRUE(fu.getFileData("probe.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "root\n");
    fu.addSearchPath("override");
    ASSERT_TRUE(fu.getFileData("probe.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "override\n");
    EXPECT_TRUE(fu.isFileExist("probe.txt"));
    EXPECT_EQ(fu.fullPathForFilename("override"), "");  // folders are not files
}
