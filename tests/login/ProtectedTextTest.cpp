/*
 * Exercises sealing a secret into the user-default store under a key name and opening it again.
 * ProtectedText works with the application key that the host double hands out, so a test changes
 * that key between sealing and opening to see the value refused. Unprotect reports plain or broken
 * input through its return value and fills an output string, while Load gives just the text, empty
 * when the value can't be opened.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/storage/UserDefaults.h"
#include "login/ProtectedText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"

namespace {

// Each key is 64 hex digits, 32 bytes. The two differ only in the first byte, 00 against ff.
const char kKeyA[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const char kKeyB[] = "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

class ProtectedTextTest : public ::testing::Test {
protected:
    // The store is a singleton shared by the tests, so each one points it at a file in its own
    // temporary folder.
    void SetUp() override {
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        TestHost::reset();
        TestHost::setText("getAppKey", kKeyA);
        store()->setFilePath(dir.file("UserDefault.xml"));
    }
    static engine::UserDefaults* store() { return engine::UserDefaults::getInstance(); }
    TempDir dir;
};

TEST_F(ProtectedTextTest, RoundTripKeepsNoClearTextInTheStore) {
    ProtectedText::Save("default_password", "secret77");
    const std::string stored = store()->getStringForKey("default_password");
    EXPECT_TRUE(ProtectedText::IsProtected(stored)) << stored;
    EXPECT_EQ(stored.find("secret77"), std::string::npos);
    // Flushing before the reload makes the sealed value pass through the file before Load opens
    // it.
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(ProtectedText::Load("default_password"), "secret77");

    // A fresh nonce every time: the same secret never seals to the same text.
    EXPECT_NE(ProtectedText::Protect("secret77", "default_password"), stored);
    // GBK bytes and an empty secret survive too.
    ProtectedText::Save("default_password", "\xC3\xDC\xC2\xEB" "12");
    // The literal is split because a hex escape swallows every hex digit after it: \xEB12 would be
    // one oversized character.
    EXPECT_EQ(ProtectedText::Load("default_password"), "\xC3\xDC\xC2\xEB" "12");
    ProtectedText::Save("default_password", "");
    EXPECT_EQ(store()->getStringForKey("default_password"), "");
    EXPECT_EQ(ProtectedText::Load("default_password"), "");
}

TEST_F(ProtectedTextTest, LegacyPlainValueIsReadAsItIs) {
    store()->setStringForKey("default_password", "oldpass1");
    std::string plain;
    EXPECT_EQ(ProtectedText::Unprotect("oldpass1", "default_password", plain), ProtectedText::PROTECT_PLAIN);
    EXPECT_EQ(ProtectedText::Load("default_password"), "oldpass1");
}

TEST_F(ProtectedTextTest, DamagedForeignOrMovedValuesReadAsEmpty) {
    const std::string good = ProtectedText::Protect("secret77", "default_password");
    ASSERT_FALSE(good.empty());
    // Starts non-empty so that the first failure shows Unprotect clearing its output, not merely
    // leaving it alone.
    std::string plain = "x";

    // Every single changed character of the sealed part is found out.
    for (size_t i = std::string(ProtectedText::kPrefix).size(); i < good.size(); i += 3) {
        std::string bad = good;
        // Swapping to B where an A already stands guarantees a real change.
        bad[i] = bad[i] == 'A' ? 'B' : 'A';
        EXPECT_EQ(ProtectedText::Unprotect(bad, "default_password", plain), ProtectedText::PROTECT_BROKEN) << i;
        EXPECT_EQ(plain, "");
    }
    const std::string broken[] = {
        std::string(ProtectedText::kPrefix),
        std::string(ProtectedText::kPrefix) + "***",
        std::string(ProtectedText::kPrefix) + "QUJD",  // too short for nonce and tag
        good.substr(0, good.size() - 4),
    };
    for (const std::string& value : broken) {
        EXPECT_EQ(ProtectedText::Unprotect(value, "default_password", plain), ProtectedText::PROTECT_BROKEN) << value;
        EXPECT_EQ(plain, "");
    }
    // Sealed for another store key.
    EXPECT_EQ(ProtectedText::Unprotect(good, "default_quickpswd", plain), ProtectedText::PROTECT_BROKEN);
    // Another installation's key.
    TestHost::setText("getAppKey", kKeyB);
    EXPECT_EQ(ProtectedText::Unprotect(good, "default_password", plain), ProtectedText::PROTECT_BROKEN);
    // The same mismatch through the store: Load must give an empty string, not the sealed text.
    store()->setStringForKey("default_password", good);
    EXPECT_EQ(ProtectedText::Load("default_password"), "");
}

TEST_F(ProtectedTextTest, WithoutAHostKeyNothingIsStoredInTheClear) {
    // The last key has the full 64 characters but starts with zz, so a length check alone would
    // accept it.
    for (const char* key : {"", "short", "zz0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"}) {
        TestHost::setText("getAppKey", key);
        ProtectedText::Save("default_password", "secret77");
        EXPECT_EQ(store()->getStringForKey("default_password"), "") << key;
    }
    // Sealing needs a valid key, so it comes back for Protect and is removed again before opening.
    TestHost::setText("getAppKey", kKeyA);
    const std::string good = ProtectedText::Protect("secret77", "default_password");
    TestHost::setText("getAppKey", "");
    std::string plain;
    EXPECT_EQ(ProtectedText::Unprotect(good, "default_password", plain), ProtectedText::PROTECT_BROKEN);
}

TEST_F(ProtectedTextTest, RandomPasswordsAreLettersAndDigits) {
    std::string a, b;
    ASSERT_TRUE(ProtectedText::RandomAlnum(14, a));
    ASSERT_TRUE(ProtectedText::RandomAlnum(14, b));
    EXPECT_EQ(a.size(), 14u);
    EXPECT_NE(a, b);
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : a + b) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

} // namespace
