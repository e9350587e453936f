/*
 * Runs a live server world and a client in one process and checks the account protocol between
 * them, from the greeting to logins, registrations, role lists and what survives a restart. Setup
 * gives the world a second game line and its groups before it starts; a test then connects to a
 * line, sends requests through the recorder and pumps until the answer arrives. The recorder keeps
 * replies in arrival order, and a count per command marks how many were already handed out, so
 * repeated requests are matched to their answers by order. Several tests also ask the store
 * directly, to confirm that a reply agrees with what was kept.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AccountGroup.h"
#include "OutsideText.h"
#include "RawGameClient.h"
#include "ServerWorldFixture.h"
#include "TestStore.h"
#include "login/AccountPacket.h"
#include "login/ChooseRoleMenu.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "support/PacketPump.h"

namespace {

using AP = AccountPacket;

// Holds its own copy of the payload, so it stays readable whatever becomes of the packet it came
// from.
struct Reply {
    uint8_t cmd;
    std::vector<uint8_t> payload;
};

// Takes every group-1 packet the client receives.
struct Recorder : PacketListener {
    // Returns 1 for a packet it recorded and 0 for one of another group, which it leaves alone.
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup != AP::kGroup) return 0;
        replies.push_back(Reply{p->byCmd, std::vector<uint8_t>(p->data, p->data + p->wSize)});
        return 1;
    }
    // The pointer goes into the replies vector, so the next recorded packet may invalidate it: use
    // it before pumping again. Null when no such reply came.
    const Reply* Last(uint8_t cmd) const {
        // The test happens before the decrement, so the unsigned index stops at 0 without wrapping
        // inside the body, and an empty list is skipped.
        for (size_t i = replies.size(); i-- > 0;)
            if (replies[i].cmd == cmd) return &replies[i];
        return nullptr;
    }
    size_t Count(uint8_t cmd) const {
        size_t n = 0;
        for (const Reply& r : replies) n += r.cmd == cmd;
        return n;
    }
    // Only ever appended to: Await finds a reply by its position among those of its command, so
    // removing entries would shift what later calls return.
    std::vector<Reply> replies;
};

class TestServerTest : public ServerWorldFixture<> {
protected:
    // The base setup has to come first, because Complete works on the world it provides.
    void SetUp() override {
        ServerWorldFixture::SetUp();
        Complete();
    }
    // A second game line and every group, then the start; the log is kept.
    void Complete() {
        // Lines and groups go in before the start. This line brings the greeting's count to two,
        // which the greeting test expects.
        world->AddLine({1101, "eleven", 0});
        world->AddDefaultGroups();
        KeepLog();
        StartWorld();
    }
    // The world again on the same store.
    void Boot() {
        // The caller destroys the old world first, so two worlds never hold the same store at
        // once. The recorder and its counts carry over.
        NewWorld();
        Complete();
    }
    // Connects to a line and waits for its greeting.
    void Connect(LineServer* line) {
        g_packetCenter.ConnectServer("127.0.0.1", line->Port());
        Await(AP::CMD_GREETING);
    }
    // The next reply of a command that no earlier Await took.
    Reply Await(uint8_t cmd) {
        // Counts from 1: the first call for a command waits for one reply, the second for two. The
        // count rises even if the wait times out, so the following call then expects one reply
        // more.
        const size_t want = ++taken[cmd];
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a Reply.
        EXPECT_TRUE(PumpUntil([&] { return rec.Count(cmd) >= want; })) << "command " << int(cmd);
        size_t seen = 0;
        for (const Reply& r : rec.replies)
            if (r.cmd == cmd && ++seen == want) return r;
        // After a timeout the callers still index the payload, so they get 64 filler bytes instead
        // of an empty vector; the failure is already recorded above.
        return Reply{0, std::vector<uint8_t>(64, 0xEE)};
    }
    std::map<uint8_t, size_t> taken;
    void SendAccount(const char* account, const char* password, uint8_t mode) {
        // The device and the last two arguments are fixed, so requests differ only in account,
        // password and mode.
        PacketWriter w = AP::Account(account, password, mode, "device-0001", 11, "idfa");
        rec.SendPacket(w.Packet());
    }

    Recorder rec;
};

// A port of 127.0.0.1 that nothing listens on now.
uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zero-initialised, so the port is 0 and bind lets the system choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname reads back the port that bind chose. If the socket could not be made, bind fails
    // on the bad descriptor and the result is 0.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

TEST_F(TestServerTest, GatewayGreetingListsTheGameLinesWithTheirPorts) {
    Connect(world->Gateway());
    PacketReader r(rec.Last(AP::CMD_GREETING)->payload.data(), rec.Last(AP::CMD_GREETING)->payload.size());
    EXPECT_NE(r.U8(AP::kGreetLineByte), 0);
    EXPECT_EQ(r.U16(AP::kGreetVersion), AP::kClientVersion);
    // Fatal on a mismatch, because the loop below reads exactly two records.
    ASSERT_EQ(r.U8(AP::kGreetCount), 2);
    EXPECT_EQ(r.Size(), AP::kGreetRecords + 2 * AP::kLineRecordSize);
    for (int i = 0; i < 2; ++i) {
        // Record 0 starts right at kGreetRecords and record 1 one record size later.
        const size_t at = AP::kGreetRecords + AP::kLineRecordSize * size_t(i);
        const int index = r.U16(at + AP::kLineRecordIndex);
        // The line is looked up by the index in the record itself, so the test does not depend on
        // the order of the lines.
        ASSERT_NE(world->FindLine(index), nullptr) << index;
        EXPECT_EQ(r.Text(at, AP::kLineHostWidth), "127.0.0.1");
        EXPECT_EQ(r.U16(at + AP::kLineRecordPort), world->FindLine(index)->Port());
    }
    EXPECT_FALSE(r.IsShort());
}

// A client that reaches the gateway's configured port the moment it listens, while the world
// is still starting, is greeted with every game line.
TEST_F(TestServerTest, AClientAtTheGatewayAsItOpensIsGreetedWithEveryGameLine) {
    // The world from SetUp is already running; this test needs one whose start it can race.
    world.reset();
    // The ports are picked beforehand because the client must know the gateway's port before the
    // world has started.
    const uint16_t gate = freePort(), one = freePort(), eleven = freePort();
    ASSERT_TRUE(gate && one && eleven);
    world.reset(new ServerWorld());
    world->SetQuiet(true);
    ASSERT_TRUE(world->Store().Open(data.path()));
    world->AddLine({0, "gate", gate});
    world->AddLine({kLine, "one", one});
    world->AddLine({1101, "eleven", eleven});
    world->AddGroup(std::unique_ptr<ProtocolGroup>(new AccountGroup()));
    // Written by the thread and read only after the join, so it needs no lock. It stays 0 if no
    // greeting arrives, which fails the last check.
    size_t lines = 0;
    // Starts knocking before the world does: refused connections are retried until one succeeds or
    // the deadline passes.
    std::thread knocker([&] {
        RawGameClient client;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!client.Connect(gate) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        RawGameClient::Packet greeting;
        if (client.WaitPacket([](const RawGameClient::Packet& p) { return p.cmd == AP::CMD_GREETING; }, &greeting))
            lines = PacketReader(greeting.payload.data(), greeting.payload.size()).U8(AP::kGreetCount);
    });
    // The result is kept and asserted only after the join: returning from the test with the thread
    // still joinable would terminate the program.
    const bool started = world->Start("", false);
    knocker.join();
    ASSERT_TRUE(started);
    EXPECT_EQ(lines, 2u);
}

TEST_F(TestServerTest, RegistrationThenLoginAtTheGateway) {
    Connect(world->Gateway());
    // A login before the registration shows that the account does not exist yet.
    SendAccount("walker01", "secret99", AP::MODE_LOGIN);
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_NO_ACCOUNT);

    SendAccount("walker01", "secret99", AP::MODE_REGISTER);
    const Reply reg = Await(AP::CMD_REGISTER_RESULT);
    PacketReader r(reg.payload.data(), reg.payload.size());
    EXPECT_EQ(r.U8(0), AP::RESULT_OK);
    EXPECT_EQ(r.Text(AP::kRegAccount, AP::kRegAccountWidth), "walker01");
    EXPECT_EQ(r.Text(AP::kRegPassword, AP::kPasswordWidth), "secret99");
    EXPECT_EQ(r.TailText(AP::kRegBackKey).size(), 16u);
    // The notice and the line states come before the result.
    EXPECT_EQ(rec.Count(AP::CMD_NOTICE), 1u);
    const Reply* states = rec.Last(AP::CMD_LINE_STATES);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(PacketReader(states->payload.data(), states->payload.size()).U16(0), 2);

    // A plain registration of an existing name is refused even with the right password, unlike a
    // quick one.
    SendAccount("walker01", "secret99", AP::MODE_REGISTER);
    EXPECT_EQ(Await(AP::CMD_REGISTER_RESULT).payload[0], AP::RESULT_ACCOUNT_TAKEN);
    SendAccount("walker01", "wrong999", AP::MODE_LOGIN);
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_WRONG_PASSWORD);
    SendAccount("walker01", "secret99", AP::MODE_LOGIN);
    const Reply ok = Await(AP::CMD_LOGIN_RESULT);
    ASSERT_EQ(ok.payload.size(), AP::kLoginResultSize);
    EXPECT_EQ(ok.payload[AP::kResultCode], AP::RESULT_OK);
    // The gateway answers with stage 0; a game line's answer carries another value.
    EXPECT_EQ(ok.payload[AP::kResultStage], 0);
    EXPECT_EQ(ok.payload[AP::kResultAreaLock], 255);  // no lock
}

// An account's name is whole GBK characters without control bytes: any other is refused with
// the answer to a bad name, never stored, and the login of such a name finds no account.
TEST_F(TestServerTest, AccountNamesAreWholeGbkCharactersWithoutControlBytes) {
    Connect(world->Gateway());
    // The code is the expected answer. Some literals are split because a hex escape takes in every
    // hex digit after it: "\x7fab" would be one escape, not a byte followed by "ab".
    struct Case {
        const char* account;
        uint8_t mode;
        uint8_t code;
    } cases[] = {
        {"walker\r\nab", AP::MODE_REGISTER, AP::RESULT_NO_ACCOUNT},
        {"walker\x1b[2J", AP::MODE_REGISTER, AP::RESULT_NO_ACCOUNT},
        {"walker\x7f" "ab", AP::MODE_REGISTER, AP::RESULT_NO_ACCOUNT},
        {"walker\xb0" "1", AP::MODE_REGISTER, AP::RESULT_NO_ACCOUNT},   // a lead byte before a digit
        {"walker\x80\x80", AP::MODE_REGISTER, AP::RESULT_NO_ACCOUNT},   // no GBK lead byte
        {"walker\xa1\x40", AP::MODE_REGISTER, AP::RESULT_NO_ACCOUNT},   // a code GBK leaves unmapped
        {"device\t0001", AP::MODE_QUICK_REGISTER, AP::RESULT_NO_ACCOUNT},
        {"walker\xd5\xc5", AP::MODE_REGISTER, AP::RESULT_OK},           // walker张
        {"device\xd5\xc5\xc8\xfd", AP::MODE_QUICK_REGISTER, AP::RESULT_OK},  // device张三
    };
    for (const Case& c : cases) {
        SendAccount(c.account, "secret99", c.mode);
        EXPECT_EQ(Await(AP::CMD_REGISTER_RESULT).payload[0], c.code) << OutsideText::ForLog(c.account);
        // Asks the store itself: the name must be there exactly when the answer was OK.
        EXPECT_EQ(world->Store().FindAccount(c.account, nullptr), c.code == AP::RESULT_OK)
            << OutsideText::ForLog(c.account);
    }
    SendAccount("walker\xd5\xc5", "secret99", AP::MODE_LOGIN);  // walker张
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_OK);
    SendAccount("walker\r\nab", "secret99", AP::MODE_LOGIN);
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_NO_ACCOUNT);

    // A platform id names its account too.
    PacketWriter token(AP::kGroup, AP::CMD_TOKEN_LOGIN, AP::kTokenLoginSize);
    // Written field by field to get control bytes into the id. Platform 13 and this id would make
    // the account name looked up at the end.
    token.PutU8(0, 13);
    token.PutText(1, AP::kLoginIdWidth, "42\r\n42");
    token.PutText(21, AP::kTokenWidth, "token");
    rec.SendPacket(token.Packet());
    // A bad platform id is answered with the wrong-password code, not the no-account code that a
    // bad account name gets.
    EXPECT_EQ(Await(AP::CMD_REGISTER_RESULT).payload[0], AP::RESULT_WRONG_PASSWORD);
    EXPECT_FALSE(world->Store().FindAccount("tp13_42\r\n42", nullptr));
}

// No text a client sends can end a log line or start one that passes for the server's own.
TEST_F(TestServerTest, TextsFromClientsGoIntoTheLogEscaped) {
    Connect(world->Gateway());
    SendAccount("ab\ntestserver: x\"", "secret99", AP::MODE_LOGIN);
    // The answer's content does not matter here; waiting for it ensures the server has handled the
    // request before the log is read.
    Await(AP::CMD_LOGIN_RESULT);
    SendAccount("walker\x1b[2J", "secret99", AP::MODE_REGISTER);
    Await(AP::CMD_REGISTER_RESULT);
    PacketWriter token(AP::kGroup, AP::CMD_TOKEN_LOGIN, AP::kTokenLoginSize);
    token.PutU8(0, 13);
    token.PutText(1, AP::kLoginIdWidth, "7\r7");
    token.PutText(21, AP::kTokenWidth, "token");
    rec.SendPacket(token.Packet());
    Await(AP::CMD_REGISTER_RESULT);
    for (const std::string& line : LogLines())
        for (const char c : line)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << OutsideText::ForLog(line);
    // The newline must appear as \x0A and the quote as \", so the forged "testserver:" stays
    // inside the quoted name on one line.
    EXPECT_TRUE(Logged("account: login of \"ab\\x0Atestserver: x\\\"\": result 1"));
    EXPECT_TRUE(Logged("account: registration of \"walker\\x1B[2J\": result 1"));
    EXPECT_TRUE(Logged("id \"7\\x0D7\""));
}

TEST_F(TestServerTest, QuickRegistrationLogsTheSameInstallationInAgain) {
    Connect(world->Gateway());
    SendAccount("device-0001", "quickpass123", AP::MODE_QUICK_REGISTER);
    EXPECT_EQ(Await(AP::CMD_REGISTER_RESULT).payload[0], AP::RESULT_OK);
    // The same name and password succeed again, while the changed password below finds the name
    // taken.
    SendAccount("device-0001", "quickpass123", AP::MODE_QUICK_REGISTER);
    EXPECT_EQ(Await(AP::CMD_REGISTER_RESULT).payload[0], AP::RESULT_OK);
    SendAccount("device-0001", "otherpass123", AP::MODE_QUICK_REGISTER);
    EXPECT_EQ(Await(AP::CMD_REGISTER_RESULT).payload[0], AP::RESULT_ACCOUNT_TAKEN);
}

TEST_F(TestServerTest, GameLineLoginAnswersWithTheRolesOfThatLine) {
    TestStore& store = world->Store();
    ASSERT_TRUE(store.CreateAccount("walker01", "secret99"));
    TestStore::Account account;
    ASSERT_TRUE(store.FindAccount("walker01", &account));
    TestStore::Role a;
    a.accountId = account.id;
    a.line = 101;
    a.name = "Alpha";
    a.level = 12;
    a.job = 2;
    a.country = 1;
    a.sex = 1;
    // Copied before any role is added, so the copies differ from the first only in name and, for
    // Gamma, in line.
    TestStore::Role b = a;
    b.name = "Beta";
    TestStore::Role elsewhere = a;
    elsewhere.name = "Gamma";
    elsewhere.line = 1101;
    ASSERT_TRUE(store.AddRole(a));
    ASSERT_TRUE(store.AddRole(b));
    ASSERT_TRUE(store.AddRole(elsewhere));
    // AddRole writes the new id back into the role passed to it.
    EXPECT_EQ(a.id, TestStore::kFirstRoleId);
    EXPECT_FALSE(store.AddRole(b));  // names are unique

    Connect(world->FindLine(101));
    PacketWriter login = AP::GameLogin("walker01", "secret99", 1, "device-0001", 10);
    rec.SendPacket(login.Packet());
    const Reply result = Await(AP::CMD_LOGIN_RESULT);
    EXPECT_EQ(result.payload[AP::kResultCode], AP::RESULT_OK);
    EXPECT_NE(result.payload[AP::kResultStage], 0);
    const Reply roles = Await(AP::CMD_ROLE_LIST);
    PacketReader r(roles.payload.data(), roles.payload.size());
    ASSERT_EQ(r.Size(), 1 + 2 * ACCOUNT_SIMPLEINFO::kSize);
    // The leading byte carries both the flag and the number of roles.
    EXPECT_EQ(r.U8(0), ACCOUNT_SIMPLEINFOS_Data::kShowChoice + 2);  // the login shows the role choice
    EXPECT_EQ(r.U32(1 + ACCOUNT_SIMPLEINFO::kId), a.id);
    EXPECT_EQ(r.U8(1 + ACCOUNT_SIMPLEINFO::kLevel), 12);
    EXPECT_EQ(r.Text(1 + ACCOUNT_SIMPLEINFO::kName, 16), "Alpha");
    EXPECT_EQ(r.Text(1 + 24 + ACCOUNT_SIMPLEINFO::kName, 16), "Beta");

    // An account locked to areas above 10 is refused on line 101.
    ASSERT_TRUE(store.SetAreaLock(account.id, 1));
    rec.SendPacket(login.Packet());
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_SERVER_FULL);
    PacketWriter wrong = AP::GameLogin("walker01", "wrong999", 1, "device-0001", 10);
    rec.SendPacket(wrong.Packet());
    // The area lock is still set, yet the wrong password is what gets reported, so the password is
    // judged before the lock.
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_WRONG_PASSWORD);
}

TEST_F(TestServerTest, MalformedAndUnknownRequestsAreDroppedAndTheLineGoesOn) {
    Connect(world->Gateway());
    rec.SendCmd(AP::kGroup, AP::CMD_ACCOUNT);   // 11 zero bytes: far too short
    rec.SendCmd(AP::kGroup, 99);                // no such command
    rec.SendCmd(77, 1);                         // no such group
    PacketWriter shortToken(AP::kGroup, AP::CMD_LONG_TOKEN_LOGIN, 100);
    rec.SendPacket(shortToken.Packet());
    // A well-formed request on the same connection: its answer shows that the line still serves
    // after the bad ones.
    SendAccount("nobody01", "secret99", AP::MODE_LOGIN);
    EXPECT_EQ(Await(AP::CMD_LOGIN_RESULT).payload[AP::kResultCode], AP::RESULT_NO_ACCOUNT);
    EXPECT_EQ(rec.Count(AP::CMD_REGISTER_RESULT), 0u);
}

TEST_F(TestServerTest, AccountsAndRolesSurviveARestartAndNoPasswordIsStored) {
    const TestStore::Role role = AddRole("walker01", "Alpha");
    // The keeper's level, at its bounds; a role that is not there has none.
    EXPECT_FALSE(world->Store().SetRoleLevel(role.id, 0));
    EXPECT_FALSE(world->Store().SetRoleLevel(role.id, 256));
    EXPECT_FALSE(world->Store().SetRoleLevel(role.id + 1, 20));
    EXPECT_TRUE(world->Store().SetRoleLevel(role.id, 255));
    // The last level written, and so the one expected after the restart.
    EXPECT_TRUE(world->Store().SetRoleLevel(role.id, 20));
    // The keeper's country: one of the two.
    for (int country : {0, 3}) EXPECT_FALSE(world->Store().SetRoleCountry(role.id, country)) << country;
    EXPECT_FALSE(world->Store().SetRoleCountry(role.id + 1, 2));
    EXPECT_TRUE(world->Store().SetRoleCountry(role.id, 2));
    world.reset();
    Boot();
    TestStore::Role kept;
    ASSERT_TRUE(world->Store().FindRole(role.id, &kept));
    EXPECT_EQ(kept.level, 20);
    EXPECT_EQ(kept.country, 2);
    EXPECT_EQ(world->Store().CheckLogin("walker01", "secret99"), TestStore::Login::Ok);
    EXPECT_EQ(world->Store().CheckLogin("walker01", "secret98"), TestStore::Login::WrongPassword);
    ASSERT_EQ(world->Store().ListRoles(role.accountId, 101).size(), 1u);
    EXPECT_EQ(world->Store().ListRoles(role.accountId, 101)[0].name, "Alpha");
    world.reset();
    // Read only after the world is destroyed, when the store has finished with the file.
    std::ifstream file(data.file(TestStore::kFileName), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Without this, a missing or empty file would pass the password search below.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("secret99"), std::string::npos);
    Boot();
}

TEST_F(TestServerTest, TokenLoginMakesAnAccountWithAFreshPasswordEachTime) {
    Connect(world->Gateway());
    PacketWriter shortToken = AP::TokenLogin(13, 4242, std::string(75, 't').c_str(), "dev", 11, "idfa");
    rec.SendPacket(shortToken.Packet());
    const Reply first = Await(AP::CMD_REGISTER_RESULT);
    PacketReader r1(first.payload.data(), first.payload.size());
    EXPECT_EQ(r1.U8(0), AP::RESULT_OK);
    EXPECT_EQ(r1.Text(AP::kRegAccount, AP::kRegAccountWidth), "tp13_4242");
    // The reply is where the client learns the generated password, so it must be the one the store
    // accepts.
    const std::string password = r1.Text(AP::kRegPassword, AP::kPasswordWidth);
    EXPECT_EQ(world->Store().CheckLogin("tp13_4242", password), TestStore::Login::Ok);

    PacketWriter longToken = AP::TokenLogin(13, 4242, std::string(200, 'T').c_str(), "dev", 11, "idfa");
    rec.SendPacket(longToken.Packet());
    const Reply second = Await(AP::CMD_REGISTER_RESULT);
    PacketReader r2(second.payload.data(), second.payload.size());
    EXPECT_EQ(r2.U8(0), AP::RESULT_OK);
    EXPECT_NE(r2.Text(AP::kRegPassword, AP::kPasswordWidth), password);
    // The second token login replaced the password of the same account, so the first one no longer
    // works.
    EXPECT_EQ(world->Store().CheckLogin("tp13_4242", password), TestStore::Login::WrongPassword);
}

}  // namespace
