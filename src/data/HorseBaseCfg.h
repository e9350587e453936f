#pragma once
#include <string>
#include <vector>

#include "data/CSingleton.h"
#include "data/CfgRead.h"

struct xnList;

enum { HORSE_SKIN_STAGES = 4 };

// hp .. dpup of PetAttrSet: attributes at level 1 and growth per level.
struct HorseBasic : PetAttrSet {
    std::string name;
    int id;
    unsigned char quality;
    unsigned char lvlimit; // highest level
    int speed;
    int potential;
    int skin[HORSE_SKIN_STAGES]; // growth stages 1 to 4; skin[0] is also the head picture
};

class HorseBaseCfg : public CSingleton<HorseBaseCfg> {
public:
    HorseBaseCfg();
    ~HorseBaseCfg();

    void LoadFile(const char* path);
    void LoadLvFile(const char* path);
    HorseBasic* GetBasic(int id);
    int GetLvExp(int level);
    // Everything a mount of that level holding exp within its level has gathered.
    int GetFeedExp(int level, int exp);

    xnList* pList;          // owned HorseBasic
    xnList* pLvList;        // experience per level (integers), level 1 first
};
