/*
 * Puts chat lines into the chat center, has the window redraw and checks the runs of text and
 * pictures that come out. Drawing adds a line and then sets the page, which rebuilds the rich
 * text; the runs are then copied out for comparison. Some tests go on to call a run's touch
 * handler by hand, to step the emoticons or to look at the compact box, which draws from the same
 * center. Lines pile up in the center, so a test that draws again for an exact count clears the
 * list first.
 */
#include "social/WindowFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/FaceConfig.h"
#include "engine/storage/UserDefaults.h"
#include "data/ItemConfig.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ChatPacket.h"
#include "state/StatePackets.h"
#include "support/GbkText.h"
#include "support/TempDir.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ChatNameProcessMenu.h"
#include "windows/social/ChatPageRenderer.h"
#include "windows/social/FaceChooseMenu.h"
#include "windows/social/SimpleChatMenu.h"

namespace CP = ChatPacket;

namespace {

constexpr unsigned kMe = 10;
// Both must be in the item table, where the first has the plain white quality and the second the
// blue one. The emoticon code 1001 in the texts below belongs to another table and has nothing to
// do with the first.
constexpr uint16_t kPlainItem = 1001, kBlueItem = 20003;

// A copy of one run, which stays good after the rich text is rebuilt. Kind 0 is text; kind 1 is a
// picture, and its text is then the path.
struct TextRun {
    std::string text;
    int kind;
    bool newLine;
    int r, g, b;
    bool clickable;
};

class ChatRenderTest : public WindowFixture {
protected:
    // A store of its own: the block switches of other suites running alongside stay out.
    void SetUp() override {
        // Set before the base fixture runs, so that settings read or written while the window is
        // built already use this suite's own store.
        engine::UserDefaults::getInstance()->setFilePath(store.file(engine::UserDefaults::kFileName));
        WindowFixture::SetUp();
        player->uin = kMe;
        chat = menu->pChatMenu;
        center = player->chatCenter;
        ASSERT_TRUE(chat && chat->pText && chat->pText->pSText && center);
        // Starts from an empty center, because the tests count runs exactly and address them by
        // index.
        center->ClearList();
        text = chat->pText->pSText;
        player->CheckLoadCfgOk();  // the emoticon table, as entering the game reads it
    }
    // The path is changed back after the window is gone, so that a setting touched during the
    // teardown still belongs to this suite's store.
    void TearDown() override {
        WindowFixture::TearDown();
        engine::UserDefaults::getInstance()->setFilePath("");
    }
    static ChatInfo Line(uint8_t code, const std::string& body, unsigned from = 7, const char* name = "Ann") {
        // Zeroed first, and each copy leaves out the last byte, so every text ends in a zero even
        // when it is cut. The default line goes from 7 to 8, neither of them the player, and has
        // no VIP level and no links.
        ChatInfo c{};
        c.byType = code;
        std::strncpy(c.szName, name, sizeof c.szName - 1);
        c.dwUin = from;
        std::strncpy(c.szTargetName, "Bob", sizeof c.szTargetName - 1);
        c.dwTargetUin = 8;
        std::strncpy(c.szText, body.c_str(), sizeof c.szText - 1);
        return c;
    }
    // The runs of a rich text, in order.
    static std::vector<TextRun> Runs(SpecialTextCenter* m) {
        std::vector<TextRun> out;
        for (int i = 0; i < m->pListSText->nCount; i++) {
            auto* o = static_cast<STextObj*>(m->pListSText->pItems[i]);
            // The list holds untyped pointers, hence the cast. A run without text is copied as an
            // empty string, and a run counts as clickable when it has a handler.
            out.push_back({o->szText ? o->szText : "", o->byKind, o->bNewLine, o->byR, o->byG, o->byB,
                           o->pfnClick != nullptr});
        }
        return out;
    }
    // Adds to what the center already holds and then shows the page, which is what triggers the
    // redraw.
    std::vector<TextRun> Draw(const ChatInfo& line, int page = 7) {
        center->AddMsg(&line);
        chat->SetPage(uint8_t(page));
        return Runs(text);
    }
    // Gives the live run, not a copy, for the fields TextRun leaves out and for calling the
    // handler. The index is not checked, so the number of runs should be known first.
    STextObj* RunAt(int index) { return static_cast<STextObj*>(text->pListSText->pItems[index]); }
    ChatMenu* chat = nullptr;
    ChatCenter* center = nullptr;
    SpecialTextCenter* text = nullptr;
    TempDir store;
};

void ExpectRun(const TextRun& run, const std::string& text, int kind, int r, int g, int b, bool clickable = false) {
    EXPECT_EQ(run.text, text);
    EXPECT_EQ(run.kind, kind) << text;
    EXPECT_EQ(run.r, r) << text;
    EXPECT_EQ(run.g, g) << text;
    EXPECT_EQ(run.b, b) << text;
    EXPECT_EQ(run.clickable, clickable) << text;
}

TEST_F(ChatRenderTest, AWorldLineShowsTagVipNameTextAndAnEmoticon) {
    // A marker takes exactly four characters after "/#", so "1001" is the code and "bye" is text
    // again. The six runs are the tag, the icon, the name, "hello", the picture and "bye".
    ChatInfo c = Line(1, "hello/#1001bye");
    c.bySenderVip = 3;
    const auto runs = Draw(c);
    ASSERT_EQ(runs.size(), 6u);
    ExpectRun(runs[0], GbkText("<世界>"), 0, 255, 140, 0);
    EXPECT_TRUE(runs[0].newLine);
    ExpectRun(runs[1], "ui/VIP3.png", 1, 255, 255, 255);
    ExpectRun(runs[2], "Ann : ", 0, 255, 140, 0, true);
    EXPECT_TRUE(RunAt(2)->bTouchRec);
    ExpectRun(runs[3], "hello", 0, 255, 140, 0);
    ExpectRun(runs[4], "ui/face/1001/1.png", 1, 255, 255, 255);
    EXPECT_EQ(RunAt(4)->nOffsetY, 1);
    ExpectRun(runs[5], "bye", 0, 255, 140, 0);
    ASSERT_EQ(chat->pListFace->nCount, 1);
    // The list of moving emoticons holds run numbers, not pointers. Numbers count from 1, so the
    // picture at index 4 is number 5, and a run that has gone can simply fail to be found.
    EXPECT_EQ(intptr_t(chat->pListFace->pItems[0]), RunAt(4)->nID);
    for (int i = 0; i < 6; i++) EXPECT_EQ(RunAt(i)->nID, i + 1);
    EXPECT_TRUE(text->bToEnd);
}

TEST_F(ChatRenderTest, PrivateLinesNameTheOtherSideAndCallThePlayerYou) {
    const uint8_t blue[3] = {100, 149, 237};
    // Sent by the player.
    auto runs = Draw(Line(3, "hi", kMe, "Me"), 6);
    ASSERT_EQ(runs.size(), 4u);
    ExpectRun(runs[0], GbkText("<私聊>"), 0, blue[0], blue[1], blue[2]);
    ExpectRun(runs[1], GbkText("你"), 0, blue[0], blue[1], blue[2]);
    // The player's own side is plain text; the name of the other side is the run that can be
    // touched.
    ExpectRun(runs[2], GbkText(" 对 Bob :"), 0, blue[0], blue[1], blue[2], true);
    ExpectRun(runs[3], "hi", 0, blue[0], blue[1], blue[2]);
    // To the player.
    center->ClearList();
    ChatInfo in = Line(3, "yo");
    in.dwTargetUin = kMe;
    runs = Draw(in, 6);
    ASSERT_EQ(runs.size(), 4u);
    ExpectRun(runs[1], "Ann", 0, blue[0], blue[1], blue[2], true);
    ExpectRun(runs[2], GbkText(" 对 你 :"), 0, blue[0], blue[1], blue[2]);
    // Between two VIPs: both icons, the target's name alone is the link.
    center->ClearList();
    ChatInfo vip = Line(3, "z");
    vip.bySenderVip = 2;
    vip.byTargetVip = 12;
    runs = Draw(vip, 6);
    // The icon in front of the target splits what was one run into several: tag, icon, sender, the
    // word between, icon, target, colon, text. Without VIPs the same kind of line takes four runs.
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[1].text, "ui/VIP2.png");
    ExpectRun(runs[3], GbkText("对"), 0, blue[0], blue[1], blue[2]);
    EXPECT_EQ(runs[4].text, "ui/VIP12.png");
    ExpectRun(runs[5], "Bob", 0, blue[0], blue[1], blue[2], true);
    ExpectRun(runs[6], " :", 0, blue[0], blue[1], blue[2]);
    // A VIP level above the icons shows none.
    center->ClearList();
    vip.bySenderVip = 13;
    vip.byTargetVip = 0;
    runs = Draw(vip, 6);
    // There is no icon for 13, so no picture run is made and the sender's name moves up to index
    // 1.
    EXPECT_EQ(runs[1].text, "Ann");
}

TEST_F(ChatRenderTest, ItemLinksTakeTheirQualityColourAndExtraMarkersStartALine) {
    // Three markers but two links. Markers take the links in order, so the third finds none left,
    // and its text "d" begins a new line.
    ChatInfo c = Line(2, "a/#!WP$b/#!WP$c/#!WP$d");
    c.nLinkCnt = 2;
    c.xLinks[0] = {501, kPlainItem};
    c.xLinks[1] = {502, kBlueItem};
    const auto runs = Draw(c);
    ItemExBase* plain = ItemConfig::GetInstance()->GetItemBase(kPlainItem);
    ItemExBase* blue = ItemConfig::GetInstance()->GetItemBase(kBlueItem);
    ASSERT_TRUE(plain && blue);
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[2].text, "a");
    ExpectRun(runs[3], "[" + plain->name + "]", 0, 255, 255, 255, true);
    // The parameter is the link's number, 501, stored in the pointer itself. It is not an address
    // and must not be followed.
    EXPECT_EQ(RunAt(3)->pParam, reinterpret_cast<void*>(501));
    // Without this flag the handler is given the bare parameter. Name runs set it and get a touch
    // record with state and position, so the two kinds of handler cannot be exchanged.
    EXPECT_FALSE(RunAt(3)->bTouchRec);
    EXPECT_EQ(runs[4].text, "b");
    ExpectRun(runs[5], "[" + blue->name + "]", 0, 0, 204, 255, true);
    EXPECT_EQ(runs[6].text, "c");
    EXPECT_EQ(runs[7].text, "d");
    EXPECT_TRUE(runs[7].newLine);
}

TEST_F(ChatRenderTest, AnUnknownItemIsSkippedWithItsTextAndLaterLinksKeepTheirNumbers) {
    ChatInfo c = Line(2, "a/#!WP$lost/#!WP$kept");
    c.nLinkCnt = 7;  // more than a line can hold: five at most
    // 9999 is not in the item table. Its marker vanishes together with "lost", the text up to the
    // next marker, but it still uses up link 0, so the second marker shows link 1 and not the
    // wrong item.
    c.xLinks[0] = {1, 9999};
    c.xLinks[1] = {2, kBlueItem};
    const auto runs = Draw(c);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[2].text, "a");
    EXPECT_EQ(RunAt(3)->pParam, reinterpret_cast<void*>(2));
    EXPECT_EQ(runs[4].text, "kept");
}

TEST_F(ChatRenderTest, PlainLinesShortPiecesAndUnknownCodes) {
    // A plain system line: an empty tag on a new line, yellow text, no name.
    center->AddSimplemsg("notice");
    chat->SetPage(0);
    auto runs = Runs(text);
    ASSERT_EQ(runs.size(), 2u);
    ExpectRun(runs[0], "", 0, 255, 255, 0);
    EXPECT_TRUE(runs[0].newLine);
    ExpectRun(runs[1], "notice", 0, 255, 255, 0);
    // Two bytes after a marker are just text; a line without a sender has no name.
    center->ClearList();
    // "ab" is too short to be a code, so "/#" is dropped and the two letters become a run of their
    // own. Sender 0 leaves out the name, which puts "x" right after the tag.
    runs = Draw(Line(1, "x/#ab", 0));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "x");
    EXPECT_EQ(runs[2].text, "ab");
    // A code above 7 reads as the system's.
    center->ClearList();
    runs = Draw(Line(9, "odd"));
    ASSERT_GE(runs.size(), 1u);
    ExpectRun(runs[0], GbkText("<系统>"), 0, 220, 20, 60);
    EXPECT_EQ(runs.back().text, "odd");
}

TEST_F(ChatRenderTest, ANameRunOwnsItsNameAfterTheLineIsGone) {
    Draw(Line(1, "hi", 44, "Dido"));
    // With no VIP icon the name follows the tag directly, at index 1.
    STextObj* name = RunAt(1);
    ASSERT_TRUE(name->pfnClick && name->bTouchRec);
    center->ClearList();  // the line is dropped; the page is not redrawn yet
    // The second field is the touch state, 1 for a press and 0 for a release; the last two are the
    // position inside the text area.
    STextTouchRec press{name->pParam, 1, 30, 20};
    name->pfnClick(&press);
    EXPECT_FALSE(chat->pNameProcess->pForm->bOpened);  // only the release counts
    STextTouchRec release{name->pParam, 0, 30, 20};
    name->pfnClick(&release);
    EXPECT_TRUE(chat->pNameProcess->pForm->bOpened);
    EXPECT_STREQ(chat->pNameProcess->szName, "Dido");
    EXPECT_EQ(chat->pNameProcess->dwID, 44u);
    // The touch is relative to the text area, so the offsets of the form and of the area are added
    // to get the pop-up's place.
    const int x = chat->pForm->nPosX + chat->pText->nX + 30;
    const int y = chat->pForm->nPosY + chat->pText->nY + 20;
    EXPECT_EQ(chat->pNameProcess->pForm->nPosX, x);
    EXPECT_EQ(chat->pNameProcess->pForm->nPosY, y);
    // Touched near the bottom of the text area, the pop-up opens higher.
    STextTouchRec low{name->pParam, 0, 30, chat->pText->nH};
    name->pfnClick(&low);
    DComponent* back = Comp("liaotianf2", "di");
    EXPECT_EQ(chat->pNameProcess->pForm->nPosY,
              chat->pForm->nPosY + chat->pText->nY + chat->pText->nH - back->nH - 150);
    // Another page closes it.
    chat->SetPage(1);
    EXPECT_FALSE(chat->pNameProcess->pForm->bOpened);
}

TEST_F(ChatRenderTest, AShownItemOpensItsTooltipElseTheServerIsAsked) {
    Connect();
    ChatInfo c = Line(1, "/#!WP$");
    c.nLinkCnt = 1;
    c.xLinks[0] = {600, kPlainItem};
    Draw(c);
    // The link is at index 3 although no text stands before its marker: index 2, after the tag and
    // the name, is taken just as in a line that has text there.
    STextObj* link = RunAt(3);
    ASSERT_TRUE(link->pfnClick);
    link->pfnClick(link->pParam);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, CP::kGroup);
    EXPECT_EQ(sent[0].cmd, CP::CMD_ASK_ITEM);
    ASSERT_EQ(sent[0].payload.size(), 4u);
    // The number is sent lowest byte first: 88 and 2 give 88 + 2 * 256 = 600.
    EXPECT_EQ(sent[0].payload[0] | sent[0].payload[1] << 8, 600);
    // The answer opens the tooltip; the next touch finds the item without asking.
    Bytes item = ItemDataBytes(1, 9, kPlainItem);
    Bytes shown;
    // The answer begins with 12 bytes: the number asked for, a zero and the size of the item data.
    // The zeros after them keep the room that the copy below fills from byte 12.
    shown.u32(600).u32(0).u32(uint32_t(item.size())).raw(std::string(item.size(), '\0'));
    std::vector<uint8_t> payload = shown;
    const std::vector<uint8_t>& data = item;
    std::copy(data.begin(), data.end(), payload.begin() + 12);
    // The answer has a fixed size, so the rest is padded with zeros. The found flag is set after
    // this, when its position is sure to exist.
    payload.resize(CP::kShowSize, 0);
    payload[CP::kShowFound] = 1;
    PacketCopy answer(CP::kGroup, CP::CMD_SHOW_ITEM, payload);
    center->PacketProcess(answer.packet);
    ItemInfoMenu* tip = menu->pItemInfoMenu;
    ASSERT_TRUE(tip->pForm->bOpened);
    // Closed again so that the next touch has to open it. No request may follow, since the item is
    // now known under its number.
    tip->Close();
    link->pfnClick(link->pParam);
    EXPECT_TRUE(tip->pForm->bOpened);
    EXPECT_EQ(tip->nMode, 6);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatRenderTest, EmoticonsStepAtTheirSpeedOnTheSharedCounter) {
    FaceConfig* faces = FaceConfig::GetInstance();
    // The table is shared by the whole process, so its size is kept and the entries added here are
    // deleted at the end. The picker's test counts on the original number.
    const int before = faces->pList->nCount;
    // The fields are the code, the number of frames and the speed.
    faces->pList->Add(new FaceObj{4001, 3, 200});
    faces->pList->Add(new FaceObj{4002, 4, 0});
    Draw(Line(1, "/#4001/#4002/#4003/#1001"));
    chat->Open();
    ASSERT_EQ(chat->pListFace->nCount, 4);
    // Finds the picture run whose path contains the code and returns the whole path, so the frame
    // is the digit after the last slash.
    auto picture = [&](int code) {
        for (int i = 0; i < text->pListSText->nCount; i++) {
            auto* o = static_cast<STextObj*>(text->pListSText->pItems[i]);
            if (o->byKind == 1 && std::strstr(o->szText, std::to_string(code).c_str())) return std::string(o->szText);
        }
        return std::string();
    };
    std::string seen;
    for (int step = 1; step <= 25; step++) {
        chat->UpdateFace();
        if (step % 5 == 0) seen += picture(4001).substr(std::string("ui/face/4001/").size(), 1);
    }
    // Frame 1 is shown at the start, so steps 5, 10, 15, 20 and 25 give 2, 3, 1, 2, 3. The results
    // match a counter that grows by 40 a step and moves a face when its speed divides it: 5 steps
    // make 200, and 1000, after 25 steps, is the first multiple of both 40 and 250.
    EXPECT_EQ(seen, "23123");  // every fifth step, wrapping after three frames
    EXPECT_EQ(picture(4002), "ui/face/4002/1.png");  // speed 0 stays
    EXPECT_EQ(picture(4003), "ui/face/4003/1.png");  // not in the table: first picture only
    EXPECT_EQ(picture(1001), "ui/face/1001/2.png");  // the default 250: once in 25 steps
    // A run that went away leaves the list.
    text->ClearSText();
    chat->UpdateFace();
    EXPECT_EQ(chat->pListFace->nCount, 0);
    while (faces->pList->nCount > before) delete static_cast<FaceObj*>(faces->pList->Delete(faces->pList->nCount - 1));
}

TEST_F(ChatRenderTest, TheCompactBoxShowsTheLastFourLinesPlainAndOpensTheChat) {
    SimpleChatMenu* box = menu->pSimpleChatMenu;
    ASSERT_TRUE(box && box->pText && box->pText->pSText);
    SpecialTextCenter* small = box->pText->pSText;
    EXPECT_TRUE(small->bNoTouch);
    EXPECT_TRUE(small->bStickEnd);
    for (int i = 0; i < 6; i++) {
        // Each line has an icon, an item link and an emoticon, to show that the box draws them all
        // without making anything touchable.
        ChatInfo c = Line(1, "n" + std::to_string(i) + "/#!WP$/#1001");
        c.bySenderVip = 1;
        c.nLinkCnt = 1;
        c.xLinks[0] = {7, kPlainItem};
        center->AddMsg(&c);
    }
    chat->Update();  // the chat window starts both redraws
    // The update has used up the mark for new lines, so the box is not redrawn again until another
    // line arrives.
    EXPECT_EQ(center->byRecentChanged, 0);
    const auto runs = Runs(small);
    int lines = 0;
    for (const TextRun& r : runs) {
        lines += r.newLine;
        EXPECT_FALSE(r.clickable) << r.text;
    }
    EXPECT_EQ(lines, 4);
    // Of n0 to n5 the last four remain, so the first line shown is n2. Its text is at index 3,
    // after the tag, the icon and the name.
    EXPECT_EQ(runs[3].text, "n2");
    for (int i = 0; i < small->pListSText->nCount; i++)
        EXPECT_EQ(static_cast<STextObj*>(small->pListSText->pItems[i])->nOffsetY, 0);
    EXPECT_EQ(static_cast<STextObj*>(small->pListSText->pItems[0])->nFontSize, 18);
    EXPECT_FALSE(small->bToEnd);
    chat->Close();
    Click("liaotian2", "chat");
    EXPECT_TRUE(chat->pForm->bOpened);
}

TEST_F(ChatRenderTest, ThePickerShowsTheTableAndInsertsCodesFromOneThousandAndOne) {
    FaceChooseMenu* picker = chat->pFaceChoose;
    ASSERT_TRUE(picker && picker->pForm);
    const int faces = FaceConfig::GetInstance()->pList->nCount;
    // The tests below depend on exactly 30 entries: b30 is the last button with a picture and b31
    // the first without.
    ASSERT_EQ(faces, 30);
    Click("liaotian", "bq");
    EXPECT_TRUE(picker->pForm->bOpened);
    EXPECT_EQ(picker->pForm->byZOrder, FORM_ZORDER_CHAT_TIP);
    EXPECT_STREQ(Comp("biaoqing", "b1")->szSprName, "face/1001/1.png");
    EXPECT_STREQ(Comp("biaoqing", "b30")->szSprName, "face/1030/1.png");
    EXPECT_STREQ(Comp("biaoqing", "b31")->szSprName ? Comp("biaoqing", "b31")->szSprName : "", "");
    // A button without an emoticon does nothing: the picker stays open and no code such as 1031
    // gets into the message.
    Click("biaoqing", "b31");
    EXPECT_TRUE(picker->pForm->bOpened);
    EXPECT_TRUE(chat->strMsg.empty());
    Click("biaoqing", "b5");
    EXPECT_FALSE(picker->pForm->bOpened);
    // The code is 1000 plus the button's number, so b5 inserts 1005. The edit shows the general
    // token instead of the code.
    EXPECT_EQ(chat->strMsg, "/#1005");
    EXPECT_EQ(std::string(chat->pEdit->GetEdit()), GbkText("{表情}"));
    Click("liaotian", "bq");
    Click("liaotian", "bq");
    EXPECT_FALSE(picker->pForm->bOpened);
}

}  // namespace
