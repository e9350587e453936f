#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "login/AccountPacket.h"
#include "login/RoleWindowFixture.h"
#include "net/PacketReader.h"
#include "support/GbkText.h"
#include "support/HeadlessRenderer.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CCtrlFrame.h"
#include "ui/CObjButton.h"
#include "ui/FormLookup.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"

namespace {

const std::string kLength = GbkText("角色名字长度需要在4-12个字符之内，请重新输入");
const std::string kInvite = GbkText("邀请码长度不对");
const std::string kDigit = GbkText("角色名第一位不能为数字，请重新输入");
const std::string kForbid = GbkText("名字中含有屏蔽词，请重新输入");

std::string Check(const std::string& name, const std::string& invite) {
    const char* refusal = CheckRoleName(name.c_str(), invite.c_str());
    return refusal ? refusal : "";
}

TEST(RoleNameRuleTest, LengthInviteDigitAndForbiddenWordsInThatOrder) {
    RandNameConfig* names = RandNameConfig::GetInstance();
    {
        ScopedResourceRoot at(DUSKMERE_ASSETS);
        names->LoadFBFile("cfg/Forbid.txt");   // 坏蛋, 外挂, GM
    }
    const std::string twelve = GbkText("赵钱孙李周吴");
    ASSERT_EQ(twelve.size(), 12u);
    struct Case {
        std::string name, invite, refusal;
    } cases[] = {
        {"abc", "", kLength},
        {"abcd", "", ""},
        {twelve, "", ""},
        {twelve + "a", "", kLength},
        {"", "", kLength},
        {"abcd", "1234567", kInvite},
        {"abcd", "12345678", ""},
        {"abcd", "123456789", kInvite},
        {"0abc", "", ""},
        {"0000", "", ""},
        {"1abc", "", kDigit},
        {" 7abc", "", kDigit},
        {"-3abc", "", kDigit},
        {"a1bc", "", ""},
        {GbkText("ab外挂cd"), "", kForbid},
        {"GMabcd", "", kForbid},
        {GbkText("坏蛋"), "", kForbid},         // long enough, but a forbidden word
        {GbkText("坏蛋a"), "", kForbid},
        // The first failing rule speaks.
        {"1ab", "1234567", kLength},
        {"1abc", "1234567", kInvite},
        {GbkText("1外挂c"), "", kDigit},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.name, c.invite), c.refusal) << c.name << " / " << c.invite;
}

TEST(RoleCarouselScaleTest, OneTurnIsATriangleBetweenHalfAndFullSize) {
    struct Case {
        int part, offset;
        float scale;
    } cases[] = {
        {0, 130, 1.0f},  {8, 130, 1.0f},   {1, 130, 0.75f},  {7, 130, 0.75f}, {2, 130, 0.5f}, {4, 130, 0.5f},
        {0, 65, 0.875f}, {1, 65, 0.875f},  {3, -260, 1.0f},  {4, -260, 0.75f},
        {6, -1690, 1.0f}, {14, -1690, 1.0f}, {5, -1690, 0.75f},
        // Beyond one turn to the right the front stays at full size and its neighbours below it.
        {6, 400, 510.0f / 520.0f}, {7, 400, 380.0f / 520.0f}, {0, 400, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CreateRoleMenu::PartScale(c.part, c.offset), c.scale) << c.part << " at " << c.offset;
}

// The parts lit are exactly those of the figure the menu holds.
void ExpectFront(CreateRoleMenu* m) {
    const int p = CreateRoleMenu::Position(m->job, m->sex);
    for (int i = 0; i < 2 * CreateRoleMenu::kFigures; i++) EXPECT_EQ(m->IsLit(i), i % 8 == p) << "part " << i;
    // The scroll offset puts that figure in the carousel's second slot.
    const int front = ((CreateRoleMenu::kStep - m->frame->nScrollPos) % 1040 + 1040) % 1040;
    EXPECT_EQ(front, CreateRoleMenu::kStep * p);
}

std::string Cartoon(CreateRoleMenu* m, int part) {
    DComponent* c = m->frame->GetFPComp(part, "xingxiang");
    return c && c->szCartoonAction ? c->szCartoonAction : "";
}

TEST_F(RoleWindowTest, OpensOnTheDrawnFigureWithItsPicturesAndANameForItsSex) {
    srand48(5);
    create->Open();
    Frames(2);
    ASSERT_TRUE(create->form->bOpened);
    const int p = CreateRoleMenu::Position(create->job, create->sex);
    EXPECT_EQ(create->frame->nScrollPos, 130 * (1 - p));
    ExpectFront(create);
    char picture[32];
    snprintf(picture, sizeof picture, create->sex == 0 ? "MB_WOMAN%d.png" : "MB_MAN%d.png", create->job);
    EXPECT_STREQ(Comp("chuangjian", "p")->szSprName, picture);
    EXPECT_STREQ(Comp("chuangjian", "xingbie")->szSprName, create->sex == 0 ? "BT_WOMAN.png" : "BT_MAN.png");
    char action[64];
    snprintf(action, sizeof action, "skin/%d/atk1/5", 1001 + p);
    EXPECT_EQ(Cartoon(create, p), action);
    EXPECT_EQ(Cartoon(create, p + 8), action);
    snprintf(action, sizeof action, "skin/%d/stand/5", 1001 + (p + 1) % 8);
    EXPECT_EQ(Cartoon(create, (p + 1) % 8), action);
    EXPECT_GT(strlen(Comp("chuangjian", "name")->GetEdit()), 0u);
    // Both layers of every part follow the scale of its place.
    for (int i = 0; i < 16; i++) {
        const float s = CreateRoleMenu::PartScale(i, create->frame->nScrollPos);
        EXPECT_FLOAT_EQ(create->frame->GetFPComp(i, "xingxiang")->fScaleX, s);
        EXPECT_FLOAT_EQ(create->frame->GetFPComp(i, "xingxiang2")->fScaleY, s);
    }
    EXPECT_FLOAT_EQ(create->frame->GetFPComp(p, "xingxiang")->fScaleX, 1.0f);
}

TEST_F(RoleWindowTest, ArrowsTurnTheCarouselOneFigureAtATimeAndWrapAroundTheJobs) {
    create->Open();
    Frames(2);
    const int start = create->frame->nScrollPos;
    const int p = CreateRoleMenu::Position(create->job, create->sex);
    Click(Comp("chuangjian", "right"));
    EXPECT_FALSE(create->AnyLit());   // turning: every figure dark and standing
    int last = start;
    // While the turn eases over 0.5 s the offset only moves left and every scale follows it.
    for (int i = 0; i < 8; i++) {
        Frame();
        const int now = create->frame->nScrollPos;
        EXPECT_LE(now, last);
        EXPECT_GE(now, start - 130);
        EXPECT_FLOAT_EQ(create->frame->GetFPComp(p, "xingxiang")->fScaleX, CreateRoleMenu::PartScale(p, now));
        last = now;
    }
    EXPECT_EQ(create->frame->nScrollPos, start - 130);
    EXPECT_EQ(CreateRoleMenu::Position(create->job, create->sex), (p + 1) % 8);
    ExpectFront(create);
    // Eleven more turns right go twice past job 4 female to job 1 male, the offset wrapping
    // round the endless list without drifting.
    for (int t = 0; t < 11; t++) {
        if (create->job == 4 && create->sex == 0) {
            Click(Comp("chuangjian", "right"));
            Frames(8);
            EXPECT_EQ(create->job, 1);
            EXPECT_EQ(create->sex, 1);
        } else {
            Click(Comp("chuangjian", "right"));
            Frames(8);
        }
        ExpectFront(create);
    }
    // Left from job 1 male reaches job 4 female.
    while (CreateRoleMenu::Position(create->job, create->sex) != 0) {
        Click(Comp("chuangjian", "left"));
        Frames(8);
    }
    Click(Comp("chuangjian", "left"));
    Frames(8);
    EXPECT_EQ(create->job, 4);
    EXPECT_EQ(create->sex, 0);
    ExpectFront(create);
}

TEST_F(RoleWindowTest, HandSignsTurnTheCarouselAndOtherEventsDoNot) {
    create->Open();
    Frames(2);
    DComponent* pad = Comp("chuangjian", "p1");
    struct Case {
        int kind, step;
    } cases[] = {{101, 1}, {104, 1}, {106, 1}, {108, 1}, {102, -1}, {103, -1}, {105, -1}, {107, -1},
                 {100, 0}, {109, 0}, {INTERFACE_EVENT_CLICK, 0}};
    for (const Case& c : cases) {
        const int before = CreateRoleMenu::Position(create->job, create->sex);
        InterfaceEvent event{0, 0, uint8_t(c.kind), pad};
        pad->pfnEvent(&event, pad->pEventParam);
        Frames(8);
        EXPECT_EQ(CreateRoleMenu::Position(create->job, create->sex), (before + c.step + 8) % 8) << c.kind;
        ExpectFront(create);
    }
}

TEST_F(RoleWindowTest, ASwipeDarkensTheFiguresUntilTheCarouselSettlesOnOne) {
    create->Open();
    Frames(2);
    // The carousel's frame layer lies at x 500..900, y 150..555 (interface pixels, y down).
    // The swipe starts on the figure in front, under the effect holder.
    const int p = CreateRoleMenu::Position(create->job, create->sex);
    auto* touch = director()->getTouchDispatcher();
    touch->touchBegan(1, engine::Vec2(720, 640 - 350));
    EXPECT_FALSE(create->AnyLit());
    for (int x = 700; x >= 520; x -= 20) {
        clock.advanceMs(16);
        touch->touchMoved(1, engine::Vec2(float(x), 640 - 350));
    }
    clock.advanceMs(16);
    touch->touchEnded(1, engine::Vec2(520, 640 - 350));
    Frames(10);
    ASSERT_TRUE(create->AnyLit());
    ExpectFront(create);
    EXPECT_NE(CreateRoleMenu::Position(create->job, create->sex), p);
}

TEST_F(RoleWindowTest, ConfirmChecksTheNameSendsTheCreationAndIgnoresPressesWhileTurning) {
    Connect();
    create->Open();
    Frames(2);
    DComponent* ok = Comp("chuangjian", "ok");
    ok->SetEvent(CreateRoleOKEvent, login);
    Comp("chuangjian", "name")->SetEdit("1abc");
    Click(ok);
    EXPECT_EQ(LastTip(), kDigit);
    Comp("chuangjian", "name")->SetEdit("Hero");
    Comp("chuangjian", "yqm")->SetEdit("abc");
    Click(ok);
    EXPECT_EQ(LastTip(), kInvite);
    // Pressed while the carousel turns: nothing at all.
    Comp("chuangjian", "yqm")->SetEdit("ABCD1234");
    Click(Comp("chuangjian", "right"));
    const int tips = TipCount();
    Click(ok);
    EXPECT_EQ(TipCount(), tips);
    EXPECT_EQ(login->requestTick, 0u);
    Frames(8);
    create->country = 2;
    Click(ok);
    ASSERT_TRUE(WaitRequest(AccountPacket::CMD_CREATE_ROLE));
    EXPECT_EQ(server->CountOf(1, AccountPacket::CMD_CREATE_ROLE), 1u);
    const std::vector<uint8_t> payload = LastRequest(AccountPacket::CMD_CREATE_ROLE);
    ASSERT_EQ(payload.size(), AccountPacket::kCreateRoleSize);
    PacketReader r(payload.data(), payload.size());
    EXPECT_EQ(r.U32(0), 0u);
    EXPECT_EQ(r.Text(4, 16), "Hero");
    EXPECT_EQ(r.U8(20), create->sex);
    EXPECT_EQ(r.U8(21), 2);
    EXPECT_EQ(r.U8(22), create->job);
    EXPECT_EQ(r.Text(23, 10), "ABCD1234");
    EXPECT_EQ(BoxText(), GbkText("即将进入游戏，请耐心等候.."));
    EXPECT_NE(login->requestTick, 0u);
}

TEST_F(RoleWindowTest, CountryMarksFollowTheCountryAndASuggestionWinsWhenOpening) {
    create->country = 1;
    create->suggestedCountry = 2;
    create->Open();
    Frame();
    EXPECT_EQ(create->country, 2);
    EXPECT_EQ(Comp("chuangjian", "guo2")->nColorR, 255);
    EXPECT_EQ(Comp("chuangjian", "z2")->nColorG, 255);
    EXPECT_EQ(Comp("chuangjian", "guo1")->nColorR, 70);
    EXPECT_EQ(Comp("chuangjian", "z1")->nColorB, 70);
    EXPECT_TRUE(Comp("chuangjian", "d1")->bVisible);
    EXPECT_FALSE(Comp("chuangjian", "d2")->bVisible);
    Click(Comp("chuangjian", "guo1"));
    Frame();
    EXPECT_EQ(create->country, 1);
    EXPECT_EQ(Comp("chuangjian", "guo1")->nColorR, 255);
    EXPECT_EQ(Comp("chuangjian", "guo2")->nColorR, 70);
    EXPECT_FALSE(Comp("chuangjian", "d1")->bVisible);
    EXPECT_TRUE(Comp("chuangjian", "d2")->bVisible);
}

TEST_F(RoleWindowTest, TheFigureInFrontPlaysARandomActionEveryThreeSecondsButNotRightAfterAChange) {
    create->Open();
    const int p = CreateRoleMenu::Position(create->job, create->sex);
    char attack[64];
    snprintf(attack, sizeof attack, "skin/%d/atk1/5", 1001 + p);
    srand48(11);
    const char* const actions[] = {"run", "stand", "atk1", "atk2"};
    const char* first = actions[lrand48() % 4];
    const char* second = actions[lrand48() % 4];
    srand48(11);
    // Frames of 125 ms, so the accumulated seconds are exact. The first 3-second tick after
    // opening only clears the mark of the change.
    Frames(24, 125);   // 3.0 s
    EXPECT_EQ(Cartoon(create, p), attack);
    Frames(23, 125);   // 5.875 s: still nothing drawn
    EXPECT_EQ(Cartoon(create, p), attack);
    Frame(125);        // 6.0 s
    char expected[64];
    snprintf(expected, sizeof expected, "skin/%d/%s/5", 1001 + p, first);
    EXPECT_EQ(Cartoon(create, p), expected);
    EXPECT_EQ(Cartoon(create, p + 8), expected);
    Frames(24, 125);   // 9.0 s
    snprintf(expected, sizeof expected, "skin/%d/%s/5", 1001 + p, second);
    EXPECT_EQ(Cartoon(create, p), expected);
    // The attack effect plays with the attacks and is cleared by the others.
    DComponent* holder = Comp("chuangjian", "xxx");
    const bool attacking = strncmp(second, "atk", 3) == 0;
    EXPECT_EQ(holder->pListEffect->nCount > 0, attacking);
}

TEST_F(RoleWindowTest, TheDiceDrawsANameOfTheMenusSex) {
    create->Open();
    Frame();
    DComponent* name = Comp("chuangjian", "name");
    name->SetEdit("");
    Click(Comp("chuangjian", "shaizi"));
    EXPECT_GE(strlen(name->GetEdit()), 4u);
    EXPECT_EQ(CheckRoleName(name->GetEdit(), ""), nullptr);
}

TEST_F(RoleWindowTest, CancelReopensTheRoleChoice) {
    create->Open();
    Frame();
    DComponent* qx = Comp("chuangjian", "qx");
    qx->SetEvent(CreateRoleCancelEvent, login);
    Click(qx);
    EXPECT_FALSE(create->form->bOpened);
    EXPECT_TRUE(choose->form->bOpened);
}

// The creation form drawn through the headless renderer: nothing of the figures until
// their sheets have arrived, then the figure in front at full size and lit where its
// component stands, its neighbours smaller and darkened.
TEST_F(RoleWindowTest, ScreenshotShowsTheFiguresOfTheCarousel) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    EffectCenter::GetInstance()->InitFile("cfg/effectcfg.ini");
    // Sheets left on their way or loaded by the tests before are gone.
    auto* sheets = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(finishAsyncLoads());
    for (int i = 0; i < CreateRoleMenu::kFigures; i++)
        for (int base : {1001, 3001}) sheets->removeSpriteFramesFromFile("skin/" + std::to_string(base + i) + "/1.plist");
    srand48(3);
    create->Open();
    Frame();  // the form's views are made and ask for their sheets
    const int p = CreateRoleMenu::Position(create->job, create->sex);
    // Torso colours of the bodies (tools/assetgen/res.manifest).
    const Rgba torso[8] = {rgba(0xC8, 0x3C, 0x32, 255), rgba(0xE0, 0x68, 0x5A, 255), rgba(0x32, 0x60, 0xC8, 255),
                           rgba(0x5A, 0x8C, 0xE6, 255), rgba(0x32, 0xA0, 0x46, 255), rgba(0x5A, 0xC8, 0x6E, 255),
                           rgba(0x8C, 0x3C, 0xB4, 255), rgba(0xB4, 0x64, 0xDC, 255)};
    const Rgba legs = {torso[p][0] / 2, torso[p][1] / 2, torso[p][2] / 2, 255};
    // The sixteen sheets load off the frame thread: the first frame shows no figure.
    for (int i = 0; i < CreateRoleMenu::kFigures; i++)
        for (int base : {1001, 3001}) {
            const std::string sheet = "skin/" + std::to_string(base + i) + "/1.plist";
            EXPECT_FALSE(sheets->isSheetLoaded(sheet)) << sheet;
            EXPECT_TRUE(sheets->isSheetLoading(sheet)) << sheet;
        }
    std::unique_ptr<engine::Image> before = h.renderer->readFrame();
    ASSERT_TRUE(before);
    EXPECT_NE(probe(*before, 687, 640 - 435), legs);
    ASSERT_TRUE(finishAsyncLoads());
    Frames(2);
    // The figure in front attacks with the effect of its job and sex over the carousel.
    const int effects[4][2] = {{142, 109}, {172, 120}, {81, 63}, {59, 92}};
    CObjButton* holder = static_cast<CObjButton*>(Comp("chuangjian", "xxx")->pView);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->pListEffSpr->nCount, 1);
    EXPECT_EQ(static_cast<CCEffectSprite*>(holder->pListEffSpr->pItems[0])->GetEffID(),
              effects[create->job - 1][create->sex == 0 ? 0 : 1]);
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    director()->setRenderer(nullptr);
    ASSERT_TRUE(frame);
    // The front figure stands in the carousel's second slot: its component spans x 645..745
    // and y 240..510 below the top; the 100 x 160 frame is centred there (y 295..455), its
    // legs (half the body colour) 8 pixels either side of the middle down to y 445, below
    // the attack effect.
    EXPECT_EQ(probe(*frame, 687, 640 - 435), legs);
    EXPECT_EQ(probe(*frame, 703, 640 - 435), legs);
    // The next figure to the right is darkened (70 / 255) and drawn at three quarters.
    const Rgba lit = torso[(p + 1) % 8];
    const Rgba dark = probe(*frame, 825, 640 - 375 - 4);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(dark[k], lit[k] * 70 / 255, 2) << k;
    // Between the figures the carousel's panel shows.
    EXPECT_NE(probe(*frame, 760, 640 - 375), torso[p]);
}

}  // namespace

namespace {

TEST_F(RoleWindowTest, TheServersCountryPresetAndSuggestionReachTheForm) {
    Connect();
    create->country = 1;
    ASSERT_TRUE(server->Send(AccountPacket::kGroup, AccountPacket::CMD_COUNTRY_PRESET, {0, 0, 0, 0, 2}));
    ASSERT_TRUE(PumpUntil([&] { return create->country == 2; }));
    ASSERT_TRUE(server->Send(AccountPacket::kGroup, AccountPacket::CMD_COUNTRY_SUGGEST, {1}));
    ASSERT_TRUE(PumpUntil([&] { return create->suggestedCountry == 1; }));
    // A later, different suggestion leaves the first one (the preset after it only shows that
    // it went by).
    ASSERT_TRUE(server->Send(AccountPacket::kGroup, AccountPacket::CMD_COUNTRY_SUGGEST, {2}));
    ASSERT_TRUE(server->Send(AccountPacket::kGroup, AccountPacket::CMD_COUNTRY_PRESET, {0, 0, 0, 0, 1}));
    ASSERT_TRUE(PumpUntil([&] { return create->country == 1; }));
    EXPECT_EQ(create->suggestedCountry, 1);
    create->country = 2;
    create->Open();
    EXPECT_EQ(create->country, 1);
}

}  // namespace

namespace {

TEST_F(RoleWindowTest, OpeningAgainPutsTheNewFigureInFront) {
    create->Open();
    Frames(2);
    Click(Comp("chuangjian", "right"));
    Frames(8);
    // Closed and opened again, as the role choice's create button does.
    create->Close();
    Frames(2);
    clock.advanceMs(777);   // another seed
    create->Open();
    Frames(2);
    ExpectFront(create);
}

}  // namespace

namespace {

// Every figure sheet holds its four actions in eight directions, and its texture loads both
// as the sheet's picture and as the map sprites' compressed texture.
TEST_F(RoleWindowTest, FigureSheetsHoldEveryActionFrameInBothTextureForms) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const struct {
        const char* action;
        int count;
    } actions[] = {{"stand", 3}, {"run", 6}, {"atk1", 3}, {"atk2", 3}};
    for (int skin : {1001, 1008, 3001, 3008}) {
        char sheet[64], texture[64], name[96];
        snprintf(sheet, sizeof sheet, "skin/%d/1.plist", skin);
        snprintf(texture, sizeof texture, "skin/%d/1.pvr.ccz", skin);
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet, texture)) << sheet;
        for (const auto& a : actions)
            for (int d = 1; d <= 8; d++)
                for (int f = 1; f <= a.count + 1; f++) {
                    snprintf(name, sizeof name, "skin/%d/%s/%d/%d.png", skin, a.action, d, f);
                    EXPECT_EQ(frames->getSpriteFrameByName(name) != nullptr, f <= a.count) << name;
                }
        frames->removeSpriteFramesFromFile(sheet);
        engine::Texture2D* png = engine::TextureCache::getInstance()->addImage(std::string(sheet).replace(
            strlen(sheet) - 5, 5, "png"));
        engine::Texture2D* pvr = engine::TextureCache::getInstance()->addImage(texture);
        ASSERT_TRUE(png && pvr);
        EXPECT_EQ(png->pixelsWide(), pvr->pixelsWide());
        EXPECT_EQ(png->pixelsHigh(), pvr->pixelsHigh());
    }
}

}  // namespace

namespace {

// An interface file whose role form lacks a component the window needs: the window stays
// inert (opened, touched, refreshed, it does nothing) and the miss is logged once.
TEST_F(RoleWindowTest, ARoleFormLackingAComponentLeavesItsWindowInert) {
    const struct {
        const char* form;
        const char* comp;
    } cases[] = {{"chuangjian", "p"}, {"chuangjian", "guo2"}, {"chuangjian", "xingxiang2"},
                 {"xuanjue", "gj"}, {"xuanjue", "left"}, {"xuanjue", "k1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + "/" + c.comp);
        DComponent* comp = pMainInterface->GetComponent(c.form, c.comp);
        ASSERT_NE(comp, nullptr);
        const char first = comp->szName[0];
        comp->szName[0] = '~';  // the form now lacks it
        FormLookup::Clear();
        std::vector<std::string> lines;
        engine::setLogSink([](engine::LogLevel, const std::string& text, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(text);
        }, &lines);
        InterfaceEvent click{0, 0, INTERFACE_EVENT_CLICK, nullptr};
        if (std::string(c.form) == "chuangjian") {
            CreateRoleMenu* menu = new CreateRoleMenu();
            EXPECT_EQ(menu->form, nullptr);
            menu->Open();
            menu->update(4.0f);
            menu->TurnLeft();
            menu->TurnRight();
            OnCarouselStep(1);
            RandNameEvent(&click, menu);
            CreateRoleOKEvent(&click, login);
            EXPECT_FALSE(pMainInterface->GetDForm("chuangjian")->bOpened);
            delete menu;
            CreateRoleMenu::pMenu = create;
        } else {
            ChooseRoleMenu* menu = new ChooseRoleMenu();
            EXPECT_EQ(menu->form, nullptr);
            menu->Open(nullptr);
            menu->Update();
            EXPECT_FALSE(pMainInterface->GetDForm("xuanjue")->bOpened);
            delete menu;
        }
        engine::setLogSink(nullptr, nullptr);
        comp->szName[0] = first;
        EXPECT_EQ(FormLookup::Misses(), (std::vector<std::string>{std::string(c.form) + "/" + c.comp}));
        int said = 0;
        for (const std::string& line : lines) said += line.find("is missing") != std::string::npos;
        EXPECT_EQ(said, 1);
    }
}

}  // namespace
