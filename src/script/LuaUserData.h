#pragma once

struct lua_State;

// Script binding of the player record: the class "UserData" with GetDefault and the
// getters of the record's identity and currencies (fields are not exposed).
int tolua_UserData_open(lua_State* L);
