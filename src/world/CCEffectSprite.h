#pragma once
#include <cstdint>
#include <string>

#include "engine/nodes/Sprite.h"

struct EffectObj;
namespace engine { class Action; }

// Plays one effect definition: its frames from the sheet "effect/<plist>.plist" as one
// pass of costtime ms, repeated looptm times (0 without end) as the owner polls CheckEnd.
class CCEffectSprite : public engine::Sprite {
public:
    // Null for a null definition or when its first frame cannot be found. Direction -1 for
    // none, 1 to 8 for directional effects, else an angle in degrees.
    static CCEffectSprite* create(EffectObj* pDef, int nDirection, bool bSound);
    CCEffectSprite();
    ~CCEffectSprite() override;

    // True once the effect has ended; restarts the animation for its next pass.
    bool CheckEnd(bool bSound, int nUnused);
    int GetEffID();
    int GetEffZorder();

    // An end tick that never comes: the effect ends by its loops alone, but its owner keeps
    // it apart from the effects that an end tick of 0 marks as its own standing ones.
    static constexpr uint32_t kEndTickNever = uint32_t(-1);

    int32_t loopsLeft;
    int32_t slotKey;      // the owner's (buttons keep their effect slot here)
    uint32_t endTick;     // 0 none, kEndTickNever, else the effect ends at this tick whatever its animation
    void* linkRecord;
    EffectObj* effectDef; // not owned
    engine::Action* animation;   // retained
    std::string sheetPath;

private:
    bool SetupFrames(int nDirection);
    void PlaySound();
};

// Global speed factor of effect animations (1; nothing changes it).
extern uint8_t g_byWarSpeed;
