#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ServerWorldFixture.h"
#include "support/EngineTest.h"
#include "support/PacketPump.h"

// The client of the shipped tree against the test server: the assets as resource root,
// frames of the engine's test clock, and what a suite makes of the client (the interface,
// the player record, the map control) deleted after each test.
class ClientWorldFixture : public ServerWorldFixture<EngineTest> {
protected:
    // No group answers it: once the line has read it, every request before it is answered.
    static constexpr uint8_t kMarkGroup = 250;

    void SetUp() override;
    void TearDown() override;
    // The interface, the player record and, when asked, the map control. Listeners hear
    // packets in the order they were made: those that must see what the record consumes
    // are made before this.
    void MakeClient(bool withMap);
    // One frame of the suite's loop: by default the player record's update.
    virtual void Tick();
    bool Frames(const std::function<bool()>& done) {
        return PumpUntil([&] {
            Tick();
            return done();
        }, kWaitMs);
    }
    static bool Pump(const std::function<bool()>& done) { return PumpUntil(done, kWaitMs); }
    // Connects to line 101, logs the account in until its role list comes, then asks to
    // enter with the role (the entry's answers are the suite's to wait for).
    void Login(const char* account, uint32_t roleId);
    // Login, then frames until `entered` holds.
    void Enter(const char* account, uint32_t roleId, const std::function<bool()>& entered);
    // Until the line has read a marker sent after every request so far.
    void Answered();
    void Send(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload);
    // The HUD's windows in the globals the client reaches them through: the tip centre made
    // before SetUp, so that the entry's tips find it, and the main menu's windows once the role
    // has entered. TearDown deletes the menu before the client and the tip centre last.
    void MakeTipCentre();
    void MakeMainMenu();

    RoleListCounter lists;

private:
    std::string m_root;
    size_t m_marks = 0;
    bool m_ownsTips = false, m_ownsMenu = false;
};
