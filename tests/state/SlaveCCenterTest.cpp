#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "StateFixture.h"
#include "StatePackets.h"
#include "TipCapture.h"
#include "core/xnList.h"
#include "data/SkillConfig.h"
#include "data/SlaveBaseCfg.h"
#include "data/StateConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "state/BagQuery.h"
#include "state/ClientFlagCenter.h"
#include "state/SlaveCCenter.h"
#include "state/SlavePacket.h"
#include "support/ScopedMainMenu.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/ShowPetGetMenu.h"

using namespace SlavePacket;

namespace {

// One pet record of 89 bytes.
Bytes& petRecord(Bytes& b, uint32_t id, int32_t base, uint8_t level, int32_t life = 100,
                 const std::string& name = "pet", int32_t hp = 50) {
    // The fields add up to 4+4+20+4+1+1+1+4+4+4 = 47 bytes, then 24 for strengthening, 12 for
    // skill ids and 6 for skill levels: 89. The buffer is returned so that a test can go on with
    // cut.
    b.u32(7).u32(id).text(name, 20).i32(base).u8(0).u8(level).u8(0).i32(0).i32(hp).i32(life);
    for (int i = 0; i < 6; ++i) b.i32(0);
    for (int i = 0; i < 6; ++i) b.u16(0);
    for (int i = 0; i < 6; ++i) b.u8(0);
    return b;
}

int s_bag = 0;
// Every item kind gets the same count, so a test sets s_bag to what the next request should find.
int bagCount(int) { return s_bag; }
// Index 77 gives the type that RequestLearnSkill accepts, 78 a type it refuses, and other indexes
// -1.
int bagType(int index) { return index == 77 ? 4 : (index == 78 ? 1 : -1); }

// Tables of their own from a temporary tree, a tip line and a question box to read back.
class SlaveCCenterTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        std::ofstream(dir.path() + "/SlaveBaseCfg.txt")
            << "[100]\nhp=100\nmp=50\nad=10\ndd=10\nap=10\ndp=10\nhpup=10\nmpup=5\nadup=1\nddup=1\napup=1\ndpup=1\n"
               "quality=1\nexchangelv=0\nlvlimit=20\nexchangecost=2001|2001\n"
               "[200]\nquality=3\nexchangelv=1\nlvlimit=10\n"
               "[300]\nquality=1\nexchangelv=0\n"
               "[2001]\nquality=0\nexchangelv=0\n"
               "[400]\nexchangelv=3\nlvlimit=1\n"
               "[500]\nexchangelv=2\nlvlimit=1\n";
        std::ofstream(dir.path() + "/SlaveStrengthenCfg.txt")
            << "[1]\nparam=50\nparamlvneed=0\nparamgoldneed=100\nparamcostneed=2\n"
               "[2]\nparam=100\nparamlvneed=1\nparamgoldneed=100\nparamcostneed=2\n";
        std::ofstream(dir.path() + "/SlaveVariatCfg.txt") << "[1]\ngoldcost=1000\n";
        std::ofstream(dir.path() + "/SkillConfig.txt")
            << "[401]\ntype=0\nlvcnt=2\nlvstl1=0\nlvstl2=1\nstatecnt=1\nstatedest1=0\nstateid1=6000\n"
               "[402]\ntype=1\nlvcnt=1\nstatecnt=1\nstatedest1=0\nstateid1=6000\n";
        std::ofstream(dir.path() + "/StateConfig.txt")
            << "[6000]\nspmcnt=2\nspmtype1=1\nspmpper1=1000\nspmtype2=4\nspmpper2=-5000\n"
               "[6001]\nspmcnt=1\nspmtype1=7\nspmpper1=10000\n";
        {
            ScopedResourceRoot at(dir.path());
            base = std::make_unique<SlaveBaseCfg>();
            base->LoadFile("SlaveBaseCfg.txt");
            strengthen = std::make_unique<SlaveStrengthenCfg>();
            strengthen->LoadFile("SlaveStrengthenCfg.txt");
            variat = std::make_unique<SlaveVariatCfg>();
            variat->LoadFile("SlaveVariatCfg.txt");
            skills = std::make_unique<SkillConfig>();
            skills->LoadFile("SkillConfig.txt");
            states = std::make_unique<StateConfig>();
            states->LoadFile("StateConfig.txt");
        }
        center = player->slaveCenter;
        menus.emplace();
        prevCount = BagQuery::pfnCount;
        prevType = BagQuery::pfnType;
        BagQuery::pfnCount = bagCount;
        BagQuery::pfnType = bagType;
        s_bag = 0;
    }
    void TearDown() override {
        BagQuery::pfnCount = prevCount;
        BagQuery::pfnType = prevType;
        center->ClearList();
        menus.reset();
        states.reset();
        skills.reset();
        variat.reset();
        strengthen.reset();
        base.reset();
        StateFixture::TearDown();
    }

    // Returns the center's answer: 1 when the command was its own, even if the payload was too
    // short to use, and 0 when it is left for others.
    int Send(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy copy(kGroup, cmd, payload);
        return center->PacketProcess(copy.packet);
    }
    // Update is part of adding a pet here: without it the attributes are not calculated and the
    // list is not sorted. The parameter base is the kind number and hides the member table of the
    // same name.
    void AddPet(uint32_t id, int32_t base, uint8_t level, int32_t life = 100) {
        Bytes b;
        Send(CMD_ONE, petRecord(b, id, base, level, life));
        center->Update();
    }
    std::string LastTip() { return TakeLastTip(); }
    // Compared before and after a call to show that no new tip was given.
    int TipCount() const { return pMainToopTip->pListTip->nCount; }
    // A question is recognised by the callback it would run, which saves comparing its text. Tests
    // set the callback to null first when an earlier question could be mistaken for the new one.
    MainMenu::AskFn AskHandler() const { return pMainMenu->pMessageBox->pfnCallback; }
    uint32_t PetIdAt(int i) const { return static_cast<SlaveCData*>(center->pList->pItems[i])->id; }

    TempDir dir;
    BagQuery::CountFn prevCount = nullptr;
    BagQuery::TypeFn prevType = nullptr;
    std::unique_ptr<SlaveBaseCfg> base;
    std::unique_ptr<SlaveStrengthenCfg> strengthen;
    std::unique_ptr<SlaveVariatCfg> variat;
    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<StateConfig> states;
    SlaveCCenter* center = nullptr;
    std::optional<ScopedMainMenu> menus;
};

TEST_F(SlaveCCenterTest, ListTakesOnlyWholeRecords) {
    Bytes b;
    b.u32(3);
    petRecord(b, 1, 100, 1);
    petRecord(b, 2, 100, 1);
    EXPECT_EQ(Send(CMD_LIST, b), 1);  // count 3, two records in the payload
    EXPECT_EQ(center->pList->nCount, 2);
    Bytes c;
    c.u32(1);
    // Keeps the count field and 88 of the 89 record bytes, so the record is dropped whole rather
    // than read in part.
    petRecord(c, 3, 100, 1).cut(4 + kPetRecordSize - 1);  // one byte short
    Send(CMD_LIST, c);
    EXPECT_EQ(center->pList->nCount, 2);
    Bytes d;
    d.u32(2);
    petRecord(d, 1, 100, 1);
    Send(CMD_LIST, d);  // no look for existing pets: the same id twice
    EXPECT_EQ(center->pList->nCount, 3);
    // Two bytes do not even hold the count; the command is still taken and the list stays as it
    // was.
    EXPECT_EQ(Send(CMD_LIST, Bytes().cut(2)), 1);
    EXPECT_EQ(center->pList->nCount, 3);
    // Other commands of the group are left for the mount center and later listeners.
    EXPECT_EQ(Send(5, {}), 0);
    EXPECT_EQ(Send(130, {}), 0);
}

TEST_F(SlaveCCenterTest, NameIsBoundedByItsField) {
    Bytes b;
    b.u32(1);
    // Twenty letters fill the field and leave no room for a zero, so reading the name must stop at
    // the field's length and not run into the kind number behind it.
    petRecord(b, 1, 100, 1, 100, std::string(20, 'n'));  // no terminator inside the field
    Send(CMD_LIST, b);
    ASSERT_EQ(center->pList->nCount, 1);
    EXPECT_EQ(static_cast<SlaveCData*>(center->pList->pItems[0])->name, std::string(20, 'n'));
}

TEST_F(SlaveCCenterTest, RecalculatesFromGrowthStrengthenAndPassiveSkills) {
    Bytes b;
    b.u32(4).u32(1).text("p", 20).i32(100).u8(0).u8(3).u8(0).i32(0).i32(10).i32(100);
    // The six values belong to the attributes in order. Level 1 on the first gives +50 %, level 2
    // on the third gives +100 %, and 0 adds nothing.
    const int32_t str[6] = {1, 0, 2, 0, 0, 0};
    for (int32_t v : str) b.i32(v);
    // Ids and levels are parallel arrays: slot 0 is 401 at level 1, slot 1 is 402 at level 1 and
    // slot 2 is 401 at level 2. An id of 0 leaves the slot empty.
    b.u16(401).u16(402).u16(401).u16(0).u16(0).u16(0);  // passive, active, passive at level 2
    b.u8(1).u8(1).u8(2).u8(0).u8(0).u8(0);
    Send(CMD_ONE, b);
    center->Update();
    SlaveCData* pet = center->GetSlave(1);
    ASSERT_NE(pet, nullptr);
    // hp: (100 + 2*10) * 150 / 100 = 180, +10 % = 198; the active skill adds nothing.
    EXPECT_EQ(pet->attrs[0], 198);
    // Level 3 means two growth steps: 50 + 2 * 5 = 60, with no strengthening and no state on this
    // attribute.
    EXPECT_EQ(pet->attrs[1], 60);
    // ad: (10 + 2) * 200 / 100 = 24, -50 % = 12.
    EXPECT_EQ(pet->attrs[2], 12);
    // dp: 12, doubled by state 6001 of the level-2 slot.
    EXPECT_EQ(pet->attrs[5], 24);
    // A kind without a row: no attributes.
    AddPet(2, 999, 5);
    EXPECT_EQ(center->GetSlave(2)->attrs[0], 0);
    // Code that uses pBase must expect null, because a pet of an unknown kind stays in the list.
    EXPECT_EQ(center->GetSlave(2)->pBase, nullptr);
}

TEST_F(SlaveCCenterTest, SortsByStageLevelQualityThenKind) {
    AddPet(1, 300, 5);   // stage 0, quality 1
    AddPet(2, 200, 1);   // stage 1
    AddPet(3, 100, 5);   // stage 0, quality 1, lower kind than 300
    AddPet(4, 2001, 9);  // higher level
    AddPet(5, 999, 5);   // no row: stage and quality 0
    // All keys sort from high to low. Pet 2 leads by stage and 4 by level; 1, 3 and 5 share level
    // 5, where quality puts 5 last and the higher kind puts 300 before 100.
    const uint32_t order[] = {2, 4, 1, 3, 5};
    ASSERT_EQ(center->pList->nCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PetIdAt(i), order[i]) << i;
    // Reset by hand, so that the 1 read further down must come from the removal.
    center->byChanged = 0;
    // Removal marks the pet and leaves it in the list; Update takes it out, so pointers to it must
    // not be kept across an Update.
    Send(CMD_REMOVE, Bytes().u32(2));
    EXPECT_EQ(center->pList->nCount, 5);  // until the next update
    center->Update();
    EXPECT_EQ(center->pList->nCount, 4);
    EXPECT_EQ(center->byChanged, 1);
    EXPECT_EQ(center->GetSlave(2), nullptr);
    EXPECT_EQ(center->GetSlave(0), nullptr);
}

TEST_F(SlaveCCenterTest, ActivePetAndExpAndKindChange) {
    AddPet(1, 100, 1);
    AddPet(2, 100, 1);
    Send(CMD_ACTIVE, Bytes().u32(1).u32(900));
    ASSERT_EQ(center->pActive, center->GetSlave(1));
    EXPECT_EQ(center->pActive->mapObjId, 900u);
    // The same command works as a switch: naming the pet that already fights sends it to rest, and
    // the new map object id is not used.
    Send(CMD_ACTIVE, Bytes().u32(1).u32(901));  // the fighting pet rests
    EXPECT_EQ(center->pActive, nullptr);
    EXPECT_EQ(center->GetSlave(1)->active, 0);
    Send(CMD_ACTIVE, Bytes().u32(2).u32(902));
    // The old fighting pet is cleared before the new one is looked up, so an unknown id leaves no
    // pet active.
    Send(CMD_ACTIVE, Bytes().u32(77).u32(0));   // unknown: only clears the active pet
    EXPECT_EQ(center->pActive, nullptr);
    EXPECT_EQ(center->GetSlave(2)->active, 0);
    // The payload is 7 of 8 bytes. Had it been accepted, pet 2 would be active again.
    Send(CMD_ACTIVE, Bytes().u32(2).cut(7));     // short: nothing
    EXPECT_EQ(center->pActive, nullptr);

    Send(CMD_EXP, Bytes().u32(1).i32(55).u8(4));
    EXPECT_EQ(center->GetSlave(1)->level, 4);
    EXPECT_EQ(center->GetSlave(1)->state, SlaveCData::STATE_CHANGED);
    // Eight bytes without the level are too few, so the pet keeps level 1.
    Send(CMD_EXP, Bytes().u32(2).i32(55));       // no level byte
    EXPECT_EQ(center->GetSlave(2)->level, 1);

    center->byChanged = 0;
    Bytes b;
    // A record for a known id updates that pet in place. A different kind gives it STATE_KIND, and
    // the check of pBase after Update finds the row of kind 200.
    Send(CMD_ONE, petRecord(b, 1, 200, 4));
    EXPECT_EQ(center->GetSlave(1)->state, SlaveCData::STATE_KIND);
    center->Update();
    EXPECT_EQ(center->byChanged, 1);
    EXPECT_EQ(center->GetSlave(1)->pBase->exchangelv, 1);
}

TEST_F(SlaveCCenterTest, LifeChangesTipOrAsk) {
    AddPet(1, 100, 1, 100);
    Bytes gain;
    // Life goes from 100 to 120, and the tip names the difference, 20.
    Send(CMD_ONE, petRecord(gain, 1, 100, 1, 120));
    // The literal is split before 20 because a hex escape takes in all hex digits that follow;
    // unsplit, the digits would become part of the escape.
    EXPECT_EQ(LastTip(), "\xC4\xFA\xB5\xC4\xB3\xE8\xCE\xEF\xBB\xF1\xB5\xC3" "20\xB5\xE3\xCA\xD9\xC3\xFC");
    Bytes loss;
    Send(CMD_ONE, petRecord(loss, 1, 100, 1, 110));
    EXPECT_NE(LastTip().find("10"), std::string::npos);
    // Losing life while some is left starts the revive wait, stored as the time at which it ends,
    // and asks nothing.
    EXPECT_EQ(center->dwReviveTick, clock.tickMs() + SlaveCCenter::kReviveMs);
    EXPECT_EQ(AskHandler(), nullptr);
    const int tips = TipCount();
    Bytes out;
    // Life falling to 0 brings the question in place of a tip, so the tip count must stay the
    // same.
    Send(CMD_ONE, petRecord(out, 1, 100, 1, 0));
    EXPECT_EQ(TipCount(), tips);
    EXPECT_EQ(AskHandler(), &SlaveCCenter::GoMallEvent5);
    // The wait is over when the clock reaches the stored time exactly; Update then sets it to 0,
    // which stands for no wait.
    clock.advanceMs(SlaveCCenter::kReviveMs);
    center->Update();
    EXPECT_EQ(center->dwReviveTick, 0u);
}

// The deadline is waited for by difference: one that wraps past the top of the tick is not
// taken as reached at once.
TEST_F(SlaveCCenterTest, TheReviveDeadlineHoldsAcrossTheTopOfTheTick) {
    for (uint32_t start : {0x7FFFFFFFu, 0x80000000u, 0xFFFFF000u}) {
        engine::Clock::setManual(true, uint64_t(start) * 1000u);
        AddPet(1, 100, 1, 100);
        Bytes loss;
        Send(CMD_ONE, petRecord(loss, 1, 100, 1, 90));
        ASSERT_EQ(center->dwReviveTick, start + SlaveCCenter::kReviveMs) << std::hex << start;
        clock.advanceMs(SlaveCCenter::kReviveMs - 1);
        center->Update();
        EXPECT_NE(center->dwReviveTick, 0u) << std::hex << start;
        clock.advanceMs(1);
        center->Update();
        EXPECT_EQ(center->dwReviveTick, 0u) << std::hex << start;
        center->ClearList();
    }
}

TEST_F(SlaveCCenterTest, EvolutionMaterialsNeedDistinctPets) {
    AddPet(1, 100, 30);
    AddPet(2, 2001, 1);
    // The array is left uninitialised on purpose of the check: the zero read from ids[2] below has
    // to be written by the call.
    int ids[SLAVE_EXCHANGE_SLOTS];
    EXPECT_FALSE(center->CheckExcEnough(center->GetSlave(1), ids));  // one 2001 for two slots
    AddPet(3, 2001, 1);
    // Two pets of kind 2001 now fill the two slots of exchangecost, each with its own id; the slot
    // without a material gets 0.
    EXPECT_TRUE(center->CheckExcEnough(center->GetSlave(1), ids));
    EXPECT_NE(ids[0], 0);
    EXPECT_NE(ids[1], 0);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[2], 0);
    EXPECT_FALSE(center->CheckExcEnough(nullptr, ids));
}

// Requests: each row names the first check that fails and the tip (or box) it shows.
TEST_F(SlaveCCenterTest, RequestChecksInOrder) {
    AddPet(1, 100, 1, 100);   // healthy
    AddPet(2, 100, 1, 0);     // life exhausted
    AddPet(3, 100, 1, 250);   // full life
    // Finds the position by id at the time of each call, since sorting decides where a pet stands.
    // Positions count from 1, and 0 is refused as a missing pet.
    auto at = [&](uint32_t id) {
        for (int i = 0; i < center->pList->nCount; ++i)
            if (PetIdAt(i) == id) return i + 1;
        return 0;
    };
    // The request is an argument, so it has run before the body reads the last tip.
    auto tipAfter = [&](int sent, const char* tip) {
        EXPECT_EQ(sent, 0);
        EXPECT_EQ(LastTip(), tip);
    };
    player->money = 0;
    tipAfter(center->RequestActiveSlave(0), kTipMissing);
    // One past the last position is refused just like 0.
    tipAfter(center->RequestActiveSlave(center->pList->nCount + 1), kTipMissing);
    EXPECT_EQ(center->RequestActiveSlave(at(2)), 0);
    EXPECT_EQ(AskHandler(), &SlaveCCenter::GoMallEvent5);
    EXPECT_EQ(center->RequestActiveSlave(at(1)), 1);
    Send(CMD_ACTIVE, Bytes().u32(3).u32(5));
    // With the fighting pet at 0 hp, calling out another pet is refused as well.
    center->GetSlave(3)->hp = 0;
    tipAfter(center->RequestActiveSlave(at(1)), kTipReviving);
    tipAfter(center->RequestRelease(at(3)), kTipFighting);
    EXPECT_EQ(center->RequestRelease(at(2)), 1);  // release checks no life
    tipAfter(center->RequestRivive(at(3)), kTipLifeFull);
    // The earlier question left the same callback, so it is cleared to prove that the next request
    // asks by itself.
    pMainMenu->pMessageBox->pfnCallback = nullptr;
    EXPECT_EQ(center->RequestRivive(at(1)), 0);
    EXPECT_EQ(AskHandler(), &SlaveCCenter::GoMallEvent5);
    // One item in the bag is enough to turn the question into a request.
    s_bag = 1;
    EXPECT_EQ(center->RequestRivive(at(1)), 1);

    // Renaming: 4 to 10 bytes.
    char empty[] = "";
    // The lengths sit on both sides of the limits: 3 and 11 are refused, 4 and 10 pass.
    char three[] = "abc", four[] = "abcd", ten[] = "abcdefghij", eleven[] = "abcdefghijk";
    tipAfter(center->RequestChangeName(at(3), four), kTipRenameFight);
    tipAfter(center->RequestChangeName(at(1), empty), kTipNoName);
    tipAfter(center->RequestChangeName(at(1), three), kTipNameLen);
    tipAfter(center->RequestChangeName(at(1), eleven), kTipNameLen);
    EXPECT_EQ(center->RequestChangeName(at(1), four), 1);
    EXPECT_EQ(center->RequestChangeName(at(1), ten), 1);

    // Skill books by server index.
    pMainMenu->pMessageBox->pfnCallback = nullptr;
    EXPECT_EQ(center->RequestLearnSkill(at(1), 78), 0);
    EXPECT_EQ(AskHandler(), &SlaveCCenter::PetGoMallEvent);
    EXPECT_EQ(center->RequestLearnSkill(at(1), 77), 1);

    // Strengthening: level cap, stage, gold, items.
    tipAfter(center->RequestStrengthen(at(1), 6), kTipMissing);
    // Set directly on the pet, as no packet is needed to reach the cap; the cap is tested before
    // stage and gold, since money is still 0.
    center->GetSlave(1)->strengthen[0] = SLAVE_STRENGTHEN_MAX;
    tipAfter(center->RequestStrengthen(at(1), 0), kTipStrMax);
    // From level 1 the next row is 2, which needs stage 1, while kind 100 is at stage 0. The stage
    // is tested before the gold.
    center->GetSlave(1)->strengthen[0] = 1;
    EXPECT_EQ(center->RequestStrengthen(at(1), 0), 0);
    EXPECT_EQ(LastTip(), "\xD0\xE8\xB3\xE8\xCE\xEF\xBD\xF8\xBB\xAF\xB5\xC8\xBC\xB6\xB4\xEF\xB5\xBD" "1\xBC\xB6");
    tipAfter(center->RequestStrengthen(at(1), 1), kTipGold);
    // 100 is exactly the price in row 1. One item against the two needed then leads to the
    // question, and two let the request through.
    player->money = 100;
    s_bag = 1;
    pMainMenu->pMessageBox->pfnCallback = nullptr;
    EXPECT_EQ(center->RequestStrengthen(at(1), 1), 0);
    EXPECT_EQ(AskHandler(), &SlaveCCenter::GoMallEvent2);
    s_bag = 2;
    EXPECT_EQ(center->RequestStrengthen(at(1), 1), 1);

    // Variation.
    int ids[5] = {11, 12, 13, 14, 15};
    // An empty selection is refused before the gold is looked at, though there is too little of it
    // as well.
    tipAfter(center->RequestVariat(at(1), ids, 0), kTipVarNone);
    tipAfter(center->RequestVariat(at(1), ids, 5), kTipGold);
    player->money = 1000;
    EXPECT_EQ(center->RequestVariat(at(1), ids, 5), 1);
    // Gold still stands at 1000, enough for the price, so the refusal comes from the variation
    // level alone.
    center->GetSlave(1)->variatLv = 1;
    tipAfter(center->RequestVariat(at(1), ids, 5), kTipVarMax);
}

TEST_F(SlaveCCenterTest, EvolutionChecks) {
    AddPet(1, 100, 19);
    AddPet(2, 2001, 1);
    AddPet(3, 500, 1);  // stage 2
    AddPet(4, 400, 1);  // stage 3
    auto at = [&](uint32_t id) {
        for (int i = 0; i < center->pList->nCount; ++i)
            if (PetIdAt(i) == id) return i + 1;
        return 0;
    };
    // One short of the 4000000 that stage 2 costs, yet enough for the 1000000 of stage 0, so pet 1
    // fails on level and material and not on gold.
    player->money = 3999999;
    center->RequestExchange(at(1));
    EXPECT_EQ(LastTip(), "\xB3\xE8\xCE\xEF\xB5\xC8\xBC\xB6\xD0\xE8\xB4\xEF\xB5\xBD" "20\xBC\xB6");
    // Level 20 meets lvlimit exactly. The list holds one pet of kind 2001 where two are needed, so
    // the material check is next to fail.
    center->GetSlave(1)->level = 20;
    EXPECT_EQ(center->RequestExchange(at(1)), 0);
    EXPECT_EQ(LastTip(), kTipMaterial);
    EXPECT_EQ(center->RequestExchange(at(4)), 0);
    EXPECT_EQ(LastTip(), kTipTopStage);
    // Kind 500 has no exchangecost, so no material is needed and the gold check is reached.
    EXPECT_EQ(center->RequestExchange(at(3)), 0);
    EXPECT_EQ(LastTip(), kTipGold);
    player->money = 4000000;
    EXPECT_EQ(center->RequestExchange(at(3)), 1);
    // The second pet of kind 2001 completes the material, which leaves gold as the last check:
    // 999999 fails and 1000000 passes.
    AddPet(5, 2001, 1);
    player->money = 999999;
    EXPECT_EQ(center->RequestExchange(at(1)), 0);
    EXPECT_EQ(LastTip(), kTipGold);
    player->money = 1000000;
    EXPECT_EQ(center->RequestExchange(at(1)), 1);
}

TEST_F(SlaveCCenterTest, SummonChecks) {
    player->money = 0;
    player->petsToday = 0;
    // Passes with no gold at all, because flag 12 is not set yet.
    EXPECT_EQ(center->RequestGetPet(1), 1);  // the day's free summon
    {
        // Sent through the player record and not to the pet center, so the flag arrives by the
        // route a server packet takes.
        PacketCopy flag(50, 18, Bytes().u16(12).i32(1));  // the free summon used
        player->PacketProcess(flag.packet);
    }
    ASSERT_EQ(player->flagCenter->GetFlag(12), 1);
    EXPECT_EQ(center->RequestGetPet(1), 0);
    EXPECT_EQ(LastTip(), kTipGold);
    player->money = 10000;
    EXPECT_EQ(center->RequestGetPet(1), 1);
    // Ten summons are the day's limit for kind 1, and gold is still sufficient here. Kind 2 below
    // passes with the same count, so the limit does not hold for it.
    player->petsToday = 10;
    EXPECT_EQ(center->RequestGetPet(1), 0);
    EXPECT_EQ(LastTip(), kTipSummonDone);
    player->rmb = 49;
    EXPECT_EQ(center->RequestGetPet(2), 0);
    EXPECT_EQ(AskHandler(), &SlaveCCenter::RechargeReturn1Event);
    player->rmb = 50;
    EXPECT_EQ(center->RequestGetPet(2), 1);
    EXPECT_EQ(center->RequestGetPet(3), 0);

    player->money = 100000;
    // Ten at once cost 10 * 10000 = 100000, which is there, but the day's count of 10 leaves no
    // room for them.
    EXPECT_EQ(center->RequestQuickGetPet(1), 0);
    EXPECT_EQ(LastTip(), kTipSummonLeft);
    player->petsToday = 0;
    EXPECT_EQ(center->RequestQuickGetPet(1), 1);
    EXPECT_EQ(pMainMenu->nPlayEffect, SlaveCCenter::kSummonEffect);
    player->money = 99999;
    // One gold short of the price for ten.
    EXPECT_EQ(center->RequestQuickGetPet(1), 0);
    player->rmb = 800;
    EXPECT_EQ(center->RequestQuickGetPet(3), 1);
}

TEST_F(SlaveCCenterTest, GoldButtonOfTheLifeQuestion) {
    player->money = 499999;
    // The callback is called directly, without a box. The number 5 travels inside the pointer
    // argument and is not an address.
    SlaveCCenter::GoMallEvent5(reinterpret_cast<void*>(uintptr_t(5)), 0);
    EXPECT_EQ(LastTip(), kTipGold50w);
    const int tips = TipCount();
    player->money = 500000;
    SlaveCCenter::GoMallEvent5(reinterpret_cast<void*>(uintptr_t(5)), 0);
    // 500000 is exactly enough, so no refusal is added to the tip line.
    EXPECT_EQ(TipCount(), tips);
}

TEST_F(SlaveCCenterTest, SummonResults) {
    // The result window shows the pets (the windows' suites); here only what the center says.
    EXPECT_EQ(Send(CMD_GET_ONE, Bytes().i32(0)), 1);
    EXPECT_EQ(LastTip(), kTipGetFail);
    EXPECT_EQ(Send(CMD_GET_ONE, Bytes().i32(100)), 1);
    Bytes ten;
    // Alternates a kind without a row and one with a row, so unknown kinds in a result must be
    // tolerated.
    for (int i = 0; i < 10; ++i) ten.i32(i % 2 ? 200 : 999);
    EXPECT_EQ(Send(CMD_GET_TEN, ten), 1);
    EXPECT_EQ(Send(CMD_GET_TEN, Bytes(ten).cut(39)), 1);  // short: taken, nothing shown
}

} // namespace

namespace {

// Writes the low byte first over four existing bytes; the vector must already reach to at + 4, as
// it is not grown.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

// The group's numbers and the 89-byte pet record written out as bytes, not through the layout
// constants the test server shares: a slip in those constants shows here.
TEST_F(SlaveCCenterTest, TheWireMatchesTheGroupsOwnBytes) {
    // owner 0, id 4, name 8 (20 bytes), base 28, spare 32, level 33, variation 34, exp 35, hp 39,
    // life 43, strengthen 47 (6 x 4), skills 71 (6 x 2), skill levels 83 (6 x 1).
    std::vector<uint8_t> rec(89, 0);
    put32(rec, 0, 7);
    put32(rec, 4, 0x0101);
    rec[8] = 'f', rec[9] = 'o', rec[10] = 'x';
    put32(rec, 28, 100);
    rec[32] = 1, rec[33] = 5, rec[34] = 2;
    put32(rec, 35, 1234);
    put32(rec, 39, 50);
    put32(rec, 43, 90);
    // Of the strengthening, skill and level arrays the last element is filled, so a wrong start or
    // element width moves the value and shows.
    put32(rec, 47 + 4 * 5, 9);
    // Low byte first, 0x0191 is 401.
    rec[71 + 2 * 5] = 0x91, rec[72 + 2 * 5] = 0x01;  // skill 401
    rec[83 + 5] = 2;
    std::vector<uint8_t> list = {2, 0, 0, 0};
    list.insert(list.end(), rec.begin(), rec.end());
    // The same record is used again with another id, since two pets are told apart by id.
    put32(rec, 4, 0x0102);
    list.insert(list.end(), rec.begin(), rec.end());
    list.push_back(0);  // a byte past the second record: still two
    auto feed = [&](uint8_t cmd, const std::vector<uint8_t>& payload) {
        // The group is the plain number 201 here, where Send takes it from the shared constant.
        PacketCopy p(201, cmd, payload);
        return center->PacketProcess(p.packet);
    };
    ASSERT_EQ(feed(0, list), 1);
    ASSERT_EQ(center->pList->nCount, 2);
    const SlaveCData* pet = center->GetSlave(0x0101);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->owner, 7u);
    EXPECT_EQ(pet->name, "fox");
    EXPECT_EQ(pet->baseId, 100);
    EXPECT_EQ(pet->spare, 1);
    EXPECT_EQ(pet->level, 5);
    EXPECT_EQ(pet->variatLv, 2);
    EXPECT_EQ(pet->exp, 1234);
    EXPECT_EQ(pet->hp, 50);
    EXPECT_EQ(pet->life, 90);
    EXPECT_EQ(pet->strengthen[5], 9);
    EXPECT_EQ(pet->skillIds[5], 401);
    EXPECT_EQ(pet->skillLvs[5], 2);
    ASSERT_NE(center->GetSlave(0x0102), nullptr);

    // 1 one record, 2 experience, 6 the fighting pet, 3 removal.
    put32(rec, 4, 0x0103);
    feed(1, rec);
    ASSERT_NE(center->GetSlave(0x0103), nullptr);
    // The bytes are id 0x0101, experience 0x2710 = 10000 and level 6.
    feed(2, {0x01, 0x01, 0, 0, 0x10, 0x27, 0, 0, 6});
    EXPECT_EQ(center->GetSlave(0x0101)->exp, 10000);
    EXPECT_EQ(center->GetSlave(0x0101)->level, 6);
    // Id 0x0102 becomes the fighting pet with map object 0x2A = 42.
    feed(6, {0x02, 0x01, 0, 0, 0x2A, 0, 0, 0});
    EXPECT_EQ(center->GetSlave(0x0102)->active, 1);
    EXPECT_EQ(center->GetSlave(0x0102)->mapObjId, 42u);
    feed(3, {0x03, 0x01, 0, 0});
    // No Update has run since, so the removed pet can still be found and carries its mark.
    EXPECT_EQ(center->GetSlave(0x0103)->state, SlaveCData::STATE_REMOVED);

    // 14 one summoned kind, 15 ten of them; without its form the result window keeps its list.
    xnList* results = pMainMenu->pShowPetGetMenu->pListResult;
    feed(14, {100, 0, 0, 0});
    ASSERT_EQ(results->nCount, 1);
    EXPECT_EQ(static_cast<SlaveBasic*>(results->pItems[0])->id, 100);
    // Emptied so that the next count comes from command 15 alone.
    results->Clear();
    std::vector<uint8_t> ten(40, 0);
    put32(ten, 0, 100);
    // Offset 36 is the tenth and last entry. The eight zeros in between are skipped, so the list
    // holds two kinds in their original order.
    put32(ten, 36, 200);
    feed(15, ten);
    ASSERT_EQ(results->nCount, 2);
    EXPECT_EQ(static_cast<SlaveBasic*>(results->pItems[0])->id, 100);
    EXPECT_EQ(static_cast<SlaveBasic*>(results->pItems[1])->id, 200);
}
