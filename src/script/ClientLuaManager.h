#pragma once
#include <string>

class DForm;
class DComponent;

// Calls the game scripts' global hooks. A hook that no script defines, or one that fails,
// returns 0 and leaves the script stack as it was.
class ClientLuaManager {
public:
    static ClientLuaManager* sharedHD();

    int DoFile(char* szPath);
    std::string getFileFullPath(const char* szPath);

    int Update();
    int PacketRecv(int* pValues);   // five integers
    int FormOpen(DForm* pForm);
    int FormClose(DForm* pForm);
    int ButtonClick(DForm* pForm, DComponent* pComp);

    // Readers of script globals; the text stays valid until the next reader call.
    const char* getLuaVarString(char const* szFile, char const* szVar);
    const char* getLuaVarOneOfTable(char const* szFile, char const* szVar, char const* szKey);
    const char* getLuaVarTable(char const* szFile, char const* szVar);
    int callLuaFunction(char const* szFile, char const* szFunction);

private:
    ClientLuaManager() = default;
    std::string m_lastText;
};

// Registers the game's classes and constants (generated from game.pkg).
int tolua_game_open(struct lua_State* L);
