/*
 * Checks effect definitions read from ini files, the animated sprites built from them, and the
 * rows of digit pictures used for numbers. The effect tests put named frames in the shared frame
 * cache, build a definition, create a sprite from it and read back its frames, delay, flip, sound
 * or end. Time moves only through the test clock and stepped frames, so ends and fades can be
 * pinned to an exact step. The frame cache, audio engine, sound center pointer and war speed are
 * global, so what a test puts there is taken out or reset for the next one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/CSoundCenter.h"
#include "core/ResManager.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/actions/Animate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "world/CCEffectSprite.h"
#include "world/CCNumberSprite.h"
#include "world/EffectCenter.h"

namespace {

// The ASSERT leaves this helper alone, not the calling test, so after a failed open the test runs
// on without its file. Binary mode keeps the line ends exactly as given.
void WriteText(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

engine::SpriteFrameCache* Frames() { return engine::SpriteFrameCache::getInstance(); }

// Frames by name in the cache, no texture and no GPU needed; they leave with the fixture.
class FrameNames {
public:
    // The cache is a singleton that outlives the fixture. Names left in it would let a later test
    // find frames it expects to be absent.
    ~FrameNames() {
        for (const std::string& n : m_names) Frames()->removeSpriteFrameByName(n);
    }
    // The null texture is enough because these tests compare frame pointers and counts and draw
    // nothing.
    engine::SpriteFrame* Add(const std::string& name) {
        engine::SpriteFrame* f = engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 8, 8));
        Frames()->addSpriteFrame(f, name);
        m_names.push_back(name);
        return f;
    }
    // Numbers run from 1, as the sprite's first frame is 1.png: the pattern "effect/41/%d.png"
    // with count 3 adds 1.png, 2.png and 3.png. The pattern must hold exactly one %d, and names
    // over 95 characters are cut off.
    std::vector<engine::SpriteFrame*> AddSeries(const std::string& pattern, int count) {
        std::vector<engine::SpriteFrame*> out;
        for (int n = 1; n <= count; n++) {
            char name[96];
            std::snprintf(name, sizeof name, pattern.c_str(), n);
            out.push_back(Add(name));
        }
        return out;
    }

private:
    std::vector<std::string> m_names;
};

// The cast is unchecked: it relies on the sprite's animation member being an Animate, so the
// sprite must have come out of create as non-null. The frames are in play order.
std::vector<engine::SpriteFrame*> FramesOf(CCEffectSprite* s) {
    auto* animate = static_cast<engine::Animate*>(s->animation);
    return animate->getAnimation()->getFrames();
}

float DelayOf(CCEffectSprite* s) { return static_cast<engine::Animate*>(s->animation)->getAnimation()->getDelayPerUnit(); }

}  // namespace

TEST(EffectTableTest, SectionsBecomeDefinitionsWithTheirDefaults) {
    TempDir dir;
    WriteText(dir.file("eff.ini"),
              "[7]\n"
              "[8]\nplist=12\nposX=10\nposY=20\nR=255\nG=255\nB=254\nheight=30\ncosttime=450\nruntype=8\n"
              "looptm=2\nzorder=3\nsound=hit\nscale=50\nbyobjsize=1\nposmark=2\n"
              "[7]\nplist=99\n"
              "[9]\ncosttime=fast\nlooptm=\n");
    ScopedResourceRoot at(dir.path());
    EffectCenter table;
    table.InitFile("eff.ini");
    // Every section becomes an entry, the empty [7] and the repeated [7] included; the duplicate
    // is hidden by lookup, not dropped on loading.
    ASSERT_EQ(table.pList->nCount, 4);

    const EffectObj* bare = table.GetEffObj(7);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->plist, 1);   // the first of two sections with the same id
    EXPECT_EQ(bare->posX, 0);
    EXPECT_EQ(bare->posY, 0);
    EXPECT_EQ(bare->R + bare->G + bare->B, 3 * 255);
    EXPECT_FLOAT_EQ(bare->costtime, 1000);
    EXPECT_EQ(bare->looptm, 0);
    EXPECT_EQ(bare->zorder, -1);
    EXPECT_EQ(bare->scale, 100);
    EXPECT_TRUE(bare->sound.empty());
    EXPECT_EQ(bare->runtype, 0);

    const EffectObj* full = table.GetEffObj(8);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->plist, 12);
    EXPECT_EQ(full->B, 254);
    EXPECT_EQ(full->height, 30);
    EXPECT_FLOAT_EQ(full->costtime, 450);
    EXPECT_EQ(full->runtype, 8);
    EXPECT_EQ(full->looptm, 2);
    EXPECT_EQ(full->zorder, 3);
    EXPECT_EQ(full->sound, "hit");
    EXPECT_EQ(full->scale, 50);
    EXPECT_EQ(full->byobjsize, 1);
    EXPECT_EQ(full->posmark, 2);

    const EffectObj* odd = table.GetEffObj(9);   // values that are not numbers read 0
    ASSERT_NE(odd, nullptr);
    // A key that is present but unreadable gives 0, unlike an absent key, which gives the default
    // of 1000 seen on effect 7.
    EXPECT_FLOAT_EQ(odd->costtime, 0);
    EXPECT_EQ(odd->looptm, 0);

    EXPECT_EQ(table.GetEffObj(10), nullptr);
    table.InitFile("missing.ini");   // unchanged, and not cleared by a second file
    EXPECT_EQ(table.pList->nCount, 4);
    table.InitFile("eff.ini");
    // A second load appends its four entries to the first four. Lookup still finds the earlier
    // entry at the same address, so pointers handed out before a reload stay good.
    EXPECT_EQ(table.pList->nCount, 8);
    EXPECT_EQ(table.GetEffObj(8), full);
}

// Runs a scene at eight frames a second and owns the definitions the sprites are made from. Both
// defs and table are members so that they live past the base TearDown, while sprites may still be
// around.
class EffectSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An eighth of a second has no rounding error, so four steps add up to exactly 0.5 s and a
        // pass ends on a known step.
        director()->setAnimationInterval(0.125);   // exact binary steps
        scene = runScene();
    }
    void TearDown() override {
        director()->setAnimationInterval(1.0 / 30);
        EngineTest::TearDown();
    }
    // Definitions outlive every sprite, as the table's do: the sprites go at tear-down.
    EffectObj* Def(int plist, int runtype = 0) {
        defs.emplace_back();
        EffectObj* e = &defs.back();
        // The id is derived from the sheet number, for example 541 for sheet 41. Two definitions
        // of the same sheet therefore share an id.
        e->id = 500 + plist;
        e->plist = plist;
        e->runtype = runtype;
        return e;
    }
    // An effect sprite lives while its animation runs; stopping it lets it go at the frame's end.
    void Drop(CCEffectSprite* s) {
        // Leaving the parent may give up the last reference, so one is held until the actions have
        // been stopped. Sprites that were never added to a scene are dropped the same way.
        s->retain();
        s->removeFromParentAndCleanup(true);
        s->stopAllActions();
        s->release();
        stepFrames(1);
    }
    // A deque keeps the addresses of its elements when it grows at the end. A vector could move
    // them and leave earlier sprites and Def results pointing at freed memory.
    std::deque<EffectObj> defs;
    std::unique_ptr<EffectCenter> table;
    engine::Scene* scene = nullptr;
    FrameNames names;
};

// The four series differ in length and in their frame objects, so a sprite that picked the wrong
// folder can't pass by chance.
TEST_F(EffectSpriteTest, FramesComeFromTheFolderOfKindAndDirection) {
    const auto plain = names.AddSeries("effect/41/%d.png", 3);
    const auto extra = names.AddSeries("effect/41x/%d.png", 2);
    const auto dir3 = names.AddSeries("effect/41/3/%d.png", 4);
    const auto dir5 = names.AddSeries("effect/41/5/%d.png", 5);
    struct Case {
        int runtype, direction;
        const std::vector<engine::SpriteFrame*>* frames;
        bool flip;
        float rotation;
    };
    // Type 0 uses the plain folder and turns the sprite by the direction. Type 6 takes the "x"
    // folder for directions 1 and 5 and the plain one for 2 and -1. Type 8 takes a folder per
    // direction and does not rotate; 7 is drawn as folder 3 mirrored (10 - 7), and 6 would need
    // folder 4. The flip given in that last row is not compared, since no sprite is made.
    const Case cases[] = {
        {0, -1, &plain, false, 0},  {0, 200, &plain, true, 200}, {0, 90, &plain, false, 90},
        {0, 7, &plain, true, 3},    // 7 is read as a mirrored 3, also as an angle
        {6, 1, &extra, false, 1},   {6, 5, &extra, false, 5},    {6, 2, &plain, false, 2},
        {6, -1, &plain, false, 0},  {8, 3, &dir3, false, 0},     {8, 7, &dir3, true, 0},
        {8, 5, &dir5, false, 0},    {8, 6, nullptr, true, 0},    // folder 4 does not exist
    };
    for (const Case& c : cases) {
        CCEffectSprite* s = CCEffectSprite::create(Def(41, c.runtype), c.direction, false);
        const std::string what = std::to_string(c.runtype) + "/" + std::to_string(c.direction);
        if (!c.frames) {
            EXPECT_EQ(s, nullptr) << what;
            continue;
        }
        ASSERT_NE(s, nullptr) << what;
        // Compares the frame pointers one by one, so order and identity count as well as the
        // number.
        EXPECT_EQ(FramesOf(s), *c.frames) << what;
        EXPECT_EQ(s->isFlippedX(), c.flip) << what;
        EXPECT_FLOAT_EQ(s->getRotation(), c.rotation) << what;
        EXPECT_EQ(s->loopsLeft, 0) << what;
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << what;   // playing at once
        EXPECT_EQ(s->GetEffID(), 541) << what;
        EXPECT_EQ(s->GetEffZorder(), -1) << what;
    }
    EXPECT_EQ(CCEffectSprite::create(nullptr, -1, true), nullptr);
}

TEST_F(EffectSpriteTest, DelayIsThePassSharedByTheFramesAndTheWarSpeed) {
    names.AddSeries("effect/42/%d.png", 10);
    names.AddSeries("effect/43/%d.png", 3);
    struct Case {
        int plist;
        float costtime;
        uint8_t speed;
        size_t frames;
        float delay;
    };
    // The delay in seconds is costtime / 1000 / frames / speed: 900 ms over 3 frames is 0.3, and
    // at speed 2 it is 0.15. A costtime of 0 gives a delay of 0 and still makes a sprite.
    const Case cases[] = {{42, 1000, 1, 10, 0.1f}, {43, 900, 1, 3, 0.3f}, {43, 900, 2, 3, 0.15f}, {42, 0, 1, 10, 0.f}};
    for (const Case& c : cases) {
        // Has to be set before create, as the speed goes into the animation's delay when it is
        // built.
        g_byWarSpeed = c.speed;
        EffectObj* def = Def(c.plist);
        def->costtime = c.costtime;
        CCEffectSprite* s = CCEffectSprite::create(def, -1, false);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(FramesOf(s).size(), c.frames);
        EXPECT_FLOAT_EQ(DelayOf(s), c.delay) << c.costtime << " " << int(c.speed);
    }
    g_byWarSpeed = 1;
}

TEST_F(EffectSpriteTest, AnchorScaleAndTintFollowTheDefinition) {
    names.AddSeries("effect/44/%d.png", 1);
    EffectObj& def = *Def(44);
    CCEffectSprite* s = CCEffectSprite::create(&def, -1, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->getScaleX(), 1);
    EXPECT_EQ(s->getColor(), engine::Color3B(255, 255, 255));

    def.posX = 10;
    def.posY = 20;
    def.scale = 50;
    // One step off white in a single channel is enough to show that the tint is applied.
    def.B = 254;
    s = CCEffectSprite::create(&def, -1, false);
    ASSERT_NE(s, nullptr);
    // The offsets are hundredths of the sprite's size with opposite signs: 0.5 + 10 / 100 = 0.6
    // across and 0.5 - 20 / 100 = 0.3 up.
    EXPECT_FLOAT_EQ(s->getAnchorPoint().x, 0.6f);
    EXPECT_FLOAT_EQ(s->getAnchorPoint().y, 0.3f);
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.5f);
    EXPECT_EQ(s->getColor(), engine::Color3B(255, 255, 254));
}

TEST_F(EffectSpriteTest, CheckEndCountsPassesAndHonoursTheEndTick) {
    // The audio engine owns the backend; the raw pointer is kept to read its events and is valid
    // until the backend is replaced at the end of the test.
    auto* audio = new engine::NullAudioBackend();
    engine::AudioEngine::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
    ClientResTree tree;
    CSoundCenter sound;
    std::snprintf(sound.szSoundRoot, sizeof sound.szSoundRoot, "%s",
                  engine::FileUtils::getInstance()->getResourceRoot().c_str());
    g_pSoundCenter = &sound;
    // Counts all plays of this one file since the backend was set, so callers compare it with an
    // earlier count.
    auto sounds = [&] {
        int n = 0;
        for (const auto& e : audio->events())
            if (e.what == "effect" && e.path == sound.szSoundRoot + std::string("Sound/levelup.ogg")) n++;
        return n;
    };
    names.AddSeries("effect/45/%d.png", 4);
    EffectObj& def = *Def(45);
    def.costtime = 500;   // four frames of 0.125 s: one pass is four steps
    def.sound = "levelup";

    // Passes per looptm, polled after every step: the step at which CheckEnd first says so.
    struct Case {
        int looptm;
        int endStep;   // 0 = not within 40 steps
    };
    // With four steps to a pass, looptm 3 ends at step 12. A looptm of 0 has no last pass: within
    // 40 steps it restarts ten times, which with the start at creation makes 11 sounds.
    for (const Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{0, 0}}) {
        def.looptm = c.looptm;
        // Read before create, because creating with the sound flag already plays the first sound.
        const int before = sounds();
        CCEffectSprite* s = CCEffectSprite::create(&def, -1, true);
        ASSERT_NE(s, nullptr);
        scene->addChild(s);
        int ended = 0;
        for (int step = 1; step <= 40 && !ended; step++) {
            stepFrames(1);
            // This call does more than ask: when a pass is over and more are due, it starts the
            // next one and, with the flag set, its sound. It must therefore be polled on every
            // step for the passes to follow without a gap.
            if (s->CheckEnd(true, 0)) ended = step;
        }
        EXPECT_EQ(ended, c.endStep) << c.looptm;
        // The sound starts every pass: at creation and at each restart.
        EXPECT_EQ(sounds() - before, c.looptm ? c.looptm : 11) << c.looptm;
        Drop(s);
    }

    // An end tick ends an endless effect exactly when it is reached.
    def.looptm = 0;
    CCEffectSprite* s = CCEffectSprite::create(&def, -1, false);
    scene->addChild(s);
    s->endTick = xnGetTickCount() + 1000;
    // The clock moves but no frame is stepped, so the animation stands still and the tick alone
    // can end the effect: 999 ms is still short of it, 1000 ms is enough.
    clock.advanceMs(999);
    EXPECT_FALSE(s->CheckEnd(true, 0));
    clock.advanceMs(1);
    EXPECT_TRUE(s->CheckEnd(true, 0));
    Drop(s);

    // Without the sound flag a restart is silent.
    def.looptm = 2;
    s = CCEffectSprite::create(&def, -1, false);
    scene->addChild(s);
    const int before = sounds();
    // Four steps finish the first of two passes, so the CheckEnd below meets a due restart and not
    // an animation in mid-run.
    for (int step = 0; step < 4; step++) stepFrames(1);
    EXPECT_FALSE(s->CheckEnd(false, 0));
    EXPECT_EQ(sounds(), before);
    Drop(s);

    // The sound center is a local of this test, so the global pointer must not outlive it.
    g_pSoundCenter = nullptr;
    engine::AudioEngine::getInstance()->setBackend(nullptr);
}

TEST_F(EffectSpriteTest, AMissingFirstFrameLoadsTheSheetAndItsUseIsCounted) {
    ClientResTree tree;
    ResManager sheets;
    // Gives the use count of a sheet, or -1 if it has no entry. The two differ: a sheet whose
    // users have all gone keeps its entry with a count of 0.
    auto refs = [&](const char* plist) {
        xnList* list = sheets.pListRes[0];
        for (int i = 0; i < list->nCount; i++) {
            auto* obj = static_cast<_plistResObj*>(list->pItems[i]);
            if (std::string(obj->szPlist) == plist) return obj->nRefCnt;
        }
        return -1;
    };
    // Frames left from elsewhere would satisfy the lookup, and the loading path would not be
    // exercised.
    Frames()->removeSpriteFramesFromFile("effect/214.plist");
    ASSERT_EQ(Frames()->getSpriteFrameByName("effect/214/1.png"), nullptr);
    EffectObj* def = Def(214);
    CCEffectSprite* s = CCEffectSprite::create(def, -1, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(FramesOf(s).size(), 12u);
    EXPECT_EQ(s->sheetPath, "effect/214.plist");
    EXPECT_EQ(refs("effect/214.plist"), 1);
    // Finding the frames in the cache saves the load, not the count: each living sprite holds one
    // use of the sheet and gives it back when it goes.
    CCEffectSprite* second = CCEffectSprite::create(def, -1, false);   // from the cache now
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(refs("effect/214.plist"), 2);
    Drop(s);
    EXPECT_EQ(refs("effect/214.plist"), 1);
    Drop(second);
    EXPECT_EQ(refs("effect/214.plist"), 0);

    // No frame and no sheet: nothing is made and no use is counted.
    EXPECT_EQ(CCEffectSprite::create(Def(9999), -1, false), nullptr);
    EXPECT_EQ(refs("effect/9999.plist"), -1);
    Frames()->removeSpriteFramesFromFile("effect/214.plist");
}

TEST_F(EffectSpriteTest, EveryEffectOfTheClientTablePlays) {
    ClientResTree tree;
    ResManager sheets;
    // Kept in the fixture's member, not in a local, so that the definitions outlive sprites still
    // alive when the test body returns.
    table.reset(new EffectCenter);
    table->InitFile("cfg/effectcfg.ini");
    const int named[] = {1, 3, 22, 23, 25, 26, 27, 38, 39, 100, 174, 175, 208, 212, 214, 215, 216, 217, 218, 263, 265, 269};
    for (int id : named) EXPECT_NE(table->GetEffObj(id), nullptr) << id;
    EXPECT_EQ(table->GetEffObj(265)->runtype, 7);
    for (int i = 0; i < table->pList->nCount; i++) {
        EffectObj* e = static_cast<EffectObj*>(table->pList->pItems[i]);
        CCEffectSprite* s = CCEffectSprite::create(e, -1, false);
        ASSERT_NE(s, nullptr) << e->id;
        EXPECT_GE(FramesOf(s).size(), 6u) << e->id;
        if (!e->sound.empty())
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("Sound/" + e->sound + ".ogg")) << e->id;
        // The path is read from the sprite, so this must come before Drop. The running animation
        // keeps its own hold on the frames; a later effect on the same sheet has to load it again.
        Frames()->removeSpriteFramesFromFile(s->sheetPath);
        Drop(s);
    }
}

// The resource tree is a member and so exists before SetUp, which needs it to find the picture
// sheet. A failed load there keeps the test body from running.
class NumberSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Frames()->addSpriteFramesWithFile("icon/num/1.plist"));
    }
    void TearDown() override {
        Frames()->removeSpriteFramesFromFile("icon/num/1.plist");
        EngineTest::TearDown();
    }
    ClientResTree tree;
};

TEST_F(NumberSpriteTest, EachStyleLaysOutItsPicturesInARow) {
    struct Case {
        int value;
        uint8_t style;
        const char* prefix;
        std::vector<std::string> pictures;   // in row order; tag 99 for the sign and dodge
    };
    // The style picks the folder, and the sign picture leads positive and negative values alike,
    // but not 0. Style 3 shows one picture whatever the value, and style 4 gives an empty row.
    // INT_MIN is there because its magnitude, 2147483648, does not fit in an int.
    const Case cases[] = {
        {0, 0, "ui/num/normal/r/", {"0"}},
        {-123, 1, "ui/num/normal/g/", {"fh", "1", "2", "3"}},
        {45, 0, "ui/num/normal/r/", {"fh", "4", "5"}},
        {-7, 2, "ui/num/crit/r/", {"fh", "7"}},
        {INT_MIN, 5, "ui/num/hurt/", {"fh", "2", "1", "4", "7", "4", "8", "3", "6", "4", "8"}},
        {INT_MAX, 0, "ui/num/normal/r/", {"fh", "2", "1", "4", "7", "4", "8", "3", "6", "4", "7"}},
        {12345, 3, "ui/num/crit/r/", {"sb"}},
        {99, 4, "", {}},
    };
    for (const Case& c : cases) {
        CCNumberSprite* n = CCNumberSprite::create(c.value, c.style);
        ASSERT_NE(n, nullptr);
        const std::string what = std::to_string(c.value) + "/" + std::to_string(c.style);
        ASSERT_EQ(n->getChildren().size(), c.pictures.size()) << what;
        float x = 0;
        int digit = 0;
        for (size_t i = 0; i < c.pictures.size(); i++) {
            auto* pic = static_cast<engine::Sprite*>(n->getChildren()[i]);
            const std::string name = std::string(c.prefix) + c.pictures[i] + ".png";
            const bool marked = c.pictures[i] == "fh" || c.pictures[i] == "sb";
            const engine::SpriteFrame* frame = Frames()->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            // The sprite doesn't tell its picture's name, so the picture is recognised by its
            // place in the sheet.
            EXPECT_EQ(pic->getTextureRect(), frame->getRect()) << what << " " << name;
            // Digits are tagged by position from the left, not by value: -123 gives 99 for the
            // sign, then 0, 1 and 2.
            EXPECT_EQ(pic->getTag(), marked ? 99 : digit) << what << " " << i;
            if (!marked) digit++;
            EXPECT_EQ(pic->getPosition(), engine::Vec2(x, 0)) << what << " " << i;
            x += pic->getContentSize().width;
        }
        EXPECT_EQ(n->width, int(x)) << what;
        EXPECT_EQ(n->getContentSize(), engine::Size(x, 10)) << what;
        EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(0.4f, 0)) << what;
    }
    // The dodge picture is two digits wide.
    EXPECT_EQ(CCNumberSprite::create(1, 3)->width, 40);
}

TEST_F(NumberSpriteTest, AMissingPictureIsLeftOutOfTheRow) {
    engine::SpriteFrame* five = Frames()->getSpriteFrameByName("ui/num/normal/r/5.png");
    // The cache may hold the last reference, so the frame is retained across its removal to be put
    // back below.
    five->retain();
    Frames()->removeSpriteFrameByName("ui/num/normal/r/5.png");
    CCNumberSprite* n = CCNumberSprite::create(515, 0);
    ASSERT_EQ(n->getChildren().size(), 2u);   // the sign and the 1
    // The missing 5 still uses up tag 0, so the 1 keeps tag 1, yet it takes no room: the 1 stands
    // right after the 20 wide sign.
    EXPECT_EQ(n->getChildren()[1]->getTag(), 1);
    EXPECT_EQ(n->getChildren()[1]->getPosition(), engine::Vec2(20, 0));
    EXPECT_EQ(n->width, 40);
    Frames()->addSpriteFrame(five, "ui/num/normal/r/5.png");
    five->release();
}

TEST_F(NumberSpriteTest, PicturesFadeAfterTheirDelayWhileTheOwnerMovesTheRow) {
    // This fixture leaves the frame interval alone, so the test sets exact steps itself and puts
    // the usual interval back at the end.
    director()->setAnimationInterval(0.125);
    engine::Scene* scene = runScene();
    CCNumberSprite* n = CCNumberSprite::create(-88, 0);
    scene->addChild(n);
    EXPECT_TRUE(n->CheckEnd());
    // Half a second of delay, then a quarter of fading: at 0.125 s a step the pictures are opaque
    // after 2 steps and gone after 6, at 0.75 s.
    n->SetAlphaAction(0.5f, 0.25f);
    EXPECT_TRUE(n->CheckEnd());   // the fades are the pictures', not the row's
    n->runAction(engine::MoveBy::create(1.0f, engine::Vec2(0, 80)));
    EXPECT_FALSE(n->CheckEnd());
    stepFrames(2);
    for (engine::Node* pic : n->getChildren()) EXPECT_EQ(pic->getOpacity(), 255);
    stepFrames(4);
    for (engine::Node* pic : n->getChildren()) EXPECT_EQ(pic->getOpacity(), 0);
    EXPECT_FALSE(n->CheckEnd());
    // Steps 7 and 8 complete the one second move. The row ends with its own action, even though
    // its pictures have been invisible since step 6.
    stepFrames(2);
    EXPECT_TRUE(n->CheckEnd());
    EXPECT_EQ(n->getPosition(), engine::Vec2(0, 80));
    director()->setAnimationInterval(1.0 / 30);
}
