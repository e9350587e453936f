#pragma once
#include <string>

// The client's own settings, "clientcfg.ini" in the resource tree, section [client]:
// greeting (the four letters every connection starts with; shared with the server) and
// updateserver (address of the update server, "" = no update server list).
struct ClientCfg {
    std::string strGreeting;
    std::string strUpdateServer;

    // Reads the file; missing keys keep their values.
    void Load(const char* szFile);
};

extern ClientCfg g_clientCfg;
