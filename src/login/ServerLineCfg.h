#pragma once

#include "data/CSingleton.h"

struct xnList;

// One server line: a gateway (area 0) or a game line. Texts are owned by the entry.
struct ServerLineObj {
    int index;   // area * 100 + line number
    char* ip;    // host address text (numeric or a name)
    int port;
    char* spr;   // name-plate picture; empty for lines a gateway greeting added
    char* name;  // display name (the section name); empty for added lines
};

// The lines of "Servercfg.ini" in file order, followed by those a gateway greeting added.
class ServerLineCfg : public CSingleton<ServerLineCfg> {
public:
    ServerLineCfg();
    ~ServerLineCfg() override;

    // Deletes every entry and reads "Servercfg.ini" again; a missing file leaves it empty.
    void LoadFile();
    // First entry of area * 100 + line; null when none.
    ServerLineObj* GetLine(int area, unsigned char line);
    // The first entry of the index takes the address; otherwise a new bare entry is added.
    void RfSvrLine(int index, const char* ip, int port);
    // Empties out, then adds each distinct area but 0 as an integer in order of first
    // appearance: lock 1 areas above 10, lock 0 areas 1 to 10, any other lock all areas.
    void GetAreaList(xnList* out, unsigned char lock);
    // Appends every entry of the area, in list order (out is not emptied).
    void GetSvrListByArea(xnList* out, unsigned char area);
    // A random gateway: line (0, lrand48() mod 3), or line (0, 0) when that is missing.
    ServerLineObj* GetRandomGateway();

    xnList* pList;  // of ServerLineObj*
    char* appurl;   // application-rating address, from the first section; never null

private:
    void _Clear();
};

extern ServerLineCfg theServerLineCfg;
