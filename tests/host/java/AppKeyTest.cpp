/*
 * Calls the Java host's getAppKey through JNI and inspects the key file it leaves on disk. Each
 * test gets its own temporary folder, which SetUp hands to Java as the duskmere.storage property
 * before the first call, so both sides look at the same file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/jni/JniHelper.h"
#include "support/TempDir.h"
#include "support/TestJvm.h"

namespace {

using engine::JniStaticMethod;

const char* const kHost = "com/tarnvale/duskmere/qv/Duskmere";

// A failed call yields "?", whose length of 1 cannot pass the check for 64 characters.
std::string appKey() { return JniStaticMethod(kHost, "getAppKey", "()Ljava/lang/String;").callString().value_or("?"); }

class AppKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        JniStaticMethod("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
            .callString(std::string("duskmere.storage"), storage.path());
    }
    std::string keyFile() const { return storage.path() + "/duskmere/appkey"; }
    TempDir storage;
};

TEST_F(AppKeyTest, MadeOnceAndKeptReadableByItsUserOnly) {
    const std::string key = appKey();
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(appKey(), key);

    struct stat st {};
    ASSERT_EQ(stat(keyFile().c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits: 0600 is read
    // and write for the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A file whose rights were widened is narrowed again on the next use, key unchanged.
    ASSERT_EQ(chmod(keyFile().c_str(), 0644), 0);
    EXPECT_EQ(appKey(), key);
    ASSERT_EQ(stat(keyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppKeyTest, ADamagedKeyFileIsReplacedByANewKey) {
    const std::string first = appKey();
    std::ofstream(keyFile(), std::ios::trunc) << "not a key\n";
    const std::string second = appKey();
    ASSERT_EQ(second.size(), 64u);
    EXPECT_NE(second, first);
    // Asking again shows the replacement was stored, not made anew per call.
    EXPECT_EQ(appKey(), second);
}

} // namespace
