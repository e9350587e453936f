/*
 * Checks the pet and mount windows: the carousel of owned creatures, the selection and facing the
 * tabs share, the model, and the requests the buttons send. The tests fill the pet and mount
 * centers through packets or helpers, open a tab, run a frame so the window catches up, click, and
 * compare captions, sprites and sent bytes. Much of it concerns the gap between a list change and
 * the next frame: positions move when records leave or re-sort, so a request has to name a
 * creature by its id and not by its place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PetFixture.h"
#include "state/TipCapture.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/HorseCultivateMenu.h"
#include "windows/hud/HorseEatMenu.h"
#include "windows/hud/HorseFeedMenu.h"
#include "windows/hud/HorseMainMenu.h"
#include "windows/hud/PetMainMenu.h"
#include "windows/hud/PetSkillMenu.h"
#include "windows/hud/PetStrengthenMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

using namespace SlavePacket;

class SlavePanelTest : public PetFixture {
protected:
    // Flag value 2 unlocks both pets and mounts; at 1 the mount tab still refuses. The frame lets
    // the tab fill its carousel and captions before a test reads them.
    void OpenPets(int tab = 0) {
        SetFlag(3, 2);
        menu->pPetTab->Open(1, tab);
        Frame();
    }
    void OpenHorses(int tab = 0) {
        SetFlag(3, 2);
        menu->pHorseTab->Open(1, tab);
        Frame();
    }
    // Picks the icon out of one carousel part, counted from 0. Searching backwards from position 0
    // tests for a leading z: the mount forms start with it and name the icon zuoqi1, the pet forms
    // slave1.
    DComponent* Cell(const char* form, int part) {
        return Form(form)->pFrame->GetFPComp(part, std::string(form).rfind("z", 0) == 0 ? "zuoqi1" : "slave1");
    }
    // Gives the sprite name carried under a tag number: 1 is the selection mark, 2 the dead or
    // fighting mark. A null component or an absent tag gives an empty string.
    static std::string Tag(DComponent* c, int tag) {
        for (int i = 0; c && i < c->pListTagSpr->nCount; ++i) {
            auto* t = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (t->nTag == tag) return t->szName;
        }
        return "";
    }
    // The selection counts from 1 and is 0 for an empty list, while carousel parts and list items
    // count from 0.
    int Selected() { return menu->pPetMainMenu->nSelect; }
    // The record shown by a tab, 0 none.
    static uint32_t Shown(SlaveMenuObj* tab, bool pet) {
        if (pet) {
            SlaveCData* p = SlaveMenuCtrl::PetAt(tab->Selected());
            return p ? p->id : 0;
        }
        HorseCData* h = SlaveMenuCtrl::HorseAt(tab->Selected());
        return h ? h->id : 0;
    }
    // A button pressed (its question answered yes): the one request it sent names `named`
    // first, or none went out for 0.
    void Press(const char* form, const char* comp, bool answer, int cmd, uint32_t named, const std::string& what) {
        Click(form, comp);
        if (answer) {
            ASSERT_TRUE(Answer(1)) << what;
        }
        // Sent empties the log as it reads, so the count covers what went out since the last call;
        // callers drain it before the press.
        const auto sent = Sent();
        if (!named) {
            EXPECT_TRUE(sent.empty()) << what;
            return;
        }
        ASSERT_EQ(sent.size(), 1u) << what;
        EXPECT_EQ(sent[0].first, cmd) << what;
        // Has to hold before the first four bytes are read. Whatever follows them in the payload
        // is not compared.
        ASSERT_GE(sent[0].second.size(), 4u) << what;
        EXPECT_EQ(std::vector<uint8_t>(sent[0].second.begin(), sent[0].second.begin() + 4), Ids({named})) << what;
    }
};

// What a packet does to the list while a tab shows its second record, and whether a frame
// runs before the touch: the request names the record the tab shows, or none once it left
// (after the frame the tab shows the first record instead).
enum Change { kRemoveBefore, kRemoveShown, kResend, kResort };
struct ListCase {
    Change change;
    bool frame;
    uint32_t named;
};
std::string Describe(const ListCase& c) {
    // Indexed by the value of Change, so the names must keep the order of the enumerators.
    static const char* const kNames[] = {"remove before", "remove shown", "re-sent", "re-sorted"};
    return std::string(kNames[c.change]) + (c.frame ? ", after a frame" : ", before a frame");
}

TEST_F(SlavePanelTest, EmptyListShowsAnEmptyPanel) {
    OpenPets();
    ASSERT_TRUE(Form("chongwu")->bOpened);
    EXPECT_EQ(Form("chongwu")->pFrame->GetFPCnt(), 0);
    EXPECT_EQ(Selected(), 0);
    for (const char* c : {"lv", "pz", "hp", "mp", "wg", "wf", "mg", "mf", "name"}) EXPECT_EQ(Caption("chongwu", c), "") << c;
    EXPECT_EQ(Caption("chongwu", "sm"), "0/250");
    EXPECT_FALSE(Comp("chongwu", "fh")->bVisible);
    EXPECT_STREQ(Comp("chongwu", "chuzhan")->szSprName, "BT_CHUZHAN.png");
}

TEST_F(SlavePanelTest, CarouselFollowsTheListAndTheSelection) {
    AddPet(1, 100, 5);
    AddPet(2, 100, 3);
    AddPet(3, 100, 1);
    OpenPets();
    ASSERT_EQ(Form("chongwu")->pFrame->GetFPCnt(), 3);
    EXPECT_STREQ(Cell("chongwu", 0)->szSprName, "head/1101.png");
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Tag(Cell("chongwu", 0), 1), "MB_XZ1.png");
    EXPECT_EQ(Caption("chongwu", "lv"), "5");
    EXPECT_EQ(Caption("chongwu", "sm"), "100/250");
    EXPECT_EQ(Caption("chongwu", "pz"), "\xa1\xef\xa1\xef\xa1\xee\xa1\xee\xa1\xee");
    ClickPart("chongwu", 2, "slave1");
    Frame();
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(Tag(Cell("chongwu", 0), 1), "");
    EXPECT_EQ(Tag(Cell("chongwu", 2), 1), "MB_XZ1.png");
    EXPECT_EQ(Caption("chongwu", "lv"), "1");
    // The last pet leaves while it is selected: the selection falls back to the first.
    Feed(player->slaveCenter, CMD_REMOVE, Ids({3}));
    Frame();
    EXPECT_EQ(Form("chongwu")->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(Selected(), 1);
    Feed(player->slaveCenter, CMD_REMOVE, Ids({1}));
    Feed(player->slaveCenter, CMD_REMOVE, Ids({2}));
    Frame();
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Caption("chongwu", "lv"), "");
}

TEST_F(SlavePanelTest, DeadPetShowsItsMarkEvenWhenFighting) {
    // The last argument, 0, leaves pet 1 dead. Being dead wins over fighting for tag 2, yet the
    // fight button still turns to its other picture, because pet 1 is the active one.
    AddPet(1, 100, 5, 0);
    AddPet(2, 100, 3, 10);
    Feed(player->slaveCenter, CMD_ACTIVE, Ids({1, 77}));
    OpenPets();
    EXPECT_EQ(Tag(Cell("chongwu", 0), 2), "MB_CW_SIWANG.png");
    EXPECT_TRUE(Comp("chongwu", "fh")->bVisible);
    EXPECT_STREQ(Comp("chongwu", "chuzhan")->szSprName, "BT_XIUXI.png");
    Feed(player->slaveCenter, CMD_ACTIVE, Ids({2, 78}));
    Frame();
    EXPECT_EQ(Tag(Cell("chongwu", 1), 2), "MB_CW_CHUZHAN.png");
    EXPECT_EQ(Tag(Cell("chongwu", 0), 2), "MB_CW_SIWANG.png");
    ClickPart("chongwu", 1, "slave1");
    Frame();
    EXPECT_FALSE(Comp("chongwu", "fh")->bVisible);
}

TEST_F(SlavePanelTest, FacingTurnsAndIsSharedBetweenTabs) {
    AddPet(1, 100, 5);
    AddPet(2, 100, 3);
    OpenPets();
    // Facing starts at 5 and moves in steps of two through 1, 3, 5 and 7: left adds, so 7 wraps to
    // 1, and right subtracts, so 1 wraps to 7. Four clicks make a full turn, which leaves the
    // second row starting at 5 again.
    const struct {
        const char* button;
        std::vector<int> dirs;
    } turns[] = {{"left1", {7, 1, 3, 5}}, {"right1", {3, 1, 7, 5}}};
    for (const auto& t : turns)
        for (int dir : t.dirs) {
            Click("chongwu", t.button);
            Frame();
            EXPECT_EQ(menu->pPetMainMenu->byDir, dir) << t.button;
        }
    Click("chongwu", "left1");  // 7: stand direction 3, mirrored
    Frame();
    DComponent* model = Comp("chongwu", "model");
    EXPECT_STREQ(model->szCartoonAction, "skin/1101/stand/3");
    EXPECT_STREQ(model->szCartoonPlist, "skin/1101/1.plist");
    EXPECT_EQ(model->nCartoonScale, 90);
    ClickPart("chongwu", 1, "slave1");
    Frame();
    player->level = 20;
    menu->pPetTab->Open(1, 2);  // the strengthening tab shows the same pet and facing
    Frame();
    ASSERT_TRUE(Form("cwqianghua")->bOpened);
    // Both values come from the first tab: pet 2 was clicked there and one left turn gave 7.
    EXPECT_EQ(menu->pPetStrengthenMenu->nSelect, 2);
    EXPECT_EQ(menu->pPetStrengthenMenu->byDir, 7);
}

TEST_F(SlavePanelTest, ReleaseAnsweredAfterAResortReleasesTheAskedPet) {
    AddPet(1, 100, 5);
    AddPet(2, 100, 3);
    OpenPets();
    ClickPart("chongwu", 1, "slave1");
    Frame();
    Click("chongwu", "fangsheng");
    // Pet 2 grows past pet 1: the list re-sorts, position 2 is now pet 1.
    Feed(player->slaveCenter, CMD_ONE, PetRecord(2, 100, 9));
    Frame();
    // Confirms the setup: position 2 now holds pet 1, so a request built from the position at
    // answering time would name the wrong pet. The id has to be fixed when the question is asked.
    ASSERT_EQ(static_cast<SlaveCData*>(player->slaveCenter->pList->pItems[1])->id, 1u);
    ASSERT_TRUE(Answer(1));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, CMD_RELEASE);
    EXPECT_EQ(sent[0].second, Ids({2}));
    // Answered after the pet left: nothing goes out, the player is told.
    Click("chongwu", "fangsheng");
    // The selection counts from 1, hence the minus 1. The id is read before the removal, while the
    // record is still in the list.
    const uint32_t shown = static_cast<SlaveCData*>(player->slaveCenter->pList->pItems[menu->pPetMainMenu->nSelect - 1])->id;
    Feed(player->slaveCenter, CMD_REMOVE, Ids({shown}));
    Frame();
    // Drops any earlier tip, so the one checked below comes from the answer.
    TakeLastTip();
    ASSERT_TRUE(Answer(1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeLastTip(), kTipMissing);
}

TEST_F(SlavePanelTest, MountReleaseKeepsTheAskedMount) {
    AddHorse(11, 10, 1);
    AddHorse(12, 10, 1);
    AddHorse(13, 10, 1);
    OpenHorses();
    ClickPart("zuoqi", 2, "zuoqi1");
    Frame();
    Click("zuoqi", "fangsheng");
    Feed(player->horseCenter, CMD_HORSE_REMOVE, Ids({11}));  // mount 13 moves up to position 2
    Frame();
    ASSERT_TRUE(Answer(1));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, CMD_HORSE_FREE);
    EXPECT_EQ(sent[0].second, Ids({13}));
}

TEST_F(SlavePanelTest, MountTabsNameTheShownMountWhateverTheListDidSince) {
    Give(1, 20002, 9);
    Give(2, 20006, 40);
    // Ordered by tab number, because the button rows index it with their tab.
    SlaveMenuObj* const tabs[] = {menu->pHorseMainMenu, menu->pHorseFeedMenu, menu->pHorseCultivateMenu, menu->pHorseEatMenu};
    const struct {
        int tab;
        const char* form;
        const char* comp;
        int cmd;
        bool pending;  // the mounts carry a cultivation result to keep
        bool answer;   // a question comes first
    } buttons[] = {{0, "zuoqi", "chuzhan", CMD_HORSE_WEAR, false, false},  {0, "zuoqi", "fangsheng", CMD_HORSE_FREE, false, true},
                   {1, "zqweiyang", "wy1", CMD_HORSE_FEED, false, false},  {2, "zqpeiyang", "py", CMD_HORSE_TRAIN, false, false},
                   {2, "zqpeiyang", "wy1", CMD_HORSE_ANSWER, true, false}, {3, "zqtuanshi", "ts", CMD_HORSE_EAT, false, false}};
    // When the shown mount is removed, a press before the next frame sends nothing rather than
    // naming its neighbour; after the frame the tab has fallen back to the first, 11. When another
    // mount leaves or the list is re-sent, the request still names 12, whatever became of its
    // position or record.
    const ListCase cases[] = {{kRemoveBefore, false, 12}, {kRemoveBefore, true, 12}, {kRemoveShown, false, 0},
                              {kRemoveShown, true, 11},   {kResend, false, 12},      {kResend, true, 12}};
    for (const auto& b : buttons)
        for (const ListCase& c : cases) {
            const std::string what = std::string(b.form) + "/" + b.comp + ", " + Describe(c);
            player->horseCenter->ClearList();
            // Mount 14 serves as the material on the eating tab; the changes below act on the
            // other three.
            for (uint32_t id : {11u, 12u, 13u, 14u}) AddHorse(id, 10, 1, 0, 0, 5);
            OpenHorses(b.tab);
            ClickPart(b.form, 1, "zuoqi1");
            Frame();
            ASSERT_EQ(Shown(tabs[b.tab], false), 12u) << what;
            if (b.tab == 3) {
                menu->pHorseEatMenu->dwMaterial[0] = 14;
                menu->pHorseEatMenu->nMaterialCnt = 1;
            }
            // Throws away whatever opening the tab and selecting sent, so Press counts the
            // button's request alone.
            Sent();
            if (c.change == kRemoveBefore || c.change == kRemoveShown) {
                Feed(player->horseCenter, CMD_HORSE_REMOVE, Ids({c.change == kRemoveBefore ? 11u : 12u}));
            } else {
                // Records freed and made anew, in another order.
                player->horseCenter->ClearList();
                // The list packet is a four-byte count followed by that many records. The count
                // must match the three ids appended below.
                std::vector<uint8_t> list = Ids({3});
                for (uint32_t id : {13u, 12u, 11u}) {
                    const std::vector<uint8_t> rec = HorseRecord(id, 10, 1, 0, 0, 5);
                    list.insert(list.end(), rec.begin(), rec.end());
                }
                Feed(player->horseCenter, CMD_HORSE_LIST, list);
            }
            if (c.frame) Frame();
            // The results are fed after the list change, because records made anew would not carry
            // earlier ones.
            if (b.pending)
                for (uint32_t id : {11u, 12u, 13u}) Feed(player->horseCenter, CMD_HORSE_CULT, Ids({id, 1, 0, 0, 0, 0, 0, 1}));
            Press(b.form, b.comp, b.answer, b.cmd, c.named, what);
        }
}

TEST_F(SlavePanelTest, PetTabsNameTheShownPetWhateverTheListDidSince) {
    Give(1, 30017, 9);
    Give(2, 40001, 1);
    Give(3, SLAVE_STRENGTHEN_ITEM, 9);
    SlaveMenuObj* const tabs[] = {menu->pPetMainMenu, menu->pPetSkillMenu, menu->pPetStrengthenMenu};
    const struct {
        int tab;
        const char* form;
        const char* comp;
        int cmd;
        bool answer;
    } buttons[] = {{0, "chongwu", "chuzhan", CMD_FIGHT, false},  {0, "chongwu", "zjsm", CMD_LIFE, false},
                   {0, "chongwu", "fangsheng", CMD_RELEASE, true}, {1, "cwskill", "xuexi", CMD_LEARN, false},
                   {2, "cwqianghua", "qh", CMD_STRENGTHEN, false}};
    // Pets 1 (level 5), 2 (3) and 3 (1), in that order; the re-sort lifts pet 3 above pet 2.
    const ListCase cases[] = {{kRemoveBefore, false, 2}, {kRemoveBefore, true, 2}, {kRemoveShown, false, 0},
                              {kRemoveShown, true, 1},   {kResort, false, 2},      {kResort, true, 2}};
    for (const auto& b : buttons)
        for (const ListCase& c : cases) {
            const std::string what = std::string(b.form) + "/" + b.comp + ", " + Describe(c);
            player->slaveCenter->ClearList();
            AddPet(1, 100, 5);
            AddPet(2, 600, 3);
            AddPet(3, 100, 1);
            OpenPets(b.tab);
            ClickPart(b.form, 1, "slave1");
            Frame();
            ASSERT_EQ(Shown(tabs[b.tab], true), 2u) << what;
            Sent();
            if (c.change == kResort)
                Feed(player->slaveCenter, CMD_ONE, PetRecord(3, 100, 4));
            else
                Feed(player->slaveCenter, CMD_REMOVE, Ids({c.change == kRemoveBefore ? 1u : 2u}));
            if (c.frame) Frame();
            Press(b.form, b.comp, b.answer, b.cmd, c.named, what);
        }
}

TEST_F(SlavePanelTest, AfterAReSortTheCarouselShowsEachPetOnThePartThatSelectsIt) {
    AddPet(1, 100, 5);
    AddPet(2, 600, 3);
    AddPet(3, 100, 1);
    OpenPets();
    ClickPart("chongwu", 1, "slave1");
    Frame();
    // Pet 3 grows past pet 2; the center re-sorts without reporting a list change.
    Feed(player->slaveCenter, CMD_ONE, PetRecord(3, 100, 4));
    Frame();
    // The order is now 1, 3, 2. Pets 1 and 3 are both of kind 100 and share a head; pet 2, of kind
    // 600, ends on part 2 and keeps the selection mark, since the selection follows the pet and
    // not the place.
    const char* const heads[] = {"head/1101.png", "head/1101.png", "head/1102.png"};
    for (int part = 0; part < 3; ++part) {
        EXPECT_STREQ(Cell("chongwu", part)->szSprName, heads[part]) << part;
        EXPECT_EQ(Tag(Cell("chongwu", part), 1), part == 2 ? "MB_XZ1.png" : "") << part;
    }
    EXPECT_EQ(Caption("chongwu", "lv"), "3");
    // Part 1 showed pet 2 before the re-sort. Clicking it now has to select pet 3, which the level
    // and the request confirm.
    ClickPart("chongwu", 1, "slave1");
    Frame();
    EXPECT_EQ(Caption("chongwu", "lv"), "4");
    Click("chongwu", "chuzhan");
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::vector<uint8_t>>>{{CMD_FIGHT, Ids({3})}}));
}

TEST_F(SlavePanelTest, MountModelStandsOnItsStageSkin) {
    AddHorse(11, 10, 1);   // stage 1: skin 4001, bottom edge 40
    AddHorse(12, 10, 30);  // stage 2: skin 4002, bottom edge 60
    DComponent* model = Comp("zuoqi", "model");
    // Read before the window opens, since showing a mount moves the model by its skin's bottom
    // edge.
    const int y0 = model->nY;
    OpenHorses();
    EXPECT_STREQ(model->szCartoonAction, "skin/4001/hstand/3");
    EXPECT_EQ(model->nY, y0 - 40);
    EXPECT_EQ(Caption("zuoqi", "speed"), "150");
    EXPECT_EQ(Caption("zuoqi", "name"), "bay");
    ClickPart("zuoqi", 1, "zuoqi1");
    Frame();
    EXPECT_STREQ(model->szCartoonAction, "skin/4002/hstand/3");
    EXPECT_EQ(model->nCartoonScale, 110);
    // The shift is measured from the starting place and not added to the previous one: y0 - 60,
    // not y0 - 100.
    EXPECT_EQ(model->nY, y0 - 60);
    Frame();  // the same mount again: no further move
    EXPECT_EQ(model->nY, y0 - 60);
    // The mount grows into stage 3 (bottom edge 10): the model shifts by the difference.
    Feed(player->horseCenter, CMD_HORSE_EXP, [] {
        // The payload is two four-byte numbers, the mount and a 0, then a byte that brings mount
        // 12 to stage 3.
        std::vector<uint8_t> b = Ids({12, 0});
        b.push_back(50);
        return b;
    }());
    Frame();
    EXPECT_STREQ(model->szCartoonAction, "skin/4003/hstand/3");
    EXPECT_EQ(model->nY, y0 - 10);
}

TEST_F(SlavePanelTest, ButtonsSendThroughTheCenters) {
    AddPet(1, 100, 5);
    AddHorse(11, 10, 1);
    OpenPets();
    menu->pAutoMenu->bPetStateRq = false;
    Click("chongwu", "chuzhan");
    EXPECT_TRUE(menu->pAutoMenu->bPetStateRq);
    Give(1, 30017, 1);
    Click("chongwu", "zjsm");
    // This button opens another window and sends nothing, so three requests are expected from the
    // four clicks.
    Click("chongwu", "zhaohuan");
    EXPECT_TRUE(Form("cwchoujiang")->bOpened);
    OpenHorses();
    Click("zuoqi", "chuzhan");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (std::pair<int, std::vector<uint8_t>>{CMD_FIGHT, Ids({1})}));
    EXPECT_EQ(sent[1], (std::pair<int, std::vector<uint8_t>>{CMD_LIFE, Ids({1})}));
    EXPECT_EQ(sent[2], (std::pair<int, std::vector<uint8_t>>{CMD_HORSE_WEAR, Ids({11})}));
}

TEST_F(SlavePanelTest, SkillSlotsOpenThePopupOrTip) {
    std::vector<uint8_t> rec = PetRecord(1, 100, 5);
    rec[71] = 401 & 0xff;  // skill slot 1: skill 401 at level 3; slot 2: a skill the table lacks
    // Skill ids take two bytes, low byte first: 401 is 0x191, so 0x91 goes to 71 and 1 to 72. Slot
    // 2 therefore starts at 73, and the level of slot 1 sits at 83.
    rec[72] = 401 >> 8;
    rec[73] = 0x99;
    rec[83] = 3;
    Feed(player->slaveCenter, CMD_ONE, rec);
    Frame();
    OpenPets();
    EXPECT_STREQ(Comp("chongwu", "cw1")->szSprName, "skill/31.png");
    EXPECT_EQ(Caption("chongwu", "cw1"), "Lv3");
    EXPECT_STREQ(Comp("chongwu", "cw3")->szSprName, "");
    TakeLastTip();
    Click("chongwu", "cw1");
    EXPECT_TRUE(Form("skill2")->bOpened);
    EXPECT_EQ(TakeLastTip(), "");
    // The third slot was given no skill, so it has no picture and a click answers with a tip
    // instead of the popup.
    Click("chongwu", "cw3");
    EXPECT_EQ(TakeLastTip(), "\xc9\xd0\xce\xb4\xd1\xa7\xcf\xb0\xbc\xbc\xc4\xdc\xa3\xac\xbf\xc9\xcd\xa8\xb9\xfd\xb3\xe8\xce\xef\xbc\xbc\xc4\xdc"
                             "\xbd\xe7\xc3\xe6\xd1\xa7\xcf\xb0");
}

TEST_F(SlavePanelTest, ShowIconByKind) {
    DComponent* c = Comp("cwjinhua", "cs1");
    // Kind 0 looks the id up among the pets and kind 1 among the mounts. An unknown id or another
    // kind has to leave the component without a picture.
    const struct {
        int id;
        unsigned char kind;
        const char* pic;
    } cases[] = {{100, 0, "head/1101.png"}, {200, 0, "head/1102.png"}, {10, 1, "head/4001.png"},
                 {12345, 0, ""},            {100, 2, ""}};
    for (const auto& k : cases) {
        // A picture is set first, so an empty name proves that ShowIcon cleared it.
        c->SetViewSpr("x.png");
        SlaveMenuCtrl::ShowIcon(c, k.id, k.kind);
        EXPECT_STREQ(c->szSprName, k.pic) << k.id << "/" << int(k.kind);
    }
    // Passes when the call returns: a null component has to be tolerated.
    SlaveMenuCtrl::ShowIcon(nullptr, 100, 0);
}

TEST_F(SlavePanelTest, OpeningGatesFollowTheServerFlag) {
    // The flag opens the windows in steps: 0 refuses pets, 1 lets pets in but refuses mounts, 2
    // admits mounts as well. A refusal keeps the form closed and leaves a tip.
    SetFlag(3, 0);
    menu->pPetTab->Open(2, 0);
    EXPECT_FALSE(Form("chongwu")->bOpened);
    EXPECT_NE(TakeLastTip(), "");
    SetFlag(3, 1);
    menu->pPetTab->Open(2, 0);
    EXPECT_TRUE(Form("chongwu")->bOpened);
    menu->pHorseTab->Open(2, 0);
    EXPECT_FALSE(Form("zuoqi")->bOpened);
    EXPECT_NE(TakeLastTip(), "");
    SetFlag(3, 2);
    menu->pHorseTab->Open(2, 0);
    EXPECT_TRUE(Form("zuoqi")->bOpened);
}

}  // namespace
