/*
 * Calls the static methods of one Java host class through JNI, in a real JVM, and checks both
 * their answers and the files they leave behind. A test sets the host up through Java system
 * properties, mainly the storage folder and the archive, then calls it and reads the results under
 * that folder. Extraction and downloads are followed by polling one counter, which reads -1 once
 * an extraction has ended and the number of finished files while downloads run. Host state lasts
 * as long as the process, so checks about a later start run this same test binary again as a child
 * on the same folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ReadWholeFile.h"
#include "support/TempDir.h"
#include "support/TestJvm.h"
#include "support/WaitFor.h"
#include "support/ZipWriter.h"

namespace fs = std::filesystem;
using engine::JniStaticMethod;

namespace {

// Written with slashes, the form in which JNI looks classes up.
const char* const kHost = "com/tarnvale/duskmere/qv/Duskmere";

// System.setProperty returns the previous value, which is why a void helper goes through a string
// call and drops the result. Properties belong to the whole JVM and outlive the test that set
// them.
void setProperty(const std::string& key, const std::string& value) {
    JniStaticMethod("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .callString(key, value);
}

// The fallback is a number that no check here expects, so a call that yields no value cannot pass
// for a real 0, -1 or 999999, nor end a wait for -1.
int hostInt(const char* name) { return JniStaticMethod(kHost, name, "()I").callInt().value_or(-12345); }
// "?" keeps a call without a result apart from an empty string, which is a valid answer to
// getLoginToken.
std::string hostText(const char* name) { return JniStaticMethod(kHost, name, "()Ljava/lang/String;").callString().value_or("?"); }

// 1 means the download was taken on and 0 that it was refused; -1 stands for a call that gave no
// value, so it matches neither.
int downZip(const std::string& url, const std::string& file) {
    return JniStaticMethod(kHost, "TPDownZipFile", "(Ljava/lang/String;Ljava/lang/String;)I").callInt(url, file).value_or(-1);
}
int unZip(const std::string& file) {
    return JniStaticMethod(kHost, "TPUnZipFile", "(Ljava/lang/String;)I").callInt(file).value_or(-1);
}
// The host answers "" when a fetch fails, so the fallback has to be something else.
std::string openUrl(const std::string& url) {
    return JniStaticMethod(kHost, "TPOpenVersionUrl", "(Ljava/lang/String;)Ljava/lang/String;").callString(url).value_or("?");
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own storage
// folder while sharing the JVM.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JVM has to be there before the first setProperty, which is itself a JNI call. A
        // failed ASSERT here also keeps the test body from running.
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        ASSERT_FALSE(storage.path().empty());
        setProperty("duskmere.storage", storage.path());
        // No test creates none.zip, so a test that needs an archive must set this property again
        // after saving one.
        setProperty("duskmere.archive", storage.file("none.zip"));
        setProperty("duskmere.platformId", "0");
    }
    // Unpacked files land under duskmere/res, while the archive names given to unZip and downZip
    // are relative to the storage folder itself.
    std::string res(const std::string& name) const { return storage.path() + "/duskmere/res/" + name; }

    // Polls the progress counter until it reads `until`; every value seen on the way is kept.
    bool waitForCount(int until, std::vector<int>* seen = nullptr) {
        // Polling can miss values, so `seen` is a sample of the counter and not its full history.
        // Reads of 0, 0, 2, -1 are kept as 0, 2, -1.
        return waitFor([&] {
            const int c = hostInt("getUnZipCnt");
            // Recorded before the comparison, so after a successful wait the last entry is `until`
            // itself.
            if (seen && (seen->empty() || seen->back() != c)) seen->push_back(c);
            return c == until;
        });
    }

    TempDir storage;
};

TEST_F(HostTest, FirstRunExtractionCountsFilesThenEnds) {
    ZipWriter zip;
    // A folder entry, which is not counted as a file: with four entries the counter may reach 3 at
    // most.
    zip.add("cfg/");
    zip.add("cfg/itemcfg.txt", "[1]\nname=a\n");
    zip.add("ui/Interface.IFP", "[main]\n");
    zip.add("probe.txt", "probe");
    ASSERT_TRUE(zip.save(storage.file("res.zip")));
    setProperty("duskmere.archive", storage.file("res.zip"));

    EXPECT_EQ(hostInt("getUnZipCnt"), 999999);  // an archive never extracted asks for extraction
    JniStaticMethod(kHost, "initResToSDCard", "()V").callVoid();
    std::vector<int> seen;
    ASSERT_TRUE(waitForCount(-1, &seen));
    // Leaves out the last entry, the closing -1, which would break the range check. Writing i + 1
    // < size() also avoids the unsigned wrap of size() - 1 on an empty list.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_GE(seen[i], 0);
        EXPECT_LE(seen[i], 3);
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_EQ(ReadWholeFile(res("cfg/itemcfg.txt")), "[1]\nname=a\n");
    EXPECT_EQ(ReadWholeFile(res("ui/Interface.IFP")), "[main]\n");
    EXPECT_EQ(ReadWholeFile(res("probe.txt")), "probe");
    EXPECT_EQ(hostInt("getLockInUpdate"), 0);
    // Reading -1 does not use it up; the counter still says so on the next call.
    EXPECT_EQ(hostInt("getUnZipCnt"), -1);
}

// One step of a later start of the client, in a fresh process (a VM's host state lasts
// for its process): DUSKMERE_STEP "extract" extracts the archive, "count" writes what the
// counter reads before anything is extracted to DUSKMERE_STORAGE/count.
TEST(HostNextStart, DISABLED_Step) {
    // The DISABLED_ prefix keeps this step out of an ordinary run. The parent test starts it by
    // filter together with the flag that also runs disabled tests.
    const char* step = std::getenv("DUSKMERE_STEP");
    const char* storage = std::getenv("DUSKMERE_STORAGE");
    ASSERT_TRUE(step && storage);
    ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
    setProperty("duskmere.storage", storage);
    setProperty("duskmere.archive", std::getenv("DUSKMERE_ARCHIVE"));
    if (std::string(step) == "extract") {
        JniStaticMethod(kHost, "initResToSDCard", "()V").callVoid();
        EXPECT_TRUE(waitFor([] { return hostInt("getUnZipCnt") == -1; }));
    } else {
        // The temporary stream closes at the end of the statement, so the count is on disk before
        // the process ends and the parent reads it.
        std::ofstream(std::string(storage) + "/count") << hostInt("getUnZipCnt");
    }
}

// What was extracted has to be remembered on disk, since each step is a new process and shares
// only the storage folder with the others.
TEST_F(HostTest, OnlyAChangedArchiveAsksForExtractionAtTheNextStart) {
    ZipWriter zip;
    zip.add("a.txt", "first");
    ASSERT_TRUE(zip.save(storage.file("res.zip")));
    auto nextStart = [&](const char* step) {
        // /proc/self/exe is the running test binary, so the child has the same code and the same
        // class path built in.
        const ChildResult r =
            runChild("/proc/self/exe", {"--gtest_filter=HostNextStart.*", "--gtest_also_run_disabled_tests"}, kChildLimitMs,
                     {std::string("DUSKMERE_STEP=") + step, "DUSKMERE_STORAGE=" + storage.path(),
                      "DUSKMERE_ARCHIVE=" + storage.file("res.zip")});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_TRUE(r.finished && r.exitCode == 0) << step;
        // The file stays from step to step, so after "extract" this is the text of the earlier
        // count; that caller ignores it.
        return ReadWholeFile(storage.file("count"));
    };
    EXPECT_EQ(nextStart("count"), "999999");
    nextStart("extract");
    EXPECT_EQ(ReadWholeFile(res("a.txt")), "first");
    EXPECT_EQ(nextStart("count"), "0");  // extracted and unchanged
    ZipWriter changed;
    // The entry differs from the first one in length as well as in content, under the same archive
    // path.
    changed.add("a.txt", "second, longer");
    ASSERT_TRUE(changed.save(storage.file("res.zip")));
    EXPECT_EQ(nextStart("count"), "999999");
}

TEST_F(HostTest, ExtractionRefusesAnArchiveThatLeavesTheTree) {
    ZipWriter zip;
    // The good entry comes first: were entries written as they are read, good.txt would be on disk
    // before the bad name is met.
    zip.add("good.txt", "good");
    zip.add("../escaped.txt", "bad");
    ASSERT_TRUE(zip.save(storage.file("res.zip")));
    setProperty("duskmere.archive", storage.file("res.zip"));
    JniStaticMethod(kHost, "initResToSDCard", "()V").callVoid();
    ASSERT_TRUE(waitForCount(-1));  // the extraction ends, having written nothing
    // Seen from duskmere/res, "../escaped.txt" would land here.
    EXPECT_FALSE(fs::exists(storage.path() + "/duskmere/escaped.txt"));
    EXPECT_FALSE(fs::exists(res("good.txt")));
}

TEST_F(HostTest, MissingArchiveEndsTheExtraction) {
    // Uses the none.zip set in SetUp. The counter must still reach -1, or a caller waiting for the
    // end would wait in vain.
    JniStaticMethod(kHost, "initResToSDCard", "()V").callVoid();
    EXPECT_TRUE(waitForCount(-1));
}

TEST_F(HostTest, UnzipRefusesEntriesLeavingTheTree) {
    struct Case { const char* name; };
    const Case hostile[] = {{"../x.txt"}, {"/abs/x.txt"}, {"a/../../x.txt"}, {"..\\x.txt"}, {"a/..\\..\\x.txt"}, {""}};
    for (const auto& c : hostile) {
        ZipWriter zip;
        zip.add("first.txt", "1");
        zip.add(c.name, "evil");
        ASSERT_TRUE(zip.save(storage.file("patch.zip")));
        EXPECT_EQ(unZip("patch.zip"), 0) << c.name;
        EXPECT_FALSE(fs::exists(res("first.txt"))) << c.name;  // refused whole
        EXPECT_FALSE(fs::exists(storage.path() + "/duskmere/x.txt")) << c.name;
    }
    // One level further up than the check in the loop, for names that climb two folders.
    EXPECT_FALSE(fs::exists(fs::path(storage.path()) / "x.txt"));

    fs::create_directories(res("ui"));
    // An existing file has to be replaced, while a/b/c.txt below needs folders that do not exist
    // yet.
    std::ofstream(res("ui/old.txt")) << "old";
    ZipWriter good;
    good.add("ui/old.txt", "new");
    good.add("a/b/c.txt", "deep");
    ASSERT_TRUE(good.save(storage.file("patch.zip")));
    EXPECT_EQ(unZip("patch.zip"), 1);
    EXPECT_EQ(ReadWholeFile(res("ui/old.txt")), "new");
    EXPECT_EQ(ReadWholeFile(res("a/b/c.txt")), "deep");

    EXPECT_EQ(unZip("no-such.zip"), 0);
    // The path climbs out and comes back to the same patch.zip, so it is the resolved place that
    // decides, not the presence of "..".
    EXPECT_EQ(unZip("../" + fs::path(storage.path()).filename().string() + "/patch.zip"), 1);  // stays inside
    EXPECT_EQ(unZip("../outside.zip"), 0);
    std::ofstream(storage.file("broken.zip")) << "not a zip";
    EXPECT_EQ(unZip("broken.zip"), 0);
}

TEST_F(HostTest, PatchDownloadsFromALoopbackServerAndUnpacks) {
    LoopbackHttpServer http;
    ASSERT_TRUE(http.ok());
    ZipWriter zip;
    zip.add("cfg/patched.txt", "patched");
    const std::string body = zip.bytes();
    http.serve("/GameUpdate3/p1.zip", body);
    http.serve("/GameUpdate3/p2.zip", body);

    // 1 says only that the download was accepted; the file is complete once the counter has
    // counted it, hence the wait before reading it.
    EXPECT_EQ(downZip(http.url("/GameUpdate3/p1.zip"), "patch/p1.zip"), 1);
    EXPECT_EQ(downZip(http.url("/GameUpdate3/p2.zip"), "patch/p2.zip"), 1);
    ASSERT_TRUE(waitForCount(2));
    EXPECT_EQ(ReadWholeFile(storage.file("patch/p1.zip")), body);
    // Requests arrive in the order of the calls. The extra parentheses keep the commas of the list
    // from splitting the macro's arguments.
    EXPECT_EQ(http.requests(), (std::vector<std::string>{"/GameUpdate3/p1.zip", "/GameUpdate3/p2.zip"}));
    EXPECT_EQ(unZip("patch/p1.zip"), 1);
    EXPECT_EQ(ReadWholeFile(res("cfg/patched.txt")), "patched");

    // The next check counts afresh; failures count as finished, so unpacking can fail cleanly.
    http.serveTruncated("/cut.zip", body);
    // The server has no such file, yet the call answers 1, as the failure comes after acceptance.
    EXPECT_EQ(downZip(http.url("/missing.zip"), "patch/m.zip"), 1);
    EXPECT_EQ(downZip(http.url("/cut.zip"), "patch/p1.zip"), 1);
    // This and the next two are refused at once: a scheme other than HTTP, a target outside the
    // storage folder and an empty file name.
    EXPECT_EQ(downZip("file:///etc/hostname", "patch/f.zip"), 0);
    EXPECT_EQ(downZip(http.url("/GameUpdate3/p2.zip"), "../../escape.zip"), 0);
    EXPECT_EQ(downZip(http.url("/GameUpdate3/p2.zip"), ""), 0);
    // Two failed downloads and three refused calls make 5. The two downloads counted earlier are
    // not included, or this would be 7.
    ASSERT_TRUE(waitForCount(5));
    EXPECT_FALSE(fs::exists(storage.file("patch/m.zip")));
    // The p1.zip from the first half is gone too, so after a failed download no archive is left
    // under that name, old or new.
    EXPECT_FALSE(fs::exists(storage.file("patch/p1.zip")));  // the cut download replaced nothing
    EXPECT_FALSE(fs::exists(storage.file("patch/p1.zip.part")));
    EXPECT_FALSE(fs::exists(fs::path(storage.path()).parent_path().parent_path() / "escape.zip"));
    EXPECT_EQ(unZip("patch/m.zip"), 0);
}

TEST_F(HostTest, VersionListFetchedOverHttp) {
    LoopbackHttpServer http;
    ASSERT_TRUE(http.ok());
    // The last line carries a three-byte UTF-8 character, to show that text passes through Java
    // and back byte for byte.
    const std::string list = "[14070101]\nurl=http://127.0.0.1/p.zip\nfile=p.zip\nfilecnt=3\nsize=1024\n# \xE4\xB8\xAD\n";
    http.serve("/GameUpdate3/ViersionList.txt", list);
    // The body sent along with the 404 must not be taken for a list.
    http.serve("/gone.txt", "gone", 404);
    EXPECT_EQ(openUrl(http.url("/GameUpdate3/ViersionList.txt")), list);
    EXPECT_EQ(openUrl(http.url("/gone.txt")), "");
    EXPECT_EQ(openUrl("file:///etc/hostname"), "");
    EXPECT_EQ(openUrl("not a url"), "");
    // Only the two HTTP addresses reached the server, once each: a failed fetch is not repeated.
    EXPECT_EQ(http.requests().size(), 2u);
}

TEST_F(HostTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = hostText("getAndDevId");
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(hostText("getAndDevId"), id);
    // The file holds the id and a newline, and the newline is not part of the answer.
    EXPECT_EQ(ReadWholeFile(storage.path() + "/duskmere/deviceid"), id + "\n");

    TempDir other;
    fs::create_directories(other.path() + "/duskmere");
    std::ofstream(other.path() + "/duskmere/deviceid") << "0123456789abcdef\n";
    // Changing the folder within the same process shows that the id belongs to the folder and is
    // not held for the life of the JVM.
    setProperty("duskmere.storage", other.path());
    EXPECT_EQ(hostText("getAndDevId"), "0123456789abcdef");  // a kept id is read back

    TempDir third;
    setProperty("duskmere.storage", third.path());
    const std::string fresh = hostText("getAndDevId");
    EXPECT_EQ(fresh.size(), 16u);
    EXPECT_NE(fresh, id);
}

TEST_F(HostTest, DesktopPlatformAnswers) {
    EXPECT_EQ(hostText("getSDPath"), storage.path());
    EXPECT_EQ(hostInt("goLogin"), 0);
    EXPECT_NE(hostInt("getLoginStep"), 0);
    EXPECT_EQ(hostInt("getLoginID"), 0);
    EXPECT_EQ(hostText("getLoginToken"), "");
    EXPECT_EQ(hostInt("getTPID"), 0);
    // Set after the first getTPID call, so the property has to be read on each call.
    setProperty("duskmere.platformId", "37");
    EXPECT_EQ(hostInt("getTPID"), 37);
    // Text that is not a number counts as 0.
    setProperty("duskmere.platformId", "abc");
    EXPECT_EQ(hostInt("getTPID"), 0);
    EXPECT_EQ(hostText("getAndIDFA"), "00000000-0000-0000-0000-000000000000");
    EXPECT_GT(hostInt("getSystemVersion"), 0);
    EXPECT_EQ(hostInt("getLockInUpdate"), 0);
    const std::string mac = hostText("getMacAddress");
    // Six pairs of digits and five separators make 17 characters; empty is accepted for a machine
    // that gives no address.
    EXPECT_TRUE(mac.empty() || mac.size() == 17u) << mac;
    // For these void methods the test asks only that the method is found with this signature and
    // the call goes through.
    EXPECT_TRUE(JniStaticMethod(kHost, "update", "()V").callVoid());
    EXPECT_TRUE(JniStaticMethod(kHost, "goTpCenter", "()V").callVoid());
    EXPECT_TRUE(JniStaticMethod(kHost, "OtherEvent", "(I)V").callVoid(3));
    EXPECT_TRUE(JniStaticMethod(kHost, "goPay", "(IILjava/lang/String;Ljava/lang/String;)V").callVoid(6, 1, "acc", "1-2-3"));
    EXPECT_TRUE(JniStaticMethod(kHost, "TPSubmitUser", "(IIILjava/lang/String;Ljava/lang/String;)V")
                    .callVoid(1, 2, 3, "\xE4\xB8\xAD", "key"));
}

TEST_F(HostTest, StorageFolderDefaultsUnderTheUserDataFolder) {
    // An empty property counts as not set. SetUp puts a temporary folder back before the next
    // test.
    setProperty("duskmere.storage", "");
    const std::string path = hostText("getSDPath");
    EXPECT_NE(path, "");
    EXPECT_EQ(fs::path(path).filename(), "duskmere");
    EXPECT_TRUE(fs::path(path).is_absolute());
}

} // namespace

// Consecutive reads with no wait between them give 1, then the outcome, then 0, so each read of
// the state moves it on. An added getPayState call would shift every later check.
TEST_F(HostTest, PaymentIsPendingThenDoneWithAReceiptOrFailed) {
    auto pay = [](int price, const char* order) {
        return JniStaticMethod(kHost, "goPay", "(IILjava/lang/String;Ljava/lang/String;)V").callVoid(price, 101, "acc", order);
    };
    EXPECT_EQ(hostInt("getPayState"), 0);
    EXPECT_TRUE(pay(30, "IOSAPP200-101-7-1700000000"));
    // The call itself succeeds even when the payment is refused; the refusal shows in the receipt,
    // which names the first order and its price of 30.
    EXPECT_TRUE(pay(6, "IOSAPP200-101-7-1700000001"));  // refused while the first waits
    EXPECT_EQ(hostInt("getPayState"), 1);
    EXPECT_EQ(hostInt("getPayState"), 2);
    // rfind with position 0 tests for a prefix, leaving the tail of the receipt open.
    EXPECT_EQ(hostText("getPayReceipt").rfind("DESKTOP-IOSAPP200-101-7-1700000000-30-", 0), 0u);
    EXPECT_EQ(hostInt("getPayState"), 0);  // reported once
    // One case has a price of 0 with a well-formed order, the other a good price with an order of
    // the wrong form. Both pass through 1 and end in 9.
    for (auto bad : {std::make_pair(0, "IOSAPP200-101-7-1"), std::make_pair(6, "1-2-3")}) {
        EXPECT_TRUE(pay(bad.first, bad.second));
        EXPECT_EQ(hostInt("getPayState"), 1);
        EXPECT_EQ(hostInt("getPayState"), 9) << bad.second;
        EXPECT_EQ(hostInt("getPayState"), 0);
    }
}
