#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/DisplayGlobals.h"
#include "hud/HudFixture.h"
#include "data/FaceConfig.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/storage/UserDefaults.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/UserData.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/CSpecialText.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/InterfaceLayer.h"
#include "ui/SpecialTextCenter.h"
#include "windows/social/ChatMenu.h"

namespace {

// Holds the texture loader's thread on a job of its own until released (at most 10 s): what
// is asked of the loader meanwhile has certainly not arrived.
class LoaderHold {
public:
    LoaderHold() : m_state(std::make_shared<State>()) {
        std::shared_ptr<State> state = m_state;
        engine::TextureCache::getInstance()->runAsync(
            [state] {
                std::unique_lock<std::mutex> lock(state->mutex);
                state->cond.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs), [&] { return state->open; });
            },
            nullptr);
    }
    ~LoaderHold() { Release(); }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->open = true;
        }
        m_state->cond.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cond;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};

// The chat window as the client draws it over a running scene: a world line of a VIP with
// an item link and an emoticon, in the client's own forms and placeholder pictures.
class ChatScreenshotTest : public HudOver<EngineTest> {
protected:
    void SetUp() override {
        engine::UserDefaults::getInstance()->setFilePath(store.file(engine::UserDefaults::kFileName));
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        HudOver::SetUp();
        scene = runScene();
        g_pLayerIF = InterfaceLayer::create();
        scene->addChild(g_pLayerIF, 10, 2);
    }
    void BeforeMenu() override {
        // The emoticon sheets, asked for as entering the game does, stay away until released;
        // sheets an earlier test of the process loaded are forgotten first.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        hold.reset(new LoaderHold());
        player->CheckLoadCfgOk();
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        director()->reset();  // the layers go before the forms
        g_pLayerIF = nullptr;
        HudOver::TearDown();
        engine::UserDefaults::getInstance()->setFilePath("");
    }
    std::unique_ptr<engine::Image> Shot() {
        for (int i = 0; i < 4; i++) {
            clock.advanceMs(100);
            menu->Update();
            stepFrames(1);
        }
        return director()->getRenderer()->readFrame();
    }
    static bool Same(Rgba got, Rgba want, int tolerance) {
        for (int k = 0; k < 3; k++)
            if (std::abs(got[size_t(k)] - want[size_t(k)]) > tolerance) return false;
        return true;
    }
    // Pixels of the colour inside a component's box on screen.
    int Count(const engine::Image& frame, const char* form, const char* comp, Rgba want, int tolerance = 10) {
        DForm* f = ui->GetDForm(form);
        DComponent* c = ui->GetComponent(form, comp);
        int n = 0;
        for (int y = 640 - f->nPosY - c->nY - c->nH; y < 640 - f->nPosY - c->nY; y++)
            for (int x = f->nPosX + c->nX; x < f->nPosX + c->nX + c->nW; x++)
                if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height() && Same(probe(frame, x, y), want, tolerance))
                    n++;
        return n;
    }
    // Pixels inside a component's box on screen of any of the colours (each channel within 3).
    int Count(const engine::Image& frame, const char* form, const char* comp, const std::vector<Rgba>& colours) {
        std::vector<Rgba> distinct;
        for (const Rgba& c : colours)
            if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
        DForm* f = ui->GetDForm(form);
        DComponent* c = ui->GetComponent(form, comp);
        int n = 0;
        for (int y = 640 - f->nPosY - c->nY - c->nH; y < 640 - f->nPosY - c->nY; y++)
            for (int x = f->nPosX + c->nX; x < f->nPosX + c->nX + c->nW; x++) {
                if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
                const Rgba got = probe(frame, x, y);
                for (const Rgba& want : distinct)
                    if (Same(got, want, 3)) {
                        n++;
                        break;
                    }
            }
        return n;
    }
    // The inner colours of the VIP 3 icon and of the first frame of emoticon 1001.
    static std::vector<Rgba> Vip() { return ArtInner("ui/VIP3.png", 0, 0, 40, 20); }
    static std::vector<Rgba> Face() { return ArtInner("icon/face/1001/1.png", 0, 0, 22, 22); }

    TempDir store;
    std::unique_ptr<LoaderHold> hold;
    engine::Scene* scene = nullptr;
};

TEST_F(ChatScreenshotTest, APageDrawsItsTagVipIconNameItemLinkAndEmoticon) {
    hold->Release();
    ASSERT_TRUE(finishAsyncLoads());
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    menu->pChatMenu->Open();
    std::unique_ptr<engine::Image> empty = Shot();
    ASSERT_TRUE(empty);

    ChatInfo line{};
    line.byType = 1;
    std::strcpy(line.szName, "Ann");
    line.dwUin = 7;
    line.bySenderVip = 3;
    line.nLinkCnt = 1;
    line.xLinks[0] = {900, 20003};  // an item of quality 2
    std::strcpy(line.szText, "see /#!WP$ here /#1001 now");
    player->chatCenter->AddMsg(&line);
    std::unique_ptr<engine::Image> page = Shot();
    ASSERT_TRUE(page);

    const std::vector<Rgba> vip = Vip(), face = Face();
    ASSERT_GT(vip.size(), 40u * 20 / 8);
    ASSERT_GT(face.size(), 22u * 22 / 10);
    const Rgba world = {255, 140, 0, 255}, link = {0, 204, 255, 255};
    EXPECT_EQ(Count(*empty, "liaotian", "txt", vip), 0);
    EXPECT_EQ(Count(*empty, "liaotian", "txt", face), 0);
    EXPECT_EQ(Count(*empty, "liaotian", "txt", link), 0);
    // The VIP icon and the emoticon are whole pictures; the tag, name and link are text.
    EXPECT_GT(Count(*page, "liaotian", "txt", vip), int(vip.size()) / 2);
    EXPECT_GT(Count(*page, "liaotian", "txt", face), int(face.size()) / 2);
    EXPECT_GT(Count(*page, "liaotian", "txt", world), 20);
    EXPECT_GT(Count(*page, "liaotian", "txt", link), 20);
    // The compact box of the play screen shows the same line.
    menu->pChatMenu->Close();
    ui->GetDForm("liaotian2")->Open(1);
    std::unique_ptr<engine::Image> box = Shot();
    ASSERT_TRUE(box);
    EXPECT_GT(Count(*box, "liaotian2", "txt", link), 10);
    EXPECT_GT(Count(*box, "liaotian2", "txt", face), int(face.size()) / 2);
}

TEST_F(ChatScreenshotTest, EmoticonsShownBeforeTheirSheetsArriveAppearWhenTheyDo) {
    // Two more faces from a table whose sheets are missing.
    {
        ScopedResourceRoot at(DUSKMERE_FIXTURES "/tables");
        FaceConfig::GetInstance()->LoadFile("cfg/FaceConfig.txt");
    }
    ASSERT_NE(FaceConfig::GetInstance()->GetFace(1), nullptr);

    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    menu->pChatMenu->Open();
    ChatInfo line{};
    line.byType = 1;
    std::strcpy(line.szName, "Ann");
    line.dwUin = 7;
    std::strcpy(line.szText, "hi /#1001 and /#0001 end");
    player->chatCenter->AddMsg(&line);
    const std::vector<Rgba> face = Face();
    const Rgba world = {255, 140, 0, 255};
    std::unique_ptr<engine::Image> before = Shot();
    ASSERT_TRUE(before);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui/face/1001/1.png"), nullptr);
    EXPECT_EQ(Count(*before, "liaotian", "txt", face), 0);
    EXPECT_GT(Count(*before, "liaotian", "txt", world), 20);  // the line itself is there

    hold->Release();
    ASSERT_TRUE(finishAsyncLoads());
    std::unique_ptr<engine::Image> after = Shot();
    ASSERT_TRUE(after);
    EXPECT_GT(Count(*after, "liaotian", "txt", face), int(face.size()) / 2);
    EXPECT_GT(Count(*after, "liaotian", "txt", world), 20);
    // The face without a sheet takes no room and stays away; the loads are over.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSheetLoaded("icon/face/1/1.plist"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui/face/1/1.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->pendingAsync(), 0u);
}

// The view a rich text component is drawn by, below a node.
CSpecialText* TextView(engine::Node* under, const SpecialTextCenter* text) {
    if (!under) return nullptr;
    if (auto* v = dynamic_cast<CSpecialText*>(under))
        if (v->pCenter == text) return v;
    for (engine::Node* child : under->getChildren())
        if (CSpecialText* v = TextView(child, text)) return v;
    return nullptr;
}

// The compact box keeps its newest line at its bottom edge; its top edge falls on the top of a
// line, so the oldest line it shows is whole, whatever its lines hold: plain text, an
// emoticon, a VIP icon, a line wrapped in two.
TEST_F(ChatScreenshotTest, TheCompactBoxShowsItsTopLineWhole) {
    hold->Release();
    ASSERT_TRUE(finishAsyncLoads());
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    ui->GetDForm("liaotian2")->Open(1);
    DComponent* box = ui->GetComponent("liaotian2", "txt");
    ASSERT_TRUE(box && box->pSText);
    struct Line {
        const char* text;
        uint8_t vip;
    };
    const Line said[] = {{"hello", 0},
                         {"look /#1001 here", 0},
                         {"a line long enough to wrap onto a second one in the box", 0},
                         {"from a VIP", 3},
                         {"/#1002/#1003", 0},
                         {"bye", 0}};
    int n = 0;
    bool scrolledOnce = false;
    for (const Line& l : said) {
        ChatInfo line{};
        line.byType = 1;
        std::strcpy(line.szName, "Ann");
        line.dwUin = 7;
        line.bySenderVip = l.vip;
        std::strcpy(line.szText, l.text);
        player->chatCenter->AddMsg(&line);
        ASSERT_TRUE(Shot());
        ++n;
        CSpecialText* view = TextView(g_pLayerIF, box->pSText);
        ASSERT_TRUE(view);
        const int scrolled = int(view->getPositionY()) - view->nBaseY;
        scrolledOnce = scrolledOnce || scrolled > 0;
        // The lines' tops, by their texts (a wrapped run goes on in a label a line).
        bool onTop = scrolled == 0;
        for (engine::Node* child : view->getChildren())
            if (dynamic_cast<engine::LabelTTF*>(child) && int(-child->getPositionY()) == scrolled) onTop = true;
        EXPECT_TRUE(onTop) << n << " lines: the box's top edge lies " << scrolled << " below the text's top, inside a line";
    }
    EXPECT_TRUE(scrolledOnce) << "the lines never filled the box";
}

}  // namespace
