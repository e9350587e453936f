/*
 * Checks the bridge between the game's C++ hooks and its Lua scripts: which script functions are
 * called, what they receive, how their answers become ints, and that the Lua stack ends at the
 * height it began. Each test gets a fresh Lua state with a native probe function registered in it.
 * Scripts call probe from inside a hook, and it records its arguments in g_probes, where the test
 * reads them afterwards. Fixture scripts are used throughout except in the last test, which loads
 * the shipped ones.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "script/ClientLuaManager.h"
#include "script/LuaEngine.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

// One recorded call. The object pointers are kept for comparison, while the open flag is copied
// because the form changes state after the hook returns.
struct Probe {
    void* form = nullptr;
    bool formIsDForm = false;
    bool formOpened = false;
    void* comp = nullptr;
    bool compIsDComponent = false;
};
std::vector<Probe> g_probes;

// probe(form[, comp]): what the hook was given, and the form's state at that moment.
int ProbeFn(lua_State* L) {
    Probe p;
    tolua_Error err;
    p.formIsDForm = tolua_isusertype(L, 1, "DForm", 0, &err) != 0;
    // The default is null, so a nil argument gives a null pointer and the form's state is read
    // only when there is a form.
    p.form = tolua_tousertype(L, 1, nullptr);
    if (p.form) p.formOpened = static_cast<DForm*>(p.form)->bOpened;
    if (lua_gettop(L) >= 2) {
        p.compIsDComponent = tolua_isusertype(L, 2, "DComponent", 0, &err) != 0;
        p.comp = tolua_tousertype(L, 2, nullptr);
    }
    g_probes.push_back(p);
    return 0;
}

// Fetched anew on each call because ending the engine discards the state; a stored pointer would
// not survive the next SetUp.
lua_State* L() { return LuaEngine::defaultEngine()->getLuaState(); }

std::string GlobalText(const char* name) {
    lua_getglobal(L(), name);
    const char* s = lua_tostring(L(), -1);
    // Copied before the pop, since Lua may free the string once it is off the stack. Numbers are
    // converted to text, so a global holding 2 reads as "2".
    std::string out = s ? s : "(nil)";
    lua_pop(L(), 1);
    return out;
}

// A fatal assertion returns only from this helper; the calling test carries on.
void RunLua(const char* code) { ASSERT_EQ(luaL_dostring(L(), code), 0) << lua_tostring(L(), -1); }

class ClientLuaManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/res");
        // The old state must end before the manager is fetched and probe is registered, or the
        // function would be registered in a state about to disappear.
        LuaEngine::end();  // a fresh state for every test
        g_probes.clear();
        m = ClientLuaManager::sharedHD();
        lua_register(L(), "probe", ProbeFn);
    }
    void TearDown() override { LuaEngine::end(); }

    void LoadGameScripts() {
        char event[] = "Script/event.lua", update[] = "Script/update.lua", packet[] = "Script/packet.lua";
        EXPECT_EQ(m->DoFile(event), 0);
        EXPECT_EQ(m->DoFile(update), 0);
        EXPECT_EQ(m->DoFile(packet), 0);
    }

    ClientLuaManager* m = nullptr;
};

}  // namespace

TEST_F(ClientLuaManagerTest, HooksWithoutScriptsReturnZeroAndLeaveTheStack) {
    int top = lua_gettop(L());
    int values[5] = {1, 2, 3, 4, 5};
    DForm form("f");
    DComponent comp("c");
    // Repeating the calls makes even a single value left behind by a hook add up in the final
    // height check.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(m->Update(), 0);
        EXPECT_EQ(m->PacketRecv(values), 0);
        EXPECT_EQ(m->FormOpen(&form), 0);
        EXPECT_EQ(m->FormClose(&form), 0);
        EXPECT_EQ(m->ButtonClick(&form, &comp), 0);
    }
    RunLua("MainUpdate = 5");  // not a function: not called
    EXPECT_EQ(m->Update(), 0);
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ClientLuaManagerTest, ScriptsLoadInOrderAndFailuresAreHarmless) {
    char missing[] = "Script/nosuch.lua", broken[] = "luatest/broken.lua", raise[] = "luatest/raise.lua";
    char escape[] = "../res/Script/update.lua";
    EXPECT_NE(m->DoFile(missing), 0);
    // A path that climbs out of the resource root is refused even though it leads back to an
    // existing folder name.
    EXPECT_NE(m->DoFile(escape), 0);
    EXPECT_NE(m->DoFile(broken), 0);
    // This has to be checked before raise.lua runs, because that script sets the same global.
    EXPECT_EQ(GlobalText("definedBeforeError"), "(nil)");  // a syntax error runs nothing
    EXPECT_NE(m->DoFile(raise), 0);
    EXPECT_EQ(GlobalText("definedBeforeError"), "2");  // kept what ran before the error
    EXPECT_EQ(GlobalText("definedAfterError"), "(nil)");
    LoadGameScripts();
    int top = lua_gettop(L());
    EXPECT_EQ(m->Update(), 1);
    EXPECT_EQ(m->Update(), 2);
    int values[5] = {10, -2, 3, 4, 7};
    EXPECT_EQ(m->PacketRecv(values), 17);
    // All five values reach the script in order, with the sign kept.
    EXPECT_EQ(GlobalText("lastPacket"), "10,-2,3,4,7");
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ClientLuaManagerTest, FormHooksSeeTheFormBeforeItsStateChanges) {
    LoadGameScripts();
    DInterface ui(nullptr);
    DInterface* saved = pMainInterface;
    // The global interface is swapped for a local one while the form opens and closes, and put
    // back before the local is destroyed.
    pMainInterface = &ui;
    DForm* form = new DForm("bag");
    ui.pListForm->Add(form);

    form->Open(1);
    form->Open(1);
    form->Close();
    form->Close();
    lua_getglobal(L(), "calls");
    // Opening an open form or closing a closed one calls no hook, so four calls give two entries.
    EXPECT_EQ(lua_objlen(L(), -1), 2u);
    lua_pop(L(), 1);
    ASSERT_EQ(g_probes.size(), 2u);
    EXPECT_EQ(g_probes[0].form, form);
    EXPECT_TRUE(g_probes[0].formIsDForm);
    EXPECT_FALSE(g_probes[0].formOpened);  // OnFormOpen runs while the form is still closed
    EXPECT_EQ(g_probes[1].form, form);
    EXPECT_TRUE(g_probes[1].formOpened);   // OnFormClose runs while it is still open
    // Called directly, the hook passes the script's own return value back.
    EXPECT_EQ(m->FormOpen(form), 11);
    pMainInterface = saved;
}

TEST_F(ClientLuaManagerTest, ButtonHookResultsAndErrors) {
    LoadGameScripts();
    DForm form("f");
    DComponent comp("c");
    int top = lua_gettop(L());
    struct Case {
        const char* answer;
        int expected;
    };
    // Numbers and numeric strings convert; a table, nil, other text and a script error all give 0.
    // 1e20 is clamped to the largest int, and -3.9 is cut towards zero to -3, not rounded down to
    // -4.
    const Case cases[] = {
        {"clickAnswer = 7", 7},         {"clickAnswer = '7'", 7},  {"clickAnswer = {}", 0},
        {"clickAnswer = nil", 0},       {"clickAnswer = 'x'", 0},  {"clickAnswer = 'error'", 0},
        {"clickAnswer = 1e20", 2147483647}, {"clickAnswer = -3.9", -3},
    };
    for (const Case& c : cases) {
        RunLua(c.answer);
        EXPECT_EQ(m->ButtonClick(&form, &comp), c.expected) << c.answer;
        // Checked for every case, including the one that raises an error, whose message must not
        // stay on the stack.
        EXPECT_EQ(lua_gettop(L()), top) << c.answer;
    }
    // Every click reached the probe, so the failing case raised its error only after the hook had
    // begun.
    ASSERT_EQ(g_probes.size(), std::size(cases));
    EXPECT_EQ(g_probes[0].form, &form);
    EXPECT_EQ(g_probes[0].comp, &comp);
    EXPECT_TRUE(g_probes[0].compIsDComponent);

    m->ButtonClick(nullptr, &comp);  // a null object arrives as nil
    EXPECT_EQ(g_probes.back().form, nullptr);
    EXPECT_EQ(g_probes.back().comp, &comp);
}

TEST_F(ClientLuaManagerTest, ReadersOfScriptGlobals) {
    int top = lua_gettop(L());
    EXPECT_STREQ(m->getLuaVarString("luatest/vars.lua", "title"), "duskmere");
    EXPECT_EQ(m->getLuaVarString("luatest/vars.lua", "count"), nullptr);
    EXPECT_EQ(m->getLuaVarString("luatest/nosuch.lua", "title"), nullptr);
    EXPECT_STREQ(m->getLuaVarOneOfTable("luatest/vars.lua", "settings", "music"), "50");
    // title is a string and not a table, so the lookup gives null and does not raise an error.
    EXPECT_EQ(m->getLuaVarOneOfTable("luatest/vars.lua", "title", "music"), nullptr);
    // Entries are written as key, colon, value and a closing tab.
    EXPECT_STREQ(m->getLuaVarTable("luatest/vars.lua", "list"), "1:7\t");
    EXPECT_EQ(m->getLuaVarTable("luatest/vars.lua", "count"), nullptr);
    EXPECT_EQ(m->callLuaFunction("luatest/vars.lua", "Answer"), 1);  // no main menu: nil
    // A missing function gives 0, which tells it apart from the call above that ran and gave 1.
    EXPECT_EQ(m->callLuaFunction("luatest/vars.lua", "NoSuchFunction"), 0);
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ClientLuaManagerTest, ModulesLoadFromTheResourceTree) {
    // The dot in the module name stands for a folder, so this looks for mod inside luatest.
    RunLua("mod = require('luatest.mod')");
    RunLua("modValue = mod.value");
    EXPECT_EQ(GlobalText("modValue"), "42");
    EXPECT_NE(luaL_dostring(L(), "require('luatest.nosuch')"), 0);
    // The failed require leaves its error message on the stack.
    lua_pop(L(), 1);
}

TEST_F(ClientLuaManagerTest, ShippedScriptsLoadAndAnswer) {
    // Replaces the root chosen in SetUp, which sets the fixture root again for the next test.
    engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/../../assets/res");
    char event[] = "Script/event.lua", update[] = "Script/update.lua", packet[] = "Script/packet.lua";
    EXPECT_EQ(m->DoFile(event), 0);
    EXPECT_EQ(m->DoFile(update), 0);
    EXPECT_EQ(m->DoFile(packet), 0);
    int top = lua_gettop(L());
    DForm form("f");
    DComponent comp("c");
    int values[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(m->Update(), 0);
    EXPECT_EQ(m->PacketRecv(values), 0);
    EXPECT_EQ(m->FormOpen(&form), 0);
    EXPECT_EQ(m->ButtonClick(&form, &comp), 0);
    EXPECT_EQ(lua_gettop(L()), top);
    // The hooks answer 0 here just as missing ones would, so their presence has to be checked
    // separately.
    for (const char* hook : {"MainUpdate", "OnRecvPacket", "OnFormOpen", "OnFormClose", "OnClickButton"}) {
        lua_getglobal(L(), hook);
        EXPECT_TRUE(lua_isfunction(L(), -1)) << hook;
        lua_pop(L(), 1);
    }
}
