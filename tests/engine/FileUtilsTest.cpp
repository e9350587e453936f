/*
 * Checks which file names are accepted, where they are looked up and what is logged when a lookup
 * fails. Names and search folders are both relative to the resource root and are refused if they
 * could lead out of it. An accepted name is tried in the search folders first and in the root
 * last.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

// Two dots count only as a whole path component, so "x..y" and "..." pass. Backslashes separate
// components too, and "a/.." is refused although it would stay inside the root.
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
    // This path leads back to a file that exists, yet it is refused: the name decides, not the
    // place it resolves to.
    EXPECT_FALSE(fu.getFileData("../res/probe.txt", data));
    ASSERT_TRUE(fu.getFileData("probe.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "root\n");
    fu.addSearchPath("override");
    ASSERT_TRUE(fu.getFileData("probe.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "override\n");
    EXPECT_TRUE(fu.isFileExist("probe.txt"));
    EXPECT_EQ(fu.fullPathForFilename("override"), "");  // folders are not files
}

// A search folder that leaves the resource root is refused, so nothing loads through it:
// with the root one level down, ".." would reach the parent's probe first.
TEST(FileUtilsTest, SearchFoldersOutsideTheRootAreRefused) {
    engine::FileUtils fu;
    fu.setResourceRoot(DUSKMERE_FIXTURES "/res/override");
    fu.setSearchPaths({"..", "../x", "a/../..", "/tmp", "C:/x", "sub"});
    // The one accepted folder is stored with a trailing slash. The probe is then found in the root
    // itself, which here is the override folder.
    EXPECT_EQ(fu.getSearchPaths(), std::vector<std::string>{"sub/"});
    fu.addSearchPath("../");
    EXPECT_EQ(fu.getSearchPaths().size(), 1u);
    std::vector<unsigned char> data;
    ASSERT_TRUE(fu.getFileData("probe.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "override\n");
}

namespace {
// The user pointer registered with the sink carries the vector that gathers the lines.
void collect(engine::LogLevel, const std::string& text, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(text);
}
} // namespace

TEST(FileUtilsTest, MissingResourcesAreLoggedUnlessSwitchedOff) {
    engine::FileUtils fu;
    fu.setResourceRoot(DUSKMERE_FIXTURES "/res");
    std::vector<std::string> lines;
    engine::setLogSink(collect, &lines);
    std::vector<unsigned char> data;
    fu.getFileData("ui/missing.png", data);
    fu.setPopupNotify(false);
    fu.getFileData("ui/missing.png", data);
    fu.getFileData("../outside.txt", data);  // refusals are always reported
    // The sink is detached before the assertions, because a failed ASSERT leaves the function and
    // lines would die while still registered.
    engine::setLogSink(nullptr, nullptr);
    // Of three failed lookups, the second is silent. The size is asserted because the lines are
    // indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ui/missing.png"), std::string::npos);
    EXPECT_NE(lines[1].find("../outside.txt"), std::string::npos);
}
