#include "social/FriendFixture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/ItemConfig.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/MailObj.h"
#include "support/GbkText.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/social/MailPacket.h"

namespace {

namespace MP = MailPacket;

class MailWindowTest : public FriendFixture {
protected:
    void SetUp() override {
        FriendFixture::SetUp();
        mail = pMainMenu->pMailMenu;
        ASSERT_NE(mail, nullptr);
        player->level = 30;
    }
    MailObj& AddMail(int id, uint8_t state, uint32_t gold = 0, uint32_t item = 0, uint32_t sender = 7) {
        MailObj m{};
        m.dwMailID = uint32_t(id);
        m.dwVal1 = sender;
        std::strcpy(m.szSender, "Aldo");
        std::strcpy(m.szText, "hello");
        m.byState = state;
        m.dwGold = gold;
        m.dwItemID[0] = item;
        m.dwItemCnt[0] = item ? 2 : 0;
        m.dwItemTag[0] = item ? 55 : 0;
        m.dwExpireSec = player->GetServerTime() + 5 * 86400;
        return player->mails[id] = m;
    }
    // An item of the bag; value 7 marks it bound.
    ItemObj* BagItem(int index, int base, int count, bool bound = false) {
        auto* rec = new AmzDataBase(8, 1, index);
        rec->SetVal(1, index);
        rec->SetVal(2, base);
        rec->SetVal(3, count);
        rec->SetVal(4, 0);
        rec->SetVal(5, 100 - index);  // the bag lists higher positions first
        rec->SetVal(7, bound ? 1 : 0);
        ItemObj* item = new ItemObj(rec, ItemConfig::GetInstance()->GetItemBase(uint16_t(base)), true);
        player->itemCenter->pListItems->Add(item);
        return item;
    }
    // A bag item through the synced records, so that the server's removal (200/2) frees it.
    ItemObj* SyncedItem(int index, int base, int count) {
        Bytes b;
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(count).i32(0).i32(100 - index).i32(0).i32(0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        Centers();
        return player->itemCenter->GetItemByIndex(index);
    }
    void RemoveSynced(int index) {
        PacketCopy p(200, 2, Bytes().u8(1).i32(index));
        player->amzData->PacketProcess(p.packet);
        Centers();
    }
    void Centers() {
        player->amzData->Update();
        player->itemCenter->Update();
    }
    void OpenBox() {
        mail->nPage = 0;
        mail->Open(0);
        mail->Update();
    }
    void OpenWrite() {
        mail->nPage = 1;
        mail->Open(0);
        mail->Update();
    }

    MailMenu* mail = nullptr;
};

TEST_F(MailWindowTest, MailOpensFromLevelTwentyOnly) {
    player->level = 19;
    pMainMenu->pBagTab->Open(0, 2);
    EXPECT_EQ(TakeLastTip(), GbkText("等级达到20级开启邮件功能"));
    EXPECT_FALSE(Form("youjian1")->bOpened);
    player->level = 20;
    pMainMenu->pBagTab->Open(0, 2);
    EXPECT_TRUE(Form("youjian1")->bOpened);
}

TEST_F(MailWindowTest, OpeningTheBoxShowsTheFirstUnreadMailAndMarksItRead) {
    Connect();
    AddMail(3, 5);
    AddMail(8, 1, 500, 30100);
    pMainMenu->pControlMenu->pMail->SetVisible(true);
    OpenBox();
    ASSERT_EQ(Form("youjian1")->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption(Form("youjian1"), 0, "laizi"), GbkText("来自Aldo的信件"));
    EXPECT_EQ(mail->nShowMailID, 8);
    EXPECT_EQ(player->mails[8].byState, 5);
    EXPECT_EQ(Caption("youjian1", "neirong"), "hello");
    EXPECT_EQ(Caption("youjian1", "jinbi"), "500");
    EXPECT_EQ(Caption("youjian1", "icon1"), "2");
    EXPECT_TRUE(Comp("youjian1", "lq")->bEnable);
    EXPECT_TRUE(Comp("youjian1", "hf")->bVisible);
    // It was the last unread mail: the new-mail icon goes off.
    EXPECT_FALSE(pMainMenu->pControlMenu->pMail->bVisible);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 59);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{8, 0, 0, 0}));
    // Taking: the tip at once, the mail changes when the server's 58 arrives.
    Click("youjian1", "lq");
    EXPECT_EQ(TakeLastTip(), GbkText("领取成功！已放入背包！"));
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 58);
    PacketCopy taken(50, 58, {8, 0, 0, 0});
    player->PacketProcess(taken.packet);
    EXPECT_FALSE(Comp("youjian1", "lq")->bEnable);
    EXPECT_EQ(Caption("youjian1", "icon1"), " ");
    // A mail without a sender's id cannot be answered; a row click shows it.
    AddMail(9, 5, 0, 0, 0);
    mail->RefreshMailTmpList();
    mail->byBoxDirty = 1;
    mail->Update();
    ClickRow(Form("youjian1"), 2, "new");
    EXPECT_EQ(mail->nShowMailID, 9);
    EXPECT_FALSE(Comp("youjian1", "hf")->bVisible);
}

TEST_F(MailWindowTest, TimeLeftShowsDaysHoursOrUnderAnHour) {
    const struct {
        int64_t left;
        const char* text;
    } cases[] = {{86400 + 3600, "剩余 1天"}, {86400, "剩余 1天"}, {86399, "剩余 23小时"}, {7200, "剩余 2小时"},
                 {3600, "剩余 1小时"},      {3599, "剩余 小于1小时"}, {-10, "剩余 小于1小时"}};
    for (const auto& c : cases) {
        MailObj& m = AddMail(1, 5);
        m.dwExpireSec = uint32_t(int64_t(player->GetServerTime()) + c.left);
        mail->RefreshMailTmpList();
        mail->SelectReadMail(0);
        EXPECT_EQ(Caption("youjian1", "shenyu"), GbkText(c.text)) << c.left;
    }
}

TEST_F(MailWindowTest, DeletingAsksWhileSomethingIsStillAttached) {
    Connect();
    AddMail(1, 5, 300);
    AddMail(2, 6);
    OpenBox();
    Sent();
    mail->SelectReadMail(0);
    Click("youjian1", "sc");
    EXPECT_EQ(AskText(), GbkText("该邮件还有未领取物品,是否删除?"));
    EXPECT_TRUE(Sent().empty());
    Answer(1);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
    mail->SelectReadMail(1);
    Click("youjian1", "sc");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 60);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 0, 0}));
    // "quan": every read or taken mail, asked about with the carrying wording.
    AddMail(3, 1);
    mail->RefreshMailTmpList();
    Click("youjian1", "quan");
    EXPECT_EQ(AskText(), GbkText("已读邮件内还有未领取物品，是否删除?"));
    Answer(1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 91);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    // The server's 91 takes them out of the box.
    PacketCopy gone(50, 91, {2, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    player->PacketProcess(gone.packet);
    EXPECT_EQ(mail->vMails.size(), 1u);
    // Only an unread mail left: nothing to ask; a read one without attachments asks plainly.
    Click("youjian1", "quan");
    EXPECT_EQ(box->pfnCallback, nullptr);
    AddMail(4, 5);
    mail->RefreshMailTmpList();
    Click("youjian1", "quan");
    EXPECT_EQ(AskText(), GbkText("是否删除全部已读邮件?"));
    Answer(0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MailWindowTest, TheBagViewOffersUnboundBagItemsAndTwoSlotsTakeThem) {
    player->itemCenter->nBagSize = 30;
    ItemObj* potions = BagItem(11, 1001, 5);
    BagItem(12, 1001, 1, true);  // bound: not offered
    ItemObj* pack = BagItem(13, 30100, 1);
    ItemObj* stone = BagItem(14, 20001, 1);
    OpenWrite();
    CCtrlFrame* bag = Form("youjian2")->pFrame;
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetFPCnt(), MailMenu::kBagPages);
    EXPECT_EQ(ItemOfDCom(bag->GetFPComp(0, "bag1")), potions);
    EXPECT_EQ(ItemOfDCom(bag->GetFPComp(0, "bag2")), pack);
    EXPECT_EQ(ItemOfDCom(bag->GetFPComp(0, "bag3")), stone);
    EXPECT_EQ(bag->GetFPComp(1, "bag11")->GetTag(), nullptr);  // cell 30: locked
    EXPECT_STREQ(bag->GetFPComp(1, "bag11")->szSprName, "MB_SUO.png");
    EXPECT_STRNE(bag->GetFPComp(1, "bag10")->szSprName, "MB_SUO.png");
    // A stack asks how many through the number pad; a single piece is attached at once.
    ClickRow(Form("youjian2"), 0, "bag1");
    ItemInfoMenu* tip = pMainMenu->pItemInfoMenu;
    ASSERT_TRUE(tip->pForm->bOpened);
    EXPECT_EQ(tip->nMode, 9);
    EXPECT_STREQ(tip->szCustomSpr[0], "BT_YH_XUANZHONG.png");
    tip->ClickButton(0);
    GetNumMenu* pad = pMainMenu->pGetNumMenu;
    ASSERT_TRUE(pad->pForm->bOpened);
    pad->nValue = 3;
    pad->Confirm();
    EXPECT_EQ(mail->dwAttachIdx[0], 11u);
    EXPECT_EQ(mail->dwAttachCnt[0], 3u);
    EXPECT_EQ(Caption("youjian2", "icon1"), "3");
    mail->AddItemToMail(pack, 1);
    EXPECT_EQ(mail->dwAttachIdx[1], 13u);
    EXPECT_EQ(Caption("youjian2", "icon2"), " ");
    // A third item while both slots are full does nothing.
    mail->AddItemToMail(stone, 1);
    EXPECT_EQ(mail->dwAttachIdx[0], 11u);
    EXPECT_EQ(mail->dwAttachIdx[1], 13u);
    mail->Update();
    EXPECT_FALSE(bag->GetFPComp(0, "bag1")->bEnable);
    EXPECT_FALSE(bag->GetFPComp(0, "bag2")->bEnable);
    EXPECT_TRUE(bag->GetFPComp(0, "bag3")->bEnable);
    // Touching an attachment takes it out; its count stays until the slot is filled again.
    Click("youjian2", "icon1");
    EXPECT_EQ(mail->dwAttachIdx[0], 0u);
    EXPECT_EQ(mail->dwAttachCnt[0], 3u);
    mail->AddItemToMail(stone, 1);
    EXPECT_EQ(mail->dwAttachIdx[0], 14u);
    EXPECT_EQ(mail->dwAttachCnt[0], 1u);
    // Page dots follow the settled page.
    mail->SetSelectPage(2);
    EXPECT_STREQ(Comp("youjian2", "p3")->szSprName, "MB_DIAN_B.png");
    EXPECT_STREQ(Comp("youjian2", "p1")->szSprName, "MB_DIAN_S.png");
}

// Gold and diamonds are the server's unsigned amounts: the write form shows them as sent, and
// the number pad offers gold up to the most it holds, never a negative most.
TEST_F(MailWindowTest, UnsignedAmountsAboveTheSignedRangeShowAsSentAndBoundThePad) {
    const struct {
        uint32_t value;
        const char* shown;
        int most;
    } cases[] = {{0x7fffffffu, "2147483647", INT32_MAX}, {0x80000000u, "2147483648", INT32_MAX},
                 {UINT32_MAX, "4294967295", INT32_MAX}, {2000, "2000", 2000}};
    OpenWrite();
    GetNumMenu* pad = pMainMenu->pGetNumMenu;
    for (const auto& c : cases) {
        player->rmb = player->money = player->bindRmb = c.value;
        mail->Update();
        for (const char* name : {"jinbi", "zuan", "money"}) EXPECT_EQ(Caption("youjian2", name), c.shown) << name << " " << c.value;
        pad->Close();
        Click("youjian2", "jinbi2");
        ASSERT_TRUE(pad->pForm->bOpened) << c.value;
        EXPECT_EQ(pad->nMax, c.most) << c.value;
    }
}

TEST_F(MailWindowTest, TheSendRequestIsThreeHundredTwentyThreeBytesAfterTheFeeQuestion) {
    Connect();
    player->money = 2000;
    ItemObj* potions = BagItem(77, 1001, 5);
    OpenWrite();
    // Gold comes from the number pad, bounded by the player's gold.
    Click("youjian2", "jinbi2");
    GetNumMenu* pad = pMainMenu->pGetNumMenu;
    ASSERT_TRUE(pad->pForm->bOpened);
    pad->nValue = 500;
    pad->Confirm();
    EXPECT_EQ(Caption("youjian2", "jinbi2"), "500");
    mail->AddItemToMail(potions, 3);
    Comp("youjian2", "name")->SetEdit("Aldo");
    Comp("youjian2", "neirong")->SetEdit("hi");
    Click("youjian2", "fs");
    EXPECT_EQ(AskText(), GbkText("是否消耗3000金币发送邮件？"));
    Answer(0);
    EXPECT_TRUE(Sent().empty());
    Click("youjian2", "fs");
    Answer(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The wire's offsets, written out here rather than taken from the layout the test server
    // shares: recipient 0, text 32, gold 287, counts 291, indexes 307, 323 bytes in all.
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 49);
    std::vector<uint8_t> expect(323, 0);
    std::memcpy(&expect[0], "Aldo", 4);
    std::memcpy(&expect[32], "hi", 2);
    const uint32_t fields[][2] = {{287, 500}, {291, 3}, {307, 77}};
    for (const auto& f : fields) std::memcpy(&expect[f[0]], &f[1], 4);
    EXPECT_EQ(sent[0].payload, expect);
    // The form was cleared and stays open.
    EXPECT_TRUE(Form("youjian2")->bOpened);
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "");
    EXPECT_EQ(Caption("youjian2", "jinbi2"), GbkText("点击添加金币"));
    EXPECT_EQ(mail->dwAttachIdx[0], 0u);
    // No gold: the tip, no pad.
    player->money = 0;
    pad->Close();
    Click("youjian2", "jinbi2");
    EXPECT_EQ(TakeLastTip(), GbkText("没有金币"));
    EXPECT_FALSE(pad->pForm->bOpened);
}

TEST_F(MailWindowTest, RecipientAndTextAreBoundedAtTheirSizes) {
    Connect();
    OpenWrite();
    const std::string name18 = GbkText("林风林风林风林风林");
    const std::string text254 = GbkText("好") + std::string(252, 't');
    ASSERT_EQ(name18.size(), 18u);
    ASSERT_EQ(text254.size(), 254u);
    const struct {
        std::string name, text;
        const char* tip;
    } cases[] = {{"", "x", "输入的名字太长或者太短"},
                 {name18 + "x", "x", "输入的名字太长或者太短"},
                 {name18, text254 + "t", "输入的内容太长"},
                 {name18, text254, nullptr}};
    for (const auto& c : cases) {
        Comp("youjian2", "name")->SetEdit(c.name.c_str());
        Comp("youjian2", "neirong")->SetEdit(c.text.c_str());
        Click("youjian2", "fs");
        Answer(1);
        const auto sent = Sent();
        if (c.tip) {
            EXPECT_TRUE(sent.empty()) << c.name.size() << " " << c.text.size();
            EXPECT_EQ(TakeLastTip(), GbkText(c.tip));
            EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), c.name.c_str());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].payload.size(), MP::kSendSize);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0].payload[MP::kSendTo])), name18);
        EXPECT_EQ(sent[0].payload[MP::kSendTo + 18], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0].payload[MP::kSendText])), text254);
        EXPECT_EQ(sent[0].payload[MP::kSendText + 254], 0);
    }
}

TEST_F(MailWindowTest, ReplyWriteAndBackSwitchTheTwoForms) {
    AddMail(1, 5);
    OpenBox();
    Comp("youjian2", "neirong")->SetEdit("old");
    Click("youjian1", "hf");
    EXPECT_FALSE(Form("youjian1")->bOpened);
    EXPECT_TRUE(Form("youjian2")->bOpened);
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "Aldo");
    EXPECT_STREQ(Comp("youjian2", "neirong")->GetEdit(), "");
    EXPECT_EQ(mail->nPage, 0);
    Click("youjian2", "sx");
    EXPECT_TRUE(Form("youjian1")->bOpened);
    EXPECT_FALSE(Form("youjian2")->bOpened);
    Click("youjian1", "xx");
    EXPECT_EQ(mail->nPage, 1);
    EXPECT_TRUE(Form("youjian2")->bOpened);
    // "hy" opens the friend chooser above the write form.
    Click("youjian2", "hy");
    EXPECT_TRUE(Form("youjianhy")->bOpened);
    // The write form's page buttons lead to the bag tab group.
    Click("youjian2", "page1");
    EXPECT_FALSE(Form("youjian2")->bOpened);
    EXPECT_EQ(pMainMenu->pBagTab->nCur, 0);
}

}  // namespace

namespace {

// The write form keeps its attachments by item number: an item that leaves the bag while the
// form, the tooltip or the number pad holds it is never read again, and never sent.
TEST_F(MailWindowTest, AnAttachmentThatLeavesTheBagIsDroppedAndNeverSent) {
    Connect();
    player->money = 2000;
    ItemObj* potions = SyncedItem(21, 1001, 5);
    ItemObj* pack = SyncedItem(22, 30100, 1);
    ASSERT_NE(potions, nullptr);
    ASSERT_NE(pack, nullptr);
    OpenWrite();
    mail->AddItemToMail(potions, 3);
    mail->AddItemToMail(pack, 1);
    RemoveSynced(21);
    ASSERT_EQ(player->itemCenter->GetItemByIndex(21), nullptr);
    // The freed item's icon is touched before the form redraws.
    Click("youjian2", "icon1");
    EXPECT_EQ(mail->dwAttachIdx[0], 0u);
    EXPECT_EQ(mail->dwAttachIdx[1], 22u);
    // The other slot's item goes while nothing touches it: the next refresh drops it.
    RemoveSynced(22);
    mail->Update();
    EXPECT_EQ(mail->dwAttachIdx[1], 0u);
    EXPECT_EQ(ItemOfDCom(Comp("youjian2", "icon2")), nullptr);
    Comp("youjian2", "name")->SetEdit("Aldo");
    Click("youjian2", "fs");
    Answer(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    for (int i = 0; i < 2; i++) {
        uint32_t count = 1, index = 1;
        std::memcpy(&count, &sent[0].payload[MP::kSendCounts + 4 * size_t(i)], 4);
        std::memcpy(&index, &sent[0].payload[MP::kSendIndexes + 4 * size_t(i)], 4);
        EXPECT_EQ(count, 0u) << i;
        EXPECT_EQ(index, 0u) << i;
    }
}

TEST_F(MailWindowTest, TheNumberPadOfAnItemThatLeftTheBagAttachesNothing) {
    player->itemCenter->nBagSize = 30;
    ASSERT_NE(SyncedItem(31, 1001, 5), nullptr);
    OpenWrite();
    ClickRow(Form("youjian2"), 0, "bag1");
    ItemInfoMenu* tip = pMainMenu->pItemInfoMenu;
    ASSERT_TRUE(tip->pForm->bOpened);
    tip->ClickButton(0);
    GetNumMenu* pad = pMainMenu->pGetNumMenu;
    ASSERT_TRUE(pad->pForm->bOpened);
    RemoveSynced(31);
    // The bag cell still shows the item until the form redraws; its tag names nothing now.
    EXPECT_EQ(ItemOfDCom(Form("youjian2")->pFrame->GetFPComp(0, "bag1")), nullptr);
    ClickRow(Form("youjian2"), 0, "bag1");
    pad->nValue = 3;
    pad->Confirm();
    EXPECT_EQ(mail->dwAttachIdx[0], 0u);
    EXPECT_EQ(mail->dwAttachIdx[1], 0u);
}

// A reconnection empties the player's mail map while the box stays open; as many mails coming
// back must not leave the rows and the delete-read button on the freed records.
TEST_F(MailWindowTest, MailsSentAgainAfterTheMapWasEmptiedAreTheOnesTheBoxNames) {
    Connect();
    auto feed = [&](uint32_t id, const char* sender) {
        std::vector<uint8_t> b(101 + 3, 0);  // the record's fixed 101 bytes and its text
        std::memcpy(&b[0], &id, 4);
        std::memcpy(&b[12], sender, std::strlen(sender));
        b[44] = 5;  // read
        const uint32_t expire = player->GetServerTime() + 86400 * 3;
        std::memcpy(&b[97], &expire, 4);
        std::memcpy(&b[101], "hi", 2);
        PacketCopy p(50, 7, b);
        player->PacketProcess(p.packet);
    };
    feed(1, "Aldo");
    feed(2, "Aldo");
    OpenBox();
    ASSERT_EQ(Form("youjian1")->pFrame->GetFPCnt(), 2);
    player->InitData();
    feed(3, "Bea");
    feed(4, "Cid");
    Sent();
    Click("youjian1", "quan");
    EXPECT_EQ(AskText(), GbkText("是否删除全部已读邮件?"));
    Answer(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 91);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    mail->byBoxDirty = 1;
    mail->Update();
    ASSERT_EQ(Form("youjian1")->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption(Form("youjian1"), 0, "laizi"), GbkText("来自Bea的信件"));
    EXPECT_EQ(RowCaption(Form("youjian1"), 1, "laizi"), GbkText("来自Cid的信件"));
    EXPECT_EQ(mail->nShowMailID, 3);
}

}  // namespace
