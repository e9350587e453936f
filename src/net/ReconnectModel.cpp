/*
 * Brings a lost session back in two halves. Update starts connection attempts and repeats the
 * login on a timer, while PacketProcess answers the greeting with a login and the role list with
 * an enter request. Both share m_dwStamp: an attempt sets it, and a zero login result or the role
 * list clears it.
 */
#include "net/ReconnectModel.h"

#include "core/IosThirdPlat.h"
#include "core/xnTime.h"
#include "engine/base/Log.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/UserData.h"

ReconnectModel theReconnectModel;

// Built at load, possibly before the packet center: it joins the list in SetModelWorked.
ReconnectModel::ReconnectModel() : PacketListener(Unlisted{}) {}

ReconnectModel::~ReconnectModel() = default;

void ReconnectModel::SetServerInfo(const char* host, int port) {
    m_host = host ? host : "";
    m_nPort = port;
}

void ReconnectModel::SetModelWorked(bool on) {
    m_bWorked = on;
    // With a zero stamp the next Update on a dead link connects at once instead of waiting out
    // kRetryMs.
    m_dwStamp = 0;
    g_packetCenter.RemoveListener(this);
    g_packetCenter.AddListener(this);
}

void ReconnectModel::Update() {
    if (!m_bWorked) return;
    uint32_t now = xnGetTickCount();
    if (!g_packetCenter.byLink) {
        // The unsigned difference survives a wrap of the tick counter: stamp 4294962296 and now
        // 5000 give 10000, which is not yet over kRetryMs.
        if (m_dwStamp == 0 || now - m_dwStamp > kRetryMs) {
            if (m_host.empty() || m_nPort <= 0) {
                // Nothing stored to go back to; try again at the next interval.
                engine::logf(engine::LogLevel::Warn, "reconnect: no server line stored");
            } else {
                // Only files the request; the receive thread connects, and byLink turns 1 in a
                // later PacketCenter::Update.
                g_packetCenter.ConnectServer(m_host.c_str(), m_nPort);
            }
            // Stamped even when no server is stored, so the warning comes once per interval rather
            // than once per frame.
            m_dwStamp = now;
        }
    } else if (m_dwStamp != 0 && now - m_dwStamp > kRetryMs) {
        // The link is up but the stamp still runs, so no login result of 0 and no role list has
        // arrived since; ask again.
        SendLogin();
        m_dwStamp = now;
    }
}

int ReconnectModel::PacketProcess(ZPacket* packet) {
    if (!m_bWorked || !packet || packet->byGroup != AccountPacket::kGroup) return 0;
    switch (packet->byCmd) {
    case AccountPacket::CMD_GREETING:
        SendLogin();
        return 1;
    case AccountPacket::CMD_LOGIN_RESULT: {
        PacketReader reader(packet);
        uint8_t result = reader.U8(0);
        if (reader.IsShort())
            engine::logf(engine::LogLevel::Warn, "reconnect: short login result ignored");
        else if (result == 0)
            m_dwStamp = 0;
        // Consumed whatever the result. A nonzero or short one leaves the stamp running, so Update
        // repeats the login.
        return 1;
    }
    case AccountPacket::CMD_ROLE_LIST:
        SendEnter();
        m_dwStamp = 0;
        return 1;
    default:
        return 0;
    }
}

void ReconnectModel::SendLogin() {
    // The device id and platform as the platform bridge gives them at this moment.
    const char* deviceId = g_pTPObj ? g_pTPObj->TP_GetMacAddress() : "";
    const uint8_t platform = g_pTPObj ? uint8_t(g_pTPObj->TP_GetPlat()) : 0;
    PacketWriter login = AccountPacket::GameLogin(g_szLoginAcc, g_szLoginPswd, 0, deviceId, platform);
    SendPacket(login.Packet());
}

void ReconnectModel::SendEnter() {
    if (!pChar) {
        engine::logf(engine::LogLevel::Warn, "reconnect: no player record, role not entered");
        return;
    }
    PacketWriter enter = AccountPacket::EnterGame(pChar->uin);
    SendPacket(enter.Packet());
}
