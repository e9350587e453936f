/*
 * Forwards tips to the main menu, dropping them without one, and packets to the socket.
 */
#include "state/CenterSupport.h"

#include "net/PacketCenter.h"
#include "windows/hud/MainMenu.h"

namespace CenterSupport {

void Tip(const char* gbk) {
    if (pMainMenu && gbk) pMainMenu->PopTipMsg("%s", gbk);
}

void Send(ZPacket* packet) { g_packetCenter.Socket().SendPacket(packet); }

} // namespace CenterSupport
