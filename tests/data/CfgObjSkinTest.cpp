/*
 * Checks the skin table read from an ini file: lookup by id, default values, and hit tests against
 * a skin's rectangles. Before loading a lookup gives null; afterwards an unknown id gets the first
 * skin, so a caller cannot tell a missing skin from the pointer alone.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/CfgObjSkin.h"

namespace {

class CfgObjSkinTest : public TableFixture {};

TEST_F(CfgObjSkinTest, SkinsFallBackToTheFirst)
{
    CfgObjSkin skins;
    EXPECT_EQ(skins.GetObjSkin(1001), nullptr);
    skins.InitFile("cfg/skincfg.ini");

    ObjSkinInfo* first = skins.GetObjSkin(1001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(skins.GetObjSkin(424242), first);
    EXPECT_EQ(first->nTitleH, 150);
    EXPECT_EQ(first->nHead, 12);

    ObjSkinInfo* own = skins.GetObjSkin(3005);
    EXPECT_EQ(own->nRealID, 3005);
    EXPECT_EQ(own->nTitleH, 140);
    EXPECT_EQ(own->nHead, -1);
    EXPECT_EQ(own->byTfrm, 6);
    EXPECT_EQ(own->nScale, 80);
    EXPECT_EQ(own->nShadow, 120);
    ASSERT_EQ(own->rects.size(), 1u); // rctcnt defaults to 1

    ObjSkinInfo* horse = skins.GetObjSkin(3006);
    // Skin 3006 refers to 3001 through nRealID, whereas 3005 names itself.
    EXPECT_EQ(horse->nRealID, 3001);
    EXPECT_EQ(horse->byExPart, 1);
    EXPECT_EQ(horse->strSound, "horse.mp3");
    ASSERT_EQ(horse->rects.size(), 2u);
    const SkinRect& r1 = horse->rects[0];
    EXPECT_EQ(r1.nLeft, -20);
    EXPECT_EQ(r1.nTop, 0);
    EXPECT_EQ(r1.nRight, 20);
    EXPECT_EQ(r1.nBottom, 90);
    const SkinRect& r2 = horse->rects[1];
    EXPECT_EQ(r2.nLeft, 0);
    EXPECT_EQ(r2.nRight, 1);
    EXPECT_EQ(r2.nBottom, 1);
    // Edges count as inside: (-20, 90) is a corner of the first rectangle, and x = 21 is one past
    // its right edge and outside the second as well.
    EXPECT_TRUE(horse->HitTest(-20, 90));
    EXPECT_FALSE(horse->HitTest(21, 10));

    ObjSkinInfo* ghost = skins.GetObjSkin(3007);
    EXPECT_TRUE(ghost->rects.empty());
    // Without rectangles nothing is hit, not even the origin.
    EXPECT_FALSE(ghost->HitTest(0, 0));
}

} // namespace
