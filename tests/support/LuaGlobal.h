#pragma once
#include <lua.hpp>

#include "script/LuaEngine.h"

// A number global of the client's Lua state, -1 when it is not a number.
inline int LuaGlobal(const char* name) {
    lua_State* L = LuaEngine::defaultEngine()->getLuaState();
    lua_getglobal(L, name);
    const int v = lua_isnumber(L, -1) ? int(lua_tointeger(L, -1)) : -1;
    lua_pop(L, 1);
    return v;
}
