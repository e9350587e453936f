#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "login/AccountPacket.h"
#include "login/RoleWindowFixture.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"

namespace {

using AP = AccountPacket;

struct Role {
    uint32_t id;
    uint8_t level, job, country, sex;
    std::string name;
};

// A role-list payload built byte by byte: the count byte, then 24-byte records.
std::vector<uint8_t> RoleList(uint8_t count, const std::vector<Role>& roles) {
    std::vector<uint8_t> p{count};
    for (const Role& r : roles) {
        const uint8_t rec[8] = {uint8_t(r.id), uint8_t(r.id >> 8), uint8_t(r.id >> 16), uint8_t(r.id >> 24),
                                r.level, r.job, r.country, r.sex};
        p.insert(p.end(), rec, rec + 8);
        std::string name = r.name;
        name.resize(16, '\0');
        p.insert(p.end(), name.begin(), name.end());
    }
    return p;
}

ACCOUNT_SIMPLEINFOS_Data Parse(const std::vector<uint8_t>& payload, bool* ok = nullptr) {
    ACCOUNT_SIMPLEINFOS_Data list;
    std::memset(&list, 0xEE, sizeof list);
    PacketReader reader(payload.data(), payload.size());
    const bool read = list.Read(reader);
    if (ok) *ok = read;
    return list;
}

TEST(RoleListTest, ReadsOnlyWholeRecordsWithTerminatedNames) {
    bool ok = true;
    Parse({}, &ok);
    EXPECT_FALSE(ok);   // not even the count byte

    const std::vector<Role> two = {{7, 20, 1, 1, 1, "Alpha"}, {9, 21, 2, 2, 0, "Beta"}};
    ACCOUNT_SIMPLEINFOS_Data list = Parse(RoleList(2, two), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.recordCount, 2);
    EXPECT_EQ(list.records[1].id, 9u);
    EXPECT_EQ(list.records[1].level, 21);
    EXPECT_EQ(list.records[1].job, 2);
    EXPECT_EQ(list.records[1].country, 2);
    EXPECT_EQ(list.records[1].sex, 0);
    EXPECT_STREQ(list.records[1].name, "Beta");

    // A count larger than the payload: the records that fit, not the partial third one.
    std::vector<uint8_t> cut = RoleList(3, {two[0], two[1], two[0]});
    cut.resize(cut.size() - 1);
    list = Parse(cut);
    EXPECT_EQ(list.RoleCount(), 3);
    EXPECT_EQ(list.recordCount, 2);
    // Exactly the bytes of one record, one byte short of it.
    EXPECT_EQ(Parse(RoleList(1, {two[0]})).recordCount, 1);
    std::vector<uint8_t> shortOne = RoleList(1, {two[0]});
    shortOne.pop_back();
    EXPECT_EQ(Parse(shortOne).recordCount, 0);

    // The hundreds digit stays in the count byte; the roles are its value modulo 100.
    list = Parse(RoleList(101, {two[0]}));
    EXPECT_EQ(list.count, 101);
    EXPECT_EQ(list.RoleCount(), 1);
    EXPECT_EQ(list.recordCount, 1);
    EXPECT_EQ(Parse(RoleList(100, {})).RoleCount(), 0);

    // A name filling its 16 bytes without a terminator is cut to 15 and terminated, never
    // splitting a double-byte character.
    list = Parse(RoleList(1, {{1, 1, 1, 1, 1, "ABCDEFGHIJKLMNOP"}}));
    EXPECT_STREQ(list.records[0].name, "ABCDEFGHIJKLMNO");
    const std::string gbk = "ABCDEFGHIJKLMN" + GbkText("龙");   // the character would end at byte 16
    list = Parse(RoleList(1, {{1, 1, 1, 1, 1, gbk}}));
    EXPECT_STREQ(list.records[0].name, "ABCDEFGHIJKLMN");
}

class ChooseRoleTest : public RoleWindowTest {
protected:
    void SetUp() override {
        RoleWindowTest::SetUp();
        Comp("xuanjue", "ok")->SetEvent(Click2EnterGameButton, login);
        Comp("xuanjue", "sc")->SetEvent(Click2DeleteRoleButton, login);
        Comp("xuanjue", "cj")->SetEvent(Click2CreateRoleButton, login);
    }
    // The server sends a role list; the login scene hands it to the role choice.
    void ServeList(uint8_t count, const std::vector<Role>& roles) {
        ASSERT_TRUE(server->Send(AP::kGroup, AP::CMD_ROLE_LIST, RoleList(count, roles)));
        const int want = count % 100;
        ASSERT_TRUE(PumpUntil([&] { return choose->form->bOpened && choose->RoleCount() == want; }));
        Frame();
    }
    std::string Caption(int part, const char* name) {
        DComponent* c = choose->frame->GetFPComp(part, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    std::string Cartoon(int part, const char* name) {
        DComponent* c = choose->frame->GetFPComp(part, name);
        return c && c->szCartoonAction ? c->szCartoonAction : "";
    }
    bool Visible(int part, const char* name) { return choose->frame->GetFPComp(part, name)->bVisible; }
};

TEST_F(ChooseRoleTest, ShowsEachRoleAndKeepsTheStoredSelectionInsideTheList) {
    engine::UserDefaults::getInstance()->setIntegerForKey("role_choosen", 3);
    delete choose;   // a menu reads the stored selection when it is made
    choose = new ChooseRoleMenu();
    login->chooseMenu = choose;
    Connect();
    ServeList(2, {{7, 20, 1, 1, 1, "Alpha"}, {9, 33, 2, 2, 0, GbkText("青云")}});
    EXPECT_EQ(choose->selectedIndex, 1);
    ASSERT_EQ(choose->frame->GetFPCnt(), 2);
    EXPECT_EQ(Caption(0, "name"), "Alpha");
    EXPECT_EQ(Caption(1, "name"), GbkText("青云"));
    EXPECT_EQ(Caption(0, "lv"), "20");
    EXPECT_EQ(Caption(1, "lv"), "33");
    EXPECT_EQ(Caption(0, "gj"), GbkText("东陵"));
    EXPECT_EQ(Caption(1, "gj"), GbkText("西岚"));
    EXPECT_EQ(choose->frame->GetFPComp(1, "gj")->nFontSize, 28);
    EXPECT_STREQ(choose->frame->GetFPComp(0, "guojia")->szSprName, "MB_G11.png");
    EXPECT_STREQ(choose->frame->GetFPComp(1, "guojia")->szSprName, "MB_G21.png");
    EXPECT_FALSE(Visible(0, "xuan"));
    EXPECT_TRUE(Visible(1, "xuan"));
    // Job 1 male: body 1001, weapon over the figure in "model3"; job 2 female: body 1004,
    // weapon behind it in "model2".
    EXPECT_EQ(Cartoon(0, "model"), "skin/1001/stand/5");
    EXPECT_EQ(Cartoon(0, "model3"), "skin/3001/stand/5");
    EXPECT_TRUE(Visible(0, "model3"));
    EXPECT_FALSE(Visible(0, "model2"));
    EXPECT_EQ(Cartoon(1, "model"), "skin/1004/stand/5");
    EXPECT_EQ(Cartoon(1, "model2"), "skin/3004/stand/5");
    EXPECT_TRUE(Visible(1, "model2"));
    EXPECT_FALSE(Visible(1, "model3"));
    // A tap on a role chooses it.
    DComponent* base = choose->frame->GetFPCompBase(0);
    Click(base);
    Frame();
    EXPECT_EQ(choose->selectedIndex, 0);
    EXPECT_TRUE(Visible(0, "xuan"));
    EXPECT_FALSE(Visible(1, "xuan"));
    // A country outside the table reads as none.
    ServeList(3, {{7, 20, 1, 9, 1, "Alpha"}, {9, 33, 2, 2, 0, "Beta"}, {11, 1, 1, 1, 1, "Gamma"}});
    EXPECT_EQ(Caption(0, "gj"), GbkText("无"));
}

TEST_F(ChooseRoleTest, EnterSendsTheChosenRoleAndRemembersIt) {
    Connect();
    ServeList(3, {{7, 20, 1, 1, 1, "Alpha"}, {9, 33, 2, 2, 0, "Beta"}, {11, 5, 3, 1, 1, "Gamma"}});
    choose->selectedIndex = 2;
    Click(Comp("xuanjue", "ok"));
    ASSERT_TRUE(WaitRequest(AP::CMD_ENTER_GAME));
    const std::vector<uint8_t> payload = LastRequest(AP::CMD_ENTER_GAME);
    ASSERT_EQ(payload.size(), AP::kEnterGameSize);
    PacketReader r(payload.data(), payload.size());
    EXPECT_EQ(r.U32(0), 0u);
    EXPECT_EQ(r.U32(4), 11u);
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("role_choosen", -1), 2);
    EXPECT_EQ(BoxText(), GbkText("即将进入游戏，请耐心等候..."));
    EXPECT_NE(login->requestTick, 0u);
}

TEST_F(ChooseRoleTest, WithoutAChosenRoleNothingIsSent) {
    Connect();
    choose->Open(nullptr);
    Frame();
    EXPECT_EQ(choose->selectedIndex, -1);
    Click(Comp("xuanjue", "ok"));
    EXPECT_EQ(BoxText(), GbkText("请先选择角色"));
    pMainMenu->CloseMessageBox();
    Click(Comp("xuanjue", "sc"));
    EXPECT_EQ(BoxText(), GbkText("请先选择角色"));
    EXPECT_EQ(login->requestTick, 0u);
    // Requests arrive in order: once a later entry is in, the presses above sent nothing.
    ServeList(2, {{7, 20, 1, 1, 1, "Alpha"}, {9, 33, 2, 2, 0, "Beta"}});
    EXPECT_EQ(choose->selectedIndex, 0);
    Click(Comp("xuanjue", "ok"));
    ASSERT_TRUE(WaitRequest(AP::CMD_ENTER_GAME));
    EXPECT_EQ(server->RequestCount(), 1u);
}

TEST_F(ChooseRoleTest, DeletesARoleOfLevelTwentyAfterTheQuestionButNotOneAbove) {
    Connect();
    ServeList(2, {{7, 21, 1, 1, 1, "Alpha"}, {9, 20, 2, 2, 0, "Beta"}});
    choose->selectedIndex = 0;
    Click(Comp("xuanjue", "sc"));
    EXPECT_EQ(BoxText(), GbkText("角色等级大于20级，无法删除"));
    EXPECT_EQ(pMainMenu->pMessageBox->pfnCallback, nullptr);

    choose->selectedIndex = 1;
    Click(Comp("xuanjue", "sc"));
    EXPECT_EQ(BoxText(), GbkText("是否确认删除角色[Beta],删除角色后将无法再恢复"));
    pMainMenu->pMessageBox->ClickAnswer(false);   // no: nothing
    Click(Comp("xuanjue", "sc"));
    pMainMenu->pMessageBox->ClickAnswer(true);
    ASSERT_TRUE(WaitRequest(AP::CMD_DELETE_ROLE));
    EXPECT_EQ(server->CountOf(1, AP::CMD_DELETE_ROLE), 1u);
    const std::vector<uint8_t> payload = LastRequest(AP::CMD_DELETE_ROLE);
    ASSERT_EQ(payload.size(), AP::kDeleteRoleSize);
    EXPECT_EQ(PacketReader(payload.data(), payload.size()).U32(4), 9u);
    EXPECT_EQ(BoxText(), GbkText("正在删除角色..."));
    EXPECT_NE(login->requestTick, 0u);

    // The server confirms: the role leaves the list, and no role is chosen until the list
    // that follows brings the selection back inside it.
    ASSERT_TRUE(server->Send(AP::kGroup, AP::CMD_ROLE_DELETED, {9, 0, 0, 0}));
    ASSERT_TRUE(PumpUntil([&] { return choose->RoleCount() == 1; }));
    EXPECT_EQ(choose->selectedIndex, 1);
    Frame();
    EXPECT_EQ(choose->frame->GetFPCnt(), 1);
    EXPECT_EQ(Caption(0, "name"), "Alpha");
    EXPECT_FALSE(Visible(0, "xuan"));
    Click(Comp("xuanjue", "ok"));
    EXPECT_EQ(BoxText(), GbkText("请先选择角色"));
    ASSERT_TRUE(server->Send(AP::kGroup, AP::CMD_ROLE_LIST, RoleList(1 + 100, {{7, 21, 1, 1, 1, "Alpha"}})));
    ASSERT_TRUE(PumpUntil([&] { return choose->selectedIndex == 0; }));
    Frame();
    EXPECT_TRUE(Visible(0, "xuan"));
}

TEST_F(ChooseRoleTest, CreationRefusedAtFourRolesAndOpenedAfterADeletion) {
    Connect();
    ServeList(4, {{1, 1, 1, 1, 1, "Role1"}, {2, 1, 1, 1, 1, "Role2"}, {3, 1, 1, 1, 1, "Role3"},
                  {4, 1, 1, 1, 1, "Role4"}});
    Click(Comp("xuanjue", "cj"));
    EXPECT_EQ(BoxText(), GbkText("您的角色数量已经达到上限，无法创建"));
    EXPECT_TRUE(choose->form->bOpened);
    EXPECT_FALSE(create->form->bOpened);
    ASSERT_TRUE(server->Send(AP::kGroup, AP::CMD_ROLE_DELETED, {4, 0, 0, 0}));
    ASSERT_TRUE(PumpUntil([&] { return choose->RoleCount() == 3; }));
    Click(Comp("xuanjue", "cj"));
    EXPECT_FALSE(choose->form->bOpened);
    EXPECT_TRUE(create->form->bOpened);
    // Cancelling the creation brings the same list and selection back.
    const int selected = choose->selectedIndex;
    Comp("chuangjian", "qx")->SetEvent(CreateRoleCancelEvent, login);
    Click(Comp("chuangjian", "qx"));
    EXPECT_TRUE(choose->form->bOpened);
    EXPECT_EQ(choose->RoleCount(), 3);
    EXPECT_EQ(choose->selectedIndex, selected);
}

TEST_F(ChooseRoleTest, AListOfOneWithAHundredsDigitIsShownForChoosing) {
    Connect();
    ServeList(101, {{5, 3, 4, 2, 0, "Solo"}});
    EXPECT_EQ(choose->selectedIndex, 0);
    EXPECT_EQ(Caption(0, "name"), "Solo");
    EXPECT_EQ(server->CountOf(1, AP::CMD_ENTER_GAME), 0u);
    // An empty list keeps the roles shown.
    choose->Open(nullptr);
    EXPECT_EQ(choose->RoleCount(), 1);
}

}  // namespace
