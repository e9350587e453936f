/*
 * Checks the functions that fill interface components from items: icon, quality frame, glows,
 * count, name, sockets and models, plus the job and time texts. The fixture's Give and Extend
 * create the items and their extra values, a display function writes them into a bare DComponent,
 * and the test reads the fields back. Several cases reuse one component on purpose, so anything a
 * previous item left behind shows up as a failure. The expected names, pictures and qualities come
 * from the fixture's item table.
 */
#include <gtest/gtest.h>

#include <string>

#include "ItemWindowFixture.h"
#include "core/xnTime.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"

namespace {

using ItemDisplayTest = ItemWindowFixture;

// Gives the frame's picture only when the component has exactly one tag sprite. With none, or with
// a second one left from an earlier item, it returns "", which matches no expected frame.
const char* FrameOf(DComponent& c) {
    if (c.pListTagSpr->nCount != 1) return "";
    return static_cast<DCompTagSpr*>(c.pListTagSpr->pItems[0])->szName;
}

TEST_F(ItemDisplayTest, SlotShowsIconFrameGlowsAndCount) {
    // `glow` is the effect in place 1 and follows the item's base, `starGlow` the one in place 2
    // and follows the star level. The rows sit on the edges of the star steps: nothing at 9, 223
    // at 10 and 14, 236 at 15 and 17, 237 at 18, 238 from 19. A negative level gives no star glow.
    struct Case {
        int base, count, star;
        int glow, starGlow;
        const char* caption;
        const char* frame;
    } cases[] = {
        {100, 1, 0, 0, 0, "", "MB_PZ2.png"},       // equipment: never a count
        {205, 1, 0, 174, 0, "", "MB_PZ3.png"},     // a stackable count of 1 shows none
        {205, 2, 0, 174, 0, "2", "MB_PZ3.png"},
        {102, 1, 9, 175, 0, "", "MB_PZ4.png"},
        {102, 1, 10, 175, 223, "", "MB_PZ4.png"},
        {102, 1, 14, 175, 223, "", "MB_PZ4.png"},
        {102, 1, 15, 175, 236, "", "MB_PZ4.png"},
        {102, 1, 17, 175, 236, "", "MB_PZ4.png"},
        {102, 1, 18, 175, 237, "", "MB_PZ4.png"},
        {102, 1, 19, 175, 238, "", "MB_PZ4.png"},
        {102, 1, 20, 175, 238, "", "MB_PZ4.png"},
        {102, 1, -3, 175, 0, "", "MB_PZ4.png"},
        {600, 3, 0, 0, 0, "", "MB_PZ7.png"},       // a quality past the table reads as the last row
    };
    // One slot serves all rows, so each call must replace the frame, glows and count of the row
    // before.
    DComponent slot("slot");
    int index = 1;
    for (const Case& c : cases) {
        ItemObj* item = Give(index, c.base, c.count);
        ASSERT_NE(item, nullptr) << c.base;
        // The star level is the fourth extension value. Rows with star 0 get no extension at all,
        // which covers items without one.
        if (c.star) Extend(index, {0, 0, 0, c.star});
        SetItemToDCom(&slot, item);
        EXPECT_EQ(Effect(&slot, 1), c.glow) << c.base << " star " << c.star;
        EXPECT_EQ(Effect(&slot, 2), c.starGlow) << c.star;
        EXPECT_STREQ(slot.szCaption, c.caption) << c.base << " x" << c.count;
        // The slot remembers the item it shows, and ItemOfDCom gives the same pointer back.
        EXPECT_EQ(ItemOfDCom(&slot), item);
        EXPECT_STREQ(FrameOf(slot), c.frame);
        index++;
    }
    EXPECT_EQ(slot.nFontSize, 18);
    EXPECT_TRUE(slot.bCountCaption);  // drawn rimmed and fitted to the cell by its view
    ItemObj* blade = Give(50, 100, 1);
    SetItemToDCom(&slot, blade);  // a lower quality removes the old glow
    EXPECT_EQ(Effect(&slot, 1), 0);
    EXPECT_STREQ(slot.szSprName, "item/1001.png");
    auto* frame = static_cast<DCompTagSpr*>(slot.pListTagSpr->pItems[0]);
    // The frame starts 3 pixels left of and above the cell's corner, so it reaches past the icon.
    EXPECT_EQ(frame->nX, -3);
    EXPECT_EQ(frame->nY, -3);
    EXPECT_EQ(frame->nZ, -1);
    // A null item empties the slot: effects, tag and picture go. The picture name becomes an empty
    // string, not a null pointer. The cast selects the overload for items.
    SetItemToDCom(&slot, static_cast<ItemObj*>(nullptr));
    EXPECT_EQ(slot.pListEffect->nCount, 0);
    EXPECT_EQ(slot.GetTag(), nullptr);
    EXPECT_STREQ(slot.szSprName, "");
}

TEST_F(ItemDisplayTest, SlotByIdShowsTheTableEntryOrClears) {
    DComponent slot("slot");
    // 101 + 0x10000 is 0x10065; its low 16 bits are 0x65, which is 101 again.
    SetItemToDCom(&slot, 101 + 0x10000);  // the low 16 bits name the entry
    EXPECT_EQ(slot.GetTag(), itemTable->GetItemBase(101));
    EXPECT_STREQ(slot.szSprName, "item/1002.png");
    EXPECT_EQ(Effect(&slot, 1), 174);
    EXPECT_EQ(Effect(&slot, 2), 0);
    // Neither id has a table entry. The slot is filled with 101 before each one, so the checks see
    // a real clearing and not a slot that was empty anyway.
    for (int id : {0, 9999}) {
        SetItemToDCom(&slot, 101);
        SetItemToDCom(&slot, id);
        EXPECT_EQ(slot.GetTag(), nullptr) << id;
        EXPECT_STREQ(slot.szSprName, "") << id;
        EXPECT_EQ(slot.pListEffect->nCount, 0) << id;
    }
}

TEST_F(ItemDisplayTest, NameShowsQualityColourAndStarMark) {
    DComponent rich("name");
    // Coloured runs need both the link type and a text centre; the plain component further down
    // has neither and shows its name as a caption.
    rich.byType = COMPONENT_LINK;
    rich.pSText = new SpecialTextCenter();
    ItemObj* coat = Give(1, 101, 1);
    SetItemNameToDCom(&rich, coat);
    EXPECT_EQ(Runs(&rich), "Coat");
    auto* run = static_cast<STextObj*>(rich.pSText->pListSText->pItems[0]);
    EXPECT_EQ(run->byG, 204);  // quality 2
    Extend(1, {0, 0, 0, 5});
    SetItemNameToDCom(&rich, coat);
    EXPECT_EQ(Runs(&rich), "Coat 5\xa1\xef");
    // The value is 261: the low byte still holds level 5 and bit 8 marks the special star. The
    // name is then followed by a picture run in place of the level text.
    Extend(1, {0, 0, 0, 5 | (1 << 8)});  // a special star: the picture, whatever the level
    SetItemNameToDCom(&rich, coat);
    ASSERT_EQ(rich.pSText->pListSText->nCount, 2);
    run = static_cast<STextObj*>(rich.pSText->pListSText->pItems[1]);
    EXPECT_EQ(run->byKind, 1);
    EXPECT_STREQ(run->szText, "ui/STAR20.png");

    DComponent plain("caption");
    plain.SetCaption("old", 0);
    SetItemNameToDCom(&plain, coat);  // the item form leaves a plain caption alone
    EXPECT_STREQ(plain.szCaption, "old");
    // The table-entry form does write a plain caption, and it tints it by quality as well.
    SetItemNameToDCom(&plain, itemTable->GetItemBase(102), 1);
    EXPECT_STREQ(plain.szCaption, "Gown");
    EXPECT_EQ(plain.nColorR, 188);
    // The cast is needed because a bare nullptr would fit the item overload as well as the
    // table-entry one.
    SetItemNameToDCom(&plain, static_cast<ItemExBase*>(nullptr));
    EXPECT_STREQ(plain.szCaption, "");
    EXPECT_EQ(plain.nColorR, 188);  // the tint stays
}

TEST_F(ItemDisplayTest, NeededItemIsEnabledOnlyWhenTheBagHoldsEnough) {
    Give(1, 205, 3);
    // The bag holds three of 205. The slot is enabled when the held count reaches the need, so 3
    // passes and 4 does not. A negative need disables it although 3 is more than -1, while a need
    // of 0 is met with none held. The caption shows the held count whatever the need.
    struct Case {
        int id, need;
        bool enabled;
        const char* count;
    } cases[] = {
        {205, 2, true, "3"}, {205, 3, true, "3"}, {205, 4, false, "3"},
        {205, -1, false, "3"}, {207, 0, true, "0"}, {9999, 1, false, "0"},
    };
    DComponent slot("need");
    for (const Case& c : cases) {
        SetBagItemToDComByID(&slot, c.id, c.need);
        EXPECT_EQ(slot.bEnable, c.enabled) << c.id << " need " << c.need;
        EXPECT_STREQ(slot.szCaption, c.count);
    }
    // The last row's id has no table entry, so the slot ends without a picture.
    EXPECT_STREQ(slot.szSprName, "");
}

TEST_F(ItemDisplayTest, SocketsShowStonesOpenHolesAndLocks) {
    // In the extension set below, the ninth value is the mask of open holes: 0b1011 has bits 0, 1
    // and 3. The two values after it hold two stones each, the even hole in the low 16 bits and
    // the odd one in the high. So 205 sits in hole 0, hole 1 is empty and 208 << 16 puts 208 in
    // hole 3.
    ItemObj* blade = Give(1, 100, 1);
    Give(2, 205, 1);
    // Holes 0, 1 and 3 open; Ruby in hole 0, a stone without attributes in hole 3.
    Extend(1, {0, 0, 0, 0, 0, 0, 0, 0, 0b1011, 205, 208 << 16});
    DComponent* icons[4];
    DComponent* names[4];
    DComponent* values[4];
    DComponent* frames[4];
    // Owns the 16 components; the four arrays only borrow pointers, so this must outlive their
    // use.
    std::vector<std::unique_ptr<DComponent>> keep;
    for (int i = 0; i < 4; i++) {
        for (DComponent** set : {icons, names, values, frames}) {
            keep.emplace_back(new DComponent("c"));
            set[i] = keep.back().get();
        }
        // A marker text, so that a caption left alone can be told from one that was cleared.
        names[i]->SetCaption("kept", 0);
    }
    SetEquipStoneToDCom(icons, names, values, blade, frames, 0.5f);
    EXPECT_STREQ(icons[0]->szSprName, "item/2001.png");
    EXPECT_STREQ(names[0]->szCaption, szAttribute[ATTR_AD]);
    EXPECT_STREQ(values[0]->szCaption, "+7");
    EXPECT_EQ(values[0]->nColorG, 255);
    EXPECT_FLOAT_EQ(icons[0]->fScaleX, 0.5f);
    EXPECT_STREQ(names[1]->szCaption, "\xce\xb4\xcf\xe2\xc7\xb6");  // open, no stone
    EXPECT_TRUE(frames[1]->bVisible);
    // Hole 2 is locked. When frames are passed, a locked hole hides its frame and clears its name
    // and icon.
    EXPECT_FALSE(frames[2]->bVisible);
    EXPECT_STREQ(names[2]->szCaption, "");
    EXPECT_STREQ(icons[2]->szSprName, "");
    EXPECT_STREQ(names[3]->szCaption, "kept");  // a stone without attributes keeps the captions
    // Without frames there is nothing to hide, so the locked hole shows a lock picture and a text
    // of its own.
    SetEquipStoneToDCom(icons, names, values, blade, nullptr, 1.0f);
    EXPECT_STREQ(icons[2]->szSprName, "MB_SUO.png");
    EXPECT_STREQ(names[2]->szCaption, "\xce\xb4\xbf\xaa\xbf\xd7");
    // With no item the frames are hidden and the captions emptied, including the "+7" from the
    // earlier calls.
    SetEquipStoneToDCom(icons, names, values, nullptr, frames, 1.0f);
    EXPECT_FALSE(frames[0]->bVisible);
    EXPECT_STREQ(values[0]->szCaption, "");
}

TEST_F(ItemDisplayTest, ModelsMirrorDirectionSeven) {
    DComponent model("model");
    // A null component is refused with 0, while a model that was set returns 1.
    EXPECT_EQ(SetCharToDCom(nullptr, 1001, "stand", 5), 0);
    for (int dir : {1, 3, 5, 6, 7, 8}) {
        ASSERT_EQ(SetWeaponToDCom(&model, 3001, "stand", dir), 1);
        // Direction 7 uses the action of direction 3; the other directions listed use their own
        // number.
        const std::string want = "skin/3001/stand/" + std::to_string(dir == 7 ? 3 : dir);
        EXPECT_EQ(model.szCartoonAction, want) << dir;
        EXPECT_STREQ(model.szCartoonPlist, "skin/3001/1.plist");
    }
    // The casts pick the overload that takes job and sex; plain ints would not match it exactly.
    SetCharToDCom(&model, (unsigned char)2, (unsigned char)0, "stand", 5);
    EXPECT_STREQ(model.szCartoonAction, "skin/1004/stand/5");
}

TEST_F(ItemDisplayTest, TheDefaultBodyAndWeaponFollowJobAndSex) {
    // The expected ids follow 1000 + 2 * job - sex for the body and 3000 + 2 * job - sex for the
    // weapon: job 4 with sex 1 gives 1007 and 3007.
    struct Case {
        unsigned char job, sex;
        const char* body;
        const char* weapon;
    } cases[] = {
        {1, 0, "skin/1002/stand/5", "skin/3002/stand/5"},
        {1, 1, "skin/1001/stand/5", "skin/3001/stand/5"},
        {4, 0, "skin/1008/stand/5", "skin/3008/stand/5"},
        {4, 1, "skin/1007/stand/5", "skin/3007/stand/5"},
    };
    for (const Case& k : cases) {
        DComponent body("model"), weapon("model2");
        SetCharToDCom(&body, k.job, k.sex, "stand", 5);
        SetWeaponToDCom(&weapon, k.job, k.sex, "stand", 5);
        EXPECT_STREQ(body.szCartoonAction, k.body) << int(k.job) << "/" << int(k.sex);
        EXPECT_STREQ(weapon.szCartoonAction, k.weapon) << int(k.job) << "/" << int(k.sex);
    }
}

TEST_F(ItemDisplayTest, JobLimitAndTimeLeftTexts) {
    // Each bit of the mask stands for one job. An empty mask gives an empty text, and 31, with all
    // five bits set, gives a single short one. The spaces in the expected texts count too.
    struct Case {
        int mask;
        const char* text;
    } cases[] = {
        {31, "\xce\xde"},
        {3, "\xce\xde  \xd5\xbd\xca\xbf  "},
        {0, ""},
        {16, "\xc4\xc1\xca\xa6"},
    };
    char out[48];
    for (const Case& c : cases) EXPECT_STREQ(ChangeJobToTxt(out, c.mask), c.text) << c.mask;
    const int now = int(xnGetSecCount());
    // Builds the expected line from days, hours and minutes, so the cases below can state plain
    // numbers.
    auto left = [](int d, int h, int m) {
        char s[64];
        snprintf(s, sizeof s, "\xca\xa3\xd3\xe0\xca\xb1\xbc\xe4:%d\xcc\xec%d\xd0\xa1\xca\xb1%d\xb7\xd6", d, h, m);
        return std::string(s);
    };
    char line[64];
    // The extra second is slack: the span is 90061 seconds, so if the clock ticks before the call,
    // 90060 still reads as 1 day, 1 hour and 1 minute.
    FormatTimeLeft(line, sizeof line, now + 86400 + 3600 + 60 + 1);
    EXPECT_EQ(line, left(1, 1, 1));
    // Seconds are dropped, not rounded up: 59 of them still read as 0 minutes.
    FormatTimeLeft(line, sizeof line, now + 59);
    EXPECT_EQ(line, left(0, 0, 0));
    FormatTimeLeft(line, sizeof line, now - 5);  // expired: zeros, not a wrapped span
    EXPECT_EQ(line, left(0, 0, 0));
}

}  // namespace
