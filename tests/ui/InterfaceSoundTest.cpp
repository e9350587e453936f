/*
 * Checks which effect and stop events reach the audio engine when a button is clicked, component
 * actions run or a progress bar finishes. The fixture installs a null backend that records events,
 * publishes a fresh sound center through g_pSoundCenter, and uses one temporary folder as both
 * writable path and sound root. Each test drives UI code, then compares the recorded paths or
 * handles with what that folder and the sound center should yield.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CSoundCenter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "ui/CCtrlProgress.h"
#include "ui/CObjButton.h"
#include "ui/DCompAction.h"
#include "ui/FrameLayer.h"
#include "ui/ViewTest.h"
#include "support/TempDir.h"

namespace {

// The interface's sounds come from the sound center: from its root on the host's storage,
// so the player's effect settings apply to them. The storage here is a folder of its own,
// apart from the resource tree the views read.
class InterfaceSoundTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        std::filesystem::create_directories(storage.file("Sound"));
        for (const char* name : {"ui_click", "slide", "zhuanzhuan", "shark"})
            std::ofstream(storage.file(std::string("Sound/") + name + ".ogg")) << "ogg";
        auto* fu = engine::FileUtils::getInstance();
        // The file utilities are shared by the whole process, so the old path is kept here for
        // TearDown to put back.
        m_writable = fu->getWritablePath();
        fu->setWritablePath(storage.path());
        audio = new engine::NullAudioBackend();
        // The engine takes ownership through the unique_ptr. The raw pointer audio is just for
        // reading events and must not be used once TearDown has replaced the backend.
        engine::AudioEngine::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
        sound.reset(new CSoundCenter());
        snprintf(sound->szSoundRoot, sizeof sound->szSoundRoot, "%s/", storage.path().c_str());
        g_pSoundCenter = sound.get();
    }
    void TearDown() override {
        // The global is a plain pointer to the center that the fixture owns, so it has to be
        // cleared before the fixture is destroyed.
        g_pSoundCenter = nullptr;
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        engine::FileUtils::getInstance()->setWritablePath(m_writable);
        ViewTest::TearDown();
    }
    // Paths of the effects played, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& e : audio->events())
            if (e.what == "effect") out.push_back(e.path);
        return out;
    }
    std::string Stored(const char* name) const { return storage.file(std::string("Sound/") + name + ".ogg"); }

    TempDir storage;
    engine::NullAudioBackend* audio = nullptr;
    std::unique_ptr<CSoundCenter> sound;

private:
    std::string m_writable;
};

void Ignore(InterfaceEvent*, void*) {}

}  // namespace

TEST_F(InterfaceSoundTest, AClickPlaysTheClickSoundOfTheSoundCenter) {
    DComponent& c = Comp("btn", COMPONENT_BUTTON);
    c.nW = 100;
    c.nH = 40;
    c.SetEvent(Ignore, nullptr);
    CObjButton* btn = Add(CObjButton::create(&c));
    CObjButton::EventCallBack(0, 10, 10, btn);
    clock.advanceMs(50);
    CObjButton::EventCallBack(2, 10, 10, btn);
    // Comparing whole vectors also proves that press and release together play one effect, not one
    // each.
    EXPECT_EQ(Played(), std::vector<std::string>{Stored("ui_click")});

    g_pSoundCenter = nullptr;  // before the sound center exists nothing plays
    clock.advanceMs(2000);
    CObjButton::EventCallBack(0, 10, 10, btn);
    clock.advanceMs(50);
    CObjButton::EventCallBack(2, 10, 10, btn);
    // The count is still 1 from the first click, so the second one added nothing.
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(InterfaceSoundTest, WheelsShakesAndSnapsPlayThroughTheSoundCenter) {
    DComponent& c = Comp("c", COMPONENT_BUTTON);
    engine::Node* view = Add(engine::Node::create());
    c.byAction = 20;  // the ten-sector wheel
    ASSERT_TRUE(gfun_RunCompAction(&c, view));
    c.byAction = 62;  // the alarm shake
    ASSERT_TRUE(gfun_RunCompAction(&c, view));
    EXPECT_EQ(Played(), (std::vector<std::string>{Stored("zhuanzhuan"), Stored("shark")}));
    // A null name yields id 0, the same value the progress bar uses for having no sound.
    EXPECT_EQ(gfun_PlayUISound(nullptr), 0u);
}

TEST_F(InterfaceSoundTest, TheProgressBarStopsItsSoundThroughTheSoundCenter) {
    DComponent& c = Comp("bar", COMPONENT_BUTTON);
    CCtrlProgress bar(&c);
    bar.nSoundID = int32_t(gfun_PlayUISound("Sound/slide"));
    ASSERT_NE(bar.nSoundID, 0);
    // Update sets nSoundID back to 0, so the id is copied first; otherwise there would be no
    // handle to look for among the stop events.
    const unsigned id = unsigned(bar.nSoundID);
    bar.SetProgress(5, 10, 100);
    clock.advanceMs(100);
    bar.Update();  // the animation ends: the sound stops
    EXPECT_EQ(bar.nSoundID, 0);
    bool stopped = false;
    for (const auto& e : audio->events())
        if (e.what == "stopEffect" && e.handle == id) stopped = true;
    EXPECT_TRUE(stopped);
}
