#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ItemWindowFixture.h"
#include "state/ClientFlagCenter.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

// The HUD's main buttons by their ids (7 is no button; 11's choice of page and the
// fortress's level gate have their own tests in HudButtonsTest).
class HudButtonTableTest : public ItemWindowFixture {};

TEST_F(HudButtonTableTest, EachMainButtonOpensItsWindow) {
    player->level = 50;
    player->flagCenter->mapFlag[3] = 2;  // the pet and mount windows are unlocked
    Give(9, 100, 100, ItemObj::PLACE_EQUIP);  // a worn blade for the strengthening button
    struct Case {
        int id;
        const char* form;
        const char* button;
        std::function<bool()> opened;
    };
    auto open = [this](const char* name) { return [this, name] { return Form(name) && Form(name)->bOpened; }; };
    const Case cases[] = {
        {1, "main", "chongwu", [this] { return menu->pPetTab->IsOpened(); }},
        {2, "main", "fq", [this] { return menu->pHorseTab->IsOpened(); }},
        {3, "main6", "renwu", open("mission")},
        {4, "main5", "shang", open("mall")},
        {5, "main", "skill", [this] { return menu->pSkillTab->IsOpened(); }},
        {6, "main", "sys", open("music")},
        {8, "main5", "fb", open("fuben")},
        {9, "main5", "zy", open("yaosai")},
        {10, "main5", "zx", [this] { return menu->pAwardTab->IsOpened(); }},
        {12, "main5", "xc", open("xingchen")},
        {13, "main5", "sc", open("jiangli5")},
        {14, "main", "qianghua", [this] { return menu->pEquipTab->IsOpened(); }},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.opened()) << c.id;
        Click(c.form, c.button);
        EXPECT_TRUE(c.opened()) << c.id << " " << c.form << "/" << c.button;
    }
    EXPECT_EQ(EquipStarMenu::sLvUpEquipObj, items->GetEquipBySlot(0));
}

TEST_F(HudButtonTableTest, StrengtheningWithNothingWornOnlyTips) {
    Click("main", "qianghua");
    EXPECT_FALSE(menu->pEquipTab->IsOpened());
    EXPECT_EQ(TakeLastTip(), "\xc9\xed\xc9\xcf\xce\xb4\xb4\xa9\xb4\xf7\xd7\xb0\xb1\xb8");  // "身上未穿戴装备"
}

}  // namespace
