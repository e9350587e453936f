/*
 * Drives the login and registration forms by taps and checks what comes out: the message box text,
 * the globals g_szLoginAcc, g_szLoginPswd and g_nServerID, and the account request that reaches
 * the fake server. Tests that send something build the windows, link to the server, open a form,
 * type and tap. Tests of the remembered login work on the key-value store, which a LoginMenu reads
 * while it is constructed, so stored values must be set before that. Requests are read back at
 * fixed offsets: account at 0, password at 20, mode at 36, device id at 38.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "LoginWindowsFixture.h"
#include "login/ProtectedText.h"
#include "net/PacketReader.h"

namespace {

// Reads a zero-padded text field, stopping at the first zero, at the field's width or at the
// payload's end, whichever comes first. A field filled to its last byte therefore reads whole, and
// an offset past the end gives "".
std::string FieldText(const std::vector<uint8_t>& payload, size_t offset, size_t width) {
    std::string text;
    for (size_t i = offset; i < offset + width && i < payload.size() && payload[i] != 0; ++i)
        text.push_back(static_cast<char>(payload[i]));
    return text;
}

class LoginMenuTest : public LoginWindowsTest {
protected:
    // Opens the login form as the gateway greeting does.
    void OpenLogin() {
        scene->loginMenu->Open();
        stepFrames(2);
    }
    // Registration is reached through the login form's button, as a player reaches it. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void OpenRegistration() {
        OpenLogin();
        Tap("denglu", "zhuce");
        ASSERT_TRUE(IsOpen("zhuce"));
        ASSERT_FALSE(IsOpen("denglu"));
    }
    // The account requests that reached the server so far.
    std::vector<FakeGameServer::Request> AccountRequests() {
        // Arrival order is kept, so the nth account request is at n - 1.
        std::vector<FakeGameServer::Request> out;
        for (const auto& r : server.Requests())
            if (r.group == AccountPacket::kGroup && r.cmd == AccountPacket::CMD_ACCOUNT) out.push_back(r);
        return out;
    }
    // The count is the total since the server started, not the number of new requests: after one
    // request, the next is waited for with 2. If too few arrive, the failure is recorded and an
    // empty Request comes back, so the index stays inside the list.
    FakeGameServer::Request WaitAccountRequest(size_t count) {
        EXPECT_TRUE(server.WaitForRequest(AccountPacket::kGroup, AccountPacket::CMD_ACCOUNT, count));
        auto requests = AccountRequests();
        return requests.size() >= count ? requests[count - 1] : FakeGameServer::Request{};
    }
};

TEST_F(LoginMenuTest, FirstStartWithAnEmptyStoreLeavesBothEditsEmpty) {
    MakeWindows();
    EXPECT_STREQ(g_szLoginAcc, "");
    EXPECT_STREQ(g_szLoginPswd, "");
    EXPECT_EQ(g_nServerID, 0);
    EXPECT_STREQ(Comp("denglu", "name")->GetEdit(), "");
    EXPECT_STREQ(Comp("denglu", "mima")->GetEdit(), "");
    // Password edits hide what is typed; the registration edits carry their hints.
    EXPECT_EQ(Comp("denglu", "mima")->byStyle, INPUT_TYPE_PSWD);
    EXPECT_EQ(Comp("zhuce", "mima")->byStyle, INPUT_TYPE_PSWD);
    EXPECT_EQ(Comp("zhuce", "ma")->byStyle, INPUT_TYPE_PSWD);
    EXPECT_EQ(Comp("zhuce", "name")->byStyle, INPUT_TYPE_ALL);
    // Captions are held in GBK while the literals here are UTF-8, so the text is converted before
    // the byte-for-byte comparison.
    EXPECT_EQ(std::string(Comp("zhuce", "name")->szCaption), GbkText("输入6-16位数字或字母"));
    EXPECT_EQ(std::string(Comp("zhuce", "ma")->szCaption), GbkText("必填"));
}

TEST_F(LoginMenuTest, StoredLineAboveTheIndexRangeReadsAsNone) {
    const struct {
        int stored;
        int expected;
    } rows[] = {{10000, 0}, {9999, 9999}, {305, 305}, {0, 0}, {-5, 0}};
    // The rows share one global, so the 0 expected after 305 can only come from the load writing
    // it. The upper edge is 9999, which is kept, while 10000 and -5 both become 0.
    for (const auto& row : rows) {
        Store()->setIntegerForKey("default_serverid", row.stored);
        LoginMenu menu;
        EXPECT_EQ(g_nServerID, row.expected) << row.stored;
    }
    // No line is selected for 0: the chooser shows area 1 and the panel has no line.
    Store()->setIntegerForKey("default_serverid", 10000);
    MakeWindows();
    scene->lineMenu->SetSelLine(g_nServerID);
    EXPECT_EQ(scene->lineMenu->selected, nullptr);
    EXPECT_EQ(scene->lineMenu->area, 1);
}

TEST_F(LoginMenuTest, LastLoginIsRememberedWithThePasswordProtected) {
    LoginMenu menu;  // reads the empty store first
    // Set after the menu is built, because building it loads the globals from the store and would
    // overwrite these. The password has two bytes above 0x7F to show that they survive sealing;
    // its literal is split because a hex escape would otherwise take the digits 77 as well.
    SetLoginAccount("hero01", "pass\xC3\xDC" "77");
    g_nServerID = 202;
    menu.SaveConfig();
    const std::string stored = Store()->getStringForKey("default_password");
    EXPECT_TRUE(ProtectedText::IsProtected(stored));
    EXPECT_EQ(stored.find("pass"), std::string::npos);

    Store()->reload();  // as the next start reads it
    // Cleared so that the values checked below can come only from the store.
    SetLoginAccount(nullptr, nullptr);
    g_nServerID = 0;
    MakeWindows();
    EXPECT_STREQ(g_szLoginAcc, "hero01");
    EXPECT_STREQ(g_szLoginPswd, "pass\xC3\xDC" "77");
    EXPECT_EQ(g_nServerID, 202);
    EXPECT_STREQ(Comp("denglu", "name")->GetEdit(), "hero01");
    EXPECT_STREQ(Comp("denglu", "mima")->GetEdit(), "pass\xC3\xDC" "77");
}

TEST_F(LoginMenuTest, PlainOrTamperedStoredPasswords) {
    // A legacy value in the clear is used, and the next save replaces it.
    Store()->setStringForKey("default_account", "hero01");
    Store()->setStringForKey("default_password", "plain99");
    {
        LoginMenu menu;
        EXPECT_STREQ(g_szLoginPswd, "plain99");
        menu.SaveConfig();
    }
    const std::string sealed = Store()->getStringForKey("default_password");
    EXPECT_TRUE(ProtectedText::IsProtected(sealed));
    Store()->reload();
    // Reading again after a reload shows that SaveConfig put the sealed value into the storage and
    // not just into memory.
    EXPECT_EQ(Store()->getStringForKey("default_password"), sealed);

    // One changed character: the password reads as empty, the account stays.
    std::string tampered = sealed;
    // An 'A' becomes 'B' and anything else becomes 'A', so the character is sure to differ
    // whatever the seal produced.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    Store()->setStringForKey("default_password", tampered);
    LoginMenu menu;
    EXPECT_STREQ(g_szLoginAcc, "hero01");
    EXPECT_STREQ(g_szLoginPswd, "");

    // Another installation's key.
    Store()->setStringForKey("default_password", sealed);
    // The intact sealed value is back in the store and the key keeps its length, so the changed
    // first two characters are the only reason left for the password to read as empty.
    TestHost::setText("getAppKey", "00" + std::string(kAppKey).substr(2));
    menu.LoadConfig();
    EXPECT_STREQ(g_szLoginPswd, "");
}

TEST_F(LoginMenuTest, LoginChecksAccountThenPassword) {
    MakeWindows();
    Connect();
    OpenLogin();
    const struct {
        const char* account;
        const char* password;
        const char* message;  // UTF-8; null = the request goes out
    } rows[] = {
        {"abcde", "secret1", "账号至少6个字符"},
        {"abcde", "12345", "账号至少6个字符"},
        {"", "", "账号至少6个字符"},
        {"abcdef", "12345", "密码至少6个字符"},
        {"abcdef", "", "密码至少6个字符"},
    };
    // The account is checked before the password: "abcde" with "12345" breaks both rules and gets
    // the account's message. Both need 6 characters, so 5 is the longest refused length.
    for (const auto& row : rows) {
        Comp("denglu", "name")->SetEdit(row.account);
        Comp("denglu", "mima")->SetEdit(row.password);
        Tap("denglu", "denglu");
        EXPECT_EQ(Message(), GbkText(row.message)) << row.account << " / " << row.password;
        // A refusal is an ordinary box; only a request that went out shows the waiting one, as
        // checked after the loop.
        EXPECT_FALSE(MessageWaits());
        DismissMessage();
    }
    // Refused input neither starts the request timer nor reaches the login globals.
    EXPECT_EQ(scene->requestTick, 0u);
    EXPECT_STREQ(g_szLoginAcc, "");

    Comp("denglu", "name")->SetEdit("abcdef");
    Comp("denglu", "mima")->SetEdit("123456");
    Tap("denglu", "denglu");
    EXPECT_EQ(Message(), GbkText("正在登录中，即将进入游戏..."));
    EXPECT_TRUE(MessageWaits());
    EXPECT_NE(scene->requestTick, 0u);
    EXPECT_STREQ(g_szLoginAcc, "abcdef");
    EXPECT_STREQ(g_szLoginPswd, "123456");
    const auto request = WaitAccountRequest(1);
    EXPECT_EQ(AccountRequests().size(), 1u);  // the refused attempts sent nothing
    // Asserted rather than expected, since the mode byte below is indexed directly.
    ASSERT_EQ(request.payload.size(), AccountPacket::kAccountSize);
    EXPECT_EQ(FieldText(request.payload, 0, 20), "abcdef");
    EXPECT_EQ(FieldText(request.payload, 20, 16), "123456");
    EXPECT_EQ(request.payload[36], AccountPacket::MODE_LOGIN);
}

TEST_F(LoginMenuTest, ALoginWithoutALinkConnectsToTheGatewayFirst) {
    MakeWindows();
    LinesToFakeServer();
    // Connect is not called here, so the tap itself has to dial line (0, 0) of the list.
    scene->gatewayLine = theServerLineCfg.GetLine(0, 0);
    ASSERT_NE(scene->gatewayLine, nullptr);
    OpenLogin();
    Comp("denglu", "name")->SetEdit("abcdef");
    // Too short to pass, which keeps a login request out of the way: the connection is all that is
    // waited for.
    Comp("denglu", "mima")->SetEdit("12");
    Tap("denglu", "denglu");  // refused, but the link is made
    EXPECT_TRUE(server.WaitForConnections(1));
}

TEST_F(LoginMenuTest, RegistrationChecksInTheirOrder) {
    MakeWindows();
    Connect();
    OpenRegistration();
    // The order is confirmation, account length, first letter, password length. Rows that break
    // two rules fix it: "_abcdef" with "12" is told about its first letter, not its password. The
    // row starting with \xD5 is 8 bytes long, so it passes the length check and fails on its first
    // byte; its literal is split to keep "abcd" out of the hex escape.
    const struct {
        const char* account;
        const char* password;
        const char* confirm;
        const char* message;
    } rows[] = {
        {"abc", "123456", "654321", "密码输入不一致"},            // also a bad account
        {"1bc", "12", "13", "密码输入不一致"},
        {"abcde", "123456", "123456", "账号长度需要在6-16个字符内"},
        {"abcdefghijklmnopq", "123456", "123456", "账号长度需要在6-16个字符内"},  // 17 bytes
        {"1abcdef", "123456", "123456", "账号首位必须是英文字母"},
        {"_abcdef", "12", "12", "账号首位必须是英文字母"},
        {"\xD5\xCB\xBA\xC5" "abcd", "123456", "123456", "账号首位必须是英文字母"},
        {"abcdef", "12345", "12345", "密码长度不得少于6个字符"},
    };
    for (const auto& row : rows) {
        Comp("zhuce", "name")->SetEdit(row.account);
        Comp("zhuce", "mima")->SetEdit(row.password);
        Comp("zhuce", "ma")->SetEdit(row.confirm);
        Tap("zhuce", "zhuce");
        EXPECT_EQ(Message(), GbkText(row.message)) << row.account;
        DismissMessage();
    }
    EXPECT_EQ(scene->requestTick, 0u);

    for (const char* account : {"abcdef", "Zbcdefghijklmnop"}) {  // 6 and 16 bytes
        Comp("zhuce", "name")->SetEdit(account);
        Comp("zhuce", "mima")->SetEdit("123456");
        Comp("zhuce", "ma")->SetEdit("123456");
        Tap("zhuce", "zhuce");
        EXPECT_EQ(Message(), GbkText("账号注册中，即将进入游戏..."));
        EXPECT_TRUE(MessageWaits());
        DismissMessage();
    }
    // Both accepted accounts sent a request, so the second one carries the 16-byte account.
    const auto last = WaitAccountRequest(2);
    EXPECT_EQ(AccountRequests().size(), 2u);
    EXPECT_EQ(FieldText(last.payload, 0, 20), "Zbcdefghijklmnop");
    EXPECT_EQ(last.payload[36], AccountPacket::MODE_REGISTER);
    EXPECT_STREQ(g_szLoginAcc, "Zbcdefghijklmnop");

    // Back to the login form.
    Tap("zhuce", "close");
    EXPECT_TRUE(IsOpen("denglu"));
    EXPECT_FALSE(IsOpen("zhuce"));
}

TEST_F(LoginMenuTest, QuickRegistrationTakesItsAccountFromTheDeviceId) {
    MakeWindows();
    Connect();
    OpenLogin();
    for (const char* id : {"", "abcde"}) {
        TestHost::setText("getAndDevId", id);
        Tap("denglu", "kuaisu");
        EXPECT_EQ(Message(), GbkText("广告追踪被关闭,请手动注册")) << id;
        DismissMessage();
    }
    // A refused device id must not leave a quick password behind.
    EXPECT_EQ(Store()->getStringForKey("default_quickpswd"), "");

    TestHost::setText("getAndDevId", "0123456789abcdefghij");  // 20 bytes: its bytes 3 to 20
    Tap("denglu", "kuaisu");
    EXPECT_EQ(Message(), GbkText("账号注册登录中..."));
    DismissMessage();
    auto first = WaitAccountRequest(1);
    EXPECT_EQ(FieldText(first.payload, 0, 20), "23456789abcdefghij");
    EXPECT_EQ(first.payload[36], AccountPacket::MODE_QUICK_REGISTER);
    // The device id field carries all 20 bytes, although the account made from it drops the first
    // two.
    EXPECT_EQ(FieldText(first.payload, 38, 32), "0123456789abcdefghij");
    const std::string password = FieldText(first.payload, 20, 16);
    // 14 characters leave room for a terminator in the 16-byte field.
    ASSERT_EQ(password.size(), 14u);
    for (char c : password) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(std::string(g_szLoginPswd), password);
    // Kept protected for the installation.
    const std::string stored = Store()->getStringForKey("default_quickpswd");
    EXPECT_TRUE(ProtectedText::IsProtected(stored));
    EXPECT_EQ(stored.find(password), std::string::npos);

    TestHost::setText("getAndDevId", "0123456789");  // 10 bytes: the whole id
    Tap("denglu", "kuaisu");
    auto second = WaitAccountRequest(2);
    EXPECT_EQ(FieldText(second.payload, 0, 20), "0123456789");
    EXPECT_EQ(FieldText(second.payload, 20, 16), password);  // the same password again

    // After a restart too, and an old plain one is taken and sealed.
    Store()->reload();
    EXPECT_EQ(ProtectedText::Load("default_quickpswd"), password);
    // This has 15 characters where a generated password has 14, so finding it in the request
    // proves that the stored one was used.
    Store()->setStringForKey("default_quickpswd", "Plain0123456789");
    DismissMessage();
    Tap("denglu", "kuaisu");
    auto third = WaitAccountRequest(3);
    EXPECT_EQ(FieldText(third.payload, 20, 16), "Plain0123456789");
    EXPECT_TRUE(ProtectedText::IsProtected(Store()->getStringForKey("default_quickpswd")));
}

TEST_F(LoginMenuTest, RegistrationFormOpensFromTheLoginFormAndBack) {
    MakeWindows();
    OpenRegistration();
    Tap("zhuce", "close");
    EXPECT_TRUE(IsOpen("denglu"));
    // Closing the menu must leave neither of its two forms open.
    scene->loginMenu->Close();
    EXPECT_FALSE(IsOpen("denglu"));
    EXPECT_FALSE(IsOpen("zhuce"));
}

} // namespace
