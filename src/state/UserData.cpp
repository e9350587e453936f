#include "state/UserData.h"

#include <cstring>

#include "core/IosThirdPlat.h"
#include "core/TextConvert.h"
#include "core/xnTime.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "login/AccountPacket.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "net/PacketWriter.h"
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

namespace {

void payMessage(const char* gbk) {
    const char* utf8 = IConvConvert_GBKToUTF8(gbk);
    engine::logf(engine::LogLevel::Info, "pay: %s", utf8 ? utf8 : "");
}

} // namespace

void UserData::Update() {
    IosThirdPlat* tp = g_pTPObj;
    if (!tp || tp->TP_GetPlat() != kPayPlatform) return;
    if (tp->nPayState == 0) {
        payWaitTick = 0;
        return;
    }
    const uint32_t now = xnGetTickCount();
    if (payWaitTick == 0) payWaitTick = now;
    const bool expired = uint32_t(now - payWaitTick) > kPayTimeoutMs;
    // A confirmation carries the receipt the platform gave; without one there is nothing to confirm.
    const bool haveReceipt = tp->szPayReceipt && tp->szPayReceipt[0];
    if (tp->nPayState == 2 && haveReceipt) {
        const size_t len = std::strlen(tp->szPayReceipt);
        if (len <= 0xFFFF - 51) {
            PacketWriter w(AccountPacket::kGroup, 24, uint16_t(51 + len));
            w.PutText(0, 50, g_szLoginAcc ? g_szLoginAcc : "");
            w.PutBytes(50, tp->szPayReceipt, len + 1);
            SendPacket(w.Packet());
            tp->nPayState = 0;
            payWaitTick = 0;
            payMessage("\xB3\xE4\xD6\xB5\xB3\xC9\xB9\xA6,\xD7\xEA\xCA\xAF\xBC\xB4\xBD\xAB\xB5\xBD\xD5\xCB!");
            return;
        }
    }
    if (tp->nPayState == 2 || tp->nPayState == 9 || expired) {
        tp->nPayState = 0;
        payWaitTick = 0;
        payMessage("\xB3\xE4\xD6\xB5\xC3\xBB\xD3\xD0\xB3\xC9\xB9\xA6!");
    }
}

void UserData::UpdateSec() {}

void UserData::ReturnLogin() {
    g_packetCenter.DisConnectServer();
    if (LoginScene* scene = LoginScene::create()) engine::Director::getInstance()->replaceScene(scene);
    theReconnectModel.SetModelWorked(false);
}
