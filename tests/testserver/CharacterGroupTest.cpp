#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "ServerWorldFixture.h"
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

// A new name is confirmed when a new role could take it: each rename is followed by the next
// star, whose answer always comes, so every rename's answer (or none) is told apart.
TEST_F(CharacterGroupTest, ARenameIsConfirmedOnlyForANameANewRoleCouldTake) {
    struct Case {
        const char* name;
        bool confirmed;
    } cases[] = {
        {"aaa", false},
        {"bbbb", true},
        {"abcdefghijkl", true},
        {"abcdefghijklm", false},
        {"7bbbb", false},
        {"bb\r\nbb", false},
        {"bb\x1b[2J", false},
        {"bb\x80" "bb", false},                     // no GBK lead byte
        {"\xd5\xc5\xc8\xfd", true},               // 张三
    };
    int star = 11;  // the first star
    for (const Case& c : cases) {
        std::vector<uint8_t> name(CP::kRenameWidth, 0);
        std::copy(c.name, c.name + std::strlen(c.name), name.begin());
        Request(CP::REQ_RENAME, name);
        Request(CP::REQ_LIGHT_STAR, {uint8_t(star++)});
        ASSERT_TRUE(PumpUntil([&] { return !rec.got.empty() && rec.got.back().first == PP::CMD_VALUE; }));
        ASSERT_EQ(rec.got.size(), c.confirmed ? 2u : 1u) << c.name;
        if (c.confirmed) {
            EXPECT_EQ(rec.got[0].first, PP::CMD_RENAMED);
        }
        rec.got.clear();
    }
    Request(CP::REQ_RENAME, {1, 2});        // shorter than its field: malformed
    Request(CP::REQ_FISH_RESULT, {1});      // shorter than its five bytes
    Request(CP::REQ_LIGHT_STAR, {uint8_t(star)});
    ASSERT_TRUE(PumpUntil([&] { return !rec.got.empty(); }));
    EXPECT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(line->LiveClients(), 1);
}

}  // namespace
