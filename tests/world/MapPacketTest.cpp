/*
 * Builds map-group packets byte by byte, hands them to the map's packet handler and checks what
 * they leave in the map's objects, the player record, the skill bar and the effect lists. A packet
 * travels from a builder such as MonsterIn, or a chain of Bytes or Fields, through Send into
 * PacketProcess, and the test then looks the object up by kind and id. The fixture supplies small
 * config tables, a player record behind the global pChar and a clock that the tests advance
 * themselves. An object has to be announced before a later command can change it, so tests start
 * with an announcement or with Me(). Checks on the numbers themselves use offsets and command
 * values written out here, so that both sides cannot share one mistake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "data/CfgObjSkin.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"
#include "support/WaitFor.h"
#include "core/xnList.h"
#include "data/EnemyBaseCfg.h"
#include "data/RandNameConfig.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/StateCenter.h"
#include "state/StatePackets.h"
#include "state/UserData.h"
#include "world/MObjActCtrl.h"
#include "world/MapPacket.h"
#include "world/ParticleCenter.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/hud/MainMenu.h"

namespace MP = MapPacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ACT_SKILLS = 20;
constexpr uint8_t CMD_ADD_STATE = 10;
constexpr uint8_t CMD_ATTRS = 34;
constexpr uint8_t CMD_BAN = 29;
constexpr uint8_t CMD_CAMP = 38;
constexpr uint8_t CMD_ENTER_MAP = 7;
constexpr uint8_t CMD_FURY = 26;
constexpr uint8_t CMD_HEAL = 37;
constexpr uint8_t CMD_HIT = 13;
constexpr uint8_t CMD_HP = 12;
constexpr uint8_t CMD_HP_MAX = 32;
constexpr uint8_t CMD_JUMP = 19;
constexpr uint8_t CMD_LEAVE = 6;
constexpr uint8_t CMD_LINE3 = 39;
constexpr uint8_t CMD_LOOK = 18;
constexpr uint8_t CMD_MANA = 21;
constexpr uint8_t CMD_MODE = 42;
constexpr uint8_t CMD_MONSTER_AI = 3;
constexpr uint8_t CMD_MONSTER_IN = 0;
constexpr uint8_t CMD_MONSTER_IN2 = 31;
constexpr uint8_t CMD_OWNER = 24;
constexpr uint8_t CMD_PARTNER = 40;
constexpr uint8_t CMD_PET_AI = 4;
constexpr uint8_t CMD_PET_IN = 1;
constexpr uint8_t CMD_PLAYER_AI = 5;
constexpr uint8_t CMD_PLAYER_IN = 2;
constexpr uint8_t CMD_REMOVE_STATE = 11;
constexpr uint8_t CMD_RESET_CD = 35;
constexpr uint8_t CMD_RUSH = 27;
constexpr uint8_t CMD_SPEED = 23;
constexpr uint8_t CMD_STATES = 9;
constexpr uint8_t CMD_TITLE = 22;
constexpr uint8_t CMD_VIP = 36;
// Four id bytes, one command byte and four parameter bytes. The AI test cuts a payload to one byte
// less than this to show that a short command is ignored.
constexpr size_t kAiCmdSize = 9;
constexpr uint8_t kGroup = 101;
}  // namespace wire

namespace {

// The texts are spelled as byte escapes, two bytes to a Chinese character, because the game's
// strings are compared byte for byte and must not depend on the encoding of this source file.
const char kPetOfMe[] = "Hero\xb5\xc4\xb3\xe8\xce\xef";            // "Hero的宠物"
const char kSomeonesPet[] = "\xcd\xe6\xbc\xd2\xb5\xc4\xb3\xe8\xce\xef";  // "玩家的宠物"
const char kCommoner[] = "\xc6\xbd\xc3\xf1";                      // "平民"

// The record of a monster coming into view (command 0).
Bytes MonsterIn(uint32_t id, uint16_t type, int32_t hp, uint16_t x, uint16_t y, std::vector<uint16_t> states = {},
                const std::string& title = "") {
    // The fixed part is 54 bytes: 31 bytes of numbers, 22 of title and the state count at offset
    // 53. Each state adds two bytes from offset 54 on. Speed 150, camp 2 and mode 1 are constants
    // that the tests expect back.
    Bytes b;
    b.u32(id).u16(type).i32(hp).u16(x).u16(y).u8(0).u16(150).u32(0).u32(0).u16(2).u8(1).u8(0).u8(0).u8(0);
    b.text(title, 22).u8(uint32_t(states.size()));
    for (uint16_t s : states) b.u16(s);
    return b;
}

// Gives a record of 111 bytes whose last byte is the state count, here 0. Position (500, 600), hp
// 300 of 400, speed 180, skins 1011 and 2011, level 33, job 2, mode 2 and vip level 4 are fixed;
// callers vary only the id, the three texts and the sex.
Bytes PlayerIn(uint32_t id, const std::string& name, const std::string& title, const std::string& line3,
               uint8_t sex = 1) {
    Bytes b;
    b.u32(id).u16(500).u16(600).text(name, 16).text(title, 22).text(line3, 32).u32(0).i32(300).i32(400);
    b.u16(180).u16(1011).u16(2011).u16(0).u8(0).u32(0).u8(33).u8(sex).u8(2).u16(1).u8(2).u8(4).u8(0);
    return b;
}

// Gives 53 bytes. Unlike the other two records the state count is not the last byte: it sits at
// offset 48 and a four-byte link id follows it, so states would start at 53.
Bytes PetIn(uint32_t id, uint32_t owner) {
    Bytes b;
    b.u32(id).text("Fang", 16).u16(3001).u16(400).u16(410).i32(90).i32(100).u8(0).u16(150).u32(0).u32(owner);
    b.u8(7).u16(1).u8(0).u32(0);
    return b;
}

// The arguments pair each kind with its id, but the wire has both kinds first and then both ids,
// 18 bytes in all. In these tests phase 0 starts an attack and phase 1 brings the damage value.
Bytes Hit(uint8_t aKind, uint32_t aId, uint8_t tKind, uint32_t tId, uint16_t skill, uint8_t style, uint8_t phase,
          int32_t value) {
    return Bytes().u8(aKind).u8(tKind).u32(aId).u32(tId).u16(skill).u8(style).u8(phase).i32(value);
}

// Puts the map in a known state without a map entry, so that a test can send a single command and
// see its effect alone. The tables are owned here and live as long as one test.
class MapPacketTest : public WorldFixture {
protected:
    // The base fixture goes first because the map, the clock and the file tree used below are its
    // own. The former pChar is kept before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        WorldFixture::SetUp();
        m_prevChar = pChar;
        player = std::make_unique<UserData>();
        pChar = player.get();
        std::strcpy(player->name, "Hero");
        player->uin = 7;
        // The rows differ where the tests need it: 1001 has 800 hp, 1002 has 0 and 1003 has 300
        // for the maximum hp rule, 77 has atktype 3 for the gathering point, and 8003 lies in the
        // range of war monsters.
        Write("cfg/enemybase.txt",
              "[1001]\nname=Wolf\nskin=2001\nskinex=3001\nlv=12\nhp=800\natktype=2\ntype=1\n"
              "[1002]\nname=Boar\nskin=2002\nlv=5\nhp=0\n"
              "[1003]\nname=Bat\nskin=2003\nlv=6\nhp=300\n"
              "[1504]\nname=Crab\nskin=2004\nlv=6\n"
              "[77]\nname=Ore\natktype=3\n"
              "[8003]\nname=Guard\nlv=1\n");
        // State 5100 carries two effects, 101 and 102, which are looked for on the object that has
        // the state; 5200 gives the tests a second state to tell apart from it.
        Write("cfg/StateConfig.txt",
              "[5100]\neff=101\neffex=102\nspefftype=00000001\n[5200]\neff=103\nspefftype=00000000\n");
        // Skill 201 has a start, a flying and an end effect (11, 12, 13), an end delay of 200 ms
        // and a cooldown of 3000 ms. The 200 comes back in the tests as the start tick of the end
        // effect and as the time of a landing hit.
        Write("cfg/SkillConfig.txt",
              "[201]\ntype=1\nseff=11\nfeff=12\neeff=13\nedelay=200\nseffdir=1\nlvcnt=1\nlvcd1=3000\n"
              "[202]\ntype=1\nfeff=12\neeff=13\nlvcnt=1\nlvcd1=1000\n");
        std::filesystem::copy_file(DUSKMERE_FIXTURES "/tables/cfg/RandNameCfg.txt", tree.path() + "/cfg/RandNameCfg.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        enemies = std::make_unique<EnemyBaseCfg>();
        enemies->LoadFile("cfg/enemybase.txt");
        states = std::make_unique<StateConfig>();
        states->LoadFile("cfg/StateConfig.txt");
        skills = std::make_unique<SkillConfig>();
        skills->LoadFile("cfg/SkillConfig.txt");
        names = std::make_unique<RandNameConfig>();
        names->LoadFile("cfg/RandNameCfg.txt");
        // Set by hand instead of through a map entry. Id 60 is what new objects are stamped with
        // and what a leave command has to name; index 3 keeps the tests off index 9, where
        // monsters take the team's level.
        map->mapId = 60;
        map->mapIndex = 3;
        // Appear effects only after the first second on the map.
        clock.advanceMs(2000);
    }
    // The tables go in the reverse order of their creation and the base fixture last, since the
    // map it owns has to outlive what the tests hung on it.
    void TearDown() override {
        names.reset();
        skills.reset();
        states.reset();
        enemies.reset();
        player.reset();
        pChar = m_prevChar;
        WorldFixture::TearDown();
    }
    // Creates the folders on the way and replaces a file of the same name, so a test can write its
    // own table over an earlier one.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(tree.path() + "/" + rel).parent_path());
        std::ofstream(tree.path() + "/" + rel) << text;
    }
    // The packet lives only for this call, so nothing checked afterwards can rest on its bytes.
    // The result is 1 when the map took the packet, which includes payloads too short to change
    // anything, and 0 for a group that is not the map's.
    int Send(uint8_t cmd, const std::vector<uint8_t>& payload, uint8_t group = wire::kGroup) {
        PacketCopy p(group, cmd, payload);
        return map->PacketProcess(p.packet);
    }
    // Keeps the order of the list, in which new effects come last. Tests therefore look at back()
    // for what the latest command added.
    static std::vector<int> Effects(MapAIObj* o) {
        std::vector<int> v;
        for (int i = 0; i < o->effects->nCount; i++) v.push_back(static_cast<MapObjEff*>(o->effects->pItems[i])->effId);
        return v;
    }
    // An empty result means that a hit left no number to show, which is how the tests tell a
    // suppressed hit from a shown one.
    static std::vector<int> Styles(MapAIObj* o) {
        std::vector<int> v;
        for (int i = 0; i < o->pendingHits->nCount; i++) v.push_back(static_cast<MapObjHit*>(o->pendingHits->pItems[i])->style);
        return v;
    }
    // The own object: a player announced with the id map entry gave.
    MapAIObj* Me() {
        // The own id and kind are in place before the announcement, as after a real map entry. The
        // pointer is then set directly because no map update runs here to find the object by that
        // id.
        map->myId = 500;
        map->myKind = MAPOBJ_PLAYER;
        Send(wire::CMD_PLAYER_IN, PlayerIn(500, "Hero", "", ""));
        map->myObj = map->GetMapObj(MAPOBJ_PLAYER, 500);
        return map->myObj;
    }

    std::unique_ptr<UserData> player;
    std::unique_ptr<EnemyBaseCfg> enemies;
    std::unique_ptr<StateConfig> states;
    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<RandNameConfig> names;

private:
    // The global character pointer as it was before the test; not owned.
    UserData* m_prevChar = nullptr;
};

TEST_F(MapPacketTest, MonsterComesIntoViewWithItsTypeAndPacketFields) {
    // Name, skins, level and the maximum of 800 hp come from table row 1001. The current 500 hp,
    // the position, speed, camp, mode, title and states come from the packet.
    ASSERT_EQ(Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 500, 300, 320, {5100}, "Alpha")), 1);
    MapAIObj* o = map->GetMapObj(MAPOBJ_MONSTER, 11);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->mapStamp, 60);
    EXPECT_EQ(o->x, 300);
    EXPECT_EQ(o->y, 320);
    EXPECT_EQ(o->hp, 500);
    EXPECT_EQ(o->maxHp, 800);
    EXPECT_EQ(o->speed, 150);
    EXPECT_EQ(o->skins[MSKIN_BODY], 2001);
    EXPECT_EQ(o->skins[MSKIN_WEAPON], 3001);
    EXPECT_EQ(o->level, 12);
    EXPECT_STREQ(o->name, "Wolf");
    EXPECT_STREQ(o->title, "Alpha");
    EXPECT_EQ(o->camp, 2);
    EXPECT_EQ(o->mode, 1);
    EXPECT_EQ(o->isBoss, 1);
    EXPECT_EQ(o->typeId, 1001u);
    EXPECT_EQ(o->typeRecord, enemies->GetEnemyBase(1001));
    EXPECT_EQ(o->states->CheckState(5100), 1);
    EXPECT_EQ(Effects(o), (std::vector<int>{101, 102}));  // no appear effect: outside the view

    // A repeated announcement updates the same object and replaces its states.
    Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 400, 310, 320, {5200}));
    // Still one object, so the pointer taken before remains the right one and the checks below
    // read through it without a new lookup.
    EXPECT_EQ(map->monsters->objList->nCount, 1);
    EXPECT_EQ(o->hp, 400);
    EXPECT_EQ(o->states->CheckState(5100), 0);
    EXPECT_EQ(o->states->CheckState(5200), 1);
    EXPECT_STREQ(o->title, "Alpha");  // an empty line leaves the old one
}

TEST_F(MapPacketTest, MonsterMaximumHpFromTypeOrPacket) {
    struct Case { uint16_t type; int32_t hp; int32_t maxHp; } cases[] = {
        {1002, 500, 500},  // the type gives 0
        {1003, 500, 500},  // the type's 300 is raised to the packet's hp
        {1001, 500, 800},
    };
    uint32_t id = 20;
    // The maximum is the larger of the row's hp and the packet's: 0 and 500 give 500, 300 and 500
    // give 500, 800 and 500 give 800. A fresh id for each case makes a new object, so no maximum
    // is carried over from the case before.
    for (const Case& c : cases) {
        Send(wire::CMD_MONSTER_IN, MonsterIn(++id, c.type, c.hp, 0, 0));
        MapAIObj* o = map->GetMapObj(MAPOBJ_MONSTER, id);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->maxHp, c.maxHp) << c.type;
    }
}

TEST_F(MapPacketTest, UnknownMonsterTypeIsDropped) {
    // Type 4242 has no table row. The packet still counts as taken, hence the 1, but no object is
    // made from it.
    EXPECT_EQ(Send(wire::CMD_MONSTER_IN, MonsterIn(11, 4242, 500, 0, 0)), 1);
    EXPECT_EQ(map->monsters->objList->nCount, 0);
}

TEST_F(MapPacketTest, EnterViewRecordsNeedTheirFixedPartAndReadOnlyWholeStates) {
    struct Case { uint8_t cmd; Bytes bytes; size_t fixed; MapObjManager* manager; };
    std::vector<Case> cases = {
        {wire::CMD_MONSTER_IN, MonsterIn(1, 1001, 10, 0, 0), MP::MonsterIn::kStates, map->monsters},
        {wire::CMD_PET_IN, PetIn(1, 0), MP::PetIn::kStates, map->pets},
        {wire::CMD_PLAYER_IN, PlayerIn(1, "A", "", ""), MP::PlayerIn::kStates, map->players},
    };
    for (Case& c : cases) {
        // Without states a built record ends exactly where the layout says the states begin: 54
        // bytes for a monster, 53 for a pet, 111 for a player. This has to hold first, or the cut
        // below would not be one byte short.
        ASSERT_EQ(c.bytes.size(), c.fixed) << int(c.cmd);
        Bytes shorter = c.bytes;
        shorter.cut(c.fixed - 1);
        EXPECT_EQ(Send(c.cmd, shorter), 1);
        EXPECT_EQ(c.manager->objList->nCount, 0) << int(c.cmd);
        // Five states announced, one and a half in the payload: the whole one only.
        std::vector<uint8_t> counted = c.bytes;
        // Finds the state count from the end of the record. It is the last byte for monsters and
        // players; for a pet the four-byte link id comes after it, so 53 - 5 gives offset 48.
        counted[c.fixed - (c.cmd == wire::CMD_PET_IN ? 5 : 1)] = 5;
        // Little-endian: ec 13 is 0x13ec, state 5100, and 50 is only the low half of 0x1450, state
        // 5200. The announced count of 5 must not make the reader go past these three bytes or use
        // the half state.
        counted.insert(counted.end(), {0xec, 0x13, 0x50});
        EXPECT_EQ(Send(c.cmd, counted), 1);
        ASSERT_EQ(c.manager->objList->nCount, 1) << int(c.cmd);
        MapAIObj* o = static_cast<MapAIObj*>(c.manager->objList->pItems[0]);
        EXPECT_EQ(o->states->pListState->nCount, 1) << int(c.cmd);
        EXPECT_EQ(o->states->CheckState(5100), 1) << int(c.cmd);
    }
}

TEST_F(MapPacketTest, SecondMonsterFormTakesSkinsAndHpFromThePacket) {
    Bytes b;
    // In wire order: id, type, three skins, hp, maximum hp, position, AI command, level and speed,
    // followed by parameter, owner, camp and state count. There is no name in this form, so
    // "Guard" below has to come from row 8003.
    b.u32(31).u16(8003).u16(5001).u16(5002).u16(5003).i32(70).i32(90).u16(40).u16(50).u8(0).u8(44).u16(120);
    b.u32(0).u32(9).u16(1).u8(0);
    Send(wire::CMD_MONSTER_IN2, b);
    MapAIObj* o = map->GetMapObj(MAPOBJ_MONSTER, 31);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->skins[MSKIN_BODY], 5001);
    EXPECT_EQ(o->skins[MSKIN_WEAPON], 5002);
    EXPECT_EQ(o->skins[MSKIN_HORSE], 5003);
    EXPECT_EQ(o->hp, 70);
    EXPECT_EQ(o->maxHp, 90);
    EXPECT_EQ(o->mode, 0);
    EXPECT_EQ(o->ownerId, 9u);
    EXPECT_EQ(o->level, 44);  // war monsters take the packet's level
    EXPECT_STREQ(o->name, "Guard");
}

// Only the packet names another player's skins: where sheets load at once, the loader starts
// on their textures as it arrives, before any view record or sprite is made.
TEST_F(MapPacketTest, APlayersPacketStartsTheLoaderOnItsSheets) {
    std::filesystem::create_directories(tree.path() + "/skin");
    // The table written next maps 1011 to folder 1001 and 2011 to folder 3001. Those two are the
    // body and weapon skins that PlayerIn puts into its packet.
    for (const char* skin : {"1001", "3001"})
        std::filesystem::copy(std::string(DUSKMERE_GENERATED_RES "/skin/") + skin, tree.path() + "/skin/" + skin,
                              std::filesystem::copy_options::recursive);
    Write("cfg/skincfg.ini", "[1011]\nrealid=1001\npartcnt=1\n[2011]\nrealid=3001\npartcnt=1\n");
    CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
    auto* textures = engine::TextureCache::getInstance();
    const uint8_t lock = g_bySvrLockClient;
    // The run with 0 comes first on purpose. After the run with 1 the textures may still be
    // cached, and the check that nothing was loaded would then find them.
    for (uint8_t atOnce : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(atOnce));
        g_bySvrLockClient = atOnce;
        Send(wire::CMD_PLAYER_IN, PlayerIn(40 + atOnce, "Ann", "", ""));
        // Waits for the loader and lets the cache take over its results before the lookup. A
        // texture not found is then one that was not asked for, rather than one still on its way.
        ASSERT_TRUE(textures->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        textures->update();
        for (const char* tex : {"skin/1001/1.pvr.ccz", "skin/3001/1.pvr.ccz"})
            EXPECT_EQ(textures->textureForKey(tex) != nullptr, atOnce == 1) << tex;
    }
    // The lock value and the cache are shared with other tests, so the value goes back and the
    // textures that nothing holds are dropped.
    g_bySvrLockClient = lock;
    textures->removeUnusedTextures();
}

TEST_F(MapPacketTest, PlayerNamesFromThePacketOrGenerated) {
    Send(wire::CMD_PLAYER_IN, PlayerIn(40, "Ann", "Guild", "Title"));
    MapPlayer* p = static_cast<MapPlayer*>(map->GetMapObj(MAPOBJ_PLAYER, 40));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "Ann");
    EXPECT_STREQ(p->title, "Guild");
    EXPECT_STREQ(p->line3, "Title");
    EXPECT_EQ(p->hp, 300);
    EXPECT_EQ(p->maxHp, 400);
    EXPECT_EQ(p->speed, 180);
    EXPECT_EQ(p->skins[MSKIN_BODY], 1011);
    EXPECT_EQ(p->level, 33);
    EXPECT_EQ(p->sex, 1);
    EXPECT_EQ(p->job, 2);
    EXPECT_EQ(p->mode, 2);
    EXPECT_EQ(p->vipLevel, 4);

    // With an empty name the first three title bytes choose the parts of a generated one. Here
    // they are 1, 2 and 3, and the sex 0 goes with them into GetRndName below. Those bytes are no
    // readable title, so the object gets the commoner text instead.
    Send(wire::CMD_PLAYER_IN, PlayerIn(41, "", std::string("\x01\x02\x03", 3), "", 0));
    MapAIObj* q = map->GetMapObj(MAPOBJ_PLAYER, 41);
    ASSERT_NE(q, nullptr);
    const std::string expected = names->GetRndName(0, 1, 2, 3);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(std::string(q->name), expected);
    EXPECT_STREQ(q->title, kCommoner);
}

TEST_F(MapPacketTest, OverlongTextsStopAtTheSmallerOfFieldAndStore) {
    // The three texts fill their fields without a terminating zero. Name and title are kept whole
    // at 16 and 22 characters, while the third line's 32 bytes meet a store for 31 characters and
    // lose the last one.
    Send(wire::CMD_PLAYER_IN, PlayerIn(40, std::string(16, 'N'), std::string(22, 'T'), std::string(32, 'L')));
    MapAIObj* p = map->GetMapObj(MAPOBJ_PLAYER, 40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->name), std::string(16, 'N'));
    EXPECT_EQ(std::string(p->title), std::string(22, 'T'));
    EXPECT_EQ(std::string(p->line3), std::string(31, 'L'));

    // Command 22: the 22-byte text, never the id bytes that follow it.
    Send(wire::CMD_TITLE, Bytes().text(std::string(22, 'X'), 22).u32(40).u8(1));
    // The id 40 follows the text directly and its first byte is the character '('. A read that
    // looked for a zero instead of stopping at 22 bytes would add it to the title.
    EXPECT_EQ(std::string(p->title), std::string(22, 'X'));
    Send(wire::CMD_LINE3, Bytes().text(std::string(32, 'Y'), 32).u32(40).u8(1));
    EXPECT_EQ(std::string(p->line3), std::string(31, 'Y'));
    // Short: nothing changes.
    Send(wire::CMD_TITLE, Bytes().text("Z", 22).u32(40));
    // The command needs 27 bytes, 22 of text, four of id and one of kind. Without the kind it is
    // 26 bytes long and the old title stays.
    EXPECT_EQ(std::string(p->title), std::string(22, 'X'));
}

TEST_F(MapPacketTest, PetOwnerLine) {
    // Owner 7 is the uin of the player record, so the pet is recognised as the player's own and
    // its title starts with the record's name, although no player object is on the map.
    Send(wire::CMD_PET_IN, PetIn(60, 7));
    MapAIObj* mine = map->GetMapObj(MAPOBJ_PET, 60);
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(mine->name, "Fang");
    EXPECT_STREQ(mine->title, kPetOfMe);
    EXPECT_EQ(mine->level, 7);

    // Owner 999 is neither the own uin nor an announced player. No name is known for it, and the
    // title falls back to the general wording.
    Send(wire::CMD_PET_IN, PetIn(61, 999));
    MapAIObj* stray = map->GetMapObj(MAPOBJ_PET, 61);
    EXPECT_STREQ(stray->title, kSomeonesPet);
    Send(wire::CMD_OWNER, Bytes().u8(MAPOBJ_PET).u16(3).u32(61).u32(998));
    EXPECT_STREQ(stray->title, kSomeonesPet);
    EXPECT_EQ(stray->ownerId, 998u);
    EXPECT_EQ(stray->camp, 3);
    // Looking for owner 998 must not create a player for it; the list is as empty as before.
    EXPECT_EQ(map->players->objList->nCount, 0);

    // With 998 announced, the same owner command finds a name to put before the suffix.
    Send(wire::CMD_PLAYER_IN, PlayerIn(998, "Bo", "", ""));
    Send(wire::CMD_OWNER, Bytes().u8(MAPOBJ_PET).u16(3).u32(61).u32(998));
    EXPECT_STREQ(stray->title, "Bo\xb5\xc4\xb3\xe8\xce\xef");
}

TEST_F(MapPacketTest, LeaveOnlyForTheCurrentMap) {
    Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 500, 0, 0));
    // The command carries the kind, the map id and the object id. Map 61 is not the current map
    // 60, so a late leave for another map does not remove an object with the same id here.
    Send(wire::CMD_LEAVE, Bytes().u8(MAPOBJ_MONSTER).u32(61).u32(11));
    EXPECT_NE(map->GetMapObj(MAPOBJ_MONSTER, 11), nullptr);
    Send(wire::CMD_LEAVE, Bytes().u8(MAPOBJ_MONSTER).u32(60).u32(11).cut(8));
    EXPECT_NE(map->GetMapObj(MAPOBJ_MONSTER, 11), nullptr);
    Send(wire::CMD_LEAVE, Bytes().u8(MAPOBJ_MONSTER).u32(60).u32(11));
    EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, 11), nullptr);
}

TEST_F(MapPacketTest, EveryMapCommandIsTakenAndOtherGroupsAreNot) {
    // Each of these is sent without a payload and has to be taken without reading one. 200 shows
    // that an unknown number in the map's group counts as taken too.
    for (int cmd : {8, 14, 15, 16, 17, 30, 33, 41, 43, 200}) EXPECT_EQ(Send(uint8_t(cmd), {}), 1) << cmd;
    EXPECT_EQ(Send(0, {}, 50), 0);
}

TEST_F(MapPacketTest, MapEntryEntersTheMapAndFillsTheBar) {
    Bytes b;
    b.text("Hero", 16).u32(61).u16(61).u8(MAPOBJ_PLAYER).u8(0).u32(500).u16(150).u16(60);
    b.text("", 8).i32(80).i32(120).u8(3);
    // A skill record has eight bytes: slot, level, skill id and the cooldown left in ms. Slots
    // count from 0, but CheckSkillSetting answers slot plus one, so slot 2 reads as 3 and slot 5
    // as 6 below.
    b.u8(2).u8(1).u16(201).i32(0);
    b.u8(5).u8(1).u16(202).i32(4000);
    b.u8(1).u8(1);  // the third record is cut short
    // Any value other than 0 will do here; it makes the reset on map entry visible.
    player->gateFirstTick = 9;
    ASSERT_EQ(Send(wire::CMD_ENTER_MAP, b), 1);
    EXPECT_EQ(map->mapId, 61);
    EXPECT_EQ(map->mapIndex, 61);
    EXPECT_NE(map->tileData, nullptr);
    EXPECT_EQ(map->myId, 500u);
    EXPECT_EQ(map->myKind, MAPOBJ_PLAYER);
    // Map entry only gives the own id and kind. The object itself does not exist until a player
    // announcement with that id arrives, so code running in between has to cope with null.
    EXPECT_EQ(map->myObj, nullptr);
    EXPECT_EQ(player->gateFirstTick, 0u);
    EXPECT_EQ(player->atkRange, 150);
    EXPECT_EQ(player->fury, 60);
    EXPECT_EQ(player->mp, 80);
    EXPECT_EQ(player->maxMp, 120);
    SkillCenter* sc = player->skillCenter;
    EXPECT_EQ(sc->CheckSkillSetting(201), 3);
    EXPECT_EQ(sc->CheckSkillSetting(202), 6);
    EXPECT_EQ(sc->pActSkill[1], nullptr);
    // CheckUserSkill gives null while a skill is cooling down. Skill 201 was sent with 0 ms left
    // and can be used at once.
    EXPECT_EQ(sc->CheckUserSkill(202), nullptr);  // 4000 ms of cooldown left
    EXPECT_NE(sc->CheckUserSkill(201), nullptr);

    // The own object is found once the server announces it, and the camera follows it.
    Send(wire::CMD_PLAYER_IN, PlayerIn(500, "Hero", "", ""));
    map->Update();
    EXPECT_EQ(map->myObj, map->GetMapObj(MAPOBJ_PLAYER, 500));
    const int W = MapControl::ScreenW();
    // The camera puts x 500 in the middle of the screen and is then held inside the map: not below
    // 0, and not so far right that the screen would pass the map's width.
    EXPECT_EQ(map->viewLeft, std::min(std::max(500 - W / 2, 0), map->GetMapWidth() - W));

    // Too short for its fixed part: nothing changes.
    Send(wire::CMD_ENTER_MAP, Bytes().text("Hero", 16).u32(2).cut(MP::EnterMap::kSkills - 1));
    // The refused packet names map id 2, so a partial read would show here.
    EXPECT_EQ(map->mapId, 61);
}

TEST_F(MapPacketTest, HitNumbersByTheAlgorithm) {
    MapAIObj* me = Me();
    Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 500, 0, 0));
    Send(wire::CMD_MONSTER_IN, MonsterIn(12, 1001, 500, 0, 0));
    MapAIObj* wolf = map->GetMapObj(MAPOBJ_MONSTER, 11);
    MapAIObj* other = map->GetMapObj(MAPOBJ_MONSTER, 12);
    // Attacker, target, style and value decide together whether a number is queued and with which
    // style. The expected list holds the styles found on the target after that single hit.
    struct Case { MapAIObj* attacker; MapAIObj* target; uint8_t style; int32_t value; std::vector<int> styles; } cases[] = {
        {me, wolf, 1, 40, {1}},          // the own hit shows
        {me, wolf, 3, 0, {3}},           // style 3 shows a zero
        {me, wolf, 1, 0, {}},            // nothing to show
        {other, wolf, 1, 40, {99}},      // neither side is the player's: no number
        {wolf, me, 0, 40, {5}},          // a plain hit on the player is shown with style 5
    };
    // Hits left from the case before are taken out and freed first, because three cases share the
    // wolf as target and the list would otherwise grow from one to the next.
    for (const Case& c : cases) {
        while (c.target->pendingHits->nCount) delete static_cast<MapObjHit*>(c.target->pendingHits->Delete(0));
        Send(wire::CMD_HIT, Hit(c.attacker->kind, c.attacker->id, c.target->kind, c.target->id, 0, c.style, 1, c.value));
        EXPECT_EQ(Styles(c.target), c.styles) << int(c.style) << " " << c.value;
    }
    // The clock does not move during these hits, so the stored tick can be compared exactly.
    EXPECT_EQ(player->fightTick, clock.tickMs());
}

TEST_F(MapPacketTest, AttackStartPlaysOtherAttackersAndRestartsTheOwnCooldown) {
    MapAIObj* me = Me();
    Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 500, 600, 600));
    MapAIObj* wolf = map->GetMapObj(MAPOBJ_MONSTER, 11);
    // The wolf is set walking first, so that the idle command expected after the hit is really the
    // attack's doing.
    wolf->aiModel.SetCmd(MObjAIModel::CMD_WALK, 5);
    Send(wire::CMD_HIT, Hit(MAPOBJ_MONSTER, 11, MAPOBJ_PLAYER, 500, 0, 0, 0, 0));
    EXPECT_EQ(wolf->aiModel.cmd, MObjAIModel::CMD_IDLE);
    EXPECT_EQ(wolf->actState, 2);
    EXPECT_EQ(wolf->attackTarget, me);
    // The start of the attack already queues one hit time on its target, before a packet with a
    // damage value arrives.
    ASSERT_EQ(me->hitTimes->nCount, 1);

    player->skillCenter->SetActSkill(201, 1, 0, 0);
    // Stands for an own skill still waiting for the server's answer. The attack start of skill 201
    // is that answer: it clears both fields and starts the cooldown of 3000 ms, so CheckUserSkill
    // gives null.
    player->skillTick = 5;
    player->skillId = 201;
    Send(wire::CMD_HIT, Hit(MAPOBJ_PLAYER, 500, MAPOBJ_MONSTER, 11, 201, 0, 0, 0));
    EXPECT_EQ(me->actState, 0);  // the own attack is played when it is asked for
    EXPECT_EQ(player->skillTick, 0u);
    EXPECT_EQ(player->skillId, 0);
    EXPECT_EQ(player->skillCenter->CheckUserSkill(201), nullptr);
    // The skill's effects: the start effect turned by the offset, the flying and end effects.
    EXPECT_EQ(Effects(me).back(), 11);
    EXPECT_EQ(static_cast<MapObjEff*>(me->effects->pItems[me->effects->nCount - 1])->flying, 0);
    // The wolf carries effects from before this attack, so only the last two count: the flying
    // effect 12, then the end effect 13.
    std::vector<int> onWolf = Effects(wolf);
    ASSERT_GE(onWolf.size(), 2u);
    EXPECT_EQ(onWolf[onWolf.size() - 2], 12);
    EXPECT_EQ(onWolf.back(), 13);
    // The end effect is queued at once but starts 200 ms later, the edelay of skill 201, which
    // leaves the flying effect time to arrive.
    EXPECT_EQ(static_cast<MapObjEff*>(wolf->effects->pItems[wolf->effects->nCount - 1])->startTick,
              clock.tickMs() + 200);
}

TEST_F(MapPacketTest, LandingHitsQueueTheirTimeAndSurviveTheMostNegativeValue) {
    Me();
    Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 500, 0, 0));
    MapAIObj* wolf = map->GetMapObj(MAPOBJ_MONSTER, 11);
    // INT_MIN has no positive counterpart in 32 bits, so turning its sign would overflow. The
    // number shown is held at INT_MAX instead.
    Send(wire::CMD_HIT, Hit(MAPOBJ_PLAYER, 500, MAPOBJ_MONSTER, 11, 201, 1, 1, INT_MIN));
    ASSERT_EQ(wolf->hitTimes->nCount, 1);
    // The list's slots hold the tick itself rather than an address, so the entry is read back as a
    // number and must not be dereferenced or freed.
    EXPECT_EQ(uint32_t(reinterpret_cast<uintptr_t>(wolf->hitTimes->pItems[0])), clock.tickMs() + 200);
    // One millisecond past the queued time of 200, so that this update is sure to turn the hit
    // into a fight number.
    clock.advanceMs(201);
    wolf->Update();
    ASSERT_EQ(wolf->fightNumbers->nCount, 1);
    EXPECT_EQ(static_cast<MapObjNum*>(wolf->fightNumbers->pItems[0])->value, INT_MAX);

    // Healing takes the same limit but by another way: its value waits in pendingHits and not in
    // the hit times.
    Send(wire::CMD_HEAL, Bytes().u32(11).u8(MAPOBJ_MONSTER).i32(INT_MIN));
    ASSERT_EQ(wolf->pendingHits->nCount, 1);
    EXPECT_EQ(static_cast<MapObjHit*>(wolf->pendingHits->pItems[0])->value, INT_MAX);
}

TEST_F(MapPacketTest, ShortCommandsChangeTheirObject) {
    Send(wire::CMD_MONSTER_IN, MonsterIn(11, 1001, 500, 100, 100));
    MapAIObj* wolf = map->GetMapObj(MAPOBJ_MONSTER, 11);
    Send(wire::CMD_MONSTER_AI, Bytes().u32(11).u8(3).u32((200u << 16) | 150u));
    EXPECT_EQ(wolf->aiModel.cmd, 3);
    EXPECT_EQ(wolf->aiModel.param, (200u << 16) | 150u);
    Send(wire::CMD_ADD_STATE, Bytes().u8(MAPOBJ_MONSTER).u32(11).u16(5100));
    EXPECT_EQ(wolf->states->CheckState(5100), 1);
    Send(wire::CMD_REMOVE_STATE, Bytes().u8(MAPOBJ_MONSTER).u32(11).u16(5100));
    EXPECT_EQ(wolf->states->CheckState(5100), 0);
    // The count byte says 9 while only two states follow. The list is replaced by the two that are
    // there.
    Send(wire::CMD_STATES, Bytes().u8(MAPOBJ_MONSTER).u32(11).u8(9).u16(5100).u16(5200));
    EXPECT_EQ(wolf->states->pListState->nCount, 2);
    Send(wire::CMD_SPEED, Bytes().u32(11).u8(MAPOBJ_MONSTER).u16(90));
    EXPECT_EQ(wolf->speed, 90);
    EXPECT_EQ(wolf->speedChanged, 1);
    // The three skins are taken from the packet as they are, since 7001 is not the wolf's type.
    Send(wire::CMD_LOOK, Bytes().u8(MAPOBJ_MONSTER).u32(11).i32(10).i32(20).u8(9).u16(70).u16(7001).u16(7002).u16(7003));
    EXPECT_EQ(wolf->skins[MSKIN_HORSE], 7003);
    EXPECT_EQ(wolf->maxHp, 20);
    EXPECT_EQ(wolf->level, 9);
    // The body value is now 1001, the wolf's own type number. The skins go back to those of the
    // table row, 2001 and 3001 with no horse, and the 1 and 2 of the packet are not used.
    Send(wire::CMD_LOOK, Bytes().u8(MAPOBJ_MONSTER).u32(11).i32(10).i32(20).u8(9).u16(70).u16(1001).u16(1).u16(2));
    EXPECT_EQ(wolf->skins[MSKIN_BODY], 2001);
    EXPECT_EQ(wolf->skins[MSKIN_WEAPON], 3001);
    EXPECT_EQ(wolf->skins[MSKIN_HORSE], 0);
    Send(wire::CMD_JUMP, Bytes().u32(11).u8(MAPOBJ_MONSTER).u16(700).u16(800));
    EXPECT_EQ(wolf->x, 700);
    EXPECT_EQ(wolf->y, 800);
    Send(wire::CMD_RUSH, Bytes().u32(11).u8(MAPOBJ_MONSTER).u8(1).u16(750).u16(800));
    // A rush sets a target to move to; a jump, as above, changes the position itself.
    EXPECT_EQ(wolf->targetX, 750);
    EXPECT_EQ(wolf->rushType, 1);
    // The camp arrives in two bytes but only the low one is kept, so 0x0105 becomes 5.
    Send(wire::CMD_CAMP, Bytes().u8(MAPOBJ_MONSTER).u32(11).u16(0x0105));
    EXPECT_EQ(wolf->camp, 5);
    Send(wire::CMD_MODE, Bytes().u8(MAPOBJ_MONSTER).u32(11).u8(101).u32(12));
    EXPECT_EQ(wolf->mode, 101);
    EXPECT_EQ(wolf->ownerId, 12u);
    // The maximum comes before the current hp. The 0 kills the wolf, which is why this command
    // stands last: the states checked earlier would be gone.
    Send(wire::CMD_HP_MAX, Bytes().u8(MAPOBJ_MONSTER).u32(11).i32(900).i32(0));
    EXPECT_EQ(wolf->maxHp, 900);
    EXPECT_TRUE(wolf->IsDead());
    EXPECT_EQ(wolf->states->pListState->nCount, 0);  // death clears the states
    EXPECT_EQ(Effects(wolf).back(), 27);
}

TEST_F(MapPacketTest, PlayerRecordValuesAndBans) {
    Send(wire::CMD_MANA, Bytes().i32(33).i32(44));
    EXPECT_EQ(player->mp, 33);
    EXPECT_EQ(player->maxMp, 44);
    Send(wire::CMD_FURY, Bytes().u16(70));
    EXPECT_EQ(player->fury, 70);
    Bytes attrs;
    // Ten values in a row, 10 up to 100, so that the first and the last entry show both the order
    // and the full length.
    for (int i = 1; i <= 10; ++i) attrs.i32(i * 10);
    Send(wire::CMD_ATTRS, attrs);
    EXPECT_EQ(player->attrs[0], 10);
    EXPECT_EQ(player->attrs[9], 100);
    Send(wire::CMD_BAN, Bytes().u8(2).u8(1));
    EXPECT_EQ(player->bans[2], 1);
    Send(wire::CMD_BAN, Bytes().u8(6).u8(1));
    // Ban 6, the riding ban, is also remembered in a field of its own, because a map change clears
    // the bans: below, ban 2 is gone afterwards while ban 6 is set.
    EXPECT_EQ(player->rideBanPending, 1);
    // A copy of all bans, to show that the unknown number 7 changes none of them.
    uint8_t before[UserData::kBanCount];
    std::memcpy(before, player->bans, sizeof before);
    Send(wire::CMD_BAN, Bytes().u8(7).u8(1));
    EXPECT_EQ(std::memcmp(before, player->bans, sizeof before), 0);
    // The riding ban comes back after a map change.
    player->ChgMapEvent();
    EXPECT_EQ(player->bans[2], 0);
    EXPECT_EQ(player->bans[6], 1);
}

TEST_F(MapPacketTest, SkillListReplacesTheBarWithWholeRecordsOnly) {
    // Skill 202 starts in slot 4. The list that follows puts it in slot 1, so an old entry left in
    // slot 4 would show that the bar was added to and not replaced.
    player->skillCenter->SetActSkill(202, 1, 4, 0);
    Bytes b;
    // Announces three skills but holds two whole records and one byte of a third. The two land in
    // slots 0 and 1, read back as 1 and 2.
    b.u8(3).u8(0).u8(1).u16(201).i32(0).u8(1).u8(1).u16(202).i32(0).u8(2);
    Send(wire::CMD_ACT_SKILLS, b);
    EXPECT_EQ(player->skillCenter->CheckSkillSetting(201), 1);
    EXPECT_EQ(player->skillCenter->CheckSkillSetting(202), 2);
    EXPECT_EQ(player->skillCenter->pActSkill[4], nullptr);
}

} // namespace

namespace {

// Counts the links with one effect id, as the list may also hold links of other kinds.
int LinkEffects(MapControl* map, int effId) {
    int n = 0;
    for (int i = 0; i < map->linkEffects->nCount; ++i) n += static_cast<MapLinkEff*>(map->linkEffects->pItems[i])->effId == effId;
    return n;
}

TEST_F(MapPacketTest, PartnersAreLinkedOnlyWhenBothNameEachOther) {
    Send(wire::CMD_PLAYER_IN, PlayerIn(40, "Ann", "", ""));
    Send(wire::CMD_PLAYER_IN, PlayerIn(41, "Bo", "", ""));
    // The first id is the partner and the second the object that gets it: player 40 now names 41.
    // The second command below turns the ids round, and only then is there a pair to link.
    Send(wire::CMD_PARTNER, Bytes().u32(41).u32(40).u8(MAPOBJ_PLAYER));
    EXPECT_EQ(map->GetMapObj(MAPOBJ_PLAYER, 40)->linkId, 41);
    EXPECT_EQ(LinkEffects(map, 265), 0);  // Bo names nobody yet
    Send(wire::CMD_PARTNER, Bytes().u32(40).u32(41).u8(MAPOBJ_PLAYER));
    ASSERT_EQ(LinkEffects(map, 265), 1);
    const MapLinkEff* link = static_cast<MapLinkEff*>(map->linkEffects->pItems[map->linkEffects->nCount - 1]);
    // The ends are the addresses of the two view records kept as integers. End a is the player of
    // the last command, 41, and b the partner it named.
    EXPECT_EQ(link->a, intptr_t(map->actCtrl->GetObjByID(MAPOBJ_PLAYER, 41)));
    EXPECT_EQ(link->b, intptr_t(map->actCtrl->GetObjByID(MAPOBJ_PLAYER, 40)));
    // Two failed lookups would make the comparisons above pass with 0 on both sides; this rules
    // that out.
    EXPECT_NE(link->a, 0);
}

} // namespace

namespace {

// The second announcement form with no skins, 10 hp and the level byte given.
Bytes MonsterIn2(uint32_t id, uint16_t type, uint8_t level) {
    // The fixed part is 39 bytes with the state count, here 0, at its end. Camp and owner are 0 as
    // well.
    Bytes b;
    b.u32(id).u16(type).u16(0).u16(0).u16(0).i32(10).i32(10).u16(0).u16(0).u8(0).u8(level).u16(100);
    return b.u32(0).u32(0).u16(0).u8(0);
}

// A payload of the given size with fields written at the offsets the protocol gives them.
class Fields {
public:
    // The payload starts as zeros, so fields that a test does not write read as 0 and texts end by
    // themselves. An offset outside the size makes at() throw instead of writing past the end.
    explicit Fields(size_t size) : m_b(size, 0) {}
    Fields& u8(size_t at, uint32_t v) { m_b.at(at) = uint8_t(v); return *this; }
    // Low byte first; u8 keeps only the lowest eight bits of what it is given. u16(4, 1001) writes
    // e9 at offset 4 and 03 at 5, as 1001 is 0x3e9.
    Fields& u16(size_t at, uint32_t v) { return u8(at, v).u8(at + 1, v >> 8); }
    Fields& u32(size_t at, uint32_t v) { return u16(at, v).u16(at + 2, v >> 16); }
    Fields& text(size_t at, const std::string& t) {
        for (size_t i = 0; i < t.size(); ++i) u8(at + i, uint8_t(t[i]));
        return *this;
    }
    // Lets a chain of writes go straight into Send. The reference points into the temporary, which
    // lives until the end of that call.
    operator const std::vector<uint8_t>&() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// Every field of the four announcements, written at its offset by number (the layouts the
// client and the test server share would hide a wrong offset from a round trip).
TEST_F(MapPacketTest, EveryAnnouncedFieldIsReadAtItsOffset) {
    // A parameter with two different halves. Neighbouring fields below also get different values,
    // such as 301 and 302 for x and y, so that a swapped or shifted offset shows.
    const uint32_t walk = (620u << 16) | 510u;
    // 56 bytes are the fixed 54 and one state. The size matters as much as the offsets, since a
    // state is read only when the payload holds it whole.
    Send(wire::CMD_MONSTER_IN, Fields(56).u32(0, 11).u16(4, 1001).u32(6, 500).u16(10, 301).u16(12, 302).u8(14, 3)
                                 .u16(15, 150).u32(17, walk).u32(21, 9).u16(25, 2).u8(27, 1).text(31, "Alpha")
                                 .u8(53, 1).u16(54, 5100));
    MapAIObj* m = map->GetMapObj(MAPOBJ_MONSTER, 11);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->typeId, 1001u);
    EXPECT_EQ(m->hp, 500);
    EXPECT_EQ(m->x, 301);
    EXPECT_EQ(m->y, 302);
    EXPECT_EQ(m->aiModel.cmd, 3);
    EXPECT_EQ(m->speed, 150);
    EXPECT_EQ(m->aiModel.param, walk);
    EXPECT_EQ(m->ownerId, 9u);
    EXPECT_EQ(m->camp, 2);
    EXPECT_EQ(m->mode, 1);
    EXPECT_STREQ(m->title, "Alpha");
    EXPECT_EQ(m->states->CheckState(5100), 1);

    Send(wire::CMD_MONSTER_IN2, Fields(41).u32(0, 12).u16(4, 8003).u16(6, 5001).u16(8, 5002).u16(10, 5003)
                                  .u32(12, 70).u32(16, 90).u16(20, 401).u16(22, 402).u8(24, 3).u8(25, 44)
                                  .u16(26, 120).u32(28, walk).u32(32, 19).u16(36, 1).u8(38, 1).u16(39, 5200));
    MapAIObj* w = map->GetMapObj(MAPOBJ_MONSTER, 12);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->typeId, 8003u);
    EXPECT_EQ(w->skins[MSKIN_BODY], 5001);
    EXPECT_EQ(w->skins[MSKIN_WEAPON], 5002);
    EXPECT_EQ(w->skins[MSKIN_HORSE], 5003);
    EXPECT_EQ(w->hp, 70);
    EXPECT_EQ(w->maxHp, 90);
    EXPECT_EQ(w->x, 401);
    EXPECT_EQ(w->y, 402);
    EXPECT_EQ(w->aiModel.cmd, 3);
    EXPECT_EQ(w->level, 44);
    EXPECT_EQ(w->speed, 120);
    EXPECT_EQ(w->aiModel.param, walk);
    EXPECT_EQ(w->ownerId, 19u);
    EXPECT_EQ(w->camp, 1);
    EXPECT_EQ(w->states->CheckState(5200), 1);

    Send(wire::CMD_PET_IN, Fields(55).u32(0, 60).text(4, "Fang").u16(20, 3001).u16(22, 501).u16(24, 502)
                             .u32(26, 90).u32(30, 100).u8(34, 3).u16(35, 140).u32(37, walk).u32(41, 7)
                             .u8(45, 8).u16(46, 2).u8(48, 1).u32(49, 77).u16(53, 5100));
    MapAIObj* p = map->GetMapObj(MAPOBJ_PET, 60);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "Fang");
    EXPECT_EQ(p->skins[MSKIN_BODY], 3001);
    EXPECT_EQ(p->x, 501);
    EXPECT_EQ(p->y, 502);
    EXPECT_EQ(p->hp, 90);
    EXPECT_EQ(p->maxHp, 100);
    EXPECT_EQ(p->aiModel.cmd, 3);
    EXPECT_EQ(p->speed, 140);
    EXPECT_EQ(p->aiModel.param, walk);
    EXPECT_EQ(p->ownerId, 7u);
    EXPECT_STREQ(p->title, kPetOfMe);
    EXPECT_EQ(p->level, 8);
    EXPECT_EQ(p->camp, 2);
    EXPECT_EQ(p->linkId, 77);
    // The link id of a pet, 77 at offset 49, is also played on it as an effect, ahead of the
    // effects of its states.
    EXPECT_EQ(Effects(p).front(), 77);
    EXPECT_EQ(p->states->CheckState(5100), 1);

    Send(wire::CMD_PLAYER_IN, Fields(113).u32(0, 40).u16(4, 601).u16(6, 602).text(8, "Ann").text(24, "Guild")
                                .text(46, "Line").u32(78, 41).u32(82, 300).u32(86, 400).u16(90, 180)
                                .u16(92, 1011).u16(94, 2011).u16(96, 3011).u8(98, 3).u32(99, walk).u8(103, 33)
                                .u8(104, 0).u8(105, 2).u16(106, 2).u8(108, 1).u8(109, 4).u8(110, 1)
                                .u16(111, 5100));
    MapPlayer* a = static_cast<MapPlayer*>(map->GetMapObj(MAPOBJ_PLAYER, 40));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 601);
    EXPECT_EQ(a->y, 602);
    EXPECT_STREQ(a->name, "Ann");
    EXPECT_STREQ(a->title, "Guild");
    EXPECT_STREQ(a->line3, "Line");
    EXPECT_EQ(a->linkId, 41);
    EXPECT_EQ(a->hp, 300);
    EXPECT_EQ(a->maxHp, 400);
    EXPECT_EQ(a->speed, 180);
    EXPECT_EQ(a->skins[MSKIN_BODY], 1011);
    EXPECT_EQ(a->skins[MSKIN_WEAPON], 2011);
    EXPECT_EQ(a->skins[MSKIN_HORSE], 3011);
    EXPECT_EQ(a->aiModel.cmd, 3);
    EXPECT_EQ(a->aiModel.param, walk);
    EXPECT_EQ(a->level, 33);
    EXPECT_EQ(a->sex, 0);
    EXPECT_EQ(a->job, 2);
    EXPECT_EQ(a->camp, 2);
    EXPECT_EQ(a->mode, 1);
    EXPECT_EQ(a->vipLevel, 4);
    EXPECT_EQ(a->states->CheckState(5100), 1);
}

// "At 0 or below": both hp commands at 1, 0 and -1.
TEST_F(MapPacketTest, HpAtZeroOrBelowKillsTheObjectInBothHpCommands) {
    uint32_t id = 20;
    for (const uint8_t cmd : {wire::CMD_HP, wire::CMD_HP_MAX}) {
        for (const int32_t hp : {1, 0, -1}) {
            // A new monster for each value, so that one killed in the case before does not affect
            // the next.
            Send(wire::CMD_MONSTER_IN, MonsterIn(++id, 1003, 100, 0, 0));
            MapAIObj* o = map->GetMapObj(MAPOBJ_MONSTER, id);
            ASSERT_NE(o, nullptr);
            const size_t effects = size_t(o->effects->nCount);
            // The two commands differ in layout: the second has the maximum, here 300, before the
            // hp.
            if (cmd == wire::CMD_HP)
                Send(cmd, Bytes().u8(MAPOBJ_MONSTER).u32(id).i32(hp));
            else
                Send(cmd, Bytes().u8(MAPOBJ_MONSTER).u32(id).i32(300).i32(hp));
            const bool dead = hp <= 0;
            EXPECT_EQ(o->IsDead(), dead) << int(cmd) << " hp " << hp;
            // An hp of -1 is stored as 0, so a dead object does not keep a negative value.
            EXPECT_EQ(o->hp, dead ? 0 : hp) << int(cmd) << " hp " << hp;
            // Dying adds exactly one effect, number 27, and a living object gets none from an hp
            // change.
            EXPECT_EQ(size_t(o->effects->nCount), effects + (dead ? 1 : 0)) << int(cmd) << " hp " << hp;
            if (dead) {
                EXPECT_EQ(Effects(o).back(), 27);
            }
        }
    }
}

// The three AI commands, one per kind, each only for its own kind.
TEST_F(MapPacketTest, AiCommandsReachTheirOwnKindOnly) {
    // All three objects have the id 5. The AI commands carry no kind, so only the command number
    // can tell which object is meant.
    Send(wire::CMD_MONSTER_IN, MonsterIn(5, 1001, 500, 0, 0));
    Send(wire::CMD_PET_IN, PetIn(5, 7));
    Send(wire::CMD_PLAYER_IN, PlayerIn(5, "Ann", "", ""));
    MapAIObj* objs[] = {map->GetMapObj(MAPOBJ_MONSTER, 5), map->GetMapObj(MAPOBJ_PET, 5),
                        map->GetMapObj(MAPOBJ_PLAYER, 5)};
    const uint8_t cmds[] = {wire::CMD_MONSTER_AI, wire::CMD_PET_AI, wire::CMD_PLAYER_AI};
    for (int k = 0; k < 3; ++k) {
        // All three go back to walking with parameter 1 before each command. An object that was
        // wrongly reached would then show 10 and 77 in place of 3 and 1.
        for (MapAIObj* o : objs) o->aiModel.SetCmd(MObjAIModel::CMD_WALK, 1);
        Send(cmds[k], Bytes().u32(5).u8(10).u32(77));
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(objs[j]->aiModel.cmd, j == k ? 10 : 3) << int(cmds[k]) << " on kind " << j;
            EXPECT_EQ(objs[j]->aiModel.param, j == k ? 77u : 1u) << int(cmds[k]) << " on kind " << j;
        }
        Send(cmds[k], Bytes().u32(5).u8(0).u32(1).cut(wire::kAiCmdSize - 1));
        EXPECT_EQ(objs[k]->aiModel.cmd, 10) << "short: unchanged";
    }
}

// War monsters are the types above 8001 up to 8005: the bounds on both sides.
TEST_F(MapPacketTest, OnlyTypes8002To8005AreWarMonsters) {
    Write("cfg/war.txt", "[8001]\nname=Gate\nlv=3\n[8002]\nname=North\nlv=3\n[8005]\nname=South\nlv=3\n"
                         "[8006]\nname=Wall\nlv=3\n");
    enemies->LoadFile("cfg/war.txt");
    MainMenu menu;
    MainMenu* prev = pMainMenu;
    pMainMenu = &menu;
    // The name a war monster is expected to show; the table rows have names of their own, so
    // "Banner" can only come from this menu.
    std::strcpy(menu.pWarRankMenu->szLastName, "Banner");
    const struct {
        uint16_t type;
        bool war;
    } cases[] = {{8001, false}, {8002, true}, {8005, true}, {8006, false}};
    uint32_t id = 40;
    for (const auto& c : cases) {
        // The packet's level 44 differs from the 3 in the table, so the level tells which of the
        // two sources was used.
        Send(wire::CMD_MONSTER_IN2, MonsterIn2(++id, c.type, 44));
        MapAIObj* o = map->GetMapObj(MAPOBJ_MONSTER, id);
        ASSERT_NE(o, nullptr) << c.type;
        EXPECT_EQ(o->level, c.war ? 44 : 3) << c.type;
        EXPECT_EQ(std::string(o->name) == "Banner", c.war) << c.type;
    }
    // The menu lives on this function's stack, so the global must not keep pointing at it.
    pMainMenu = prev;
}

// On the home dungeon (map index 9) announced monsters take the team's level; the second
// announcement form keeps its type's level there as everywhere.
TEST_F(MapPacketTest, HomeDungeonMonstersTakeTheTeamsLevel) {
    player->level = 20;
    for (const auto& [uin, lv] : {std::pair<uint32_t, int>{7, 20}, {8, 30}, {9, 40}}) {
        _TeamNet* slot = &player->team.slots[uin - 7];
        slot->dwUin = uin;
        slot->nLv = lv;
    }
    // Members at 20, 30 and 40 give a team level of 30. That is neither the player's own 20 nor
    // the row's 12, so a level taken from the wrong source shows.
    ASSERT_EQ(player->GetHomeCopyLv(), 30);
    // Index 8 is the counter-check: with the same team and the same packet the monster keeps the
    // 12 of its type.
    for (const int index : {9, 8}) {
        map->mapIndex = index;
        const uint32_t id = uint32_t(100 + index);
        Send(wire::CMD_MONSTER_IN, MonsterIn(id, 1001, 500, 0, 0));
        EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, id)->level, index == 9 ? 30 : 12) << index;
        Send(wire::CMD_MONSTER_IN2, MonsterIn2(id + 50, 1001, 44));
        EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, id + 50)->level, 12) << index;
    }
}

// The player's own hit plays the fury flame only on a monster whose hp is below the damage,
// and never on a gathering point.
TEST_F(MapPacketTest, TheFuryFlameNeedsAHitAboveTheMonstersHp) {
    ParticleCenter particles;
    ParticleCenter* prev = pParticleCenter;
    pParticleCenter = &particles;
    Write("cfg/rage.txt", "[301]\ntype=4\nlvcnt=1\n");
    skills->LoadFile("cfg/rage.txt");
    player->skillCenter->SetSkill(301, 1);
    // Skill 301 of type 4 has to be in the list of rage skills, or no case below could show a
    // flame and the two negative ones would prove nothing.
    ASSERT_GT(player->skillCenter->pListRage->nCount, 0);
    Me();
    // Against 40 hp a hit of 41 plays the flame and a hit of exactly 40 does not. Type 77 gets the
    // same 41, but it is a gathering point.
    const struct {
        uint16_t type;
        int32_t hp, value;
        bool flame;
    } cases[] = {{1001, 40, 41, true}, {1001, 40, 40, false}, {77, 40, 41, false}};
    uint32_t id = 70;
    for (const auto& c : cases) {
        Send(wire::CMD_MONSTER_IN, MonsterIn(++id, c.type, c.hp, 0, 0));
        // Requests pile up in the list over the cases, so only the difference made by this one hit
        // is compared.
        const int before = particles.pListRequest->nCount;
        Send(wire::CMD_HIT, Hit(MAPOBJ_PLAYER, 500, MAPOBJ_MONSTER, id, 0, 1, 1, c.value));
        EXPECT_EQ(particles.pListRequest->nCount - before, c.flame ? 1 : 0) << c.type << " " << c.value;
    }
    pParticleCenter = prev;
}

TEST_F(MapPacketTest, VipLevelAndCooldownResetCommands) {
    Send(wire::CMD_PLAYER_IN, PlayerIn(40, "Ann", "", ""));
    MapAIObj* a = map->GetMapObj(MAPOBJ_PLAYER, 40);
    Send(wire::CMD_VIP, Bytes().u8(7).u32(40).u8(MAPOBJ_PLAYER));
    EXPECT_EQ(a->vipLevel, 7);
    // The last byte, the object's kind, is left out, so level 9 must not be taken over.
    Send(wire::CMD_VIP, Bytes().u8(9).u32(40));
    EXPECT_EQ(a->vipLevel, 7) << "short: unchanged";

    player->skillCenter->SetActSkill(202, 1, 0, 0);
    ASSERT_NE(player->skillCenter->CheckUserSkill(202), nullptr);
    Send(wire::CMD_RESET_CD, Bytes().u16(202).cut(1));
    EXPECT_NE(player->skillCenter->CheckUserSkill(202), nullptr) << "short: unchanged";
    // Despite its name the command does not make the skill ready: it starts the cooldown from the
    // beginning, and 202 can no longer be used.
    Send(wire::CMD_RESET_CD, Bytes().u16(202));
    EXPECT_EQ(player->skillCenter->CheckUserSkill(202), nullptr) << "cooling down again";
}

} // namespace

namespace {

// The group's command numbers written out rather than taken from the layout the test server
// shares, over payloads laid down field by field in their wire order: a slip in those
// constants shows here. Kind 3 is a monster.
class MapWireTest : public MapPacketTest {
protected:
    // The group is written as a number here too, so this path uses none of the constants declared
    // at the top.
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(101, cmd, payload);
        return map->PacketProcess(p.packet);
    }
};

TEST_F(MapWireTest, TheGroupsCommandNumbersAreTheWiresOwn) {
    // The wolf is announced first and leaves last, as the commands in between change it and the
    // checks read through the one pointer taken here.
    Feed(0, MonsterIn(11, 1001, 500, 100, 100));
    MapAIObj* wolf = map->GetMapObj(MAPOBJ_MONSTER, 11);
    ASSERT_NE(wolf, nullptr);
    Feed(1, PetIn(61, 998));
    EXPECT_NE(map->GetMapObj(MAPOBJ_PET, 61), nullptr);
    Feed(2, PlayerIn(40, "Ann", "", ""));
    EXPECT_NE(map->GetMapObj(MAPOBJ_PLAYER, 40), nullptr);

    Feed(3, Bytes().u32(11).u8(3).u32(77));
    EXPECT_EQ(wolf->aiModel.cmd, 3);
    EXPECT_EQ(wolf->aiModel.param, 77u);
    Feed(10, Bytes().u8(3).u32(11).u16(5100));
    EXPECT_EQ(wolf->states->CheckState(5100), 1);
    Feed(11, Bytes().u8(3).u32(11).u16(5100));
    EXPECT_EQ(wolf->states->CheckState(5100), 0);
    Feed(9, Bytes().u8(3).u32(11).u8(2).u16(5100).u16(5200));
    EXPECT_EQ(wolf->states->pListState->nCount, 2);
    // An hp above 0 keeps the wolf alive for the commands that follow.
    Feed(12, Bytes().u8(3).u32(11).i32(420));
    EXPECT_EQ(wolf->hp, 420);
    Feed(18, Bytes().u8(3).u32(11).i32(10).i32(20).u8(9).u16(70).u16(7001).u16(7002).u16(7003));
    EXPECT_EQ(wolf->level, 9);
    Feed(19, Bytes().u32(11).u8(3).u16(700).u16(800));
    EXPECT_EQ(wolf->x, 700);
    Feed(22, Bytes().text("Alpha", 22).u32(40).u8(1));
    EXPECT_STREQ(map->GetMapObj(MAPOBJ_PLAYER, 40)->title, "Alpha");
    Feed(23, Bytes().u32(11).u8(3).u16(90));
    EXPECT_EQ(wolf->speed, 90);
    Feed(27, Bytes().u32(11).u8(3).u8(1).u16(750).u16(800));
    EXPECT_EQ(wolf->rushType, 1);
    Feed(38, Bytes().u8(3).u32(11).u16(5));
    EXPECT_EQ(wolf->camp, 5);
    Feed(42, Bytes().u8(3).u32(11).u8(101).u32(12));
    EXPECT_EQ(wolf->mode, 101);
    Feed(32, Bytes().u8(3).u32(11).i32(900).i32(300));
    EXPECT_EQ(wolf->maxHp, 900);
    EXPECT_EQ(wolf->hp, 300);
    // From here on the wolf pointer must not be used: the object is off the map. The id 60 is the
    // current map's, without which the command would do nothing.
    Feed(6, Bytes().u8(3).u32(60).u32(11));
    EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, 11), nullptr);

    // The player record's own values.
    Feed(21, Bytes().i32(33).i32(44));
    EXPECT_EQ(player->mp, 33);
    EXPECT_EQ(player->maxMp, 44);
    Feed(26, Bytes().u16(70));
    EXPECT_EQ(player->fury, 70);
    Bytes attrs;
    for (int i = 1; i <= 10; ++i) attrs.i32(i * 10);
    Feed(34, attrs);
    EXPECT_EQ(player->attrs[9], 100);
    Feed(29, Bytes().u8(2).u8(1));
    EXPECT_EQ(player->bans[2], 1);
}

} // namespace
