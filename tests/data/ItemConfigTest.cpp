/*
 * Loads the item table and checks one full record, then records with missing, empty or short
 * fields, then a file that does not exist. An absent key takes its default, while a key with no
 * value reads 0. Masks are texts of digits whose leftmost character is bit 0, and ids are cut to
 * 16 bits as they are stored.
 */
#include "TableFixture.h"

#include "data/ItemConfig.h"

class ItemConfigTest : public TableFixture {};

TEST_F(ItemConfigTest, ReadsEveryFieldOfARecord) {
    ItemConfig cfg;
    cfg.LoadFile("cfg/itemcfg.txt");
    ASSERT_EQ(cfg.pList->nCount, 5);
    const ItemExBase* it = cfg.GetItemBase(1001);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->name, GbkText("小还丹"));
    EXPECT_EQ(it->desc, GbkText("恢复少量生命"));
    EXPECT_EQ(it->icon, 12);
    EXPECT_EQ(it->quality, 2);
    EXPECT_EQ(it->type, 6);
    EXPECT_EQ(it->stack, 99);
    EXPECT_EQ(it->level, 5);
    EXPECT_EQ(it->price, 30);  // a repeated key: the first line counts
    EXPECT_EQ(it->useKind, 1);
    EXPECT_EQ(it->useValue, 100);
    EXPECT_EQ(it->script, "data\\lua_script\\itemscript\\hp_small.lua");
    EXPECT_EQ(IntsOf(it->attach), (std::vector<int>{3, 7, 9}));
    EXPECT_EQ(it->jobMask, 0x05u);  // "10100": jobs 0 and 2
    EXPECT_EQ(it->GetItemFlag(ITEM_FLAG_SELL), 0);  // first digit 0: not sellable
    EXPECT_EQ(it->GetItemFlag(ITEM_FLAG_STORE), 1);
    // A flag number beyond the mask's width answers 0.
    EXPECT_EQ(it->GetItemFlag(40), 0);
    EXPECT_EQ(it->attributes[ATTR_LIFE], 50);
    EXPECT_EQ(it->attributes[ATTR_CRIT], -3);
    EXPECT_EQ(it->attributes[ATTR_AD], 0);
    EXPECT_EQ(it->sex, 2);
    EXPECT_EQ(it->cooldownGroup, 1);
    EXPECT_EQ(it->cooldown, 3000);
    EXPECT_EQ(it->timeLimit, 1);
    EXPECT_EQ(it->castTime, 500);
    EXPECT_EQ(it->setId, 5);
}

TEST_F(ItemConfigTest, DefaultsIdsDuplicatesAndShortMasks) {
    ItemConfig cfg;
    cfg.LoadFile("cfg/itemcfg.txt");
    const ItemExBase* bare = cfg.GetItemBase(1002);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->name, GbkText("未知物品"));
    EXPECT_EQ(bare->icon, 1);
    EXPECT_EQ(bare->type, 1);
    EXPECT_EQ(bare->stack, 1);
    EXPECT_EQ(bare->level, 1);
    EXPECT_EQ(bare->slot, 1);
    EXPECT_EQ(bare->bind, 1);
    EXPECT_EQ(bare->durability, 1);
    EXPECT_EQ(bare->jobMask, 0x1Fu);
    EXPECT_EQ(bare->flags, 0xFFFu);
    EXPECT_EQ(IntsOf(bare->attach), (std::vector<int>{0}));
    // Without a script name the field still holds the folder, so testing it for emptiness does not
    // tell whether an item has a script.
    EXPECT_EQ(bare->script, "data\\lua_script\\itemscript\\");

    // 70000 - 65536 = 4464, the id under which the record is found.
    const ItemExBase* wrapped = cfg.GetItemBase(4464);  // section 70000
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->name, GbkText("远古之剑"));
    EXPECT_EQ(wrapped->slot, 0);
    EXPECT_EQ(cfg.GetItemBase(1001)->name, GbkText("小还丹"));  // the earlier duplicate wins

    const ItemExBase* shortMasks = cfg.GetItemBase(1003);
    ASSERT_NE(shortMasks, nullptr);
    EXPECT_EQ(shortMasks->level, 0);            // present but empty reads 0, not the default 1
    EXPECT_EQ(shortMasks->jobMask, 0x07u);      // "11": the position after the end counts as set
    // Characters 0, 1 and 3 set 1 + 2 + 8 = 0x0B, and the position just past the end adds 16,
    // giving 0x1B. Positions further on stay clear.
    EXPECT_EQ(shortMasks->flags, 0x1Bu);        // "1101"
    EXPECT_EQ(IntsOf(shortMasks->attach), (std::vector<int>{0}));

    EXPECT_EQ(cfg.GetItemBase(9999), nullptr);
}

TEST_F(ItemConfigTest, MissingFileLeavesTheTableEmpty) {
    ItemConfig cfg;
    cfg.LoadFile("cfg/nosuchfile.txt");
    // The list exists even when no file was read, so its count can be used without a null check.
    EXPECT_EQ(cfg.pList->nCount, 0);
    EXPECT_EQ(cfg.GetItemBase(1001), nullptr);
    // A table made as a local variable becomes the instance that GetInstance returns, so it must
    // outlive the code that looks it up that way.
    EXPECT_EQ(CSingleton<ItemConfig>::GetInstance(), &cfg);
}
