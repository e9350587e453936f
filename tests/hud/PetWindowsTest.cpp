/*
 * Drives the pet and mount windows the way a player does and checks what they show and what they
 * send. Packets fed to slaveCenter and horseCenter set up the state, a Frame lets the open forms
 * redraw from it, and clicks then change the choices or send requests. Captions, sprites, tints
 * and open flags are read back from the components, and Sent() gives the requests as pairs of
 * command byte and payload. Reading Sent() empties it, so each check covers what was sent since
 * the one before. The picker, the tabs and the message box share the player and menu of the
 * fixture, so the order of feeding, opening, clicking and answering matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PetFixture.h"
#include "state/TipCapture.h"
#include "ui/CCtrlRadio.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/ChangePNameMenu.h"
#include "windows/hud/HorseChooseMenu.h"
#include "windows/hud/HorseCultivateMenu.h"
#include "windows/hud/HorseEatMenu.h"
#include "windows/hud/HorseFeedMenu.h"
#include "windows/hud/PetChooseMenu.h"
#include "state/ItemObj.h"
#include "windows/hud/PetExchangeMenu.h"
#include "windows/hud/PetGetMenu.h"
#include "windows/hud/PetSkillMenu.h"
#include "windows/hud/PetStrengthenMenu.h"
#include "windows/hud/PetVariatMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

using namespace SlavePacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
// The tests feed CMD_LIST, CMD_ONE, CMD_REMOVE, CMD_ACTIVE, CMD_GET_ONE and CMD_GET_TEN to
// slaveCenter, and CMD_HORSE_EQUIP and CMD_HORSE_CULT to horseCenter. The other numbers are
// expected in requests from the windows.
constexpr uint8_t CMD_ACTIVE = 6;
constexpr uint8_t CMD_EXCHANGE = 5;
constexpr uint8_t CMD_GET_ONE = 14;
constexpr uint8_t CMD_GET_PET = 12;
constexpr uint8_t CMD_GET_TEN = 15;
constexpr uint8_t CMD_HORSE_ANSWER = 138;
constexpr uint8_t CMD_HORSE_CULT = 135;
constexpr uint8_t CMD_HORSE_EAT = 139;
constexpr uint8_t CMD_HORSE_EQUIP = 134;
constexpr uint8_t CMD_HORSE_FEED = 136;
constexpr uint8_t CMD_HORSE_TRAIN = 137;
constexpr uint8_t CMD_LEARN = 9;
constexpr uint8_t CMD_LIST = 0;
constexpr uint8_t CMD_ONE = 1;
constexpr uint8_t CMD_QUICK_GET = 13;
constexpr uint8_t CMD_REMOVE = 3;
constexpr uint8_t CMD_RENAME = 7;
constexpr uint8_t CMD_STRENGTHEN = 4;
constexpr uint8_t CMD_VARIAT = 10;
}  // namespace wire
using Request = std::pair<int, std::vector<uint8_t>>;

// Adds shortcuts for opening a tab, feeding a pet with chosen values and reading a component's tag
// sprites or tint. It keeps no state of its own.
class PetWindowsTest : public PetFixture {
protected:
    // The flag is set before the tab opens, and the closing Frame lets the window fill its
    // controls before a test reads them. The tests use 0 for chongwu, 1 for cwskil2 and cwskill, 2
    // for cwqianghua, 3 for cwjinhua and 4 for cwbianyi.
    void OpenPets(int tab) {
        SetFlag(3, 2);
        menu->pPetTab->Open(1, tab);
        Frame();
    }
    // Works like OpenPets for the mount windows: the tests use tab 1 for zqweiyang, 2 for
    // zqpeiyang and 3 for zqtuanshi.
    void OpenHorses(int tab) {
        SetFlag(3, 2);
        menu->pHorseTab->Open(1, tab);
        Frame();
    }
    // Patches a plain pet record before feeding it: the variation goes into byte 34 and the
    // strengthening steps into 32-bit fields from byte 47, so the third step lands at 47 + 4 x 2 =
    // 55. A short list leaves the remaining fields as PetRecord wrote them. Feeding an id that is
    // already listed updates that pet.
    void PetWith(uint32_t id, int base, int level, std::initializer_list<int> strengthen, int variat = 0) {
        std::vector<uint8_t> rec = PetRecord(id, base, level);
        rec[34] = uint8_t(variat);
        int i = 0;
        for (int s : strengthen) Put32(rec, 47 + 4 * size_t(i++), uint32_t(s));
        Feed(player->slaveCenter, wire::CMD_ONE, rec);
        Frame();
    }
    // The first vector is taken by value, so the append works on a copy and the caller's bytes
    // stay as they were.
    static std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Gives the name of the first sprite under the tag. A null component or a missing tag gives an
    // empty string, so an empty result is how the tests see that a mark is gone.
    static std::string Tag(DComponent* c, int tag) {
        for (int i = 0; c && i < c->pListTagSpr->nCount; ++i) {
            auto* t = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (t->nTag == tag) return t->szName;
        }
        return "";
    }
    // Returns the tint as red, green and blue in one vector, so a whole colour is compared at
    // once. The component must exist, as it is read without a null check.
    std::vector<int> Rgb(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return {c->nColorR, c->nColorG, c->nColorB};
    }
};

TEST_F(PetWindowsTest, PickerOffersRestingPetsAndKeepsIds) {
    // Levels fall from 19 for pet 1 to 13 for pet 7, which makes the list order equal to the id
    // order and lets row numbers below be turned into ids.
    for (uint32_t id = 1; id <= 7; ++id) AddPet(id, 100, uint8_t(20 - id));  // list order 1 .. 7
    Feed(player->slaveCenter, wire::CMD_ACTIVE, Ids({2, 0}));
    player->level = 40;
    OpenPets(4);
    ASSERT_TRUE(Form("cwbianyi")->bOpened);
    Click("cwbianyi", "cs1");  // the picker for pet 1: neither it nor the fighting pet 2
    ASSERT_TRUE(Form("xuancw")->bOpened);
    PetChooseMenu* picker = menu->pPetChooseMenu;
    // Seven pets less the target 1 and the fighting pet 2 leave 3, 4, 5, 6 and 7, in rows 0 to 4.
    ASSERT_EQ(picker->pListAll->nCount, 5);
    EXPECT_EQ(gfun_ChosenId(picker->pListAll, 0), 3u);
    for (int row = 0; row < 5; ++row) ClickPart("xuancw", row, "mb");  // the fifth is past the maximum
    ASSERT_EQ(picker->pListChoose->nCount, 4);
    EXPECT_FALSE(Form("xuancw")->pFrame->GetFPComp(4, "g")->bVisible);
    EXPECT_TRUE(Form("xuancw")->pFrame->GetFPComp(3, "g")->bVisible);
    // A second click on a ticked row takes it out again and frees a place. The choice goes from 3,
    // 4, 5, 6 to 4, 5, 6, and the click on row 4 then appends pet 7.
    ClickPart("xuancw", 0, "mb");  // unticked
    ClickPart("xuancw", 4, "mb");
    // Pet 4 leaves while the picker is open: it leaves the rows and the choice.
    Feed(player->slaveCenter, wire::CMD_REMOVE, Ids({4}));
    Frame();
    // Without pet 4 the choice is 5, 6, 7, and row 0 is still pet 3, so this click appends it as
    // the fourth.
    ClickPart("xuancw", 0, "mb");
    ASSERT_EQ(picker->pListAll->nCount, 4);
    Click("xuancw", "ok");
    EXPECT_FALSE(Form("xuancw")->bOpened);
    PetVariatMenu* tab = menu->pPetVariatMenu;
    ASSERT_EQ(tab->nMaterialCnt, 4);
    // The materials keep the order of ticking, not the order of the rows: pet 3 was unticked and
    // ticked again, so it comes last.
    EXPECT_EQ(std::vector<uint32_t>(tab->dwMaterial, tab->dwMaterial + 4), (std::vector<uint32_t>{5, 6, 7, 3}));
    Click("cwbianyi", "cs2");  // a new opening starts with nothing ticked
    EXPECT_EQ(picker->pListChoose->nCount, 0);
}

TEST_F(PetWindowsTest, MountPickerNeverOffersTheTargetNorTheWornMount) {
    // Mount 11 is the target once the tab opens and mount 12 is worn, so of the four only 13 and
    // 14 remain for the picker, in list order.
    for (uint32_t id = 11; id <= 14; ++id) AddHorse(id, 10, 1);
    // The payload is the four-byte mount id followed by a single byte. It is fed before the tab
    // opens so that the worn mount is known when the picker builds its rows.
    Feed(player->horseCenter, wire::CMD_HORSE_EQUIP, Cat(Ids({12}), {0}));
    player->level = 45;
    OpenHorses(3);
    ASSERT_TRUE(Form("zqtuanshi")->bOpened);
    Click("zqtuanshi", "c1");
    HorseChooseMenu* picker = menu->pHorseChooseMenu;
    ASSERT_EQ(picker->pListAll->nCount, 2);
    EXPECT_EQ(gfun_ChosenId(picker->pListAll, 0), 13u);
    EXPECT_EQ(gfun_ChosenId(picker->pListAll, 1), 14u);
}

TEST_F(PetWindowsTest, RenameCutsWholeCharactersAndAsksAboutACopy) {
    DComponent* edit = Comp("cwgaiming", "name");
    // The limit is ten bytes, not ten characters. Nine letters and a two-byte character make
    // eleven bytes, and since half a character may not stay, nine remain. Six two-byte characters
    // make twelve bytes and are cut to five, which fill the ten exactly.
    const struct {
        const char* typed;
        const char* kept;
    } cuts[] = {
        {"abcdefghijkl", "abcdefghij"},
        {"abcdefghij", "abcdefghij"},
        {"abcdefghi\xd6\xd0", "abcdefghi"},  // the tenth byte would split a character
        {"\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0", "\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0\xd6\xd0"},
    };
    // Level 9 before level 5 puts pet 1 first, so part 1 of the carousel selects pet 2.
    AddPet(1, 100, 9);
    AddPet(2, 100, 5);
    OpenPets(0);
    ClickPart("chongwu", 1, "slave1");
    Frame();
    Click("chongwu", "gaiming");
    ASSERT_TRUE(Form("cwgaiming")->bOpened);
    for (const auto& c : cuts) {
        edit->SetEdit(c.typed);
        // The text is cut while a frame runs, not when it is set, so the edit is read only after
        // this call.
        Frame();
        EXPECT_STREQ(edit->GetEdit(), c.kept) << c.typed;
    }
    edit->SetEdit("Foxy");
    Click("cwgaiming", "ok");
    edit->SetEdit("Other");  // typed after asking: the answer keeps what was asked
    // Level 12 lifts pet 2 above pet 1 while the question is open. The answer must therefore use
    // the pet id taken when asking, since a list position would now name the other pet.
    Feed(player->slaveCenter, wire::CMD_ONE, PetRecord(2, 100, 12));  // pet 2 is first now
    Frame();
    ASSERT_TRUE(Answer(1));
    // Kept in a variable because the count, the command and the payload are checked separately and
    // a second Sent() would come back empty.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, wire::CMD_RENAME);
    std::vector<uint8_t> want = Ids({2});
    // The rename payload has a fixed size of 24 bytes: four for the pet id and twenty for the
    // name, padded with zeros.
    want.resize(24, 0);
    for (int i = 0; i < 4; ++i) want[4 + size_t(i)] = uint8_t("Foxy"[i]);
    EXPECT_EQ(sent[0].second, want);
    EXPECT_FALSE(Form("cwgaiming")->bOpened);
    EXPECT_STREQ(edit->GetEdit(), "");
}

TEST_F(PetWindowsTest, EvolutionShowsItsGoldModelAndMaterials) {
    // The price doubles with each evolution level, from one to two to four million, and the level
    // after these gives 0 instead of reading a price that does not exist.
    EXPECT_EQ(PetExchangeMenu::ExchangeGold(0), 1000000);
    EXPECT_EQ(PetExchangeMenu::ExchangeGold(1), 2000000);
    EXPECT_EQ(PetExchangeMenu::ExchangeGold(2), 4000000);
    EXPECT_EQ(PetExchangeMenu::ExchangeGold(3), 0);
    AddPet(1, 100, 25);  // needs two cubs (base 300); only one is owned
    AddPet(2, 300, 1);
    player->level = 30;
    OpenPets(3);
    ASSERT_TRUE(Form("cwjinhua")->bOpened);
    EXPECT_EQ(Caption("cwjinhua", "money"), "1000000");
    EXPECT_STREQ(Comp("cwjinhua", "model2")->szCartoonPlist, "skin/1102/1.plist");  // the evolved kind
    EXPECT_STREQ(Comp("cwjinhua", "cs1")->szSprName, "head/1101.png");
    // A material slot backed by an owned pet keeps its white tint, while a needed but missing one
    // is dimmed to 100. The third slot has no sprite at all, as this evolution takes two
    // materials.
    EXPECT_EQ(Rgb("cwjinhua", "cs1"), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Rgb("cwjinhua", "cs2"), (std::vector<int>{100, 100, 100}));
    EXPECT_STREQ(Comp("cwjinhua", "cs3")->szSprName, "");
    Click("cwjinhua", "jinhua");
    EXPECT_TRUE(Sent().empty());  // materials missing
    // With the second cub owned the same click goes through. The request carries the target's id
    // alone, without the materials.
    AddPet(3, 300, 1);
    Click("cwjinhua", "jinhua");
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_EXCHANGE, Ids({1})}}));
    // The last evolution level costs nothing; an unknown evolved kind shows the pet itself.
    Feed(player->slaveCenter, wire::CMD_REMOVE, Ids({1}));
    AddPet(4, 400, 60);
    ClickPart("cwjinhua", 0, "slave1");
    Frame();
    // Confirms that the carousel selected pet 4 before its price and model are read, so a wrong
    // selection is not mistaken for a wrong price.
    ASSERT_EQ(SlaveMenuCtrl::PetAt(menu->pPetExchangeMenu->nSelect)->id, 4u);
    EXPECT_EQ(Caption("cwjinhua", "money"), "0");
    EXPECT_STREQ(Comp("cwjinhua", "model2")->szCartoonPlist, "skin/1101/1.plist");
}

TEST_F(PetWindowsTest, VariationSumsTheSupportsOfItsMaterials) {
    AddPet(1, 100, 30);
    AddPet(2, 300, 1);  // quality 0: 500
    AddPet(3, 100, 1);  // quality 1: 750
    AddPet(4, 400, 1);  // quality 4: the table has no support for it
    AddPet(5, 500, 1);  // quality 2: 1000
    player->level = 40;
    OpenPets(4);
    PetVariatMenu* tab = menu->pPetVariatMenu;
    // PetNumberOf counts from 1 and the carousel parts from 0, hence the minus one. The number is
    // looked up because pet 1 is not first in this list.
    ClickPart("cwbianyi", SlaveMenuCtrl::PetNumberOf(1) - 1, "slave1");  // the kinds of higher stages come first
    Frame();
    ASSERT_EQ(SlaveMenuCtrl::PetAt(tab->nSelect)->id, 1u);
    EXPECT_EQ(Caption("cwbianyi", "pre"), "0%");
    EXPECT_EQ(Caption("cwbianyi", "cgl"), "0.00%");
    EXPECT_EQ(Caption("cwbianyi", "money"), "500");
    EXPECT_STREQ(Comp("cwbianyi", "cs1")->szSprName, "BT_CW_JIA.png");  // empty slots blink
    EXPECT_EQ(Comp("cwbianyi", "cs1")->byAction, 21);
    // Qualities outside the table, above it as well as negative, give a support of 0, so a
    // material of unknown quality adds nothing.
    EXPECT_EQ(PetVariatMenu::Support(variat->GetBase(1), 4), 0);
    EXPECT_EQ(PetVariatMenu::Support(variat->GetBase(1), -1), 0);
    EXPECT_EQ(PetVariatMenu::Support(variat->GetBase(2), 3), 200);  // sucper 50 x 400 / 100
    const uint32_t ids[4] = {2, 3, 4, 5};
    // Fills the tab's choice directly, without going through the picker. The ids and the count
    // belong together: only the first nMaterialCnt entries are chosen.
    for (int k = 0; k < 4; ++k) tab->dwMaterial[k] = ids[k];
    tab->nMaterialCnt = 4;
    Frame();
    // The supports are hundredths of a percent: 500 + 750 + 0 + 1000 = 2250, shown as 22.50%. Pet
    // 4 adds nothing to the chance but still fills a slot.
    EXPECT_EQ(Caption("cwbianyi", "cgl"), "22.50%");
    EXPECT_STREQ(Comp("cwbianyi", "cs4")->szSprName, "head/1101.png");
    Click("cwbianyi", "jinhua");
    // The request holds the target, the four material ids in slot order and then their count, 4.
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_VARIAT, Ids({1, 2, 3, 4, 5, 4})}}));
    // The choice is emptied on sending, without waiting for the server's answer, so a second click
    // cannot offer the same pets again.
    EXPECT_EQ(tab->nMaterialCnt, 0);
    // A material chosen then picked away in the carousel: the choice is dropped.
    tab->dwMaterial[0] = 2;
    tab->nMaterialCnt = 1;
    ClickPart("cwbianyi", 0, "slave1");
    EXPECT_EQ(tab->nMaterialCnt, 0);
    // Replaces pet 1 with the same kind and level at variation 1. The bonus then reads 1.50%
    // instead of 0% and the price 900 instead of 500. Pet 1 must be selected again, since the
    // click above moved the carousel.
    PetWith(1, 100, 30, {}, 1);
    ClickPart("cwbianyi", SlaveMenuCtrl::PetNumberOf(1) - 1, "slave1");
    Frame();
    EXPECT_EQ(Caption("cwbianyi", "pre"), "1.50%");
    EXPECT_EQ(Caption("cwbianyi", "money"), "900");
}

TEST_F(PetWindowsTest, StrengtheningShowsBonusesColoursAndTheNextStep) {
    // The six steps belong to hp2, mp2, wg2, wf2, mg2 and mf2 in that order. The values from 50 up
    // lie past the table's last step, 2, so they show +0%, yet their colour still follows the
    // value. Step 2 has a row in the table and gives +4%.
    PetWith(1, 100, 10, {0, 50, 51, 111, 181, 2});
    Give(1, SLAVE_STRENGTHEN_ITEM, 3);
    player->level = 20;
    OpenPets(2);
    ASSERT_TRUE(Form("cwqianghua")->bOpened);
    const struct {
        const char* label;
        const char* text;
        std::vector<int> rgb;
    } rows[] = {{"hp2", "+0%", {255, 255, 255}}, {"mp2", "+0%", {255, 255, 255}}, {"wg2", "+0%", {0, 255, 0}},
                {"wf2", "+0%", {0, 204, 255}},   {"mg2", "+0%", {188, 52, 186}},  {"mf2", "+4%", {255, 255, 255}}};
    for (const auto& r : rows) {
        EXPECT_EQ(Caption("cwqianghua", r.label), r.text) << r.label;
        EXPECT_EQ(Rgb("cwqianghua", r.label), r.rgb) << r.label;
    }
    EXPECT_EQ(Caption("cwqianghua", "num"), "1");  // attribute 0 goes from 0 to step 1
    EXPECT_EQ(Caption("cwqianghua", "cgl"), "91%");
    EXPECT_EQ(Caption("cwqianghua", "money"), "10");
    EXPECT_EQ(Caption("cwqianghua", "lv"), "0");
    // Attribute 5 stands at step 2 and has no next one, so the window shows 0 for both the number
    // and the chance.
    menu->pPetStrengthenMenu->pRadio->SetSel(5);  // at the table's last step
    Frame();
    EXPECT_EQ(Caption("cwqianghua", "num"), "0");
    EXPECT_EQ(Caption("cwqianghua", "cgl"), "0%");
    menu->pPetStrengthenMenu->pRadio->SetSel(0);
    Click("cwqianghua", "qh");
    // The payload is the pet id followed by the chosen attribute as a single byte. The radio was
    // set back to 0 first, because the last attribute has no further step.
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_STRENGTHEN, Cat(Ids({1}), {0})}}));
}

TEST_F(PetWindowsTest, TheStrengtheningColourStepsJustAboveFiftyOneHundredTenAndOneHundredEighty) {
    // Covers the upper end of two colour ranges, while the test before covers the values just past
    // them, 111 and 181. A comparison that is off by one fails in one of the two tests.
    PetWith(1, 100, 10, {110, 180, 0, 0, 0, 0});
    player->level = 20;
    OpenPets(2);
    ASSERT_TRUE(Form("cwqianghua")->bOpened);
    EXPECT_EQ(Rgb("cwqianghua", "hp2"), (std::vector<int>{0, 255, 0}));   // 110: still green
    EXPECT_EQ(Rgb("cwqianghua", "mp2"), (std::vector<int>{0, 204, 255})); // 180: still blue
}

TEST_F(PetWindowsTest, SkillBooksSelectOrOfferTheMall) {
    AddPet(1, 100, 10);
    // Twelve separate books at item indexes 10 to 21 spill onto a second page. With ten cells a
    // page, the twelfth has position 11, which is page 1 and cell 11 - 10 + 1 = 2.
    for (int i = 0; i < 12; ++i) Give(10 + i, 40001, 1);
    OpenPets(1);
    ASSERT_TRUE(Form("cwskil2")->bOpened);
    CCtrlFrame* books = Form("cwskil2")->pFrame;
    EXPECT_STREQ(books->GetFPComp(1, "sk2")->szSprName, "item/41.png");  // the twelfth book
    EXPECT_STREQ(books->GetFPComp(1, "sk3")->szSprName, "");
    EXPECT_EQ(Tag(books->GetFPComp(0, "sk1"), 1), "MB_XZ1.png");
    ClickPart("cwskil2", 1, "sk3");  // past the books: the purchase question
    // The callback stored in the message box tells which question is open, so the tests compare it
    // instead of the text.
    EXPECT_EQ(menu->pMessageBox->pfnCallback, &PetGoMallEvent2);
    Answer(0);
    ClickPart("cwskil2", 0, "sk3");
    // The choice is a position counted from 0 over the whole list, so sk3 on the first page gives
    // 2.
    EXPECT_EQ(menu->pPetSkillMenu->nSelBook, 2);
    EXPECT_TRUE(Form("zb2")->bOpened);
    Frame();
    EXPECT_EQ(Tag(books->GetFPComp(0, "sk3"), 1), "MB_XZ1.png");
    // The book no longer chosen shows its quality frame again under that tag.
    EXPECT_EQ(Tag(books->GetFPComp(0, "sk1"), 1).rfind("MB_PZ", 0), 0u) << Tag(books->GetFPComp(0, "sk1"), 1);
    // The index is read from the list entry, since the request names the book by its item index
    // and not by its position on the page.
    const int index = static_cast<ItemObj*>(menu->pPetSkillMenu->pListBook->pItems[2])->GetVal(ItemObj::VAL_INDEX);
    Click("cwskill", "xuexi");
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_LEARN, Ids({1, uint32_t(index)})}}));
    menu->pPetTab->Close();
    EXPECT_FALSE(Form("cwskil2")->bOpened);
}

TEST_F(PetWindowsTest, TheChosenBookIsTheOneLearnedWhereverTheBagMovedIt) {
    AddPet(1, 100, 10);
    // Books at item indexes 10, 11 and 12; the third is chosen, then one leaves the bag.
    const struct {
        // The choice has to follow the item and not the cell. When 10 or 11 leaves, book 12 moves
        // from the third cell to the second and is still the one learned. When 12 itself leaves,
        // nothing is marked and nothing is sent.
        int removed;
        int learned;      // item index sent, 0: the book left, the mall is offered instead
        int markedCell;   // "sk%d" of the first page carrying the choice mark, 0 none
    } cases[] = {{10, 12, 2}, {11, 12, 2}, {12, 0, 0}};
    for (const auto& c : cases) {
        // Both stores are cleared because each round gives the same three item indexes again.
        player->itemCenter->ClearItems();
        player->amzData->ClearData();
        for (int index : {10, 11, 12}) Give(index, 40001, 1);
        OpenPets(1);
        CCtrlFrame* books = Form("cwskil2")->pFrame;
        ClickPart("cwskil2", 0, "sk3");
        Form("zb2")->Close();
        std::vector<uint8_t> gone{1, 0, 0, 0, 0};
        // The removal packet is one leading byte and then the item index as 32 bits, so the index
        // is written at offset 1.
        Put32(gone, 1, uint32_t(c.removed));
        const std::vector<uint8_t> bytes = FakeGameServer::Frame(AmzDataManager::kGroup, 2, gone);
        ZPacket* p = ZPacket::Clone(bytes.data(), bytes.size());
        player->amzData->PacketProcess(p);
        // The test made this packet with Clone and gives it back itself after PacketProcess has
        // returned.
        ZPacket::Free(p);
        Frame();
        for (int cell = 1; cell <= 3; ++cell) {
            const std::string name = "sk" + std::to_string(cell);
            // Compares two truths, so one expectation catches both a missing mark on the right
            // cell and a stray mark on another.
            EXPECT_EQ(Tag(books->GetFPComp(0, name.c_str()), 1) == "MB_XZ1.png", cell == c.markedCell) << c.removed << " " << cell;
        }
        Click("cwskill", "xuexi");
        if (c.learned) {
            EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_LEARN, Ids({1, uint32_t(c.learned)})}})) << c.removed;
        } else {
            EXPECT_TRUE(Sent().empty()) << c.removed;
            EXPECT_EQ(menu->pMessageBox->pfnCallback, &SlaveCCenter::PetGoMallEvent) << c.removed;
            // Closes the question so that the next round starts without a callback left in the
            // message box.
            Answer(0);
        }
        menu->pPetTab->Close();
    }
}

TEST_F(PetWindowsTest, SummonCountsAndTheFullListQuestion) {
    DForm* form = Form("cwchoujiang");
    form->Open(1);
    Frame();
    EXPECT_EQ(Caption("cwchoujiang", "num"), "1/1");
    EXPECT_TRUE(Comp("cwchoujiang", "z0")->bVisible);
    SetFlag(12, 1);
    player->petsToday = 12;
    Frame();
    // Twelve summons against a limit of ten would leave -2, and the caption stops at 0.
    EXPECT_EQ(Caption("cwchoujiang", "num"), "0/10");
    EXPECT_FALSE(Comp("cwchoujiang", "z0")->bVisible);
    EXPECT_TRUE(Comp("cwchoujiang", "z1")->bVisible);
    player->petsToday = 0;
    // 490 pets: ten more still fit; 491: the ten-summon asks first, one summon does not.
    std::vector<uint8_t> list = Ids({490});
    // The list packet is a four-byte count followed by that many pet records. Feeding it once
    // fills the list without 490 separate packets.
    for (uint32_t id = 1; id <= 490; ++id) list = Cat(list, PetRecord(id, 100, 1));
    Feed(player->slaveCenter, wire::CMD_LIST, list);
    Frame();
    Click("cwchoujiang", "t2");
    EXPECT_EQ(menu->pMessageBox->pfnCallback, nullptr);
    AddPet(491, 100, 1);
    Click("cwchoujiang", "p3");
    Click("cwchoujiang", "t2");
    // 490 + 10 = 500 went out unasked, while 491 + 10 = 501 brings up the question. The single
    // summon in between is sent at once, so it stands before the confirmed one in the requests
    // below.
    ASSERT_EQ(menu->pMessageBox->pfnCallback, &msgFunQuick);
    ASSERT_TRUE(Answer(1));
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_QUICK_GET, Ids({2})}, {wire::CMD_GET_PET, Ids({3})}, {wire::CMD_QUICK_GET, Ids({2})}}));
    Click("cwchoujiang", "close");
    EXPECT_FALSE(form->bOpened);
}

TEST_F(PetWindowsTest, SummonResultsShowOneOrTen) {
    // A kind of 0 reports a failed summon: only a tip appears and the result window stays shut.
    Feed(player->slaveCenter, wire::CMD_GET_ONE, Ids({0}));
    Frame();
    EXPECT_FALSE(Form("cwhuode")->bOpened);
    EXPECT_EQ(TakeLastTip(), kTipGetFail);
    Feed(player->slaveCenter, wire::CMD_GET_ONE, Ids({200}));
    Frame();
    ASSERT_TRUE(Form("cwhuode")->bOpened);
    // A single result has a cell of its own, number 11, and the cells for ten results stay hidden.
    EXPECT_TRUE(Comp("cwhuode", "gezi11")->bVisible);
    EXPECT_FALSE(Comp("cwhuode", "gezi1")->bVisible);
    EXPECT_STREQ(Comp("cwhuode", "sk11")->szSprName, "head/1102.png");
    EXPECT_EQ(Tag(Comp("cwhuode", "sk11"), 1), "MB_PZ4.png");
    EXPECT_EQ(Caption("cwhuode", "s11"), "big fox");
    Click("cwhuode", "ok");
    EXPECT_FALSE(Form("cwhuode")->bOpened);
    // Nine known kinds and one without a table entry. The results keep their order, so the third,
    // kind 300, gives the caption of cell 3.
    Feed(player->slaveCenter, wire::CMD_GET_TEN, Ids({100, 200, 300, 100, 200, 300, 100, 200, 300, 12345}));
    Frame();
    ASSERT_TRUE(Form("cwhuode")->bOpened);
    EXPECT_FALSE(Comp("cwhuode", "gezi11")->bVisible);
    EXPECT_TRUE(Comp("cwhuode", "gezi9")->bVisible);
    EXPECT_FALSE(Comp("cwhuode", "gezi10")->bVisible);  // the unknown kind is left out
    EXPECT_EQ(Caption("cwhuode", "s3"), "cub");
}

TEST_F(PetWindowsTest, FeedingFramesTheFoodAndAsksWithoutIt) {
    AddHorse(11, 10, 3, 12);
    Give(1, 20002, 4);
    OpenHorses(1);
    ASSERT_TRUE(Form("zqweiyang")->bOpened);
    EXPECT_EQ(Tag(Comp("zqweiyang", "c1"), 1), "MB_XZ1.png");
    EXPECT_EQ(Caption("zqweiyang", "c1"), "4");
    EXPECT_TRUE(Comp("zqweiyang", "choose1")->bVisible);
    EXPECT_EQ(Comp("zqweiyang", "dj")->nProgress, 12);
    EXPECT_EQ(Comp("zqweiyang", "dj")->nProgressMax, 30);
    // With four pieces in the bag wy2 feeds the whole stock, so the request ends in 4. The wy1
    // click further down feeds a single piece and ends in 1.
    Click("zqweiyang", "wy2");
    Click("zqweiyang", "c2");
    Frame();
    EXPECT_EQ(Tag(Comp("zqweiyang", "c1"), 1), "");
    EXPECT_EQ(Tag(Comp("zqweiyang", "c2"), 1), "MB_XZ1.png");
    EXPECT_FALSE(Comp("zqweiyang", "choose1")->bVisible);
    EXPECT_TRUE(Comp("zqweiyang", "choose2")->bVisible);
    Click("zqweiyang", "wy2");  // none of the second food: the purchase question, nothing sent
    EXPECT_EQ(menu->pMessageBox->pfnCallback, &HorseCCenter::GoMallEvent3);
    Answer(0);
    Click("zqweiyang", "c1");
    Click("zqweiyang", "wy1");
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_HORSE_FEED, Cat(Cat(Ids({11}), {0}), Ids({4}))},
                                            {wire::CMD_HORSE_FEED, Cat(Cat(Ids({11}), {0}), Ids({1}))}}));
}

TEST_F(PetWindowsTest, CultivationShowsThePendingResultAndTheModeCost) {
    AddHorse(11, 10, 3, 0, 0, 50);
    Give(1, 20006, 40);
    player->level = 35;
    OpenHorses(2);
    ASSERT_TRUE(Form("zqpeiyang")->bOpened);
    EXPECT_TRUE(Comp("zqpeiyang", "py")->bVisible);
    EXPECT_FALSE(Comp("zqpeiyang", "wy1")->bVisible);
    EXPECT_EQ(Caption("zqpeiyang", "pyd"), "40");
    const struct {
        // Each mode shows its price and the currency mark beside it. The loop leaves mode 3
        // selected, which is why the training request expected at the end carries a 3.
        int mode;
        const char* cost;
        const char* mark;
    } modes[] = {{0, "10000", "MB_MONEY.png"}, {1, "4", "MB_ZUANSHI.png"}, {2, "100000", "MB_MONEY.png"}, {3, "40", "MB_ZUANSHI.png"}};
    for (const auto& m : modes) {
        menu->pHorseCultivateMenu->pRadio->SetSel(m.mode);
        Frame();
        EXPECT_EQ(Caption("zqpeiyang", "money"), m.cost) << m.mode;
        EXPECT_STREQ(Comp("zqpeiyang", "jb")->szSprName, m.mark) << m.mode;
    }
    Click("zqpeiyang", "py");
    // The answer holds the mount id, then six signed changes in attribute order, then one more
    // value. 5 appears as green +5, -3 as red -3, and a zero change leaves its caption empty
    // instead of showing +0.
    Feed(player->horseCenter, wire::CMD_HORSE_CULT, Ids({11, 5, uint32_t(-3), 0, 0, 0, 0, 1}));
    Frame();
    EXPECT_FALSE(Comp("zqpeiyang", "py")->bVisible);
    // While a result is pending the train button gives way to the two answer buttons. Clicking wy1
    // sends the mount id with the byte 1.
    EXPECT_TRUE(Comp("zqpeiyang", "wy1")->bVisible);
    EXPECT_TRUE(Comp("zqpeiyang", "wy2")->bVisible);
    EXPECT_EQ(Caption("zqpeiyang", "hp2"), "+5");
    EXPECT_EQ(Rgb("zqpeiyang", "hp2"), (std::vector<int>{0, 220, 0}));
    EXPECT_EQ(Caption("zqpeiyang", "mp2"), "-3");
    EXPECT_EQ(Rgb("zqpeiyang", "mp2"), (std::vector<int>{220, 0, 0}));
    EXPECT_EQ(Caption("zqpeiyang", "wg2"), "");
    Click("zqpeiyang", "wy1");
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_HORSE_TRAIN, Cat(Ids({11}), {3})}, {wire::CMD_HORSE_ANSWER, Cat(Ids({11}), {1})}}));
}

// The target's potential is the server's: the preview adds the devoured potential to it
// without overflow at the ends of the range, the most a caption holds.
TEST_F(PetWindowsTest, DevourPreviewOfAPotentialAtTheEndsOfTheRangeShowsWithoutOverflow) {
    AddHorse(11, 10, 2);
    AddHorse(12, 30, 2, 5);  // quality 3: 100 potential
    player->level = 45;
    // Mount 12 adds 100. INT32_MAX - 101 ends one below the maximum and INT32_MAX - 100 reaches it
    // exactly, while from INT32_MAX - 99 on the sum would pass it and is held there. At the lower
    // end the sum is INT32_MIN + 100.
    const struct {
        int32_t potential;
        const char* shown;
    } cases[] = {{INT32_MAX - 101, "2147483646"}, {INT32_MAX - 100, "2147483647"}, {INT32_MAX - 99, "2147483647"},
                 {INT32_MAX, "2147483647"},       {INT32_MIN, "-2147483548"}};
    for (const auto& c : cases) {
        AddHorse(11, 10, 2, 0, 0, c.potential);
        OpenHorses(3);
        HorseEatMenu* tab = menu->pHorseEatMenu;
        // The preview needs mount 11 as its target. With mount 12 selected, the material would be
        // the target itself.
        ASSERT_EQ(SlaveMenuCtrl::HorseAt(tab->nSelect)->id, 11u);
        tab->dwMaterial[0] = 12;
        tab->nMaterialCnt = 1;
        Frame();
        EXPECT_EQ(Caption("zqtuanshi", "ql2"), c.shown) << c.potential;
    }
}

TEST_F(PetWindowsTest, DevourPreviewCapsThePotential) {
    AddHorse(11, 10, 2, 0, 2950, 7);  // the target has gained 2950 by devouring
    AddHorse(12, 30, 2, 5);           // quality 3: 10 + 5 in full, 100 potential while at 2999 or less
    AddHorse(13, 30, 1, 0);           // quality 3 again: 0 counts as 1, no more potential
    AddHorse(14, 1002, 3, 0);         // quality 2 of kind 1002: 30 x 90 / 100 and 50 potential
    AddHorse(15, 40, 2, 4);           // quality 0: 14 x 50 / 100
    player->level = 45;
    OpenHorses(3);
    HorseEatMenu* tab = menu->pHorseEatMenu;
    ASSERT_EQ(SlaveMenuCtrl::HorseAt(tab->nSelect)->id, 11u);
    EXPECT_EQ(Caption("zqtuanshi", "lv2"), "");
    EXPECT_STREQ(Comp("zqtuanshi", "c1")->szSprName, "BT_CW_JIA.png");
    const uint32_t ids[4] = {12, 13, 14, 15};
    for (int k = 0; k < 4; ++k) tab->dwMaterial[k] = ids[k];
    tab->nMaterialCnt = 4;
    int exp = 0, pot = 0;
    // Preview writes both totals through its pointers. Mount 12 brings the gained potential from
    // 2950 to 3050, past the limit, so mount 13 of the same quality adds none, while mount 14
    // still adds its 50: 100 + 0 + 50 + 0 = 150.
    tab->Preview(SlaveMenuCtrl::HorseAt(1), &exp, &pot);
    EXPECT_EQ(exp, 15 + 1 + 27 + 7);
    EXPECT_EQ(pot, 150);
    Frame();
    // The caption is the mount's own potential plus the gain, 7 + 150.
    EXPECT_EQ(Caption("zqtuanshi", "ql2"), "157");
    EXPECT_EQ(Caption("zqtuanshi", "lv2"), "4");  // 50 experience from level 2: 20 to level 3, 30 to level 4
    EXPECT_STREQ(Comp("zqtuanshi", "c1")->szSprName, "head/4001.png");
    Click("zqtuanshi", "ts");
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_HORSE_EAT, Ids({11, 12, 13, 14, 15, 4})}}));
    EXPECT_EQ(tab->nMaterialCnt, 0);
    // Past 2999 the player is asked first; no keeps the choice, yes devours.
    AddHorse(11, 10, 2, 0, 3000, 7);
    // Only the first slot is set here. In the request below the other three go out as 0, although
    // the previous choice had filled them.
    tab->dwMaterial[0] = 12;
    tab->nMaterialCnt = 1;
    Click("zqtuanshi", "ts");
    ASSERT_EQ(menu->pMessageBox->pfnCallback, &cb_CheckGoOn);
    Answer(0);
    EXPECT_EQ(tab->nMaterialCnt, 1);
    EXPECT_TRUE(Sent().empty());
    Click("zqtuanshi", "ts");
    Answer(1);
    EXPECT_EQ(Sent(), (std::vector<Request>{{wire::CMD_HORSE_EAT, Ids({11, 12, 0, 0, 0, 1})}}));
}

TEST_F(PetWindowsTest, DevourWorthFollowsEachQualityOfTheMaterial) {
    AddHorse(11, 10, 2);
    player->level = 45;
    OpenHorses(3);
    HorseEatMenu* tab = menu->pHorseEatMenu;
    struct Case {
        // The base value of 30 is scaled by quality: 100, 90, 90, 70 and 50 percent give 30, 27,
        // 27, 21 and 15. Kinds 1002 and 50 share the same percentage but differ in potential, so
        // the two results are checked apart.
        int base;
        int exp, potential;  // a level 3 material without experience within its level is worth 30
    } cases[] = {{30, 30, 100}, {1002, 27, 50}, {50, 27, 0}, {10, 21, 0}, {40, 15, 0}};
    uint32_t id = 20;
    for (const Case& k : cases) {
        // Every round adds a new mount and points the single slot at it. Earlier ones stay in the
        // list but no longer count, as the preview reads only the chosen slots.
        AddHorse(++id, k.base, 3);
        tab->dwMaterial[0] = id;
        tab->nMaterialCnt = 1;
        int exp = 0, pot = 0;
        tab->Preview(SlaveMenuCtrl::HorseAt(tab->nSelect), &exp, &pot);
        EXPECT_EQ(exp, k.exp) << k.base;
        EXPECT_EQ(pot, k.potential) << k.base;
    }
}

}  // namespace
