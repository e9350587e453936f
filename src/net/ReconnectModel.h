#pragma once
#include <cstdint>
#include <string>

#include "data/CSingleton.h"
#include "net/PacketListener.h"

// Repairs a dropped connection while the player is in the world: connects again to the
// line the player logged in to, logs in with the same account and enters with the same
// role. Does nothing until switched on.
class ReconnectModel : public PacketListener, public CSingleton<ReconnectModel> {
public:
    static constexpr uint32_t kRetryMs = 10000;

    ReconnectModel();
    ~ReconnectModel() override;

    void SetServerInfo(const char* host, int port);
    // Switches the model on or off, clears the time stamp and makes the model the last
    // listener (it joins the list here the first time).
    void SetModelWorked(bool on);
    bool GetModelWorked() const { return m_bWorked; }

    void Update();
    int PacketProcess(ZPacket* packet) override;

    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_nPort; }
    uint32_t GetStamp() const { return m_dwStamp; }

private:
    void SendLogin();
    void SendEnter();

    std::string m_host;  // empty until SetServerInfo
    int m_nPort = 0;
    bool m_bWorked = false;
    uint32_t m_dwStamp = 0;  // 0 = no attempt running
};

extern ReconnectModel theReconnectModel;
