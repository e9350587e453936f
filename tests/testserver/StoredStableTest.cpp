#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "PetGroup.h"
#include "StoredRoles.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/SlavePacket.h"
#include "support/TempDir.h"

namespace {

namespace SP = SlavePacket;
using Bytes = std::vector<uint8_t>;
using Records = std::map<uint32_t, Bytes>;  // by pet or mount id

// GBK: "小火狐", the starting pet's name.
const char kFoxName[] = "\xd0\xa1\xbb\xf0\xba\xfc";

Bytes u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The whole records of the list packets (a count, then records of the size) a client was
// sent, then the single records (CMD_ONE or CMD_HORSE_ONE) after them, the last of each id.
Records recordsOf(RawGameClient& client, uint8_t listCmd, uint8_t oneCmd, size_t size) {
    Records out;
    for (const RawGameClient::Packet& p : client.Received()) {
        if (p.group != SP::kGroup) continue;
        if (p.cmd == oneCmd && p.payload.size() == size) {
            out[PacketReader(p.payload.data(), p.payload.size()).U32(4)] = p.payload;
        } else if (p.cmd == listCmd) {
            PacketReader in(p.payload.data(), p.payload.size());
            const uint32_t n = in.U32(0);
            for (size_t i = 0; i < n && 4 + (i + 1) * size <= p.payload.size(); ++i) {
                const auto at = p.payload.begin() + long(4 + i * size);
                out[in.U32(4 + i * size + 4)] = Bytes(at, at + long(size));
            }
        }
    }
    return out;
}

Records pets(RawGameClient& c) { return recordsOf(c, SP::CMD_LIST, SP::CMD_ONE, SP::kPetRecordSize); }
Records horses(RawGameClient& c) { return recordsOf(c, SP::CMD_HORSE_LIST, SP::CMD_HORSE_ONE, SP::kHorseRecordSize); }

std::string nameOf(const Bytes& record) { return PacketReader(record.data(), record.size()).Text(8, 20); }

}  // namespace

class StoredStableTest : public StoredRoles {};

TEST_F(StoredStableTest, PetsAndMountsComeBackAsLeftAtTheNextEntryAndAfterARestart) {
    EnterRaw(riderRaw, "rider01", rider);
    const Records first = pets(riderRaw);
    ASSERT_EQ(first.size(), 1u);
    const uint32_t fox = first.begin()->first;
    EXPECT_EQ(nameOf(first.begin()->second), kFoxName);
    const Records firstHorses = horses(riderRaw);
    ASSERT_EQ(firstHorses.size(), 1u);
    const uint32_t horse = firstHorses.begin()->first;
    ASSERT_EQ(riderRaw.ReceivedOf(SP::kGroup, SP::CMD_HORSE_EQUIP).size(), 1u);

    // The fox renamed, a pet summoned, the mount fed ten big foods (200: level 2 with 150
    // over) and taken off.
    PacketWriter rename(SP::kGroup, SP::CMD_RENAME, 24);
    rename.PutU32(0, fox);
    rename.PutText(4, 20, "Foxy");
    ASSERT_TRUE(riderRaw.Send(rename));
    ASSERT_TRUE(riderRaw.Send(SP::kGroup, SP::CMD_GET_PET, u32(1)));
    PacketWriter feed(SP::kGroup, SP::CMD_HORSE_FEED, 9);
    feed.PutU32(0, horse);
    feed.PutU8(4, 1);
    feed.PutU32(5, 10);
    ASSERT_TRUE(riderRaw.Send(feed));
    ASSERT_TRUE(riderRaw.Send(SP::kGroup, SP::CMD_HORSE_WEAR, u32(horse)));
    Settled(riderRaw);
    const Records kept = pets(riderRaw);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(nameOf(kept.at(fox)), "Foxy");
    ASSERT_EQ(riderRaw.ReceivedOf(SP::kGroup, SP::CMD_HORSE_EQUIP).size(), 2u);

    for (const char* when : {"next entry", "after a restart"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart")
            Restart();
        else
            Leave(riderRaw, rider);
        EnterRaw(riderRaw, "rider01", rider);
        EXPECT_EQ(pets(riderRaw), kept);
        const Records mounts = horses(riderRaw);
        ASSERT_EQ(mounts.size(), 1u);
        ASSERT_EQ(mounts.begin()->first, horse);
        PacketReader in(mounts.begin()->second.data(), SP::kHorseRecordSize);
        EXPECT_EQ(in.U8(33), 2);
        EXPECT_EQ(in.I32(34), 150);
        // Taken off, it stays off.
        EXPECT_TRUE(riderRaw.ReceivedOf(SP::kGroup, SP::CMD_HORSE_EQUIP).empty());
    }
    // The next summon gets a number no kept pet has.
    ASSERT_TRUE(riderRaw.Send(SP::kGroup, SP::CMD_GET_PET, u32(1)));
    Settled(riderRaw);
    const Records now = pets(riderRaw);
    ASSERT_EQ(now.size(), 3u);
    for (const auto& p : kept) EXPECT_EQ(now.at(p.first), p.second);

    // Sage's first entry deals its own starting pet and mount, worn.
    EnterRaw(sageRaw, "sage01", sage);
    const Records sagePets = pets(sageRaw);
    ASSERT_EQ(sagePets.size(), 1u);
    EXPECT_EQ(kept.count(sagePets.begin()->first), 0u);
    EXPECT_EQ(nameOf(sagePets.begin()->second), kFoxName);
    EXPECT_EQ(horses(sageRaw).size(), 1u);
    EXPECT_EQ(sageRaw.ReceivedOf(SP::kGroup, SP::CMD_HORSE_EQUIP).size(), 1u);
}

// A store file written before pets and mounts were kept opens with its roles, which get
// their starting ones once; whatever is stored comes back field by field and goes with its role.
TEST(StableStoreTest, AnOlderStoreFileOpensAndKeepsEveryFieldFromThenOn) {
    TempDir dir;
    TestStore::Role role;
    {
        TestStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        ASSERT_TRUE(store.CreateAccount("old01", "secret99"));
        TestStore::Account account;
        ASSERT_TRUE(store.FindAccount("old01", &account));
        role.accountId = account.id;
        role.line = 101;
        role.name = "Old";
        ASSERT_TRUE(store.AddRole(role));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/" + TestStore::kFileName).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE role_pets; DROP TABLE role_horses; DROP TABLE role_stables", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    TestStore::Stable stable;
    for (uint32_t id : {7u, 3u}) {
        TestStore::Pet p;
        p.id = id;
        p.name = kFoxName;
        p.base = int32_t(id);
        p.level = 9;
        p.variat = 2;
        p.exp = 70;
        p.hp = 250;
        p.life = 90;
        p.strengthen[5] = 4;
        p.skills[0] = 501;
        p.skillLvs[0] = 3;
        stable.pets.push_back(p);
    }
    TestStore::Horse h;
    h.id = 8;
    h.name = "Dun";
    h.level = 80;
    h.exp = -1;
    h.devour = 300;
    h.cult[6] = 130;
    h.pending[0] = -10;
    h.pending[6] = 1;
    stable.horses.push_back(h);
    stable.worn = 8;
    stable.nextId = 12;
    stable.mode = 3;
    {
        TestStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        EXPECT_FALSE(store.FindStable(role.id, nullptr));
        EXPECT_FALSE(store.SaveStable(role.id + 1, stable));
        ASSERT_TRUE(store.SaveStable(role.id, stable));
    }
    TestStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_FALSE(store.FindStable(role.id + 1, nullptr));
    TestStore::Stable back;
    ASSERT_TRUE(store.FindStable(role.id, &back));
    ASSERT_EQ(back.pets.size(), 2u);
    // In the order the role got them, every field as it was.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(PetGroup::PetRecord(role.id, back.pets[i]), PetGroup::PetRecord(role.id, stable.pets[i]));
        EXPECT_EQ(back.pets[i].name, kFoxName);
    }
    ASSERT_EQ(back.horses.size(), 1u);
    EXPECT_EQ(PetGroup::HorseRecord(role.id, back.horses[0]), PetGroup::HorseRecord(role.id, h));
    EXPECT_EQ(std::vector<int32_t>(back.horses[0].pending, back.horses[0].pending + 7),
              std::vector<int32_t>(h.pending, h.pending + 7));
    EXPECT_EQ(back.worn, 8u);
    EXPECT_EQ(back.nextId, 12u);
    EXPECT_EQ(back.mode, 3);
    // Released to the last, they stay released; a deleted role takes them along.
    ASSERT_TRUE(store.SaveStable(role.id, TestStore::Stable()));
    ASSERT_TRUE(store.FindStable(role.id, &back));
    EXPECT_TRUE(back.pets.empty() && back.horses.empty());
    ASSERT_TRUE(store.DeleteRole(role.accountId, role.id));
    EXPECT_FALSE(store.FindStable(role.id, nullptr));
}
