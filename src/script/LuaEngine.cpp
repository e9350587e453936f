/*
 * Owns the single Lua state, runs script files in it under protected calls and sends print output
 * and script errors to the log. The constructor opens the libraries, puts the resource searcher
 * into require and then runs the registered binding openers. The opener list lives outside the
 * engine object, so a new engine created after end() gets the same bindings again.
 */
#include "script/LuaEngine.h"

#include <lua.hpp>
#include <tolua++.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

const char* ErrorText(lua_State* L) {
    const char* s = lua_tostring(L, -1);
    return s ? s : "(error object is not a string)";
}

LuaEngine* s_default = nullptr;

// The list is a function-local static, so it is built on first use and a registration made during
// static initialisation still finds it.
std::vector<lua_CFunction>& Openers() {
    static std::vector<lua_CFunction> openers;
    return openers;
}

// require "a.b" loads "a/b.lua" from the resource tree (never outside it).
int ResourceModuleLoader(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    for (char& ch : name)
        if (ch == '.') ch = '/';
    name += ".lua";
    std::vector<unsigned char> data;
    if (!engine::FileUtils::getInstance()->getFileData(name, data)) {
        // Returning text instead of raising an error lets require try its remaining searchers; it
        // adds this text to its own message if they all fail.
        lua_pushfstring(L, "\n\tno resource '%s'", name.c_str());
        return 1;
    }
    // The leading "@" tells Lua that the chunk name is a file name, so error messages show it as
    // the source.
    std::string chunk = "@" + name;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data.data()), data.size(), chunk.c_str()) != 0)
        return lua_error(L);
    return 1;
}

void AddModuleLoader(lua_State* L) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        int n = static_cast<int>(lua_objlen(L, -1));
        // Counting down keeps entries from being overwritten: with four loaders, 4, 3 and 2 move
        // to 5, 4 and 3. The new searcher then runs before the ones that look in the file system.
        for (int i = n; i >= 2; i--) {  // insert at position 2, after the preload searcher
            lua_rawgeti(L, -1, i);
            lua_rawseti(L, -2, i + 1);
        }
        lua_pushcfunction(L, ResourceModuleLoader);
        lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 2);
}

// print() writes one log line "script: " and its arguments, separated by tabs, so what the
// scripts say goes where the client's own lines go.
int LogPrint(lua_State* L) {
    const int n = lua_gettop(L);
    std::string line;
    // The global tostring is looked up as the standard print does, so __tostring metamethods are
    // honoured. It stays above the arguments, and the loop calls a copy of it each time.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; i++) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (!s) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        line.append(s, len);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    engine::logText(engine::LogLevel::Info, "script: " + line);
    return 0;
}

// Runs in a protected call, so an opener that fails costs one log line and the following openers
// still run.
void RunOpener(lua_State* L, lua_CFunction opener) {
    int top = lua_gettop(L);
    lua_pushcfunction(L, opener);
    if (lua_pcall(L, 0, 0, 0) != 0)
        engine::logf(engine::LogLevel::Warn, "script binding failed: %s", ErrorText(L));
    lua_settop(L, top);
}

}  // namespace

LuaEngine* LuaEngine::defaultEngine() {
    if (!s_default) s_default = new LuaEngine();
    return s_default;
}

// Closes the state, so a lua_State pointer taken earlier must not be used afterwards.
void LuaEngine::end() {
    delete s_default;
    s_default = nullptr;
}

void LuaEngine::addBindingOpener(lua_CFunction opener) {
    for (lua_CFunction f : Openers())
        if (f == opener) return;
    Openers().push_back(opener);
    if (s_default) RunOpener(s_default->m_state, opener);
}

LuaEngine::LuaEngine() : m_state(luaL_newstate()) {
    luaL_openlibs(m_state);
    // Must follow luaL_openlibs, which would otherwise put the standard print back. The openers
    // come last because they rely on the tolua++ runtime set up below.
    lua_register(m_state, "print", LogPrint);
    tolua_open(m_state);
    AddModuleLoader(m_state);
    for (lua_CFunction f : Openers()) RunOpener(m_state, f);
}

LuaEngine::~LuaEngine() { lua_close(m_state); }

int LuaEngine::executeScriptFile(const char* fullPath) {
    std::vector<unsigned char> data;
    if (!fullPath || !*fullPath || !engine::FileUtils::readFile(fullPath, data)) {
        engine::logf(engine::LogLevel::Warn, "script not found: %s", fullPath ? fullPath : "");
        return 1;
    }
    int top = lua_gettop(m_state);
    std::string chunk = std::string("@") + fullPath;
    int rc = luaL_loadbuffer(m_state, reinterpret_cast<const char*>(data.data()), data.size(), chunk.c_str());
    // If loading fails, the call is skipped and the message is left on top of the stack, where
    // ErrorText reads it. Values the script returns are discarded.
    if (rc == 0) rc = lua_pcall(m_state, 0, 0, 0);
    if (rc != 0) engine::logf(engine::LogLevel::Warn, "script failed: %s", ErrorText(m_state));
    lua_settop(m_state, top);
    return rc;
}
