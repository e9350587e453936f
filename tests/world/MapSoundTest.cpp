/*
 * Checks which sound files map objects and the weather ask for, and which cases stay silent. SetUp
 * writes dummy sound files into the temporary tree, puts a recording backend into the audio engine
 * and makes its own sound center the global one. A test then acts on an object or the map and
 * compares the recorded paths. Played() keeps a read position in the event list, so an expectation
 * covers just the effects since the previous call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "core/CSoundCenter.h"
#include "data/EnemyBaseCfg.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "state/UserData.h"

namespace {

// The sounds of the map objects and the weather, recorded by a silent backend.
class MapSoundTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        for (const char* f : {"Sound/male/die.ogg", "Sound/female/die.ogg", "Sound/1/die.ogg", "Sound/male/crit.ogg",
                              "Sound/female/crit.ogg", "Sound/rain.ogg", "bgm_vale.mp3"}) {
            // An ofstream does not create missing directories, so without this step the nested
            // files would silently not be written.
            std::filesystem::create_directories(std::filesystem::path(tree.file(f)).parent_path());
            std::ofstream(tree.file(f)) << "ogg";
        }
        audio = new engine::NullAudioBackend();
        // The engine owns the backend from here on; audio is a borrowed pointer for reading the
        // events and must not be deleted or used after TearDown hands the engine a null backend.
        engine::AudioEngine::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
        sound = std::make_unique<CSoundCenter>();
        std::snprintf(sound->szSoundRoot, sizeof sound->szSoundRoot, "%s/", tree.path().c_str());
        m_prevSound = g_pSoundCenter;
        g_pSoundCenter = sound.get();
        map->mapId = 60;
    }
    void TearDown() override {
        // The global goes back before the center is destroyed, so it does not point at a freed
        // object.
        g_pSoundCenter = m_prevSound;
        sound.reset();
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        WorldFixture::TearDown();
    }
    // The effects played since the last call, as names below the tree.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        const auto& ev = audio->events();
        // The position also moves past events that are not effects, such as music, so they are
        // skipped for good. The + 1 drops the slash after the tree's path, which leaves
        // "Sound/rain.ogg".
        for (; m_seen < ev.size(); m_seen++)
            if (ev[m_seen].what == "effect") out.push_back(ev[m_seen].path.substr(tree.path().size() + 1));
        return out;
    }
    using Names = std::vector<std::string>;

    engine::NullAudioBackend* audio = nullptr;
    std::unique_ptr<CSoundCenter> sound;

private:
    CSoundCenter* m_prevSound = nullptr;
    size_t m_seen = 0;
};

TEST_F(MapSoundTest, DeathSoundsByKindAndSex) {
    EnemyBaseCfg enemies;
    EnemyBase gather{};
    gather.byAtkType = ENEMY_ATKTYPE_GATHER;
    MapPlayer* man = static_cast<MapPlayer*>(AddObj(MAPOBJ_PLAYER, 1));
    MapPlayer* woman = static_cast<MapPlayer*>(AddObj(MAPOBJ_PLAYER, 2));
    woman->sex = 0;
    man->ObjDead();
    EXPECT_EQ(Played(), Names{"Sound/male/die.ogg"});
    woman->ObjDead();
    EXPECT_EQ(Played(), Names{"Sound/female/die.ogg"});

    AddObj(MAPOBJ_MONSTER, 3)->ObjDead();
    EXPECT_EQ(Played(), Names{"Sound/1/die.ogg"});
    MapAIObj* quake = AddObj(MAPOBJ_MONSTER, 4);
    // A monster of this type dies silently, and so does one whose type record has the gather
    // attack type. One empty Played() after both deaths covers the two.
    quake->typeId = 1061;
    quake->ObjDead();
    MapAIObj* ore = AddObj(MAPOBJ_MONSTER, 5);
    ore->typeRecord = &gather;
    ore->ObjDead();
    EXPECT_TRUE(Played().empty());
}

TEST_F(MapSoundTest, OwnCriticalHitsPlayBySexOfTheRecord) {
    MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
    map->myObj = me;
    me->AddFightNum(-90, 2);
    EXPECT_EQ(Played(), Names{"Sound/female/crit.ogg"});   // no record: not known as male
    UserData* prev = pChar;
    {
        UserData player;
        pChar = &player;
        player.sex = 1;
        me->AddFightNum(-90, 2);
        EXPECT_EQ(Played(), Names{"Sound/male/crit.ogg"});
        AddObj(MAPOBJ_PLAYER, 2)->AddFightNum(-90, 2);   // another's crit: a number, no sound
        EXPECT_TRUE(Played().empty());
        // player is a local, so the global must be put back before the block ends.
        pChar = prev;
    }
}

TEST_F(MapSoundTest, RainLoopsUntilTheWeatherChangesAndAMapEntryStopsIt) {
    map->SetWeather(1);
    ASSERT_EQ(audio->events().back().what, "effect");
    EXPECT_TRUE(audio->events().back().loop);
    EXPECT_EQ(Played(), Names{"Sound/rain.ogg"});
    // The handle is copied first because the weather change sets the field to 0, and the backend's
    // active effects can only be looked up by the old value.
    const unsigned rain = unsigned(map->weatherSound);
    ASSERT_NE(rain, 0u);
    map->SetWeather(2);
    EXPECT_EQ(map->weatherSound, 0);
    EXPECT_EQ(audio->activeEffects().count(rain), 0u);

    map->SetWeather(1);
    const unsigned again = unsigned(map->weatherSound);
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    EXPECT_EQ(map->weatherSound, 0);
    EXPECT_EQ(audio->activeEffects().count(again), 0u);
    EXPECT_TRUE(audio->musicLoops());
    EXPECT_NE(audio->music().find("bgm_vale.mp3"), std::string::npos);
}

}  // namespace
