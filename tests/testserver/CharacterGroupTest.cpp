#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CharacterGroup.h"
#include "RawGameClient.h"
#include "ServerWorldFixture.h"
#include "StoreKeeper.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CharacterPacket.h"
#include "state/PlayerPacket.h"
#include "support/PacketPump.h"

namespace {

namespace PP = PlayerPacket;
namespace CP = CharacterPacket;

// The player-group replies the client gets, with their payloads.
struct Replies : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == PP::kGroup) {
            got.push_back({p->byCmd, std::vector<uint8_t>(p->data, p->data + p->wSize)});
        }
        return 1;
    }
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> got;
};

class CharacterGroupTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        world->AddDefaultGroups();
        StartWorld();
        line = Line();
        g_packetCenter.ConnectServer("127.0.0.1", line->Port());
        ASSERT_TRUE(PumpUntil([&] { return g_packetCenter.byLink == 1; }));
    }
    // Sends a request and waits until the line has read it.
    void Request(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketWriter w(PP::kGroup, cmd, uint16_t(payload.size()));
        if (!payload.empty()) w.PutBytes(0, payload.data(), payload.size());
        rec.SendPacket(w.Packet());
        ASSERT_TRUE(line->Server().WaitForRequest(PP::kGroup, cmd, ++sent[cmd]));
    }

    LineServer* line = nullptr;
    Replies rec;
    std::map<uint8_t, size_t> sent;
};

TEST_F(CharacterGroupTest, OnlyTheNextStarIsLitAndReported) {
    Request(CP::REQ_LIGHT_STAR, {13});
    Request(CP::REQ_LIGHT_STAR, {11});
    Request(CP::REQ_LIGHT_STAR, {12});
    ASSERT_TRUE(PumpUntil([&] { return rec.got.size() >= 2; }));
    ASSERT_EQ(rec.got.size(), 2u);
    EXPECT_EQ(rec.got[0].first, PP::CMD_VALUE);
    EXPECT_EQ(rec.got[0].second, (std::vector<uint8_t>{PP::VAL_STAR_LEVEL, 11, 0, 0, 0}));
    EXPECT_EQ(rec.got[1].second, (std::vector<uint8_t>{PP::VAL_STAR_LEVEL, 12, 0, 0, 0}));
}

// A rename costs a rename card and renames the role in the store: a name a new role could not
// take is answered by nothing, one another role has by the creation's "taken" error, and a
// role without a card keeps its name. Each rename is followed by the next star, whose answer
// always comes, so every rename's answer (or none) is told apart.
TEST_F(CharacterGroupTest, ARenameTakesACardAndRenamesTheRoleInTheStore) {
    const TestStore::Role me = AddRole("walker01", "Walker");
    AddRole("other01", "Taken1");
    StoreKeeper::Order order;
    std::string said;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", order));
    ASSERT_TRUE(StoreKeeper::ParseItem("45016:3", order));
    ASSERT_TRUE(StoreKeeper::Apply(world->Store(), order, said)) << said;
    RawGameClient client;
    ASSERT_TRUE(client.Enter(Port(), "walker01", kPassword, me.id));
    struct Case {
        const char* name;
        int answer;  // the command answered, -1 for none
        const char* kept;
    } cases[] = {
        {"aaa", -1, "Walker"},
        {"bbbb", PP::CMD_RENAMED, "bbbb"},
        {"abcdefghijkl", PP::CMD_RENAMED, "abcdefghijkl"},
        {"abcdefghijklm", -1, "abcdefghijkl"},
        {"7bbbb", -1, "abcdefghijkl"},
        {"bb\r\nbb", -1, "abcdefghijkl"},
        {"bb\x1b[2J", -1, "abcdefghijkl"},
        {"bb\x80" "bb", -1, "abcdefghijkl"},              // no GBK lead byte
        {"Taken1", PP::CMD_ROLE_ERROR, "abcdefghijkl"},
        {"\xd5\xc5\xc8\xfd", PP::CMD_RENAMED, "\xd5\xc5\xc8\xfd"},  // 张三, with the last card
        {"Walker", PP::CMD_TIP, "\xd5\xc5\xc8\xfd"},   // no card left
    };
    const auto isAnswer = [](const RawGameClient::Packet& p) {
        return p.group == PP::kGroup && (p.cmd == PP::CMD_RENAMED || p.cmd == PP::CMD_ROLE_ERROR || p.cmd == PP::CMD_TIP);
    };
    int star = 11;  // the first star
    for (const Case& c : cases) {
        const size_t before = client.Received().size();
        std::vector<uint8_t> name(CP::kRenameWidth, 0);
        std::copy(c.name, c.name + std::strlen(c.name), name.begin());
        ASSERT_TRUE(client.Send(PP::kGroup, CP::REQ_RENAME, name));
        const uint8_t lit = uint8_t(star++);
        ASSERT_TRUE(client.Send(PP::kGroup, CP::REQ_LIGHT_STAR, {lit}));
        ASSERT_TRUE(client.WaitPacket([&](const RawGameClient::Packet& p) {
            return p.group == PP::kGroup && p.cmd == PP::CMD_VALUE && p.payload.size() > 1 &&
                   p.payload[0] == PP::VAL_STAR_LEVEL && p.payload[1] == lit;
        }));
        const std::vector<RawGameClient::Packet> got = client.Received();
        std::vector<int> answers;
        for (size_t i = before; i < got.size(); ++i)
            if (isAnswer(got[i])) answers.push_back(got[i].cmd);
        EXPECT_EQ(answers, c.answer < 0 ? std::vector<int>{} : std::vector<int>{c.answer}) << c.name;
        TestStore::Role stored;
        ASSERT_TRUE(world->Store().FindRole(me.id, &stored));
        EXPECT_EQ(stored.name, c.kept) << c.name;
    }
    std::vector<TestStore::BagItem> bag;
    ASSERT_TRUE(world->Store().FindBag(me.id, &bag));
    for (const TestStore::BagItem& item : bag) EXPECT_NE(item.base, CharacterGroup::kRenameCard);
}

TEST_F(CharacterGroupTest, ShortRequestsAreDroppedAndTheLineStays) {
    Request(CP::REQ_RENAME, {1, 2});        // shorter than its field: malformed
    Request(CP::REQ_FISH_RESULT, {1});      // shorter than its five bytes
    Request(CP::REQ_LIGHT_STAR, {11});
    ASSERT_TRUE(PumpUntil([&] { return !rec.got.empty(); }));
    EXPECT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(line->LiveClients(), 1);
}

}  // namespace
