#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CSoundCenter.h"
#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "login/CreateRoleMenu.h"
#include "login/LoginScene.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"

namespace {

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int i = 0; i < 4; i++)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// The login scene with its backdrop and intro only: no login road, no windows, no packets.
// The test calls the scene's intro and backdrop steps after each frame, as its update does.
class StillLoginScene : public LoginScene {
public:
    static StillLoginScene* create() { return engine::createAutoreleased<StillLoginScene>(); }
    void onEnter() override { engine::Scene::onEnter(); }
    void onExit() override { engine::Scene::onExit(); }
    void update(float) override {}
};

class LoginIntroTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved = {g_nDFScreenPix, g_nDFScreenWidth, g_nDFScreenHeight, nowScreenWidth, nowScreenHeight};
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = nowScreenWidth = kW;
        g_nDFScreenHeight = nowScreenHeight = kH;
        director()->setFrameSize(engine::Size(kW, kH));
        director()->setAnimationInterval(0.05);
        iface.reset(new DInterface("ui/Interface.IFP"));
        pMainInterface = iface.get();
        effects.InitFile("cfg/effectcfg.ini");
        audio = new engine::NullAudioBackend();
        engine::AudioEngine::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
        sound.reset(new CSoundCenter());
        std::snprintf(sound->szSoundRoot, sizeof sound->szSoundRoot, "%s",
                      engine::FileUtils::getInstance()->getResourceRoot().c_str());
        g_pSoundCenter = sound.get();
        scene = StillLoginScene::create();
        creation.reset(new CreateRoleMenu());
        scene->createMenu = creation.get();
        director()->runWithScene(scene);
        director()->stepFrame();
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        scene->createMenu = nullptr;
        EngineTest::TearDown();
        creation.reset();
        pMainInterface = nullptr;
        g_pSoundCenter = nullptr;
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        director()->setFrameSize(engine::Size(960, 640));
        g_nDFScreenPix = saved[0];
        g_nDFScreenWidth = saved[1];
        g_nDFScreenHeight = saved[2];
        nowScreenWidth = saved[3];
        nowScreenHeight = saved[4];
    }
    // One frame of the scene's update step 8: the intro, then the backdrop.
    void Frame() {
        stepFrames(1);
        scene->UpdateMovePlay();
        scene->UpdateBackView();
    }
    // Frames until the running paragraph has run for ms milliseconds.
    void RunTo(uint32_t ms) {
        while (clock.tickMs() - scene->introStartTick < ms) Frame();
    }
    uint32_t Elapsed() { return clock.tickMs() - scene->introStartTick; }
    // UTF-8 of the first bytes of paragraph i.
    std::string Typed(int i, size_t bytes) {
        const std::string part(scene->introTexts[i], std::min(bytes, std::strlen(scene->introTexts[i])));
        return IConvConvert_GBKToUTF8(part.c_str());
    }
    std::vector<uint32_t> TypingStarts(uint32_t since) {
        std::vector<uint32_t> out;
        for (size_t i = since; i < audio->events().size(); i++) {
            const auto& e = audio->events()[i];
            if (e.what == "effect" && e.path == std::string(sound->szSoundRoot) + "Sound/typing.ogg") out.push_back(e.handle);
        }
        return out;
    }
    bool Open(const char* form) { return iface->GetDForm(form) && iface->GetDForm(form)->bOpened; }
    void Click(void (*fn)(InterfaceEvent*, void*), uint8_t kind = INTERFACE_EVENT_CLICK) {
        InterfaceEvent ev{0, 0, kind, nullptr};
        fn(&ev, scene);
    }

    static const int kW = 480, kH = 320;
    ClientResTree tree;
    std::unique_ptr<DInterface> iface;
    EffectCenter effects;
    engine::NullAudioBackend* audio = nullptr;
    std::unique_ptr<CSoundCenter> sound;
    std::unique_ptr<CreateRoleMenu> creation;
    StillLoginScene* scene = nullptr;
    std::array<int, 5> saved{};
};

}  // namespace

TEST_F(LoginIntroTest, TheParagraphsAreTheGamesStory) {
    for (int i = 0; i < LoginScene::kIntroCount; i++) {
        const char* text = scene->introTexts[i];
        EXPECT_EQ(std::strncmp(text, "        ", 8), 0) << i;
        EXPECT_NE(text[8], ' ') << i;
        EXPECT_LE(std::strlen(text), 104u) << i;   // typed out in full before the fade
        EXPECT_GT(std::strlen(text), 40u) << i;
        EXPECT_EQ(IConvConvert("GBK", "UTF-8", text, std::strlen(text), std::vector<char>(1024).data(), 1024), 1) << i;
    }
}

TEST_F(LoginIntroTest, ParagraphsTypeToTheirSoundAndFadeIntoTheNext) {
    Frame();
    EXPECT_FALSE(Open("moving"));   // no intro: the form stays closed
    EXPECT_EQ(scene->introPictures[0], nullptr);

    scene->introStartTick = clock.tickMs();
    Frame();
    EXPECT_TRUE(Open("moving"));
    // The pictures are decoded one a frame, the first one at once.
    ASSERT_NE(scene->introPictures[0], nullptr);
    EXPECT_EQ(scene->introPictures[1], nullptr);
    for (int i = 1; i < LoginScene::kIntroCount; i++) Frame();
    for (int i = 0; i < LoginScene::kIntroCount; i++) {
        ASSERT_NE(scene->introPictures[i], nullptr);
        ASSERT_NE(scene->introLabels[i], nullptr);
        EXPECT_EQ(scene->introPictures[i]->getParent(), scene);
        EXPECT_EQ(scene->introPictures[i]->getZOrder(), 7 - 2 * i);
        EXPECT_EQ(scene->introLabels[i]->getZOrder(), 8 - 2 * i);
        EXPECT_EQ(scene->introPictures[i]->getPosition(), engine::Vec2(kW / 2, kH / 2));
        EXPECT_FLOAT_EQ(scene->introPictures[i]->getScaleX(), kW / 960.0f);
        EXPECT_FLOAT_EQ(scene->introPictures[i]->getScaleY(), kH / 640.0f);
        EXPECT_EQ(scene->introLabels[i]->getDimensions(),
                  i == 0 ? engine::Size(kW * 7 / 10, kH * 3 / 4) : engine::Size(kW * 3 / 4, kH * 3 / 4));
        EXPECT_EQ(scene->introLabels[i]->getFontSize(), 30);
        EXPECT_EQ(scene->introLabels[i]->getColor(), engine::Color3B(222, 222, 222));
        EXPECT_EQ(scene->introLabels[i]->getVerticalAlignment(), engine::LabelTTF::VAlign::Bottom);
    }
    EXPECT_EQ(scene->introPictures[0]->getContentSize(), engine::Size(960, 640));   // "ui/YD1.jpg"

    // One GBK character per 150 ms; the typing sound at 0, 1800, 3600 and 5400 ms.
    const size_t since = 0;
    for (uint32_t at : {140u, 600u, 750u, 1500u, 5000u, 6999u}) {
        RunTo(at);
        EXPECT_EQ(scene->introLabels[0]->getString(), Typed(0, 2 * (Elapsed() / 150))) << Elapsed();
    }
    EXPECT_EQ(scene->introLabels[0]->getString(), Typed(0, 256));   // the whole paragraph by now
    RunTo(8000);
    const std::vector<uint32_t> typing = TypingStarts(since);
    EXPECT_EQ(typing.size(), 4u);
    EXPECT_EQ(scene->introPictures[0]->getNumberOfRunningActions(), 0u);
    Frame();   // past 8000 ms: the sound stops, the picture and its text fade
    ASSERT_FALSE(typing.empty());
    EXPECT_EQ(audio->events().back().what, "stopEffect");
    EXPECT_EQ(audio->events().back().handle, typing.back());
    EXPECT_EQ(scene->introPictures[0]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(scene->introLabels[0]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(scene->introIndex, 0);

    // Faded out after 2 s: hidden, and the next paragraph starts under it.
    while (scene->introIndex == 0 && Elapsed() < 11000) Frame();
    EXPECT_EQ(scene->introIndex, 1);
    EXPECT_FALSE(scene->introPictures[0]->isVisible());
    EXPECT_FALSE(scene->introLabels[0]->isVisible());
    EXPECT_EQ(Elapsed(), 0u);
    EXPECT_TRUE(scene->introPictures[1]->isVisible());
    const size_t second = audio->events().size();
    Frame();
    EXPECT_EQ(TypingStarts(second).size(), 1u);   // the new paragraph types to its own sound
}

TEST_F(LoginIntroTest, ATapHurriesTheParagraphAndSkipEndsTheStory) {
    scene->introStartTick = clock.tickMs();
    Frame();
    RunTo(500);
    Click(LoginMoveEvent, INTERFACE_EVENT_DOWN);   // only clicks count
    EXPECT_LT(Elapsed(), 1000u);
    Click(LoginMoveEvent);
    EXPECT_EQ(Elapsed(), 7800u);
    Frame();
    EXPECT_EQ(scene->introLabels[0]->getString(), Typed(0, 256));
    EXPECT_EQ(scene->introPictures[0]->getNumberOfRunningActions(), 0u);
    RunTo(8001);
    Frame();
    EXPECT_EQ(scene->introPictures[0]->getNumberOfRunningActions(), 1u);   // fading 200 ms after the tap
    const uint32_t fading = Elapsed();
    Click(LoginMoveEvent);   // too late to hurry: nothing changes
    EXPECT_EQ(Elapsed(), fading);

    // Skipping in the second paragraph hides the story at once; the form closes a frame later.
    while (scene->introIndex == 0) Frame();
    RunTo(300);
    const size_t before = audio->events().size();
    Click(OverMoveEvent, INTERFACE_EVENT_UP);
    EXPECT_NE(scene->introStartTick, 0u);
    EXPECT_FALSE(Open("chuangjian"));
    Click(OverMoveEvent);
    EXPECT_EQ(scene->introStartTick, 0u);
    EXPECT_TRUE(Open("chuangjian"));   // the creation form opens at once
    for (int i = 0; i < LoginScene::kIntroCount; i++) {
        EXPECT_FALSE(scene->introPictures[i]->isVisible()) << i;
        EXPECT_FALSE(scene->introLabels[i]->isVisible()) << i;
    }
    EXPECT_TRUE(Open("moving"));
    for (const auto& e : std::vector<engine::NullAudioBackend::Event>(audio->events().begin() + long(before), audio->events().end()))
        EXPECT_NE(e.what, "stopEffect");   // a typing sound already playing runs out
    Frame();
    EXPECT_FALSE(Open("moving"));
    Click(LoginMoveEvent);   // no intro: a tap changes nothing
    EXPECT_EQ(scene->introStartTick, 0u);

    creation->Close();

    // A new empty role list runs the story again from the paragraph it reached, shown and
    // typed to its sound from the first beat.
    scene->introStartTick = clock.tickMs();
    const size_t again = audio->events().size();
    Frame();
    EXPECT_EQ(scene->introIndex, 1);
    EXPECT_TRUE(scene->introPictures[1]->isVisible());
    EXPECT_TRUE(scene->introLabels[1]->isVisible());
    EXPECT_EQ(TypingStarts(again).size(), 1u);

    // The last paragraph's end closes the story.
    scene->introIndex = 3;
    scene->introStartTick = clock.tickMs();
    Frame();
    while (scene->introIndex == 3 && Elapsed() < 11000) Frame();
    EXPECT_EQ(scene->introIndex, 4);
    EXPECT_FALSE(Open("chuangjian"));
    Frame();
    EXPECT_EQ(scene->introStartTick, 0u);
    EXPECT_TRUE(Open("chuangjian"));
    for (int i = 0; i < LoginScene::kIntroCount; i++) EXPECT_FALSE(scene->introPictures[i]->isVisible()) << i;
    Frame();
    EXPECT_FALSE(Open("moving"));
}

TEST_F(LoginIntroTest, TheBackdropFillsTheScreenAndHidesUnderTheCreationForm) {
    HeadlessRenderer h(kW, kH);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    scene->InitBackSprite();
    const uint32_t built = clock.tickMs();
    ASSERT_NE(scene->backSky, nullptr);
    EXPECT_EQ(scene->backSky->getZOrder(), -2);
    EXPECT_FLOAT_EQ(scene->backSky->getScaleX(), kW / 1024.0f);
    EXPECT_FLOAT_EQ(scene->backSky->getScaleY(), kH / 768.0f);
    EXPECT_EQ(scene->backCloud->getPosition(), engine::Vec2(0, kH));
    EXPECT_EQ(scene->backCloud2->getPosition(), engine::Vec2(1920, kH));
    ASSERT_NE(scene->backCloud->getTexture(), nullptr);
    EXPECT_EQ(scene->backCloud2->getTexture(), scene->backCloud->getTexture());
    const int ids[] = {217, 218, 214, 215, 216};
    const engine::Vec2 at[] = {{kW * 36 / 100, kH * 20 / 100}, {kW * 56 / 100, kH * 16 / 100},
                               {kW * 40 / 100, kH * 15 / 100}, {kW * 20 / 100, kH * 18 / 100},
                               {kW * 10 / 100, kH * 18 / 100}};
    for (int i = 0; i < LoginScene::kBackEffectCount; i++) {
        ASSERT_NE(scene->backEffects[i], nullptr) << i;
        EXPECT_EQ(scene->backEffects[i]->GetEffID(), ids[i]);
        EXPECT_EQ(scene->backEffects[i]->getPosition(), at[i]) << i;
    }
    EXPECT_FLOAT_EQ(scene->backEffects[0]->getScaleX(), kW / 1024.0f);
    const size_t children = scene->getChildrenCount();
    scene->InitBackSprite();
    EXPECT_EQ(scene->getChildrenCount(), children);
    EXPECT_FLOAT_EQ(scene->backEffects[2]->getScaleX(), 1.0f);

    Frame();
    std::unique_ptr<engine::Image> shot = h.renderer->readFrame();
    ASSERT_TRUE(shot);
    const Rgba sky = probe(*shot, kW - 20, kH / 2);                // right of the tree, below the clouds
    EXPECT_TRUE(Near(sky, rgba(0x4F, 0x86, 0xC6, 255), 3)) << sky[0] << "," << sky[1] << "," << sky[2];
    const Rgba cloud = probe(*shot, kW - 20, kH - 10);              // the cloud strip lightens the sky
    EXPECT_GT(cloud[0], sky[0] + 20);
    EXPECT_GT(cloud[2], sky[2] + 10);
    int leaves = 0;                                                 // the tree's green squares
    for (int y = kH / 2 - 10; y < kH / 2 + 10; y++)
        for (int x = kW / 2 - 10; x < kW / 2 + 10; x++) leaves += Near(probe(*shot, x, y), rgba(0x2E, 0x6B, 0x3A, 255), 2);
    EXPECT_GT(leaves, 40);
    EXPECT_LT(leaves, 400);
    // Each effect draws over the sky at its place: the glow of 217, the star of 218 and the
    // lanterns 215 and 216.
    for (int i : {0, 1, 3, 4}) {
        const Rgba px = probe(*shot, int(at[i].x), int(at[i].y));
        EXPECT_GT(px[0] + px[1], sky[0] + sky[1] + 60) << ids[i];
    }

    // The creation form hides the whole backdrop; cancelling it shows it again.
    iface->GetDForm("chuangjian")->Open(1);
    Frame();
    Frame();   // drawn as the previous step left it
    shot = h.renderer->readFrame();
    for (const engine::Vec2& p : at) EXPECT_EQ(probe(*shot, int(p.x), int(p.y)), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*shot, kW - 20, kH / 2), rgba(0, 0, 0, 255));
    EXPECT_FALSE(scene->backCloud->isVisible());
    iface->GetDForm("chuangjian")->Close();
    Frame();
    EXPECT_TRUE(scene->backSky->isVisible());
    for (CCEffectSprite* e : scene->backEffects) EXPECT_TRUE(e->isVisible());

    // The clouds drift for ever: the first is off the left edge after 30 s and back after 60 s.
    director()->setRenderer(nullptr);   // a minute of frames needs no drawing
    while (clock.tickMs() - built < 30000) Frame();
    EXPECT_NEAR(scene->backCloud->getPositionX(), -1921, 4.0f);
    EXPECT_NEAR(scene->backCloud2->getPositionX(), (1920 - 1921) / 2.0f, 4.0f);
    while (clock.tickMs() - built < 60300) Frame();
    EXPECT_NEAR(scene->backCloud->getPositionX(), 0, 4.0f);
    EXPECT_NEAR(scene->backCloud->getPositionY(), kH, 0.01f);
    EXPECT_EQ(scene->backEffects[0]->getNumberOfRunningActions(), 1u);   // the endless effects still play
}

TEST_F(LoginIntroTest, TheStoryShowsItsPictureAndTypedTextOnScreen) {
    HeadlessRenderer h(kW, kH);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    auto lightPixels = [&](const engine::Image& shot) {
        int n = 0;
        for (int y = 0; y < kH; y += 2)
            for (int x = 0; x < kW; x += 2) {
                const Rgba px = probe(shot, x, y);
                n += px[0] > 180 && px[1] > 180 && px[2] > 180;
            }
        return n;
    };
    scene->introStartTick = clock.tickMs();
    Frame();
    RunTo(3000);
    Frame();
    std::unique_ptr<engine::Image> shot = h.renderer->readFrame();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(probe(*shot, 4, 4), rgba(0x2A, 0x3A, 0x5C, 255), 3));   // "ui/YD1.jpg" fills the screen
    const int typed = lightPixels(*shot);
    EXPECT_GT(typed, 20);   // the first characters of the paragraph

    RunTo(6900);
    Frame();
    shot = h.renderer->readFrame();
    EXPECT_GT(lightPixels(*shot), typed);   // more of it by now

    while (scene->introIndex == 0) Frame();
    Frame();
    shot = h.renderer->readFrame();
    EXPECT_TRUE(Near(probe(*shot, 4, 4), rgba(0x4A, 0x2E, 0x3A, 255), 3));   // the second picture under it
    EXPECT_LT(lightPixels(*shot), typed);
}

TEST_F(LoginIntroTest, ATapHurriesUpTo6999MsIntoTheParagraph) {
    struct Case {
        uint32_t at;
        bool hurries;
    };
    for (const Case c : {Case{0, true}, Case{6998, true}, Case{6999, true}, Case{7000, false}, Case{7500, false}}) {
        scene->introStartTick = clock.tickMs() - c.at;
        Click(LoginMoveEvent);
        EXPECT_EQ(Elapsed(), c.hurries ? 7800u : c.at) << c.at;
    }
}
