/*
 * Walks the login scene from its first gateway connection to the game line, against scripted
 * servers on loopback, and checks the forms, the message box and the requests the servers
 * received. The line list has to be written before Enter, since the scene finds its gateway there.
 * Two ticks hold the waiting state: gatewayTick is nonzero while the gateway is awaited,
 * requestTick while a request is unanswered. The scene handles server packets as frames run, so
 * the tests step frames until a condition holds instead of reading state right after Send.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "login/ChooseRoleMenu.h"
#include "login/LoginMenu.h"
#include "login/SelLineMenu.h"
#include "login/ServerLineCfg.h"
#include "net/PacketReader.h"
#include "net/ReconnectModel.h"
#include "net/ZPacket.h"
#include "state/UserData.h"
#include "support/GbkText.h"

namespace {

TEST_F(LoginRoadTest, GatewayGreetingRefreshesTheLinesAndOpensTheLoginForm) {
    EXPECT_STREQ(g_szZoneName, "");
    WriteDefaultLines();
    Enter();
    EXPECT_EQ(BoxText(), GbkText("正在连接网络，请确保网络设置正常"));
    EXPECT_FALSE(BoxHasButtons());
    EXPECT_NE(scene->gatewayTick, 0u);
    // The gateway answers once the test has seen the scene waiting.
    ASSERT_TRUE(gate.WaitForConnections(1));
    // An index is area * 100 + line: 101 is asked for as GetLine(1, 1) and 301 as GetLine(3, 1).
    // The line byte 3 comes back as maxLine.
    gate.Send(1, 0, Greeting(3, 4, {{"127.0.0.1", 9101, 101}, {"10.0.0.9", 9301, 301}}));
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    EXPECT_EQ(scene->gatewayTick, 0u);  // no more retries
    EXPECT_EQ(BoxText(), "");           // the wait box went with the greeting
    ServerLineCfg* lines = ServerLineCfg::GetInstance();
    ASSERT_NE(lines->GetLine(1, 1), nullptr);
    EXPECT_EQ(lines->GetLine(1, 1)->port, 9101);  // corrected
    ASSERT_NE(lines->GetLine(3, 1), nullptr);     // added
    EXPECT_STREQ(lines->GetLine(3, 1)->ip, "10.0.0.9");
    EXPECT_EQ(scene->lineMenu->maxLine, 3);
    // The first start of the installation is reported once.
    ASSERT_TRUE(gate.WaitForRequest(1, 22));
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("active"), 1);
    // The line byte is 2 here, so maxLine changing from 3 to 2 tells that this second greeting has
    // been handled.
    gate.Send(1, 0, Greeting(5 - 3, 4, {}));
    ASSERT_TRUE(Frames([&] { return scene->lineMenu->maxLine == 2; }));
    scene->SendCmd(1, 99);  // a marker: whatever the greeting made the scene send is before it
    ASSERT_TRUE(gate.WaitForRequest(1, 99));
    // Still the one report from before: "active" was already 1 when the second greeting came.
    EXPECT_EQ(gate.CountOf(1, 22), 1u);
}

// A greeting is 8 bytes plus 24 for each record, so one record needs 32. The bytes present bound
// the records used, whatever count the greeting claims.
TEST_F(LoginRoadTest, AGreetingTooShortForRecordsOrClaimingMoreUsesOnlyWholeRecords) {
    WriteDefaultLines();
    const uint16_t linePort = line.Port();
    // 31 bytes: a count but no room for a record; then a count of 3 over one record.
    gate.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 4, {{"127.0.0.1", 9101, 101}}, 1, 31)); });
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    EXPECT_EQ(ServerLineCfg::GetInstance()->GetLine(1, 1)->port, linePort);
    gate.Send(1, 0, Greeting(1, 4, {{"127.0.0.1", 9102, 102}}, 3));
    ASSERT_TRUE(Frames([&] { return ServerLineCfg::GetInstance()->GetLine(1, 2) != nullptr; }));
    EXPECT_EQ(ServerLineCfg::GetInstance()->GetLine(1, 2)->port, 9102);
}

TEST_F(LoginRoadTest, ARequiredVersionAbove4RefusesTheClient) {
    WriteDefaultLines();
    gate.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 5, {})); });
    Enter();
    ASSERT_TRUE(Frames([&] { return BoxText() == GbkText("请下载最新客户端"); }));
    EXPECT_FALSE(BoxHasButtons());
    // The client drops the link by itself after the refusal, so this is polled as well.
    ASSERT_TRUE(Frames([&] { return !g_packetCenter.byLink; }));
    EXPECT_FALSE(Open("denglu"));
}

TEST_F(LoginRoadTest, NoGatewayLineStopsTheRoadWithTheUpdateMessage) {
    // The list has no line with index 0, so there is nothing to dial and the retry timer is never
    // started.
    WriteLines("[one]\nindex=101\nip=127.0.0.1\nport=1\n");
    Enter();
    EXPECT_EQ(BoxText(), GbkText("客户端版本过低，请更新至最新版本"));
    EXPECT_EQ(scene->gatewayTick, 0u);
}

struct CodeCase {
    uint8_t code;
    const char* text;  // null: no box
};

// Each refusal must clear the pending request, show its text if it has one, and bring the scene
// back to the gateway with the login form open. Codes 7 and 9 do all of this without a box.
TEST_F(LoginRoadTest, EachLoginRefusalShowsItsMessageAndGoesBackToTheGateway) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    const CodeCase cases[] = {
        {1, "账号不存在，请重新登录或注册新账号"}, {2, "账号或密码错误，请重新输入"},
        {3, "该账号已被使用，请选择其它账号注册"}, {4, "服务器爆满, 请选择其他服务器或稍后重试"},
        {5, "邀请码不存在"},                       {6, "该账号已经被禁用,请联系GM"},
        {7, nullptr},                              {9, nullptr},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(int(c.code));
        // Counted before the result is sent, so the wait below can only be met by a new
        // connection.
        const int connections = gate.Connections();
        // Set by hand because no request was made; without it the 0 expected below would prove
        // nothing.
        scene->requestTick = clock.tickMs();
        ASSERT_TRUE(gate.Send(1, 2, Result(c.code, 0)));
        // No code repeats the one before it, so lastResult cannot match from the previous case.
        ASSERT_TRUE(Frames([&] { return scene->lastResult == c.code; }));
        EXPECT_EQ(scene->requestTick, 0u);
        EXPECT_EQ(BoxText(), c.text ? GbkText(c.text) : std::string());
        if (c.text) {
            EXPECT_TRUE(BoxHasButtons());
        }
        // Back to the gateway; its greeting leaves the refusal's box up.
        ASSERT_TRUE(gate.WaitForConnections(connections + 1));
        ASSERT_TRUE(Frames([&] { return g_packetCenter.byLink && Open("denglu"); }));
        EXPECT_EQ(BoxText(), c.text ? GbkText(c.text) : std::string());
        // The next case must start without a box, or the codes that show none would find the old
        // text.
        if (pMainMenu) pMainMenu->CloseMessageBox();
    }
    // The first result fixed the area lock (255 = none) and the render byte.
    EXPECT_EQ(g_nClientAreaLock, 255);
    EXPECT_EQ(g_bySvrLockClient, 1);
}

TEST_F(LoginRoadTest, TheWholeRoadToTheGameLineAndOneRoleEnteredAtOnce) {
    WriteDefaultLines();
    GreetWithLine();
    line.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 4, {})); });
    // The game line's part: it answers the login request, command 1, with a success and then a
    // list of one role.
    line.OnRequest([](FakeGameServer& s, const FakeGameServer::Request& r) {
        if (r.group != 1 || r.cmd != 1) return;
        // Stage 1 belongs to the game line's success; the gateway's success further down has stage
        // 0.
        s.Send(1, 2, Result(0, 1, 1));   // another lock than the gateway's
        s.Send(1, 4, Roles(1, 1));
    });
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    SetLoginAccount("walker01", "secret99");
    // The server number 101, low byte first, followed by the notice text up to its zero.
    gate.Send(1, 25, {101, 0, 'h', 'i', '|', 'y', 'o', 0});
    gate.Send(1, 27, {1, 0, 2, 0, 101, 0});
    // Sent last of the three. They arrive in order on one connection, so the notice and the line
    // state are already in when this opens the panel.
    gate.Send(1, 2, Result(0, 0, 0));
    ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
    EXPECT_FALSE(Open("denglu"));
    EXPECT_EQ(g_nServerID, 101);  // the notice's server number, as none was kept
    EXPECT_EQ(scene->lineMenu->notice, "hi|yo");
    EXPECT_TRUE(Open("gengxin"));
    EXPECT_EQ(scene->lineMenu->GetLineState(101), 2);
    ASSERT_NE(scene->lineMenu->selected, nullptr);
    // The fixture starts the lock at -1, so the 0 was taken from the gateway's result.
    EXPECT_EQ(g_nClientAreaLock, 0);

    Click("denglu2", "jr");
    EXPECT_NE(scene->requestTick, 0u);
    EXPECT_EQ(BoxText(), GbkText("正在连接服务器中，请稍候..."));
    ASSERT_TRUE(Frames([&] { return line.CountOf(1, 1) > 0; }));
    const FakeGameServer::Request login = line.Requests()[0];
    ASSERT_EQ(login.payload.size(), 171u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login.payload[0])), "walker01");
    EXPECT_EQ(login.payload[36], 1);
    EXPECT_STREQ(g_szZoneName, "one");  // the chosen line's display name
    // With exactly one role the enter request goes out without any choice being made.
    ASSERT_TRUE(Frames([&] { return line.CountOf(1, 5) > 0; }));
    const FakeGameServer::Request entered = line.Requests().back();
    PacketReader enter(entered.payload.data(), entered.payload.size());
    // 10001 is the id that Roles gives its first record; its level, 10, turns up in pChar below.
    EXPECT_EQ(enter.U32(4), 10001u);
    ASSERT_TRUE(Frames([&] { return BoxText() == GbkText("即将进入游戏，请耐心等候..."); }));
    // The enter request is itself waiting for an answer, so the timer runs again.
    EXPECT_NE(scene->requestTick, 0u);
    EXPECT_EQ(pChar->level, 10);
    EXPECT_EQ(g_nClientAreaLock, 0) << "the gateway's result fixed the lock; the game line's leaves it";
    // The accepted game line is where the reconnect model goes back to.
    EXPECT_EQ(theReconnectModel.GetHost(), "127.0.0.1");
    EXPECT_EQ(theReconnectModel.GetPort(), line.Port());
    EXPECT_FALSE(theReconnectModel.GetModelWorked());
}

// The claimed count and the records really sent are kept apart so that a list can promise more
// than it carries.
struct RoleCase {
    uint8_t count;
    int records;
    bool intro;
    int listed;  // roles in the role choice; -1 = not opened
};

// The number of roles is the count modulo 100: 100 means none and 101 means one. A single role
// sent as 101 opens the role choice, while a plain 1, as in the test before, enters the game at
// once.
TEST_F(LoginRoadTest, RoleListsOfNoneOneAndSeveralRoles) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    const RoleCase cases[] = {
        {0, 0, true, -1},   {100, 0, true, -1},  // no role: the intro starts
        {3, 3, false, 3},   {101, 1, false, 1},   // several, or one with a hundreds digit
        {1, 0, false, -1},                        // claims one, carries none: short, ignored
        {4, 3, false, -1},                        // claims four, carries three: short, ignored
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(int(c.count));
        // The intro and the role choice are put back by hand, since each case checks whether its
        // own list started them.
        scene->introStartTick = 0;
        scene->chooseMenu->Close();
        const uint32_t asked = scene->requestTick = clock.tickMs();
        const size_t enters = gate.CountOf(1, 5);
        ASSERT_TRUE(gate.Send(1, 4, Roles(c.count, c.records)));
        // 101 % 100 is 1 and one record was sent, so that list counts as whole; 4 against 3
        // records does not.
        if (c.records == c.count % 100) {
            ASSERT_TRUE(Frames([&] { return scene->requestTick == 0; }));
        } else {
            // A notice sent after it marks when the list has been seen: it was left alone.
            const std::string mark = "after " + std::to_string(c.count);
            // The text starts at kNoticeText; the bytes before it stay zero.
            std::vector<uint8_t> notice(AccountPacket::kNoticeText, 0);
            notice.insert(notice.end(), mark.begin(), mark.end());
            notice.push_back(0);
            ASSERT_TRUE(gate.Send(1, AccountPacket::CMD_NOTICE, notice));
            // The mark contains the case's count, so the notice of an earlier short list cannot
            // end this wait.
            ASSERT_TRUE(Frames([&] { return scene->lineMenu && scene->lineMenu->notice == mark; }));
            // A short list is not accepted as an answer: the request keeps waiting with its old
            // tick.
            EXPECT_EQ(scene->requestTick, asked);
        }
        EXPECT_EQ(scene->introStartTick != 0, c.intro);
        EXPECT_EQ(Open("xuanjue"), c.listed >= 0);
        if (c.listed >= 0) {
            EXPECT_EQ(scene->chooseMenu->RoleCount(), c.listed);
        }
        EXPECT_FALSE(Open("denglu"));
        EXPECT_EQ(gate.CountOf(1, 5), enters);  // only an exact single role enters at once
    }
}

TEST_F(LoginRoadTest, AnUnreachableGatewayIsRetriedEvery8000Ms) {
    // A gateway that is down: its port is closed until the test opens it again.
    const uint16_t port = gate.Port();
    // The port number was read first, because the list and the later server both need the one that
    // is now closed.
    gate.Stop();
    WriteLines("[gate]\nindex=0\nip=127.0.0.1\nport=" + std::to_string(port) + "\n");
    Enter();
    const uint32_t first = scene->gatewayTick;
    ASSERT_NE(first, 0u);
    stepFrames(3);  // the refused connection is noticed
    ASSERT_FALSE(g_packetCenter.byLink);
    // Takes off whatever time has passed since the tick was set. If that were 30 ms, the clock
    // would move by 7970 and the difference would be exactly 8000.
    clock.advanceMs(8000 - (clock.tickMs() - first));
    scene->update(0);  // exactly 8000 ms: not yet
    EXPECT_EQ(scene->gatewayTick, first);
    EXPECT_EQ(BoxText(), GbkText("正在连接网络，请确保网络设置正常"));

    // Still down, so no connection can have come up: the retry is certain.
    clock.advanceMs(1);
    scene->update(0);
    // The wait has to exceed 8000 ms, so the retry comes at 8001 and the next wait is measured
    // from that moment.
    EXPECT_EQ(scene->gatewayTick, first + 8001);

    // Up again: this retry's connection or the next one reaches it.
    FakeGameServer again;
    // Scripted before Start, so that even the first connection is greeted.
    again.OnConnect([](FakeGameServer& s, int) { s.Send(1, 0, Greeting(1, 4, {})); });
    ASSERT_TRUE(again.Start(port));
    // 400 frames instead of the usual 150, as the connection may have to wait for one more retry.
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }, 400));
    EXPECT_EQ(scene->gatewayTick, 0u);
    again.Stop();
}

TEST_F(LoginRoadTest, ARequestWithoutAnswerTimesOutOnceAfter12000Ms) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    // Starts the request timer without sending anything, so no answer can interfere.
    scene->ArmRequest();
    const uint32_t sent = scene->requestTick;
    // Brings the difference to exactly 12000 ms, the last moment without a timeout; one
    // millisecond more triggers it.
    clock.advanceMs(12000 - (clock.tickMs() - sent));
    scene->update(0);  // exactly 12000 ms
    EXPECT_EQ(BoxText(), "");
    EXPECT_EQ(scene->requestTick, sent);
    clock.advanceMs(1);
    scene->update(0);
    EXPECT_EQ(BoxText(), GbkText("网络连接异常，请检查网络设置是否正确后再重新尝试"));
    EXPECT_TRUE(BoxHasButtons());
    EXPECT_EQ(scene->requestTick, 0u);
    pMainMenu->CloseMessageBox();
    // With requestTick at 0 there is nothing left to time out, so even 30000 ms more must not
    // bring the box back.
    clock.advanceMs(30000);
    director()->stepFrame();
    EXPECT_EQ(BoxText(), "");
}

// Runs the host's login with the longest token that fits the short packet and with one character
// more. Each round builds its own scene and takes it down again.
TEST_F(LoginRoadTest, HostOwnedLoginSendsItsTokenOnceShortOrLong) {
    for (size_t length : {size_t(75), size_t(76)}) {
        SCOPED_TRACE(length);
        TestHost::reset();
        TestHost::setInt("getTPID", 13);  // tens digit odd: the host owns the login
        // The host accepts the login call, which is why the game's own login form stays closed.
        TestHost::setInt("goLogin", 1);
        TestHost::setText("getAndDevId", "device-42");
        TestHost::setText("getAndIDFA", "idfa-42");
        TestHost::setInt("getSystemVersion", 12);
        WriteDefaultLines();
        GreetWithLine();
        Enter();
        EXPECT_FALSE(pMainInterface->GetComponent("denglu2", "fh")->bVisible);
        ASSERT_TRUE(Frames([&] { return TestHost::callCount("goLogin") >= 1; }));
        EXPECT_FALSE(Open("denglu"));  // the host took the login over
        const std::string token(length, 'k');
        TestHost::setText("getLoginToken", token);
        TestHost::setInt("getLoginID", 4242);
        // Step 2 reports the host's login as done. The scene then sends the token and sets its own
        // step to 3, and the frames that follow must not send it again.
        TestHost::setInt("getLoginStep", 2);
        // Up to 75 characters go out as command 33, longer tokens as command 23.
        const uint8_t cmd = length <= 75 ? 33 : 23;
        // The gateway keeps its requests over both rounds, so the new one is counted against this.
        const size_t before = gate.CountOf(1, cmd);
        ASSERT_TRUE(Frames([&] { return gate.CountOf(1, cmd) > before; }));
        EXPECT_EQ(g_pTPObj->nLoginStep, 3);
        EXPECT_EQ(BoxText(), GbkText("正在登录中，即将进入游戏..."));
        EXPECT_NE(scene->requestTick, 0u);
        stepFrames(5);
        EXPECT_EQ(gate.CountOf(1, cmd), before + 1);  // once
        const FakeGameServer::Request r = gate.Requests().back();
        ASSERT_EQ(r.payload.size(), length <= 75 ? 207u : 382u);
        EXPECT_EQ(r.payload[0], 13);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.payload[1])), "4242");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.payload[21]), length), token);
        // The token starts at 21 in both packets and its field ends where the device id begins, at
        // 101 or 276. From there on both have the same 106 bytes: 207 - 101 and 382 - 276.
        const size_t device = length <= 75 ? 101 : 276;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.payload[device])), "device-42");
        // The system version follows the 32-byte device id.
        EXPECT_EQ(r.payload[device + 32], 12);
        // The scene, the link and the platform object go before the next length, because g_pTPObj
        // is a global that would carry step 3 into the second round.
        director()->reset();
        g_packetCenter.DisConnectServer();
        delete g_pTPObj;
        g_pTPObj = nullptr;
    }
}

// Feeds packets straight to PacketProcess, without the socket. The return value tells ownership
// and not success: an account command gives 1 however short or odd its payload is.
TEST_F(LoginRoadTest, RandomRepliesOfEveryAccountCommandAreReadOnlyWithinTheirPayload) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    const uint8_t cmds[] = {0, 2, 4, 16, 25, 27, 28, 30, 31};
    // The fixed seed repeats the same packets in every run, so a failure can be reproduced.
    std::mt19937 random(1616);
    for (int i = 0; i < 3000; ++i) {
        // The array holds single bytes, so sizeof is also its element count.
        const uint8_t cmd = cmds[random() % sizeof cmds];
        std::vector<uint8_t> payload(random() % 140);
        // At least one byte in four is zero, which gives a mix of terminated and unterminated
        // texts. The payloads run from 0 to 139 bytes.
        for (uint8_t& b : payload) b = uint8_t(random() % 4 == 0 ? 0 : random());
        // Bytes 5 and 6 are the version, low byte first. The size check keeps both writes inside
        // the payload.
        if (cmd == 0 && payload.size() > 6) payload[5] = 4, payload[6] = 0;  // mostly a usable version
        const std::vector<uint8_t> wire = FakeGameServer::Frame(1, cmd, payload);
        ZPacket* packet = ZPacket::Clone(wire.data(), wire.size());
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(scene->PacketProcess(packet), 1);
        ZPacket::Free(packet);
    }
    // Commands of other owners pass on to the next listener.
    for (uint8_t cmd : {1, 5, 6, 14, 20, 26, 99}) {
        const std::vector<uint8_t> wire = FakeGameServer::Frame(1, cmd, {0, 0, 0, 0});
        ZPacket* packet = ZPacket::Clone(wire.data(), wire.size());
        EXPECT_EQ(scene->PacketProcess(packet), 0) << int(cmd);
        ZPacket::Free(packet);
    }
    // Another group is passed on as well, even with a command number that the scene handles in
    // group 1.
    const std::vector<uint8_t> other = FakeGameServer::Frame(50, 0, {0});
    ZPacket* packet = ZPacket::Clone(other.data(), other.size());
    EXPECT_EQ(scene->PacketProcess(packet), 0);
    ZPacket::Free(packet);
}

TEST_F(LoginRoadTest, BackFromTheGameTheHostsLoginGoesStraightToTheRememberedLine) {
    TestHost::setInt("getTPID", 13);
    TestHost::setInt("getLoginStep", 3);
    WriteDefaultLines();
    // The platform object already exists with its login done when the scene starts, as it does
    // after a return from the game.
    g_pTPObj = new IosThirdPlat();
    g_pTPObj->nLoginStep = 3;
    engine::UserDefaults::getInstance()->setIntegerForKey("default_serverid", 101);  // the remembered line
    Enter();
    stepFrames(3);
    EXPECT_TRUE(Open("denglu2"));
    ASSERT_NE(scene->lineMenu->selected, nullptr);
    EXPECT_EQ(scene->lineMenu->selected->index, 101);
    // The gateway is skipped altogether: no timer, no connection and no waiting box.
    EXPECT_EQ(scene->gatewayTick, 0u);
    EXPECT_EQ(gate.Connections(), 0);
    EXPECT_EQ(BoxText(), "");
}

// The straight road needs both a host that owns the login (odd tens digit) and its login done
// (step above 1); either one missing goes to the gateway.
struct HostRoadCase {
    int plat;
    int step;
    bool straight;
};
// Reuses the fixture with its two servers, and gives every parameter row a fresh scene and store.
class HostRoadTest : public LoginRoadTest, public ::testing::WithParamInterface<HostRoadCase> {};

TEST_P(HostRoadTest, TheRememberedLineOnlyWithTheHostsLoginDone) {
    const HostRoadCase c = GetParam();
    TestHost::setInt("getTPID", c.plat);
    TestHost::setInt("getLoginStep", c.step);
    WriteDefaultLines();
    g_pTPObj = new IosThirdPlat();
    g_pTPObj->nLoginStep = c.step;
    engine::UserDefaults::getInstance()->setIntegerForKey("default_serverid", 101);
    Enter();
    stepFrames(3);
    EXPECT_EQ(Open("denglu2"), c.straight);
    // Either the remembered line is shown or the gateway is awaited, never both.
    EXPECT_EQ(scene->gatewayTick != 0, !c.straight);
    if (c.straight) {
        EXPECT_EQ(gate.Connections(), 0);
    } else {
        // Waited for, since the server notices the connection in its own time.
        EXPECT_TRUE(gate.WaitForConnections(1));
    }
}

// 13 and 33 have the odd tens digits 1 and 3, while 23 has the even 2. So 13 at step 2 and 33 at
// step 3 go straight, 13 at step 1 lacks the finished login, and 23 at step 3 lacks the host that
// owns it.
INSTANTIATE_TEST_SUITE_P(PlatformAndStep, HostRoadTest,
                         ::testing::Values(HostRoadCase{13, 2, true}, HostRoadCase{13, 1, false},
                                           HostRoadCase{23, 3, false}, HostRoadCase{33, 3, true}));

TEST_F(LoginRoadTest, RegistrationResultsTakeTheAccountOrStartThePlatformLoginAgain) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    // The fixed part is 53 bytes: five up to the account, 32 of account from 5 and 16 of password
    // from 37. The back key is whatever follows.
    std::vector<uint8_t> ok(53, 0);
    const std::string account(40, 'a');  // longer than its 32-byte field
    for (size_t i = 0; i < 32; ++i) ok[5 + i] = uint8_t(account[i]);
    for (size_t i = 0; i < 16; ++i) ok[37 + i] = 'p';  // fills its field: no terminator
    for (char c : std::string("backkey")) ok.push_back(uint8_t(c));  // runs to the payload end
    scene->requestTick = clock.tickMs();
    gate.Send(1, 16, ok);
    ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
    EXPECT_EQ(scene->requestTick, 0u);
    // At most each field's bytes, terminated here.
    EXPECT_EQ(std::string(g_szLoginAcc), std::string(32, 'a'));
    EXPECT_EQ(std::string(g_szLoginPswd), std::string(16, 'p'));
    EXPECT_EQ(std::string(g_szBackKey), "backkey");
    EXPECT_FALSE(Open("denglu"));

    // Taken before the refusal, because only the additional call counts.
    const int logins = TestHost::callCount("goLogin");
    // The code alone is enough for a refusal. The panel opened by the success above has to close
    // again.
    gate.Send(1, 16, {3});
    ASSERT_TRUE(Frames([&] { return scene->lastResult == 3; }));
    EXPECT_EQ(BoxText(), GbkText("该账号已被使用，请选择其它账号注册"));
    EXPECT_FALSE(Open("denglu2"));
    EXPECT_EQ(TestHost::callCount("goLogin"), logins + 1);
    gate.Send(1, 16, {7});
    ASSERT_TRUE(Frames([&] { return scene->lastResult == 7; }));
    // Here code 7 has a text of its own, whereas the login result, command 2, shows no box for it.
    EXPECT_EQ(BoxText(), GbkText("服务器临时维护,请联系GM"));
}

TEST_F(LoginRoadTest, TheLoginButtonShowsOnlyWithAnAccountTyped) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    DComponent* name = pMainInterface->GetComponent("denglu", "name");
    DComponent* button = pMainInterface->GetComponent("denglu", "denglu");
    name->SetEdit("");
    stepFrames(1);
    EXPECT_FALSE(button->bVisible);
    // One character is enough for the button; the minimum length is checked when it is tapped.
    name->SetEdit("w");
    stepFrames(1);
    EXPECT_TRUE(button->bVisible);
    name->SetEdit("");
    stepFrames(1);
    EXPECT_FALSE(button->bVisible);
}

TEST_F(LoginRoadTest, AGreetingWithLineByteZeroReconnectsToTheGatewayAndClosesTheChooser) {
    WriteDefaultLines();
    GreetWithLine();
    Enter();
    ASSERT_TRUE(Frames([&] { return Open("denglu"); }));
    // A success comes first so that the chosen-line panel is open and can be seen to close.
    gate.Send(1, 2, Result(0, 0));
    ASSERT_TRUE(Frames([&] { return Open("denglu2"); }));
    // Read before the greeting with line byte 0, so that the reconnect shows as one connection
    // more.
    const int connections = gate.Connections();
    gate.Send(1, 0, Greeting(0, 4, {}));
    ASSERT_TRUE(Frames([&] { return !Open("denglu2"); }));
    EXPECT_EQ(BoxText(), GbkText("账号异常,正在重新设置网络"));
    EXPECT_TRUE(BoxHasButtons());
    EXPECT_TRUE(gate.WaitForConnections(connections + 1));
}

}  // namespace

namespace {

// The forms outlive the login scene: once it has left (for the game), its buttons and those
// of its line, login and creation windows call back into nothing, whatever opens the forms.
TEST_F(LoginRoadTest, AScenesButtonsCallBackIntoNothingOnceItHasLeft) {
    // No greeting is scripted, because the buttons are wired as soon as the scene has been
    // entered.
    WriteDefaultLines();
    Enter();
    const struct {
        const char* form;
        const char* comp;
    } buttons[] = {{"moving", "tiaoguo"}, {"moving", "xx"}, {"denglu", "denglu"}, {"xuanjue", "ok"},
                   {"chuangjian", "ok"}, {"chuangjian", "shaizi"}, {"denglu", "zhuce"}, {"xuanxian", "ok"}};
    for (const auto& b : buttons) {
        DComponent* c = pMainInterface->GetComponent(b.form, b.comp);
        ASSERT_NE(c, nullptr) << b.form << "/" << b.comp;
        // Every button must have a handler while the scene is on stage; otherwise the check after
        // it has left would pass without meaning anything.
        EXPECT_NE(c->pfnEvent, nullptr) << b.form << "/" << b.comp;
    }
    // The reference also keeps the scene's address from being reused, which makes the pointer
    // comparison below reliable.
    scene->retain();  // looked at after it has left the stage
    director()->runWithScene(engine::Scene::create());
    director()->stepFrame();
    for (const auto& b : buttons) {
        DComponent* c = pMainInterface->GetComponent(b.form, b.comp);
        EXPECT_NE(c->pEventParam, static_cast<void*>(scene)) << b.form << "/" << b.comp;
        InterfaceEvent click{0, 0, INTERFACE_EVENT_CLICK, c};
        // A handler that is still set is really called with its current parameter, so a leftover
        // use of the scene would show up here.
        if (c->pfnEvent) c->pfnEvent(&click, c->pEventParam);
    }
    scene->release();
    // The fixture's pointer is cleared because the reference that kept the scene alive has just
    // been given back.
    scene = nullptr;
}

}  // namespace
