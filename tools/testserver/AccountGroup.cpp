/*
 * Handles the account side of a login, from the greeting on connect to a role entering the game.
 * On a gateway a client logs in, registers or presents a token, and receives the notice, line
 * states and a result; on a game line it logs in again, gets its role list and picks a role.
 * Request handlers parse the payload first, then push store and password work through Defer, whose
 * returned closure fills the session and sends the answer. Entering a role depends on the
 * accountId that an accepted login left in the same session. The static builders turn plain values
 * into payload bytes and touch no session.
 */
#include "AccountGroup.h"

#include <cstring>

#include <openssl/rand.h>

#include "LineServer.h"
#include "OutsideText.h"
#include "ServerWorld.h"
#include "login/AccountPacket.h"
#include "login/ChooseRoleMenu.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"

namespace {

using AP = AccountPacket;

// Cuts the packet head off a finished writer. LineServer::Send takes group and command as separate
// arguments, so the builders hand it the body alone.
std::vector<uint8_t> PayloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

// The registration form's rules: 6 to 16 bytes, an ASCII letter first.
bool ValidAccountName(const std::string& name) {
    // Length counts bytes, not characters. The letter test below is spelled out instead of using
    // isalpha, whose result depends on the locale and is undefined for negative char values.
    if (name.size() < 6 || name.size() > 16) return false;
    const char c = name[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

uint8_t AccountGroup::Group() const { return AP::kGroup; }

std::vector<uint8_t> AccountGroup::Greeting(uint8_t lineByte, uint16_t version, const std::vector<LineRecord>& lines) {
    // The count travels in one byte, so a longer list is cut to its first 255 records; the packet
    // size is computed from the cut count, keeping both in step.
    const size_t count = lines.size() > 255 ? 255 : lines.size();
    PacketWriter w(AP::kGroup, AP::CMD_GREETING, uint16_t(AP::kGreetRecords + AP::kLineRecordSize * count));
    // The greeting opens with four fresh random characters, drawn anew for each connection.
    const std::string key = _RandomText(4);
    w.PutBytes(0, key.data(), 4);
    w.PutU8(AP::kGreetLineByte, lineByte);
    w.PutU16(AP::kGreetVersion, version);
    w.PutU8(AP::kGreetCount, uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const size_t at = AP::kGreetRecords + AP::kLineRecordSize * i;
        w.PutText(at, AP::kLineHostWidth, lines[i].host.c_str());
        w.PutU16(at + AP::kLineRecordPort, lines[i].port);
        w.PutU16(at + AP::kLineRecordIndex, lines[i].index);
    }
    return PayloadOf(w);
}

std::vector<uint8_t> AccountGroup::AccountResult(uint8_t code, uint8_t stage, uint8_t render, uint8_t areaLock) {
    PacketWriter w(AP::kGroup, AP::CMD_LOGIN_RESULT, AP::kLoginResultSize);
    w.PutU8(AP::kResultCode, code);
    w.PutU8(AP::kResultStage, stage);
    w.PutU8(AP::kResultRender, render);
    w.PutU8(AP::kResultAreaLock, areaLock);
    return PayloadOf(w);
}

std::vector<uint8_t> AccountGroup::RegisterResult(uint8_t code, const std::string& account,
                                                  const std::string& password, const std::string& backKey) {
    // The back key is the last field and has no fixed width: the packet is sized to its length
    // plus one byte for the terminator. An empty key, as sent with a refusal, still takes that one
    // byte.
    PacketWriter w(AP::kGroup, AP::CMD_REGISTER_RESULT, uint16_t(AP::kRegBackKey + backKey.size() + 1));
    w.PutU8(AP::kResultCode, code);
    w.PutText(AP::kRegAccount, AP::kRegAccountWidth, account.c_str());
    w.PutText(AP::kRegPassword, AP::kPasswordWidth, password.c_str());
    w.PutText(AP::kRegBackKey, backKey.size() + 1, backKey.c_str());
    return PayloadOf(w);
}

std::vector<uint8_t> AccountGroup::RoleList(const std::vector<TestStore::Role>& roles, bool showChoice) {
    // The same capped count sizes the packet, fills the count byte and bounds the loop, so roles
    // beyond kMaxRoles are left out and never written past the end.
    const size_t count = roles.size() > size_t(ACCOUNT_SIMPLEINFOS_Data::kMaxRoles) ? ACCOUNT_SIMPLEINFOS_Data::kMaxRoles
                                                                                   : roles.size();
    PacketWriter w(AP::kGroup, AP::CMD_ROLE_LIST, uint16_t(ACCOUNT_SIMPLEINFOS_Data::kRecords + ACCOUNT_SIMPLEINFO::kSize * count));
    // One byte carries both the number of roles and the choice flag, which is added on top of the
    // count. With no roles the flag is dropped and the byte is plain 0, as there is nothing to
    // choose.
    w.PutU8(ACCOUNT_SIMPLEINFOS_Data::kCount,
            uint8_t(count + (showChoice && count ? ACCOUNT_SIMPLEINFOS_Data::kShowChoice : 0)));
    for (size_t i = 0; i < count; ++i) {
        const size_t at = ACCOUNT_SIMPLEINFOS_Data::kRecords + ACCOUNT_SIMPLEINFO::kSize * i;
        w.PutU32(at + ACCOUNT_SIMPLEINFO::kId, roles[i].id);
        w.PutU8(at + ACCOUNT_SIMPLEINFO::kLevel, roles[i].level);
        w.PutU8(at + ACCOUNT_SIMPLEINFO::kJob, roles[i].job);
        w.PutU8(at + ACCOUNT_SIMPLEINFO::kCountry, roles[i].country);
        w.PutU8(at + ACCOUNT_SIMPLEINFO::kSex, roles[i].sex);
        w.PutText(at + ACCOUNT_SIMPLEINFO::kName, ACCOUNT_SIMPLEINFO::kNameWidth, roles[i].name.c_str());
    }
    return PayloadOf(w);
}

std::vector<uint8_t> AccountGroup::Notice(uint16_t server, const std::string& text) {
    PacketWriter w(AP::kGroup, AP::CMD_NOTICE, uint16_t(AP::kNoticeText + text.size() + 1));
    w.PutU16(AP::kNoticeServer, server);
    w.PutText(AP::kNoticeText, text.size() + 1, text.c_str());
    return PayloadOf(w);
}

std::vector<uint8_t> AccountGroup::LineStates(const std::vector<uint32_t>& values) {
    // Two parts: a 16-bit count, then four bytes per line. Five lines take kLineStateValues + 20
    // bytes.
    PacketWriter w(AP::kGroup, AP::CMD_LINE_STATES, uint16_t(AP::kLineStateValues + 4 * values.size()));
    w.PutU16(AP::kLineStateCount, uint16_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) w.PutU32(AP::kLineStateValues + 4 * i, values[i]);
    return PayloadOf(w);
}

bool AccountGroup::AreaAllowed(int areaLock, int lineIndex) {
    const int area = lineIndex / 100;
    if (areaLock == 0) return area >= 1 && area <= 10;
    if (areaLock == 1) return area > 10;
    return true;
}

std::string AccountGroup::_RandomText(size_t length) {
    // The alphabet leaves out I, O, l, o, 0 and 1, which are easily confused when read. It has 56
    // characters; the modulo below subtracts one from sizeof to skip the terminating zero. A byte
    // of 200 gives index 32, the letter i.
    static const char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    std::string text(length, 'a');
    std::vector<unsigned char> bytes(length);
    if (length && RAND_bytes(bytes.data(), int(length)) != 1) return text;
    for (size_t i = 0; i < length; ++i) text[i] = kChars[bytes[i] % (sizeof kChars - 1)];
    return text;
}

void AccountGroup::OnConnect(LineServer& line, Session& session) {
    // Only a gateway advertises lines, and it leaves out other gateways; a client connecting to a
    // game line gets the same greeting with a count of 0. The loopback host means the listed lines
    // are reachable only from the machine they run on.
    std::vector<LineRecord> records;
    if (line.IsGateway())
        for (const auto& server : line.World().Servers())
            if (!server->IsGateway())
                records.push_back(LineRecord{"127.0.0.1", server->Port(), uint16_t(server->Index())});
    line.Send(session, AP::kGroup, AP::CMD_GREETING, Greeting(kLineByteOk, AP::kClientVersion, records));
}

ProtocolGroup::Answer AccountGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case AP::CMD_ACCOUNT:
        return _Account(line, session, r);
    case AP::CMD_TOKEN_LOGIN:
    case AP::CMD_LONG_TOKEN_LOGIN:
        return _TokenLogin(line, session, r);
    case AP::CMD_FIRST_START: {
        PacketReader reader(r.payload.data(), r.payload.size());
        // Values are read first and judged afterwards: IsShort tells whether the payload ended too
        // early, so the platform is not used before that check.
        const uint32_t platform = reader.U32(0);
        if (reader.IsShort()) return Answer::Malformed;
        line.World().Log("account: first start of an installation, platform %u", unsigned(platform));
        return Answer::Handled;
    }
    case AP::CMD_GAME_LOGIN:
        return _GameLogin(line, session, r);
    case AP::CMD_ENTER_GAME:
        return _EnterGame(line, session, r);
    default:
        return Answer::Unknown;
    }
}

void AccountGroup::_SendLineInfo(LineServer& line, Session& session) {
    ServerWorld& world = line.World();
    // Becomes the index of the first game line in the world's order, whose notice is shown. It
    // stays 0 when the world has gateways only, and the state list is then empty.
    uint16_t first = 0;
    std::vector<uint32_t> states;
    for (const auto& server : world.Servers()) {
        if (server->IsGateway()) continue;
        if (first == 0) first = uint16_t(server->Index());
        // State 1 while someone plays there, 0 when the line is empty.
        states.push_back(uint32_t(server->Index()) << 16 | (server->LiveClients() > 0 ? 1u : 0u));
    }
    line.Send(session, AP::kGroup, AP::CMD_NOTICE, Notice(first, world.Store().Notice(first)));
    line.Send(session, AP::kGroup, AP::CMD_LINE_STATES, LineStates(states));
}

uint8_t AccountGroup::_LoginCode(TestStore::Login result) {
    // Translates the store's verdict into the wire code. Success goes through the default branch,
    // so a new kind of refusal in the enum needs its own case here, or it would be answered as OK.
    switch (result) {
    case TestStore::Login::NoAccount: return AP::RESULT_NO_ACCOUNT;
    case TestStore::Login::WrongPassword: return AP::RESULT_WRONG_PASSWORD;
    case TestStore::Login::Banned: return AP::RESULT_BANNED;
    default: return AP::RESULT_OK;
    }
}

// Every request that hashes a password is answered through the line's deferred work: the
// hashing runs on the world's workers, the answer on the line's thread.
ProtocolGroup::Answer AccountGroup::_Account(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader reader(r.payload.data(), r.payload.size());
    const std::string account = reader.Text(0, AP::kAccountWidth);
    const std::string password = reader.Text(20, AP::kPasswordWidth);
    const uint8_t mode = reader.U8(36);
    // Checks the full size as well as the reads, so a payload that reaches the mode byte at offset
    // 36 but ends before kAccountSize is still malformed. Modes above MODE_REGISTER stop here,
    // which leaves the code below with login and the two kinds of registration.
    if (reader.IsShort() || r.payload.size() < AP::kAccountSize || mode > AP::MODE_REGISTER) return Answer::Malformed;
    ServerWorld& world = line.World();
    if (!line.IsGateway()) {
        world.Log("account: request of mode %u on a game line, dropped", unsigned(mode));
        return Answer::Handled;
    }
    // The closures capture this pointer and copies of the strings, not the request, because they
    // run after this method has returned. The line itself must outlive its deferred work. The
    // session is not captured either: the finishing step receives it as an argument.
    LineServer* on = &line;
    // No account has a name of broken or control bytes: such a login is an unknown account.
    const bool cleanName = OutsideText::IsCleanGbk(account);
    if (mode == AP::MODE_LOGIN) {
        line.Defer(session, [on, account, password, cleanName]() -> LineServer::Finish {
            ServerWorld& world = on->World();
            TestStore::Account found;
            const uint8_t code = cleanName ? _LoginCode(world.Store().CheckLogin(account, password, &found))
                                           : uint8_t(AP::RESULT_NO_ACCOUNT);
            world.Log("account: login of \"%s\": result %u", OutsideText::ForLog(account).c_str(), unsigned(code));
            // Second half of the login, run with the session at hand. On success the session is
            // filled and the line information goes out before the result; a refused login leaves
            // the session as it was and gets the result alone.
            return [on, account, found, code](Session& session) {
                if (code == AP::RESULT_OK) {
                    session.accountId = found.id;
                    session.account = account;
                    _SendLineInfo(*on, session);
                }
                on->Send(session, AP::kGroup, AP::CMD_LOGIN_RESULT,
                         AccountResult(code, 0, 0, WireAreaLock(found.areaLock)));
            };
        });
        return Answer::Handled;
    }
    // Serves both registration modes. The order of the branches matters: the name check precedes
    // any store access, and the quick mode's existing account is tried before the length rules, so
    // those apply to new accounts only. A quick registration needs six bytes of name and password;
    // a form registration must also satisfy ValidAccountName.
    line.Defer(session, [on, account, password, mode, cleanName]() -> LineServer::Finish {
        ServerWorld& world = on->World();
        TestStore& store = world.Store();
        TestStore::Account found;
        uint8_t code = AP::RESULT_OK;
        if (!cleanName) {
            code = AP::RESULT_NO_ACCOUNT;  // the answer to every name the forms would not send
        } else if (mode == AP::MODE_QUICK_REGISTER && store.FindAccount(account, nullptr)) {
            // The installation registered before: its own password logs it in again.
            if (store.CheckLogin(account, password, &found) != TestStore::Login::Ok) code = AP::RESULT_ACCOUNT_TAKEN;
        } else if (account.size() < 6 || password.size() < 6 ||
                   (mode == AP::MODE_REGISTER && !ValidAccountName(account))) {
            code = AP::RESULT_NO_ACCOUNT;
        } else if (!store.CreateAccount(account, password, -1, _RandomText(16)) ||
                   !store.FindAccount(account, &found)) {
            code = AP::RESULT_ACCOUNT_TAKEN;
        }
        world.Log("account: %s of \"%s\": result %u", mode == AP::MODE_REGISTER ? "registration" : "quick registration",
                  OutsideText::ForLog(account).c_str(), unsigned(code));
        const std::string backKey = code == AP::RESULT_OK ? _BackKeyOf(store, found) : "";
        return [on, code, found, account, password, backKey](Session& session) {
            _SendRegisterResult(*on, session, code, found, account, password, backKey);
        };
    });
    return Answer::Handled;
}

ProtocolGroup::Answer AccountGroup::_TokenLogin(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Both token commands share one layout: platform at 0, login id at 1, token from 21. They
    // differ in the token's width and the total size required.
    const bool isLong = r.cmd == AP::CMD_LONG_TOKEN_LOGIN;
    PacketReader reader(r.payload.data(), r.payload.size());
    const uint8_t platform = reader.U8(0);
    const std::string loginId = reader.Text(1, AP::kLoginIdWidth);
    const std::string token = reader.Text(21, isLong ? AP::kLongTokenWidth : AP::kTokenWidth);
    if (reader.IsShort() || r.payload.size() < (isLong ? AP::kLongTokenLoginSize : AP::kTokenLoginSize))
        return Answer::Malformed;
    ServerWorld& world = line.World();
    // Only the token's length is logged, never the token.
    world.Log("account: token login of platform %u, id \"%s\", token of %zu bytes", unsigned(platform),
              OutsideText::ForLog(loginId).c_str(), token.size());
    // A game line logs the request and sends no answer; Handled merely says that the message was
    // understood.
    if (!line.IsGateway()) return Answer::Handled;
    // The platform number is part of the name, so equal ids from two platforms stay separate
    // accounts: platform 3 with id abc becomes tp3_abc.
    const std::string account = "tp" + std::to_string(platform) + "_" + loginId;
    LineServer* on = &line;
    // The id names the account: one the store would not take is refused like a missing one.
    const bool missing = token.empty() || loginId.empty() || !OutsideText::IsCleanGbk(loginId);
    line.Defer(session, [on, account, missing]() -> LineServer::Finish {
        TestStore& store = on->World().Store();
        uint8_t code = AP::RESULT_OK;
        TestStore::Account found;
        // A fresh password per token login: the client logs in to the game line with it.
        const std::string password = _RandomText(14);
        if (missing) {
            code = AP::RESULT_WRONG_PASSWORD;
        } else if (store.FindAccount(account, &found)) {
            if (found.banned) code = AP::RESULT_BANNED;
            else if (!store.SetPassword(found.id, password)) code = AP::RESULT_WRONG_PASSWORD;
        } else if (!store.CreateAccount(account, password, -1, _RandomText(16)) ||
                   !store.FindAccount(account, &found)) {
            code = AP::RESULT_ACCOUNT_TAKEN;
        }
        const std::string backKey = code == AP::RESULT_OK ? _BackKeyOf(store, found) : "";
        return [on, code, found, account, password, backKey](Session& session) {
            _SendRegisterResult(*on, session, code, found, account, password, backKey);
        };
    });
    return Answer::Handled;
}

// A new account has its key from the start (one write fewer); one made otherwise gets it here.
std::string AccountGroup::_BackKeyOf(TestStore& store, const TestStore::Account& account) {
    if (!account.backKey.empty()) return account.backKey;
    const std::string backKey = _RandomText(16);
    store.SetBackKey(account.id, backKey);
    return backKey;
}

// An accepted account takes the session; every answer carries the code.
void AccountGroup::_SendRegisterResult(LineServer& line, Session& session, uint8_t code,
                                       const TestStore::Account& found, const std::string& account,
                                       const std::string& password, const std::string& backKey) {
    if (code == AP::RESULT_OK) {
        session.accountId = found.id;
        session.account = account;
        _SendLineInfo(line, session);
    }
    // A refusal carries empty account and password fields, so the client gets credentials back
    // only when they work. For a token login this is how it learns the generated name and
    // password.
    line.Send(session, AP::kGroup, AP::CMD_REGISTER_RESULT,
              RegisterResult(code, code == AP::RESULT_OK ? account : "", code == AP::RESULT_OK ? password : "", backKey));
}

ProtocolGroup::Answer AccountGroup::_GameLogin(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader reader(r.payload.data(), r.payload.size());
    const std::string account = reader.Text(0, AP::kAccountWidth);
    const std::string password = reader.Text(20, AP::kPasswordWidth);
    // Same field offsets as the account request, but without a mode byte.
    if (reader.IsShort() || r.payload.size() < AP::kGameLoginSize) return Answer::Malformed;
    ServerWorld& world = line.World();
    if (line.IsGateway()) {
        world.Log("account: game-line login on a gateway, dropped");
        return Answer::Handled;
    }
    LineServer* on = &line;
    const bool cleanName = OutsideText::IsCleanGbk(account);
    line.Defer(session, [on, account, password, cleanName]() -> LineServer::Finish {
        ServerWorld& world = on->World();
        TestStore::Account found;
        uint8_t code = cleanName ? _LoginCode(world.Store().CheckLogin(account, password, &found))
                                 : uint8_t(AP::RESULT_NO_ACCOUNT);
        if (code == AP::RESULT_OK && !AreaAllowed(found.areaLock, on->Index())) code = AP::RESULT_SERVER_FULL;
        world.Log("account: game login of \"%s\" on line %d: result %u", OutsideText::ForLog(account).c_str(),
                  on->Index(), unsigned(code));
        return [on, account, found, code](Session& session) {
            // Here the result goes first, with stage 1 where the gateway's login sends 0, and the
            // role list follows it. A refusal ends after the result, leaving the session without
            // an account from this attempt.
            on->Send(session, AP::kGroup, AP::CMD_LOGIN_RESULT, AccountResult(code, 1, 0, WireAreaLock(found.areaLock)));
            if (code != AP::RESULT_OK) return;
            session.accountId = found.id;
            session.account = account;
            // A player coming back chooses the role to play, even the only one; a new role
            // enters at once.
            on->Send(session, AP::kGroup, AP::CMD_ROLE_LIST,
                     RoleList(on->World().Store().ListRoles(found.id, on->Index()), true));
        };
    });
    return Answer::Handled;
}

ProtocolGroup::Answer AccountGroup::_EnterGame(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader reader(r.payload.data(), r.payload.size());
    // The role id sits at offset 4, so at least eight bytes are needed.
    const uint32_t roleId = reader.U32(4);
    if (reader.IsShort()) return Answer::Malformed;
    ServerWorld& world = line.World();
    TestStore::Role role;
    // The order of the tests counts: FindRole fills role, and the owner and line are compared only
    // once it has succeeded. An accountId of 0 means nobody has logged in on this session. A
    // refused request is logged and gets no answer.
    if (session.accountId == 0 || !world.Store().FindRole(roleId, &role) || role.accountId != session.accountId ||
        role.line != line.Index()) {
        world.Log("account: enter with role %u refused: not a role of this session on this line", unsigned(roleId));
        return Answer::Handled;
    }
    // The session knows its role, and the client has been sent the confirmation, before the world
    // is told through Entered; whatever Entered sends to this session therefore comes after
    // CMD_ENTERED.
    session.roleId = roleId;
    world.Log("account: role %u enters the game", unsigned(roleId));
    // The entered role: id at 0, name char[20] at 10.
    PacketWriter w(AP::kGroup, AP::CMD_ENTERED, 30);
    w.PutU32(0, roleId);
    w.PutText(10, 20, role.name.c_str());
    line.Send(session, AP::kGroup, AP::CMD_ENTERED, PayloadOf(w));
    world.Entered(line, session, role);
    return Answer::Handled;
}
