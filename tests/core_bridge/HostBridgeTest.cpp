/*
 * Tests the native side's calls into the Java host, with TestHost playing the host: a test scripts
 * an answer under a method name, calls a bridge, and checks the result or the calls the host
 * received. The calls go through IosThirdPlat, JniUtil and a few free functions. Unpacking an
 * archive, the sound center and application start-up are tested on top of the same scripted
 * answers. SetUp makes sure of the Java machine before it resets the host double.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AppDelegate.h"
#include "core/CSoundCenter.h"
#include "core/HttpVersionManager.h"
#include "core/IosThirdPlat.h"
#include "core/JniUtil.h"
#include "core/UrlUpdateCfg.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "net/PacketCenter.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"

namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        // The scripted answers and call counts live outside the fixture, so they would carry over
        // from the test before. tp needs no such reset, since gtest builds a new fixture object
        // for each test.
        TestHost::reset();
    }
    IosThirdPlat tp;
};

// The poll copies step, id and token from the host, with one exception: at the local step 3 the
// host's older answer 2 does not pull the step back, and the token is not fetched again. Otherwise
// the login scene would see step 2 once more and send the same token twice. An answer of 0 still
// resets the step.
TEST_F(HostBridgeTest, PollFollowsTheHostButSendsATokenOnce) {
    TestHost::setInt("getLoginStep", 2);
    TestHost::setInt("getLoginID", 77);
    TestHost::setText("getLoginToken", "tok-1");
    tp.TP_Update();
    EXPECT_EQ(tp.nLoginStep, 2);
    EXPECT_EQ(tp.nLoginID, 77);
    ASSERT_NE(tp.szLoginToken, nullptr);
    EXPECT_STREQ(tp.szLoginToken, "tok-1");
    EXPECT_EQ(TestHost::callCount("update"), 1);

    tp.nLoginStep = 3;  // the login scene sent the token
    tp.TP_Update();
    EXPECT_EQ(tp.nLoginStep, 3);
    EXPECT_EQ(TestHost::callCount("getLoginToken"), 1);  // not asked again at step 3

    TestHost::setInt("getLoginStep", 0);
    tp.TP_Update();
    EXPECT_EQ(tp.nLoginStep, 0);
}

TEST_F(HostBridgeTest, TheUpdateLockIsLeftAloneWhileThePatchSceneHoldsIt) {
    TestHost::setInt("getLockInUpdate", 5);
    tp.TP_Update();
    EXPECT_EQ(tp.nUpdateLock, 5);
    // While the field holds this value the poll neither overwrites it nor asks the host. Setting
    // it back to 0 lets the next poll take the host's 5 again.
    tp.nUpdateLock = IosThirdPlat::kUpdateLockHeld;
    const int asked = TestHost::callCount("getLockInUpdate");
    tp.TP_Update();
    EXPECT_EQ(tp.nUpdateLock, IosThirdPlat::kUpdateLockHeld);
    EXPECT_EQ(TestHost::callCount("getLockInUpdate"), asked);
    tp.nUpdateLock = 0;
    tp.TP_Update();
    EXPECT_EQ(tp.nUpdateLock, 5);
    EXPECT_EQ(TestHost::callCount("getLockInUpdate"), asked + 1);
}

TEST_F(HostBridgeTest, IdsEventsAndTexts) {
    TestHost::setText("getAndDevId", "dev-42");
    // Both getters return the answer of getAndDevId; the host's getMacAddress is not called.
    EXPECT_STREQ(tp.TP_GetMacAddress(), "dev-42");
    EXPECT_STREQ(tp.TP_GetDevID(), "dev-42");
    EXPECT_EQ(TestHost::callCount("getMacAddress"), 0);

    tp.TP_OtherEvent(3, "ignored text");
    // Only the number is passed on to the host, the text is dropped.
    EXPECT_EQ(TestHost::lastArgs("OtherEvent"), std::vector<std::string>{"3"});

    // Role name in GBK reaches the host as the same characters.
    JniUtil().TPSubmitUser(9, 2, 30, "\xD6\xD0\xCE\xC4", "");
    // Two GBK bytes make one character: D6 D0 becomes U+4E2D and CE C4 becomes U+6587. Argument 3
    // is the text, counted from zero after the three numbers.
    EXPECT_EQ(TestHost::lastArgCodePoints("TPSubmitUser", 3), "4E2D 6587");

    // One buffer per kind: the second token overwrites the first.
    TestHost::setText("getLoginToken", "first");
    const char* a = JniUtil().getLoginToken();
    TestHost::setText("getLoginToken", "second");
    const char* b = JniUtil().getLoginToken();
    // The pointer from the first call now reads "second" as well, so a caller that needs a token
    // beyond the next call has to copy it.
    EXPECT_EQ(a, b);
    EXPECT_STREQ(b, "second");

    // Long texts are cut to 255 bytes; a host call that fails keeps the old text.
    TestHost::setText("getAndIDFA", std::string(400, 'x'));
    EXPECT_EQ(std::string(JniUtil().getAndIDFA()).size(), 255u);
    TestHost::setThrows("getAndIDFA");
    EXPECT_EQ(std::string(JniUtil().getAndIDFA()).size(), 255u);

    TestHost::setInt("TPUnZipFile", 2);
    EXPECT_EQ(gfun_TPUnZipFile("p1.zip"), 2);
    // Eight bytes hold seven characters and the terminator: "[1]", the line break and "url". The
    // rest of the answer is cut off.
    char buf[8];
    TestHost::setText("TPOpenVersionUrl", "[1]\nurl=abcdef");
    EXPECT_STREQ(gfun_TPOpenVersionUrl("http://127.0.0.1/l.txt", buf, sizeof buf), "[1]\nurl");
}

// Only the host's answer 1 unpacked an archive; any other answer fails the update.
TEST_F(HostBridgeTest, UnpackingSucceedsOnlyOnTheAnswerOne) {
    // The answer 1 leads to progress 100, the others to -1. The succeeding case comes first and
    // leaves g_nUnZipCnt at 3, so the 0 expected after it shows that the count is cleared again
    // and not merely left unraised.
    const struct {
        int answer, progress;
    } cases[] = {{1, 100}, {0, -1}, {2, -1}, {-1, -1}};
    for (const auto& c : cases) {
        TestHost::setInt("TPUnZipFile", c.answer);
        UrlTaskInfo task(14070200, 3, "p1.zip", "p1.zip", 100);
        HttpVersionManager manager;
        // The task has to be handed over first, because StartUnZip takes no argument and works on
        // the requested one.
        manager.RequestFile(&task);
        manager.StartUnZip();
        EXPECT_EQ(manager.GetProgress(), c.progress) << c.answer;
        EXPECT_EQ(g_nUnZipCnt, c.progress == 100 ? 3 : 0) << c.answer;
    }
}

TEST_F(HostBridgeTest, SoundCenterPathsAndVolumes) {
    // The storage path must be scripted before the sound center is built, since szSoundRoot is
    // derived from it: "/store" gives "/store/duskmere/res/".
    TestHost::setText("getSDPath", "/store");
    auto* backend = new engine::NullAudioBackend();
    // The engine takes ownership through the unique_ptr, so the test must not delete the backend.
    // Setting a null backend at the end removes it from the shared engine.
    engine::AudioEngine::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(backend));
    CSoundCenter sound;
    EXPECT_STREQ(sound.szSoundRoot, "/store/duskmere/res/");
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.4f);
    EXPECT_EQ(sound.PlayerEffect(nullptr, false), 0u);
    sound.SetMusicVal(100);
    // A setting of 100 gives an engine volume of 0.5, not 1.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    sound.SetSoundVal(0);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.f);
    engine::AudioEngine::getInstance()->setBackend(nullptr);
}

// Start-up points the engine at the host's storage and switches the missing-file notice off.
TEST_F(HostBridgeTest, StartUpSwitchesTheMissingFileNoticeOff) {
    auto* fu = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole program, so the root is remembered here and put back at the
    // end for the tests that follow.
    const std::string root = fu->getResourceRoot();
    engine::Director::getInstance()->reset();
    TestHost::setText("getSDPath", "/store");
    // Switched on first, so that the false expected below can only come from the start-up code.
    fu->setPopupNotify(true);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(fu->isPopupNotify());
    EXPECT_EQ(fu->getResourceRoot(), "/store/duskmere/res/");
    // The packet center and the director are globals that outlive the local app object, so they
    // are stopped and reset by hand.
    g_packetCenter.Stop();
    engine::Director::getInstance()->reset();
    fu->setResourceRoot(root);
    fu->setPopupNotify(true);
}

} // namespace
