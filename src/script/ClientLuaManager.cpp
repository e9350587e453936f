/*
 * Lets the game call global script functions and read script globals in the one engine state.
 * Hooks go through CallHook, which takes a callback that pushes the arguments and afterwards
 * restores the stack height. The readers first run the named file, then copy the global into
 * m_lastText and return a pointer into that string. The first sharedHD call also registers the
 * game bindings with the engine.
 */
#include "script/ClientLuaManager.h"

#include <lua.hpp>
#include <tolua++.h>

#include <climits>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "script/LuaEngine.h"
#include "script/ScriptTypes.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"

namespace {

lua_State* State() { return LuaEngine::defaultEngine()->getLuaState(); }

// Pushes an object under its binding type; always exactly one value (nil for null).
void PushObject(lua_State* L, void* p, const char* type) {
    // The stack height is compared rather than assumed, so the argument counts the hooks report
    // stay right even if the typed push leaves nothing.
    int top = lua_gettop(L);
    if (p) tolua_pushusertype(L, p, type);
    if (lua_gettop(L) == top) lua_pushnil(L);
}

// Converting an out-of-range double to int is undefined, so the value is clamped first: 3e9
// becomes INT_MAX, NaN becomes 0, and -2.7 is cut to -2.
int ToInt(lua_State* L, int index) {
    double d = lua_tonumber(L, index);
    if (std::isnan(d)) return 0;
    if (d >= double(INT_MAX)) return INT_MAX;
    if (d <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// Steps shared by every hook: the global must be a function; one protected call with one
// result; a number (or numeric string) is the answer, anything else or an error gives 0.
template <typename PushArgs>
int CallHook(const char* name, PushArgs pushArgs) {
    lua_State* L = State();
    int top = lua_gettop(L);
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        return 0;
    }
    // pushArgs must return exactly the number of values it pushed, because lua_pcall looks for the
    // function just below that many arguments.
    int nargs = pushArgs(L);
    int result = 0;
    // A hook that returns true still yields 0, since a boolean is not a number to Lua.
    if (lua_pcall(L, nargs, 1, 0) == 0 && lua_isnumber(L, -1)) result = ToInt(L, -1);
    lua_settop(L, top);
    return result;
}

// Runs a script file of the resource tree and leaves nothing on the stack.
bool RunFile(ClientLuaManager* m, const char* file) {
    if (!file) return false;
    std::string full = m->getFileFullPath(file);
    return !full.empty() && LuaEngine::defaultEngine()->executeScriptFile(full.c_str()) == 0;
}

// Frees a box a script dropped, as the bindings allocated it.
template <typename T>
int CollectBox(lua_State* L) {
    delete static_cast<T*>(tolua_tousertype(L, 1, nullptr));
    return 0;
}

// tolua++ looks up ".collector" in the metatable when a box it owns is garbage collected. The raw
// set keeps metamethods out of the store.
void SetBoxCollector(lua_State* L, const char* type, lua_CFunction collect) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        lua_pushcfunction(L, collect);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// The game's bindings; the boxes the bindings hand out (BYTE and DWORD results) are plain
// named types, so their collectors go on their metatables here.
int OpenGameBindings(lua_State* L) {
    // This has to come first: SetBoxCollector silently skips a type whose metatable does not exist
    // yet.
    tolua_game_open(L);
    SetBoxCollector(L, "BYTE", CollectBox<BYTE>);
    SetBoxCollector(L, "DWORD", CollectBox<DWORD>);
    return 0;
}

}  // namespace

ClientLuaManager* ClientLuaManager::sharedHD() {
    static ClientLuaManager* s_instance = nullptr;
    if (!s_instance) {
        s_instance = new ClientLuaManager();
        // An engine that is already live gets the bindings at once; one created later runs the
        // opener in its constructor.
        LuaEngine::addBindingOpener(OpenGameBindings);
    }
    return s_instance;
}

std::string ClientLuaManager::getFileFullPath(const char* path) {
    return path ? engine::FileUtils::getInstance()->fullPathForFilename(path) : std::string();
}

// Returns the engine's code, so 0 means success, the reverse of RunFile. A null path turns into an
// empty one, which the engine logs as not found and answers with 1.
int ClientLuaManager::DoFile(char* path) {
    std::string full = getFileFullPath(path);
    return LuaEngine::defaultEngine()->executeScriptFile(full.c_str());
}

int ClientLuaManager::Update() {
    return CallHook("MainUpdate", [](lua_State*) { return 0; });
}

int ClientLuaManager::PacketRecv(int* values) {
    return CallHook("OnRecvPacket", [values](lua_State* L) {
        // The hook gets five arguments in either case; a null array gives five zeros.
        for (int i = 0; i < 5; i++) lua_pushnumber(L, values ? values[i] : 0);
        return 5;
    });
}

int ClientLuaManager::FormOpen(DForm* form) {
    return CallHook("OnFormOpen", [form](lua_State* L) {
        PushObject(L, form, "DForm");
        return 1;
    });
}

int ClientLuaManager::FormClose(DForm* form) {
    return CallHook("OnFormClose", [form](lua_State* L) {
        PushObject(L, form, "DForm");
        return 1;
    });
}

int ClientLuaManager::ButtonClick(DForm* form, DComponent* comp) {
    return CallHook("OnClickButton", [form, comp](lua_State* L) {
        PushObject(L, form, "DForm");
        PushObject(L, comp, "DComponent");
        return 2;
    });
}

const char* ClientLuaManager::getLuaVarString(char const* file, char const* var) {
    if (!RunFile(this, file) || !var) return nullptr;
    lua_State* L = State();
    int top = lua_gettop(L);
    lua_getglobal(L, var);
    const char* result = nullptr;
    // The strict type test refuses numbers, so a global set to 5 gives null here, while
    // getLuaVarOneOfTable returns "5" for such a field.
    if (lua_type(L, -1) == LUA_TSTRING) {
        m_lastText = lua_tostring(L, -1);
        result = m_lastText.c_str();
    }
    lua_settop(L, top);
    return result;
}

const char* ClientLuaManager::getLuaVarOneOfTable(char const* file, char const* var, char const* key) {
    if (!RunFile(this, file) || !var || !key) return nullptr;
    lua_State* L = State();
    int top = lua_gettop(L);
    lua_getglobal(L, var);
    const char* result = nullptr;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, key);
        size_t len = 0;
        const char* s = lua_isstring(L, -1) ? lua_tolstring(L, -1, &len) : nullptr;
        if (s) {
            // The copy must be made before lua_settop, because Lua may collect the string once it
            // is off the stack.
            m_lastText.assign(s, len);
            result = m_lastText.c_str();
        }
    }
    lua_settop(L, top);
    return result;
}

// Flattens a table to "key:value" pairs, each followed by a tab, so {a=1} gives "a:1" and a tab.
// Pair order is whatever lua_next yields. An empty table gives an empty string, while a global
// that is not a table gives null.
const char* ClientLuaManager::getLuaVarTable(char const* file, char const* var) {
    if (!RunFile(this, file) || !var) return nullptr;
    lua_State* L = State();
    int top = lua_gettop(L);
    lua_getglobal(L, var);
    const char* result = nullptr;
    if (lua_istable(L, -1)) {
        std::string text;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            // Copies, so that converting a number key in place cannot upset lua_next.
            lua_pushvalue(L, -2);
            lua_pushvalue(L, -2);
            const char* k = lua_tostring(L, -2);
            const char* v = lua_tostring(L, -1);
            text += k ? k : "";
            text += ":";
            // Values that are neither strings nor numbers, such as nested tables and booleans,
            // leave the part after the colon empty.
            text += v ? v : "";
            text += "\t";
            // Drops both copies and the value but keeps the original key, which lua_next needs to
            // find the next pair.
            lua_pop(L, 3);
        }
        m_lastText = text;
        result = m_lastText.c_str();
    }
    lua_settop(L, top);
    return result;
}

// Running the file first lets it define the function that is then called. A result of 0 can mean a
// failed file, a missing function, an error or a real 0.
int ClientLuaManager::callLuaFunction(char const* file, char const* function) {
    if (!RunFile(this, file) || !function) return 0;
    return CallHook(function, [](lua_State* L) {
        PushObject(L, pMainMenu, "MainMenu");
        return 1;
    });
}
