#pragma once

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

// The process's script engine: one Lua 5.1 state with the standard libraries, the tolua++
// runtime and every registered binding opener, created on first use.
class LuaEngine {
public:
    static LuaEngine* defaultEngine();
    // Destroys the default engine; the next defaultEngine() starts a fresh state.
    static void end();
    // Adds a binding opener, run on every new state (and at once on a live one).
    static void addBindingOpener(lua_CFunction opener);

    lua_State* getLuaState() { return m_state; }
    // Loads and runs a script file given by absolute path. 0 on success; a missing file, a
    // syntax error or a run-time error gives nonzero and one log line.
    int executeScriptFile(const char* fullPath);

private:
    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    lua_State* m_state;
};
