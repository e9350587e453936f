#pragma once
#include <cstdint>

#include "engine/nodes/Scene.h"
#include "net/PacketListener.h"

class ChooseRoleMenu;
class CreateRoleMenu;

// The login scene. So far what every entry does before the login windows exist: the
// per-entry tables, the process-wide objects, the interface layer, the entry music, the
// connection to a gateway, and a frame that dispatches packets and polls the platform bridge.
class LoginScene : public engine::Scene, public PacketListener {
public:
    static LoginScene* create();
    ~LoginScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    int PacketProcess(ZPacket* packet) override;

    // Tick of the last request that waits for an answer; 0 = none.
    uint32_t requestTick = 0;
    CreateRoleMenu* createMenu = nullptr;
    ChooseRoleMenu* chooseMenu = nullptr;

private:
    // Connects to the first gateway of "Servercfg.ini" unless a connection is up.
    void _ConnectGateway();
};
