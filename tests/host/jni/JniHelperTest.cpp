/*
 * Tests the native JNI wrapper from both ends: JniStaticMethod calls static Java methods, while
 * TestHost sets their answers, makes them throw and reports the arguments that arrived. A failure
 * must come back as an empty optional or false, leave no Java exception pending and not disturb
 * later calls. TestHost keeps its settings and counts between calls, so the fixture resets it
 * before each test. Signature parsing is checked without the fixture, and the last test takes the
 * VM pointer away and puts it back.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"

using engine::JniHelper;
using engine::JniStaticMethod;

namespace {

const char* const kHost = TestHost::kClass;

std::string gbkToUtf8(const std::string& gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    // Four bytes of output for each input byte is more than GBK can need, so iconv cannot run out
    // of room. The 8-byte role name below gets 32 bytes, leaves 21 unused and is cut to 11.
    std::string out(gbk.size() * 4, '\0');
    // iconv takes a non-const pointer to its input but does not change the text behind it.
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    // Closing before the result is checked releases the descriptor on the failure path as well.
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return "";
    out.resize(out.size() - outLeft);
    return out;
}

class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        TestHost::reset();
    }
    // JNI allows very few calls while an exception is pending, so one left behind by the wrapper
    // would upset whatever runs next.
    static bool exceptionPending() { return JniHelper::getEnv()->ExceptionCheck() == JNI_TRUE; }
};

TEST_F(JniHelperTest, EveryHostMethodAnswersThroughItsSignature) {
    const char* intMethods[] = {"getUnZipCnt", "getLoginStep", "getLoginID", "getLockInUpdate",
                                "getTPID",     "getSystemVersion", "goLogin"};
    // Each method gets a different answer, -1, 6, 13 and so on up to 41, so a result taken from
    // the wrong method is noticed. The first also checks that a negative int survives.
    int answer = -1;
    for (const char* name : intMethods) {
        TestHost::setInt(name, answer);
        EXPECT_EQ(JniStaticMethod(kHost, name, "()I").callInt(), answer) << name;
        EXPECT_EQ(TestHost::callCount(name), 1) << name;
        answer += 7;
    }
    for (const char* name : {"getAndDevId", "getAndIDFA", "getLoginToken", "getSDPath", "getMacAddress"}) {
        TestHost::setText(name, std::string("v-") + name);
        EXPECT_EQ(JniStaticMethod(kHost, name, "()Ljava/lang/String;").callString(), std::string("v-") + name);
    }
    EXPECT_EQ(JniStaticMethod(kHost, "getAndDevId", "()Ljava/lang/String;").callString(), "v-getAndDevId");
    for (const char* name : {"initResToSDCard", "goTpCenter", "update"}) {
        EXPECT_TRUE(JniStaticMethod(kHost, name, "()V").callVoid()) << name;
        EXPECT_EQ(TestHost::callCount(name), 1) << name;
    }

    EXPECT_TRUE(JniStaticMethod(kHost, "OtherEvent", "(I)V").callVoid(3));
    EXPECT_EQ(TestHost::lastArgs("OtherEvent"), (std::vector<std::string>{"3"}));

    EXPECT_TRUE(JniStaticMethod(kHost, "TPSubmitUser", "(IIILjava/lang/String;Ljava/lang/String;)V")
                    .callVoid(123456, 7, -1, "role", "area"));
    EXPECT_EQ(TestHost::lastArgs("TPSubmitUser"), (std::vector<std::string>{"123456", "7", "-1", "role", "area"}));

    // Texts are passed as std::string here and as literals above, so both forms must be accepted
    // as String arguments.
    EXPECT_TRUE(JniStaticMethod(kHost, "goPay", "(IILjava/lang/String;Ljava/lang/String;)V")
                    .callVoid(600, 2, std::string("account"), std::string("2-99-1700000000")));
    EXPECT_EQ(TestHost::lastArgs("goPay"), (std::vector<std::string>{"600", "2", "account", "2-99-1700000000"}));

    TestHost::setText("TPOpenVersionUrl", "[14070101]\nurl=http://x/p.zip\n");
    EXPECT_EQ(JniStaticMethod(kHost, "TPOpenVersionUrl", "(Ljava/lang/String;)Ljava/lang/String;")
                  .callString("http://127.0.0.1/list.txt"),
              "[14070101]\nurl=http://x/p.zip\n");
    EXPECT_EQ(TestHost::lastArgs("TPOpenVersionUrl"), (std::vector<std::string>{"http://127.0.0.1/list.txt"}));

    TestHost::setInt("TPDownZipFile", 1);
    EXPECT_EQ(JniStaticMethod(kHost, "TPDownZipFile", "(Ljava/lang/String;Ljava/lang/String;)I")
                  .callInt("http://127.0.0.1/p.zip", "p.zip"),
              1);
    EXPECT_EQ(TestHost::lastArgs("TPDownZipFile"), (std::vector<std::string>{"http://127.0.0.1/p.zip", "p.zip"}));

    // No answer was set for this method, so it gives the 0 it has after a reset.
    EXPECT_EQ(JniStaticMethod(kHost, "TPUnZipFile", "(Ljava/lang/String;)I").callInt("p.zip"), 0);
    EXPECT_EQ(TestHost::lastArgs("TPUnZipFile"), (std::vector<std::string>{"p.zip"}));
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHelperTest, MissingClassOrMethodIsAnAnswer) {
    struct Case { const char* cls; const char* name; const char* sig; };
    const Case cases[] = {
        {"com/tarnvale/duskmere/qv/NoSuchHost", "getLoginStep", "()I"},
        {kHost, "getNoSuchThing", "()I"},
        {kHost, "getLoginStep", "()J"},                 // right name, wrong signature
        {kHost, "getLoginStep", "(I"},                  // malformed signature
        {"java/lang/String", "getLoginStep", "()I"},  // a class without that method
    };
    for (const auto& c : cases) {
        // The lookup fails in the constructor and leaves an object that tests false. Calls on it
        // must stay harmless, and the error Java raises for the failed lookup must already be
        // cleared.
        JniStaticMethod m(c.cls, c.name, c.sig);
        EXPECT_FALSE(m) << c.cls << "." << c.name << c.sig;
        EXPECT_EQ(m.callInt(), std::nullopt);
        EXPECT_FALSE(m.callVoid());
        EXPECT_FALSE(exceptionPending()) << c.name;
    }
    TestHost::setInt("getLoginStep", 2);
    EXPECT_EQ(JniStaticMethod(kHost, "getLoginStep", "()I").callInt(), 2);  // the VM is still usable
}

TEST_F(JniHelperTest, CallsNotMatchingTheSignatureAreRefused) {
    // One object serves the wrong calls and then the right one, so a refusal must not spoil it for
    // later use.
    JniStaticMethod event(kHost, "OtherEvent", "(I)V");
    ASSERT_TRUE(event);
    EXPECT_FALSE(event.callVoid("3"));
    EXPECT_FALSE(event.callVoid());
    EXPECT_FALSE(event.callVoid(3, 4));
    EXPECT_EQ(event.callInt(3), std::nullopt);            // a void method read as int
    EXPECT_EQ(event.callString(3), std::nullopt);
    // JNI itself does not check argument or return types, and a mismatch there is undefined
    // behaviour. A count of 0 shows that the wrapper refused before anything reached Java.
    EXPECT_EQ(TestHost::callCount("OtherEvent"), 0);
    EXPECT_TRUE(event.callVoid(3));
    EXPECT_EQ(TestHost::callCount("OtherEvent"), 1);
}

TEST_F(JniHelperTest, JavaExceptionIsClearedAndReportedAsFailure) {
    // One method is chosen for each way of returning, int, String and void, because each goes
    // through a different call of the wrapper.
    TestHost::setThrows("getLoginStep");
    TestHost::setThrows("getSDPath");
    TestHost::setThrows("update");
    EXPECT_EQ(JniStaticMethod(kHost, "getLoginStep", "()I").callInt(), std::nullopt);
    EXPECT_FALSE(exceptionPending());
    EXPECT_EQ(JniStaticMethod(kHost, "getSDPath", "()Ljava/lang/String;").callString(), std::nullopt);
    EXPECT_FALSE(JniStaticMethod(kHost, "update", "()V").callVoid());
    EXPECT_FALSE(exceptionPending());
    TestHost::setInt("getLoginID", 5);
    EXPECT_EQ(JniStaticMethod(kHost, "getLoginID", "()I").callInt(), 5);
}

TEST_F(JniHelperTest, ExceptionsTheVmRaisesFromItsOwnSignalsAreAnswers) {
    // Integer division by zero traps (SIGFPE) and the VM turns the trap into an
    // ArithmeticException: the sanitizers must leave that signal to it.
    JniStaticMethod floorDiv("java/lang/Math", "floorDiv", "(II)I");
    ASSERT_TRUE(floorDiv);
    EXPECT_EQ(floorDiv.callInt(7, 2), 3);
    // Repeating the division shows that the signal still reaches the VM after it has been handled
    // once.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(floorDiv.callInt(1, 0), std::nullopt);
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHelperTest, GbkRoleNameReachesJavaAsTheSameCharacters) {
    // "中文" and "啊" in GBK, then an ASCII tail.
    const std::string utf8 = gbkToUtf8("\xD6\xD0\xCE\xC4\xB0\xA1x1");
    ASSERT_EQ(utf8, "\xE4\xB8\xAD\xE6\x96\x87\xE5\x95\x8A" "x1");
    ASSERT_TRUE(JniStaticMethod(kHost, "TPSubmitUser", "(IIILjava/lang/String;Ljava/lang/String;)V")
                    .callVoid(1, 2, 3, utf8, gbkToUtf8("\xB0\xA1")));
    // Arguments are numbered from 0, so 3 is the first text after the three ints. Code points are
    // compared because they show what Java holds, whatever encoding was used on the way.
    EXPECT_EQ(TestHost::lastArgCodePoints("TPSubmitUser", 3), "4E2D 6587 554A 0078 0031");
    EXPECT_EQ(TestHost::lastArgCodePoints("TPSubmitUser", 4), "554A");
}

TEST_F(JniHelperTest, TextsCrossInStandardUtf8) {
    // codePoints is what Java must receive and back is what must return to native code. The two
    // texts differ only for malformed input, where each bad byte becomes one U+FFFD.
    struct Case { std::string utf8; const char* codePoints; std::string back; };
    // The length of 3 keeps the zero byte, at which a plain literal would end. The literal after
    // \xFF is split because b is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"", "", ""},
        {"abc", "0061 0062 0063", "abc"},
        {std::string("a\0b", 3), "0061 0000 0062", std::string("a\0b", 3)},     // not JNI's C0 80
        {"\xF0\x9F\x98\x80", "1F600", "\xF0\x9F\x98\x80"},                      // not a surrogate pair
        {"a\xFF" "b", "0061 FFFD 0062", "a\xEF\xBF\xBD" "b"},                   // malformed byte
        {"\xE4\xB8", "FFFD FFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut sequence
        {"\xC0\x80", "FFFD FFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "FFFD FFFD FFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(JniStaticMethod(kHost, "TPUnZipFile", "(Ljava/lang/String;)I").callInt(c.utf8).has_value());
        EXPECT_EQ(TestHost::lastArgCodePoints("TPUnZipFile", 0), c.codePoints);
        // This half tests the other direction: the same text is stored on the Java side and comes
        // back as a return value.
        TestHost::setText("getLoginToken", c.utf8);
        EXPECT_EQ(JniStaticMethod(kHost, "getLoginToken", "()Ljava/lang/String;").callString(), c.back);
    }
}

TEST_F(JniHelperTest, OtherThreadsAreAttachedOnFirstUse) {
    TestHost::setInt("getUnZipCnt", 42);
    std::optional<int32_t> seen;
    bool attached = false;
    std::thread worker([&] {
        JavaVM* vm = JniHelper::getJavaVM();
        JNIEnv* env = nullptr;
        // GetEnv only asks whether the thread is attached and does not attach it, so this check
        // leaves the first call below to do that.
        const bool before = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
        // Many calls on one native thread: each releases its local references.
        for (int i = 0; i < 2000; ++i) seen = JniStaticMethod(kHost, "getUnZipCnt", "()I").callInt();
        attached = !before && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
    });
    // The worker writes seen and attached without a lock, so they may be read only after the join.
    worker.join();
    EXPECT_TRUE(attached);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(TestHost::callCount("getUnZipCnt"), 2000);
}

TEST(JniSignatureTest, ParsesParameterAndReturnKinds) {
    // In params each parameter becomes one letter: T for String, L for another object, [ for an
    // array whatever it holds, and the JNI letter for a primitive. So an Object, an int array, a
    // String array and a long give L[[J.
    struct Case { const char* sig; bool ok; const char* params; char ret; };
    const Case cases[] = {
        {"()I", true, "", 'I'},
        {"()V", true, "", 'V'},
        {"()Ljava/lang/String;", true, "", 'T'},
        {"(IIILjava/lang/String;Ljava/lang/String;)V", true, "IIITT", 'V'},
        {"(Ljava/lang/Object;[I[Ljava/lang/String;J)Z", true, "L[[J", 'Z'},
        {"(I", false, "", 0},
        {"I)V", false, "", 0},
        {"(Ljava/lang/String)V", false, "", 0},
        {"(Q)V", false, "", 0},
        {"()", false, "", 0},
        {"()VV", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string params;
        char ret = 0;
        EXPECT_EQ(JniStaticMethod::parseSignature(c.sig, params, ret), c.ok) << c.sig;
        // After a failed parse the outputs are not compared, so callers should not rely on them.
        if (c.ok) {
            EXPECT_EQ(params, c.params) << c.sig;
            EXPECT_EQ(ret, c.ret) << c.sig;
        }
    }
}

TEST(JniWithoutVmTest, NothingRunsWithoutAVirtualMachine) {
    // A process whose VM is not (or no longer) known: every call fails quietly.
    JavaVM* vm = JniHelper::getJavaVM();
    // Later tests in this process need the pointer, so it is put back at the end. Use only EXPECT
    // in between: a failing ASSERT would return early and leave them without a VM.
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    JniStaticMethod m(kHost, "getLoginStep", "()I");
    EXPECT_FALSE(m);
    EXPECT_EQ(m.callInt(), std::nullopt);
    JniHelper::setJavaVM(vm);
}

} // namespace
