/*
 * Answers the control panel's revive, potion and auto-buy requests: it checks them here and leaves
 * the role's life to the map group and its bag to the item group. A well-formed request that can't
 * be met still counts as handled.
 */
#include "PanelGroup.h"

#include "ItemGroup.h"
#include "LineServer.h"
#include "MapGroup.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "state/PlayerPacket.h"

namespace PP = PlayerPacket;

namespace {
// The auto-play window's purchase of a potion it ran out of.
constexpr uint8_t kAutoBuy = 77;
} // namespace

uint8_t PanelGroup::Group() const { return PP::kGroup; }

ProtocolGroup::Answer PanelGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Foreign commands leave before the role check, so the next group of the same number is asked
    // even when no role has entered.
    if (r.cmd != PP::REQ_REVIVE && r.cmd != PP::REQ_QUICK_POTION && r.cmd != kAutoBuy) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    if (r.cmd == kAutoBuy) return m_items.AutoBuy(line, session, r);
    PacketReader in(r.payload.data(), r.payload.size());
    if (r.cmd == PP::REQ_REVIVE) {
        const uint8_t mode = in.U8(0);
        if (in.IsShort() || mode > 1) return Answer::Malformed;
        if (!m_map.IsDead(session)) return Answer::Handled;
        // The dead check stands before this, so a living role loses no cross; mode 0 skips the bag
        // altogether.
        if (mode == 1 && !m_items.TakeOne(line, session, ItemGroup::kReviveBase)) {
            line.World().Log("panel: role %u has no revive cross", unsigned(session.roleId));
            return Answer::Handled;
        }
        m_map.Revive(session, mode == 1);
        return Answer::Handled;
    }
    if (!m_items.UseQuickPotion(line, session)) line.World().Log("panel: role %u has no quick potion", unsigned(session.roleId));
    return Answer::Handled;
}
