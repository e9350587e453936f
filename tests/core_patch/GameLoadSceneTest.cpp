/*
 * Runs the patch scene from its first frame to the login scene against a local HTTP server and the
 * real Java host code. A test serves version lists and zip files, sets the stored versions, and
 * calls runToLogin; the host downloads on its own thread while stepped frames drive the unpacking.
 * The results are read from the unpacked files, the stored user defaults and the paths the server
 * was asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ClientCfg.h"
#include "core/GameLoadScene.h"
#include "core/IosThirdPlat.h"
#include "core/JniUtil.h"
#include "engine/base/FileUtils.h"
#include "engine/jni/JniHelper.h"
#include "engine/storage/UserDefaults.h"
#include "login/LoginScene.h"
#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/ReadWholeFile.h"
#include "support/TempDir.h"
#include "support/TestJvm.h"
#include "support/WaitFor.h"
#include "support/ZipWriter.h"

namespace {

// Sets a Java system property, which is how the host side learns the test's folders, so the JVM
// must be running before the first call.
void setProperty(const std::string& key, const std::string& value) {
    engine::JniStaticMethod("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .callString(key, value);
}

class GameLoadSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        ASSERT_TRUE(http.ok());
        setProperty("duskmere.storage", storage.path());
        // No test creates this file, so the host finds no archive there.
        setProperty("duskmere.archive", storage.file("none.zip"));
        engine::FileUtils::getInstance()->setResourceRoot(res(""));
        std::filesystem::create_directories(res(""));
        ud()->setFilePath(storage.file("UserDefault.xml"));
        // A base version above 0 means this is not a first start, so the stored data version is
        // the one that counts. Tests for other starts overwrite these two values before running
        // the scene.
        ud()->setIntegerForKey("BaseVersion", 1);
        ud()->setIntegerForKey("DataVersion", 14070100);
        g_clientCfg.strUpdateServer = http.url("");
        if (!g_pTPObj) g_pTPObj = new IosThirdPlat();
        g_pTPObj->nUpdateLock = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The configuration is global, while the server whose address it holds ends with this
        // fixture.
        g_clientCfg.strUpdateServer.clear();
    }
    static engine::UserDefaults* ud() { return engine::UserDefaults::getInstance(); }
    std::string res(const std::string& name) const { return storage.path() + "/duskmere/res/" + name; }

    // The list must be served before runToLogin, as the scene asks for it in its first frames.
    void serveList(const std::string& list) { http.serve(GameLoadScene::kServerListPath, list); }

    // Runs the patch scene until the login scene replaces it: after the first frame the
    // host's downloads (on its own thread) are awaited, then frames run the unpacking.
    bool runToLogin(int downloads) {
        GameLoadScene* scene = GameLoadScene::create();
        director()->runWithScene(scene);
        director()->stepFrame();
        director()->stepFrame();
        // The argument is the number of downloads the host must have finished, a failed unzip
        // later on included. With 0 there is nothing to wait for, and a timeout ends the run as a
        // failure.
        if (downloads > 0 && !waitFor([&] { return JniUtil().getUnZipCnt() >= downloads; })) return false;
        // The frame limit turns a scene that never reaches login into a failed test instead of an
        // endless loop.
        for (int i = 0; i < 90; ++i) {
            if (dynamic_cast<LoginScene*>(director()->getRunningScene())) return true;
            director()->stepFrame();
        }
        return false;
    }

    TempDir storage;
    LoopbackHttpServer http;
};

TEST_F(GameLoadSceneTest, ANewerPatchIsDownloadedUnpackedAndRecorded) {
    ZipWriter zip;
    zip.add("cfg/patched.txt", "new data");
    http.serve("/GameUpdate3/p1.zip", zip.bytes());
    // Only sections above the stored 14070100 are fetched: the first equals it and is skipped, the
    // second is newer. Its relative url is resolved against the folder of the list, which gives
    // /GameUpdate3/p1.zip.
    serveList("[14070100]\nurl=old.zip\nfile=old.zip\n[14070200]\nurl=p1.zip\nfile=p1.zip\nfilecnt=1\nsize=2048\n");
    ASSERT_TRUE(runToLogin(1));
    EXPECT_EQ(ReadWholeFile(res("cfg/patched.txt")), "new data");
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070200);
    // After a successful update the address is replaced by "1", which is too short to be fetched
    // at the next start.
    EXPECT_EQ(ud()->getStringForKey("ResUrl1", ""), "1");
    for (const std::string& r : http.requests()) EXPECT_EQ(r.find("old.zip"), std::string::npos) << r;
}

TEST_F(GameLoadSceneTest, NothingNewGoesStraightToLogin) {
    // One section is older than the stored version and one equal to it, so neither is requested.
    serveList("[14070000]\nurl=a.zip\nfile=a.zip\n[14070100]\nurl=b.zip\nfile=b.zip\n");
    ASSERT_TRUE(runToLogin(0));
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070100);
    EXPECT_EQ(http.requests().size(), 1u);  // the list only
}

// A data version of 14070099 counts as the packaged 14070100: its patch is not asked for
// again, the next one is.
TEST_F(GameLoadSceneTest, ADataVersionJustBelowThePackageCountsAsThePackage) {
    ZipWriter zip;
    zip.add("cfg/next.txt", "next");
    http.serve("/GameUpdate3/next.zip", zip.bytes());
    serveList("[14070100]\nurl=pack.zip\nfile=pack.zip\n[14070101]\nurl=next.zip\nfile=next.zip\nfilecnt=1\n");
    ud()->setIntegerForKey("DataVersion", 14070099);
    ASSERT_TRUE(runToLogin(1));
    EXPECT_EQ(ReadWholeFile(res("cfg/next.txt")), "next");
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070101);
    for (const std::string& r : http.requests()) EXPECT_EQ(r.find("pack.zip"), std::string::npos) << r;
}

// With no base version (the first-run scene never ran) the scene stores one and checks
// against the packaged version, whatever data version is stored.
TEST_F(GameLoadSceneTest, AFirstStartChecksAgainstThePackageAndStoresTheBaseVersion) {
    ZipWriter zip;
    zip.add("cfg/first.txt", "first");
    http.serve("/GameUpdate3/first.zip", zip.bytes());
    serveList("[14070101]\nurl=first.zip\nfile=first.zip\nfilecnt=1\n");
    ud()->setIntegerForKey("BaseVersion", 0);
    // If this stored version were used, 14070101 would look old and nothing would be fetched.
    // Measured against the packaged 14070100 it is newer, and the data version ends lower than it
    // began.
    ud()->setIntegerForKey("DataVersion", 14070300);
    ASSERT_TRUE(runToLogin(1));
    EXPECT_EQ(ReadWholeFile(res("cfg/first.txt")), "first");
    EXPECT_EQ(ud()->getIntegerForKey("BaseVersion", 0), 1);
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070101);
}

TEST_F(GameLoadSceneTest, AFailedUnzipKeepsTheVersionsForTheNextCheck) {
    // The download itself succeeds, so the host counts it and runToLogin(1) gets past its wait;
    // the failure comes only at unpacking. The scene still goes on to login.
    http.serve("/GameUpdate3/bad.zip", "this is not a zip archive");
    serveList("[14070300]\nurl=bad.zip\nfile=bad.zip\nfilecnt=3\nsize=10\n");
    ud()->setStringForKey("ResUrl1", "http://127.0.0.1:1/unused");  // longer than 4: fetched, fails
    ASSERT_TRUE(runToLogin(1));
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070100);
    EXPECT_EQ(ud()->getStringForKey("ResUrl1", ""), "http://127.0.0.1:1/unused");
}

TEST_F(GameLoadSceneTest, HostileNamesNeverReachTheHost) {
    ZipWriter zip;
    zip.add("x.txt", "x");
    http.serve("/GameUpdate3/evil.zip", zip.bytes());
    // Each section breaks one rule: a file name with "..", a url with "..", a url with the file
    // scheme, and a file name with a backslash. The versions are all newer than the stored one, so
    // only the names can be the reason for skipping them.
    serveList("[14070400]\nurl=evil.zip\nfile=../../evil.zip\n"
              "[14070500]\nurl=../evil.zip\nfile=e.zip\n"
              "[14070600]\nurl=file:///etc/evil.zip\nfile=e2.zip\n"
              "[14070700]\nurl=evil.zip\nfile=sub\\evil.zip\n");
    ASSERT_TRUE(runToLogin(0));
    // The one request is the list. evil.zip is really served, so an accepted name could show up
    // here as a second request.
    EXPECT_EQ(http.requests().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(storage.path() + "/../evil.zip"));
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070100);
}

// A patch on another host, named by its full address, is fetched from there; a list's
// section without url fetches its file from the list's own folder.
TEST_F(GameLoadSceneTest, FullAddressesAndSectionsWithoutUrlAreFetched) {
    LoopbackHttpServer cdn;
    ASSERT_TRUE(cdn.ok());
    ZipWriter zipA, zipB;
    zipA.add("cfg/from-cdn.txt", "cdn");
    zipB.add("cfg/from-pack.txt", "pack");
    cdn.serve("/patch/p1.zip", zipA.bytes());
    http.serve("/pack/p2.zip", zipB.bytes());
    // Without a url the file name is used instead, so p2.zip is looked up beside the list as
    // /pack/p2.zip.
    http.serve("/pack/list.txt", "[14070300]\nfile=p2.zip\nfilecnt=1\n");
    serveList("[14070200]\nurl=" + cdn.url("/patch/p1.zip") + "\nfile=p1.zip\nfilecnt=1\n");
    ud()->setStringForKey("ResUrl1", http.url("/pack/list.txt"));
    ASSERT_TRUE(runToLogin(2));
    EXPECT_EQ(ReadWholeFile(res("cfg/from-cdn.txt")), "cdn");
    EXPECT_EQ(ReadWholeFile(res("cfg/from-pack.txt")), "pack");
    EXPECT_EQ(cdn.requests(), std::vector<std::string>{"/patch/p1.zip"});
    // The ResUrl1 list is read first, so its 14070300 is requested before the server list's
    // 14070200. The later request wins although its number is lower.
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070200);  // the last request's version
}

} // namespace

namespace {

TEST_F(GameLoadSceneTest, ListsAreReadInOrderAndTheLastRequestSetsTheVersion) {
    ZipWriter zip;
    zip.add("cfg/a.txt", "a");
    http.serve("/r1/p.zip", zip.bytes());
    // Both lists name p.zip, but each resolves it against its own folder, so two different
    // addresses are fetched.
    http.serve("/r1/list.txt", "[14070300]\nurl=p.zip\nfile=p.zip\n");
    http.serve("/GameUpdate3/p.zip", zip.bytes());
    // 14070200 is still requested after 14070300: sections are compared with the version stored at
    // the start, not with the highest one seen so far.
    serveList("[14070200]\nurl=p.zip\nfile=p.zip\n");
    ud()->setStringForKey("ResUrl1", http.url("/r1/list.txt"));
    ud()->setStringForKey("ResUrl2", "1");  // too short: not fetched
    ASSERT_TRUE(runToLogin(2));
    EXPECT_EQ(ud()->getIntegerForKey("DataVersion", 0), 14070200);
    const auto reqs = http.requests();
    // Two lists and two archives make four requests. Only the order of the lists is checked by
    // position.
    ASSERT_GE(reqs.size(), 4u);
    EXPECT_EQ(reqs[0], "/r1/list.txt");
    EXPECT_EQ(reqs[1], "/GameUpdate3/ViersionList.txt");
    EXPECT_EQ(ud()->getStringForKey("ResUrl1", ""), "1");
}

} // namespace
