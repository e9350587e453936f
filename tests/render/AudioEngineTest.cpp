/*
 * Checks the audio engine's rules on a backend that records what it is told, then plays fixture
 * sounds through the SDL_mixer backend on SDL's dummy device. AudioFixture gives the shared engine
 * a new recording backend for each test, so a test acts on the engine and reads the outcome from
 * the backend. The last test leaves the engine out and calls the SDL backend directly with full
 * paths.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/FileUtils.h"

namespace {

struct AudioFixture : ::testing::Test {
    // SetUp hands ownership to the engine through a unique_ptr. From then on this pointer only
    // observes and must not be used once TearDown has replaced the backend.
    engine::NullAudioBackend* null = new engine::NullAudioBackend;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(RENDER_FIXTURES);
        audio->setBackend(std::unique_ptr<engine::AudioBackend>(null));
    }
    void TearDown() override { audio->setBackend(nullptr); }
};

} // namespace

TEST_F(AudioFixture, MusicPlaysPausesResumesAndStops) {
    using S = engine::NullAudioBackend::MusicState;
    audio->playBackgroundMusic("music/entry.wav", true);
    EXPECT_EQ(null->musicState(), S::Playing);
    EXPECT_TRUE(null->musicLoops());
    // The backend receives a resolved path rather than the name passed in, so only the ending part
    // is looked for.
    EXPECT_NE(null->music().find("music/entry.wav"), std::string::npos);
    audio->resumeBackgroundMusic();  // not paused: nothing to do
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Volumes are clamped to the range 0 to 1, so 1.7 arrives as 1.
    audio->setBackgroundMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(null->musicVolume(), 1.f);
    audio->stopBackgroundMusic();
    EXPECT_EQ(null->musicState(), S::Stopped);
    std::vector<std::string> kinds;
    for (const auto& e : null->events()) kinds.push_back(e.what);
    // Two resume calls were made but only one is listed, because the one made while the music was
    // playing leaves no event. The volume change is not an event either.
    EXPECT_EQ(kinds, (std::vector<std::string>{"music", "pauseMusic", "resumeMusic", "stopMusic"}));
}

TEST_F(AudioFixture, EffectsGetHandlesAndMissingOrEscapingNamesPlayNothing) {
    // A handle of 0 means that nothing was played, so every real handle differs from 0, and
    // playing the same file twice gives two handles.
    unsigned once = audio->playEffect("sound/click.wav");
    unsigned looping = audio->playEffect("sound/click.wav", true);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looping, once);
    EXPECT_EQ(audio->playEffect("sound/none.wav"), 0u);
    EXPECT_EQ(audio->playEffect("../fixtures/sound/click.wav"), 0u);
    audio->playBackgroundMusic("music/none.mp3");
    EXPECT_EQ(null->musicState(), engine::NullAudioBackend::MusicState::Stopped);
    // Full paths are taken inside the resource root only.
    const std::string root = engine::FileUtils::getInstance()->getResourceRoot();
    EXPECT_NE(audio->playEffect(root + "sound/click.wav"), 0u);
    // This names the same existing file as the line before, so it is the ".." in the path that
    // gets it refused.
    EXPECT_EQ(audio->playEffect(root + "sound/../sound/click.wav"), 0u);
    EXPECT_EQ(audio->playEffect(root + "sound/click.wav.ogg"), 0u);
    EXPECT_EQ(audio->playEffect("/etc/hostname"), 0u);
    audio->stopEffect(looping);
    // Three effects were started, once, looping and the one by full path, and one was stopped,
    // which leaves two.
    EXPECT_EQ(null->activeEffects().size(), 2u);
    EXPECT_EQ(null->activeEffects().count(once), 1u);
    audio->preloadEffect("sound/click.wav");
    EXPECT_EQ(null->preloadedEffects().size(), 1u);
    audio->unloadEffect("sound/click.wav");
    EXPECT_TRUE(null->preloadedEffects().empty());
    audio->setEffectsVolume(-1);
    EXPECT_FLOAT_EQ(null->effectsVolume(), 0.f);
}

TEST(SdlMixerAudioBackendTest, PlaysAndStopsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real device in tests
    auto sdl = engine::SdlMixerAudioBackend::create();
    ASSERT_TRUE(sdl) << "the dummy driver always opens";
    std::string dir = RENDER_FIXTURES;
    // Looped, so that a short clip cannot end by itself before its channel is asked for.
    unsigned h = sdl->playEffect(dir + "/sound/click.wav", true);
    ASSERT_NE(h, 0u);
    EXPECT_GE(sdl->channelOf(h), 0);
    sdl->stopEffect(h);
    // -1 tells that the handle no longer has a channel.
    EXPECT_EQ(sdl->channelOf(h), -1);
    EXPECT_EQ(sdl->playEffect(dir + "/sound/none.wav", false), 0u);
    ASSERT_TRUE(sdl->playMusic(dir + "/music/entry.wav", true));
    EXPECT_TRUE(sdl->isMusicPlaying());
    sdl->pauseMusic();
    EXPECT_FALSE(sdl->isMusicPlaying());
    sdl->resumeMusic();
    EXPECT_TRUE(sdl->isMusicPlaying());
    sdl->stopMusic(true);
    EXPECT_FALSE(sdl->isMusicPlaying());
}
