/*
 * Registers the script class through which scripts read the player record. A script obtains the
 * object from GetDefault and calls the getters on it with a colon. The getters fetch their object
 * through Self, which raises a script error when the argument has the wrong type; the numeric ones
 * are all made from a single template.
 */
#include "script/LuaUserData.h"

#include <lua.hpp>
#include <tolua++.h>

#include <cstring>

#include "state/UserData.h"

namespace {

// The record a method is called on: the first argument, checked to be a UserData.
UserData* Self(lua_State* L, const char* method) {
    tolua_Error err;
    // Index 2 must be empty, so a call with an extra argument, such as u:GetLevel(1), is an error
    // too.
    if (!tolua_isusertype(L, 1, "UserData", 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, method, &err);
        return nullptr;
    }
    return static_cast<UserData*>(tolua_tousertype(L, 1, nullptr));
}

// Gives nil while there is no record, so scripts have to test the result. The push does not hand
// over ownership: Lua's collector will not delete the record.
int GetDefault(lua_State* L) {
    UserData* u = UserData::GetDefault();
    if (u)
        tolua_pushusertype(L, u, "UserData");
    else
        lua_pushnil(L);
    return 1;
}

// The getter is a template argument, so each registration gets its own plain C function and needs
// no upvalue. Bool getters arrive as 1 or 0, and 0 counts as true in Lua, so scripts must compare
// IsNewMail() with 0.
template <class R, R (UserData::*Getter)() const>
int Number(lua_State* L) {
    UserData* u = Self(L, "#ferror in function 'UserData getter'.");
    lua_pushnumber(L, u ? lua_Number((u->*Getter)()) : 0);
    return 1;
}

int GetName(lua_State* L) {
    UserData* u = Self(L, "#ferror in function 'GetName'.");
    // The name field may fill its 20 bytes without a terminator.
    if (u)
        lua_pushlstring(L, u->name, strnlen(u->name, sizeof u->name));
    else
        lua_pushstring(L, "");
    return 1;
}

} // namespace

int tolua_UserData_open(lua_State* L) {
    tolua_usertype(L, "UserData");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "UserData", "UserData", "", nullptr);
    tolua_beginmodule(L, "UserData");
    tolua_function(L, "GetDefault", GetDefault);
    tolua_function(L, "GetName", GetName);
    tolua_function(L, "GetCountry", Number<int, &UserData::GetCountry>);
    tolua_function(L, "GetJob", Number<int, &UserData::GetJob>);
    tolua_function(L, "GetSex", Number<int, &UserData::GetSex>);
    tolua_function(L, "GetUin", Number<unsigned, &UserData::GetUin>);
    tolua_function(L, "GetLevel", Number<int, &UserData::GetLevel>);
    tolua_function(L, "GetHomeID", Number<unsigned, &UserData::GetHomeID>);
    tolua_function(L, "GetMoney", Number<unsigned, &UserData::GetMoney>);
    tolua_function(L, "GetRmb", Number<unsigned, &UserData::GetRmb>);
    tolua_function(L, "GetBindRmb", Number<unsigned, &UserData::GetBindRmb>);
    tolua_function(L, "GetVipLvl", Number<int, &UserData::GetVipLvl>);
    tolua_function(L, "GetServerTime", Number<uint32_t, &UserData::GetServerTime>);
    tolua_function(L, "GetScore", Number<int, &UserData::GetScore>);
    tolua_function(L, "IsNewMail", Number<bool, &UserData::IsNewMail>);
    tolua_function(L, "CheckInFight", Number<bool, &UserData::CheckInFight>);
    // Each end pops the table its tolua_beginmodule pushed: first the class, then the global
    // table.
    tolua_endmodule(L);
    tolua_endmodule(L);
    return 0;
}
