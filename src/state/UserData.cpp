#include "state/UserData.h"

#include <cstring>

#include "core/xnTime.h"
#include "engine/base/Log.h"
#include "login/AccountPacket.h"
#include "net/PacketReader.h"
#include "net/ReconnectModel.h"
#include "net/ZPacket.h"
#include "state/ItemCenter.h"

UserData* pChar = nullptr;

UserData::UserData() : itemCenter(new ItemCenter) {}

UserData::~UserData() { delete itemCenter; }

int UserData::PacketProcess(ZPacket* packet) {
    if (!packet) return 0;
    if (packet->byGroup == AccountPacket::kGroup) return AccountPacketProcess(packet) ? 1 : 0;
    return 0;
}

bool UserData::AccountPacketProcess(ZPacket* packet) {
    switch (packet->byCmd) {
    case AccountPacket::CMD_ENTERED: {
        PacketReader reader(packet);
        uint16_t legion = reader.U16(6);
        uint8_t duty = reader.U8(8);
        char entered[sizeof name] = {0};
        reader.CopyText(10, 20, entered, sizeof entered);
        if (reader.IsShort()) {
            engine::logf(engine::LogLevel::Warn, "account: short enter-game packet ignored (%u bytes)",
                         unsigned(reader.Size()));
            return true;
        }
        homeID = legion;
        homeDuty = duty;
        std::memcpy(name, entered, sizeof name);
        enterTick = xnGetTickCount();
        return true;
    }
    case AccountPacket::CMD_KICK_ELSEWHERE:
    case AccountPacket::CMD_KICK_ACCOUNT:
    case AccountPacket::CMD_KICK_MOVED:
        // The drop that follows must not be answered by an automatic reconnection.
        noReconnect = 1;
        theReconnectModel.SetModelWorked(false);
        return true;
    default:
        return false;
    }
}
