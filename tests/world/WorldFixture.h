/*
 * Sets up a map control over a temporary copy of the fixture world, with tables of its own, for
 * the tests that derive from this class. SetUp saves the resource root, the tip centre, the
 * current map and the screen size, then puts its own objects into the globals; TearDown undoes
 * this, so both must run as a pair. A derived fixture calls this SetUp before it touches the map
 * or the tables, and this TearDown after its own clean-up.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/DisplayGlobals.h"
#include "data/MCopyConfig.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "ui/DToopTipCenter.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"

// A map control over the small world tree (tests/fixtures/world) with tables of its own,
// so the process-wide tables stay as other suites left them.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        // Read before the root is switched below, as this is the value TearDown puts back.
        m_root = fu->getResourceRoot();
        // A copy, so a test can add files (barrier grids) to its own tree.
        std::filesystem::copy(DUSKMERE_FIXTURES "/world", tree.path(), std::filesystem::copy_options::recursive);
        // The switch comes before the LoadFile calls, which name their files relative to a root.
        fu->setResourceRoot(tree.path());
        view = std::make_unique<MapViewConfig>();
        effects = std::make_unique<MapEffectCfg>();
        npcTable = std::make_unique<NpcPathLeadCfg>();
        npcTable->LoadFile("cfg/NpcCfg.txt");
        gateTable = std::make_unique<TransPointCfg>();
        gateTable->LoadFile("cfg/MapTransCfg.txt");
        copies = std::make_unique<MCopyConfig>();
        copies->LoadFile("cfg/mapcopycfg.txt");
        m_prevTip = pMainToopTip;
        tips = std::make_unique<DToopTipCenter>();
        pMainToopTip = tips.get();
        m_prevMap = g_pMapCenter;
        map = new MapControl();
        g_pMapCenter = map;
        // Stored as width, height, pix; TearDown reads the same three positions.
        m_screen = {g_nDFScreenWidth, g_nDFScreenHeight, g_nDFScreenPix};
    }
    void TearDown() override {
        g_nDFScreenWidth = m_screen[0];
        g_nDFScreenHeight = m_screen[1];
        g_nDFScreenPix = m_screen[2];
        // The map was created last, so it goes first, while the tables and the tip centre still
        // exist and g_pMapCenter still points at it.
        delete map;
        g_pMapCenter = m_prevMap;
        tips.reset();
        pMainToopTip = m_prevTip;
        copies.reset();
        gateTable.reset();
        npcTable.reset();
        effects.reset();
        view.reset();
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
    }

    // The kind picks the manager that owns the new object. A kind other than player, pet or npc
    // falls through to the monsters, with the kind itself passed on unchanged.
    MapAIObj* AddObj(uint8_t kind, uint32_t id) {
        MapObjManager* m = kind == MAPOBJ_PLAYER ? static_cast<MapObjManager*>(map->players)
                           : kind == MAPOBJ_PET  ? static_cast<MapObjManager*>(map->pets)
                           : kind == MAPOBJ_NPC  ? static_cast<MapObjManager*>(map->npcs)
                                                 : static_cast<MapObjManager*>(map->monsters);
        return static_cast<MapAIObj*>(m->AddMapObj(id, kind));
    }

    // The design screen of the test; what stood before is put back after it.
    void UseScreen(int width, int height, int pix) {
        g_nDFScreenWidth = width;
        g_nDFScreenHeight = height;
        g_nDFScreenPix = pix;
    }
    // A fresh scene run on a reset director, entered (one frame stepped).
    engine::Scene* RunScene() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->stepFrame();
        return scene;
    }

    TestClock clock;
    TempDir tree;
    std::unique_ptr<MapViewConfig> view;
    std::unique_ptr<MapEffectCfg> effects;
    std::unique_ptr<NpcPathLeadCfg> npcTable;
    std::unique_ptr<TransPointCfg> gateTable;
    std::unique_ptr<MCopyConfig> copies;
    std::unique_ptr<DToopTipCenter> tips;
    // Owned by the fixture through a bare pointer: new in SetUp, delete in TearDown.
    MapControl* map = nullptr;

private:
    std::string m_root;
    MapControl* m_prevMap = nullptr;
    DToopTipCenter* m_prevTip = nullptr;
    std::array<int, 3> m_screen{};
};
