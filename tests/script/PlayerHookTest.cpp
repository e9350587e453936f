/*
 * Counts calls of a Lua MainUpdate function to show that a player record's Update runs it once per
 * call, including the call that queues the login scene. The fixture starts a scene, a new script
 * state and the record; the test then steps the clock and compares the script's counter with its
 * own Update calls.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <optional>
#include <string>

#include "engine/base/FileUtils.h"
#include "login/LoginScene.h"
#include "script/ClientLuaManager.h"
#include "script/LuaEngine.h"
#include "state/PlayerPacket.h"
#include "state/StatePackets.h"
#include "state/UserData.h"
#include "support/EngineTest.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"

namespace {

// Asked for anew at each use, because SetUp and TearDown end the engine and a kept pointer would
// outlive its state.
lua_State* L() { return LuaEngine::defaultEngine()->getLuaState(); }

// The per-frame hook as the player record's update calls it, over a record built on an
// empty resource tree.
class PlayerHookTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        m_root.emplace(empty.path());
        fu->setPopupNotify(false);
        runScene();
        LuaEngine::end();
        ClientLuaManager::sharedHD();
        player = new UserData();
        pChar = player;
        // The counter is a Lua global so that Frames() can read it from outside the function.
        ASSERT_EQ(luaL_dostring(L(), "frames = 0; function MainUpdate() frames = frames + 1; return frames end"), 0);
    }
    void TearDown() override {
        delete player;
        pChar = nullptr;
        LuaEngine::end();
        m_root.reset();
        EngineTest::TearDown();
    }
    int Frames() {
        lua_getglobal(L(), "frames");
        const int n = int(lua_tointeger(L(), -1));
        // Pops the value lua_getglobal pushed, so repeated reads leave the stack level.
        lua_pop(L(), 1);
        return n;
    }

    TempDir empty;
    UserData* player = nullptr;

private:
    std::optional<ScopedResourceRoot> m_root;
};

}  // namespace

TEST_F(PlayerHookTest, EveryUpdateEndsWithTheHookAlsoWhenItReturnsToLogin) {
    player->Update();
    EXPECT_EQ(Frames(), 1);
    // A country change takes the player back to login two seconds on; that frame's update
    // still ends with the hook.
    PacketCopy moved(UserData::kGroup, PlayerPacket::CMD_COUNTRY_CHANGE);
    ASSERT_EQ(player->PacketProcess(moved.packet), 1);
    // One millisecond short of the two seconds: the hook runs, but no login scene waits yet.
    clock.advanceMs(1999);
    player->Update();
    EXPECT_EQ(Frames(), 2);
    EXPECT_EQ(dynamic_cast<LoginScene*>(director()->getNextScene()), nullptr);
    clock.advanceMs(1);
    player->Update();
    EXPECT_NE(dynamic_cast<LoginScene*>(director()->getNextScene()), nullptr);
    EXPECT_EQ(Frames(), 3);
    // With the login scene already queued, a further update still reaches the hook.
    player->Update();
    EXPECT_EQ(Frames(), 4);
}
