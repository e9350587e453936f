#pragma once
#include <cstdint>
#include <string>

#include "ScriptPlayer.h"

namespace host {

// The script's view of the client: its forms, the map and the objects on it.
class WorldProbe : public ScriptProbe {
public:
    static constexpr float kPushPoints = 46.f;

    bool Holds(const ScriptStep& wait) override;
    // "monster": the body of the monster touched last while it lives (none while it is off
    // the screen or under a panel), else of the nearest live monster whose picture is loaded,
    // whose body is on the screen and that no barrier parts from the own figure. "gate": the
    // nearest gate of the map while it is on the screen. "player": the body of the player
    // named by the last "wait player", or "npc ID": its body while it is on the screen, where
    // no other figure stands before it (a touch there picks it). "FORM.COMP": the middle of that
    // component while the form is open and at rest and the component shown.
    bool Aim(const std::string& target, float& x, float& y) override;
    // "gate": kPushPoints from (fromX, fromY) in the direction of the nearest gate of the map
    // from the own figure, on or off the screen (the joystick's knob pushed at it).
    bool Push(const std::string& target, float fromX, float fromY, float& x, float& y) override;
    // True while a loading picture covers the screen (extraction, the patch check, the
    // world's loading overlay): its frames are not the game's own.
    static bool Loading();
    // Where a touch at a design-screen point falls on the map, and where the own figure
    // stands: "map (X, Y), the figure at (X, Y)"; "" without a map.
    static std::string OnMap(float x, float y);
    // The names of the open forms in the order of the interface file, separated by spaces.
    static std::string OpenForms();

private:
    uint32_t m_monster = 0;  // id of the monster aimed at last, 0 = none
    std::string m_player;    // name of the player waited for last
};

} // namespace host
