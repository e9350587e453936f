/*
 * Checks a key-value store kept in an XML file: typed values, damaged files, the default location
 * and the percent escapes for text. The store is a single shared object, so the fixture points it
 * at a file in the test's own folder and afterwards puts it back on the default path. Tests set
 * values, flush and then reload, so that later reads come from the file and not from memory. The
 * escape test needs no file, as it calls only static functions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "support/GbkText.h"
#include "support/ReadWholeFile.h"
#include "support/TempDir.h"

using engine::UserDefaults;

namespace {

void writeAll(const std::string& path, const std::string& data) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // store reads them. Opening truncates the file, and binary mode keeps line ends unchanged.
    std::ofstream(path, std::ios::binary) << data;
}

} // namespace

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { store()->setFilePath(dir.file(UserDefaults::kFileName)); }
    // The store outlives the fixture, so it must not keep a path inside this test's folder.
    void TearDown() override { store()->setFilePath(""); }
    UserDefaults* store() { return UserDefaults::getInstance(); }
    TempDir dir;
};

TEST_F(UserDefaultsTest, ValuesRoundTripThroughTheFileWithGbkBytes) {
    const std::string account = GbkText("玩家账号");
    const std::string key = "role_" + GbkText("战士");
    // The explicit length keeps the embedded zero byte, where a plain literal would stop after
    // "a". The 11 bytes are the ten written ones and the literal's own terminator.
    std::string binary("a\0b%\x01\xff<&\"\n", 11);

    EXPECT_EQ(store()->getIntegerForKey("set_music", 50), 50);  // defaults when missing
    EXPECT_EQ(store()->getStringForKey("user", "none"), "none");
    store()->setIntegerForKey("set_music", 30);
    store()->setIntegerForKey("BaseVersion", -14070100);
    store()->setBoolForKey("bSound", true);
    // 0.84375 is 27/32, exact in binary, while 1.0 / 3.0 below needs nearly all the digits of a
    // double to survive as text.
    store()->setFloatForKey("ratio", 0.84375f);
    store()->setDoubleForKey("precise", 1.0 / 3.0);
    store()->setStringForKey("user", account);
    store()->setStringForKey(key, binary);
    store()->setStringForKey("empty", "");
    ASSERT_TRUE(store()->flush());

    // The file holds text only: no raw GBK or control bytes.
    for (unsigned char c : ReadWholeFile(store()->getFilePath())) EXPECT_TRUE(c < 0x80) << int(c);

    store()->reload();  // as after a restart
    EXPECT_EQ(store()->getIntegerForKey("set_music", 50), 30);
    EXPECT_EQ(store()->getIntegerForKey("BaseVersion"), -14070100);
    EXPECT_TRUE(store()->getBoolForKey("bSound", false));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("ratio"), 0.84375f);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_EQ(store()->getStringForKey("user"), account);
    EXPECT_EQ(store()->getStringForKey(key), binary);
    EXPECT_TRUE(store()->hasKey("empty"));
    // The default "x" would show up if a stored empty string were treated as missing.
    EXPECT_EQ(store()->getStringForKey("empty", "x"), "");
    // A value of another kind reads as the default.
    EXPECT_EQ(store()->getIntegerForKey("user", 7), 7);
    // The stored 30 is no boolean; read as true it would fail here.
    EXPECT_FALSE(store()->getBoolForKey("set_music", false));

    store()->removeKey("user");
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_FALSE(store()->hasKey("user"));
    EXPECT_EQ(store()->getIntegerForKey("set_music"), 30);
}

TEST_F(UserDefaultsTest, CorruptFileLoadsEmptyIsKeptAsideAndReplaced) {
    const std::string path = dir.file(UserDefaults::kFileName);
    for (const std::string& damage : {std::string("<userDefaults><entry k=\"a\" v=\"1\"/>"),  // cut short
                                      std::string("\x00\x13garbage", 9), std::string(),
                                      // well formed, but another program's root element
                                      std::string("<?xml version=\"1.0\"?><settings><entry k=\"a\" v=\"1\"/></settings>")}) {
        writeAll(path, damage);
        // The path is the same in every round, so setting it again has to load the newly written
        // content.
        store()->setFilePath(path);
        EXPECT_FALSE(store()->hasKey("a"));
        EXPECT_EQ(store()->getIntegerForKey("set_sound", 50), 50);
        const std::string aside = store()->getCorruptFilePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadWholeFile(aside), damage);

        store()->setIntegerForKey("set_sound", 10);
        ASSERT_TRUE(store()->flush());
        store()->reload();
        EXPECT_EQ(store()->getIntegerForKey("set_sound"), 10);
        // A good load clears the path, so the next round's check can't pass on a leftover.
        EXPECT_TRUE(store()->getCorruptFilePath().empty());
    }

    // An intact file with one malformed entry keeps the others.
    writeAll(path,
             "<?xml version=\"1.0\"?><userDefaults><entry k=\"good\" v=\"1\"/><entry k=\"bad\" v=\"%G1\"/>"
             "<entry v=\"2\"/></userDefaults>");
    // "%G1" is no valid escape and the last entry has no key, so only "good" is expected to load.
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("good"), 1);
    EXPECT_FALSE(store()->hasKey("bad"));
    EXPECT_TRUE(store()->getCorruptFilePath().empty());
}

TEST_F(UserDefaultsTest, DefaultFileLivesInTheWritableFolder) {
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    const std::string saved = fu->getWritablePath();
    fu->setWritablePath(dir.file("writable"));
    store()->setFilePath("");
    store()->setStringForKey("k", "v");
    // EXPECT and not ASSERT, which would return early and leave the shared writable path changed
    // for later tests.
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(store()->getFilePath(), dir.file("writable/") + UserDefaults::kFileName);
    EXPECT_FALSE(ReadWholeFile(store()->getFilePath()).empty());
    fu->setWritablePath(saved);
}

TEST(UserDefaultsEncodingTest, EscapesAndRejectsMalformedText) {
    EXPECT_EQ(UserDefaults::encode("set_music"), "set_music");
    EXPECT_EQ(UserDefaults::encode(std::string("%\xC4\x0A", 3)), "%25%C4%0A");
    std::string out;
    // Lower-case hex digits decode too, though encode writes upper case.
    EXPECT_TRUE(UserDefaults::decode("%25%c4%0A", out));
    EXPECT_EQ(out, std::string("%\xC4\x0A", 3));
    // In order: no digits, one digit, a bad escape after good text, a bad first digit.
    for (const char* bad : {"%", "%4", "abc%zz", "%G0"}) EXPECT_FALSE(UserDefaults::decode(bad, out)) << bad;
}
