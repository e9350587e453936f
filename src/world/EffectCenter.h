#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

// One effect definition of "cfg/effectcfg.ini". Shared by every sprite that plays it.
struct EffectObj {
    int32_t id = 0;
    int32_t plist = 1;        // sheet "effect/%d.plist" and frame folder
    int32_t posX = 0;         // anchor x = 0.5 + posX / 100
    int32_t posY = 0;         // anchor y = 0.5 - posY / 100
    uint8_t R = 255, G = 255, B = 255;
    int32_t height = 0;
    float costtime = 1000;    // ms of one pass
    int32_t runtype = 0;      // 6 "x" folder for directions 1 and 5, 7 link, 8 directional
    int32_t looptm = 0;       // passes; 0 without end
    int32_t zorder = -1;
    std::string sound;        // "Sound/<sound>", empty for none
    int32_t scale = 100;      // percent
    uint8_t byobjsize = 0;
    uint8_t posmark = 0;
};

// The effect table: definitions in file order; lookups take the first of an id.
class EffectCenter : public CSingleton<EffectCenter> {
public:
    EffectCenter();
    ~EffectCenter() override;

    // Appends one definition per section; a missing file adds nothing.
    void InitFile(const char* szPath);
    EffectObj* GetEffObj(int nID);

    xnList* pList;   // EffectObj*, owned
};

extern EffectCenter theEffectCenter;
