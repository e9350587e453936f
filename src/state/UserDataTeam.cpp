// Team and duel bookkeeping of the player record: invitations, the five member slots,
// team notices (50/29, 50/30), duel requests (50/93) and their answers and expiry.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/xnTime.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

using namespace PlayerPacket;

// Both waits are compared with a strict greater-than on whole seconds, so a duel request lapses at
// 15 elapsed seconds and a team invitation at 30.
constexpr uint32_t kDuelWaitSec = 14;
constexpr uint32_t kTeamWaitSec = 29;
constexpr uint8_t kTeamPanelEffect = 3;

const char kDuelAsk[] =
    "%s\xd2\xaa\xc7\xf3\xba\xcd\xc4\xfa\xbd\xf8\xd0\xd0\xc7\xd0\xb4\xe8,\xca\xc7\xb7\xf1\xcd\xac\xd2\xe2?";  // %s要求和您进行切磋,是否同意?
const char kTeamAsk[] = "%s\xd1\xfb\xc7\xeb\xc4\xe3\xbc\xd3\xc8\xeb\xb6\xd3\xce\xe9";  // %s邀请你加入队伍
const char kTeamAccepted[] = "\xd2\xd1\xbc\xd3\xc8\xeb\xb8\xc3\xb6\xd3\xce\xe9";  // 已加入该队伍
const char kTeamRefusedByMe[] = "\xd2\xd1\xbe\xdc\xbe\xf8\xb8\xc3\xd1\xfb\xc7\xeb";  // 已拒绝该邀请
const char kTeamJoined[] = "%s\xbc\xd3\xc8\xeb\xb6\xd3\xce\xe9";  // %s加入队伍
const char kTeamRefused[] = "%s\xbe\xdc\xbe\xf8\xc1\xcb\xd7\xe9\xb6\xd3\xd1\xfb\xc7\xeb";  // %s拒绝了组队邀请
const char kTeamLeft[] = "%s\xc0\xeb\xbf\xaa\xb6\xd3\xce\xe9";  // %s离开队伍

// A name of a packet or slot: at most width - 1 bytes, cut on a character boundary.
std::string boundedName(const char* text, size_t length, size_t width) {
    size_t n = 0;
    while (n < length && text[n]) ++n;
    // The width counts the terminator, so a 20-byte field keeps 19 bytes at most. It must be at
    // least 1, because 0 - 1 would wrap to a huge size_t and lift the limit.
    if (n > width - 1) n = width - 1;
    return std::string(text, PacketReader::GbkCutLength(text, n));
}

void tipName(const char* format, const std::string& name) {
    if (pMainMenu) pMainMenu->PopTipMsg(format, name.c_str());
}

void askName(const char* format, const char* name, MainMenu::AskFn callback) {
    if (!pMainMenu) return;
    // A question longer than 127 bytes is truncated by snprintf. The callback gets a null user
    // pointer, which is why fun_cbFight and fun_cbTeamInvite work through pChar instead.
    char text[128];
    std::snprintf(text, sizeof text, format, name);
    pMainMenu->PopAskMsgBox(text, callback, nullptr, 1);
}

// The notice icon of an answered or lapsed request goes, set back to its pulse for the next
// request; the notice bar closes when empty.
void hideNotice(DComponent* FastEquipMenu::*icon) {
    FastEquipMenu* notices = pMainMenu ? pMainMenu->pFastEquipMenu : nullptr;
    if (notices) notices->HideIcon(notices->*icon);
}

bool autoTeamOn() {
    const AutoMenu* autoPlay = pMainMenu ? pMainMenu->pAutoMenu : nullptr;
    return autoPlay && autoPlay->bActive && autoPlay->bAutoTeam;
}

// True when the player holds a joined slot beside another joined member: a team the
// server has formed, not what an invitation booked.
bool formedTeam(const TeamTable& team, uint32_t me) {
    bool mine = false;
    int joined = 0;
    for (const _TeamNet& s : team.slots) {
        // Empty and invited slots count for nothing. With the player in slot 0 and one invitee in
        // slot 1, joined is at most 1 and the result is false; it turns true once the second
        // member's state is no longer STATE_INVITED.
        if (!s.dwUin || s.byState == TeamTable::STATE_INVITED) continue;
        ++joined;
        mine = mine || s.dwUin == me;
    }
    return mine && joined > 1;
}

// The text field of a team notice or duel request, which may end early at the payload.
std::string packetName(PacketReader& reader, size_t offset) {
    const std::string text = reader.TailText(offset);
    return boundedName(text.c_str(), text.size(), kTeamMemberName);
}

} // namespace

// The request goes to the server before the local booking and does not depend on it: an id that is
// already a member, or that finds no free slot, is still sent.
void UserData::InvitePlayer(unsigned long id) {
    if (uint32_t(id) == uin) return;
    PacketWriter w(kGroup, REQ_INVITE, 4);
    w.PutU32(0, uint32_t(id));
    SendPacket(w.Packet());
    PreTeamPlayer(id);
}

void UserData::PreTeamPlayer(unsigned long id) {
    if (uint32_t(id) == uin || team.IsTeamMember(uint32_t(id))) return;
    // The player takes slot 0 before the scan, so the invitee lands in a later slot. If all five
    // are taken the loop books nothing, though the table is still marked dirty.
    team.slots[0].dwUin = uin;
    for (_TeamNet& slot : team.slots) {
        if (slot.dwUin) continue;
        slot.dwUin = uint32_t(id);
        slot.byState = TeamTable::STATE_INVITED;
        break;
    }
    team.byDirty = 1;
}

// Sends one of two layouts: without text a payload of kTeamStateAnswer bytes, with text the state,
// the value and the name from offset 2.
void UserData::SendTeamState(unsigned char state, const char* text, unsigned char value) {
    // A refusal drops what an invitation booked, but never the formed team the player is in:
    // the server keeps that team whatever the player refuses.
    if (state == TEAM_REFUSED && !formedTeam(team, uin)) ClearTeamData();
    if (!text) {
        PacketWriter w(kGroup, REQ_TEAM_STATE, uint16_t(kTeamStateAnswer));
        w.PutU8(0, state);
        w.PutU8(1, value);
        SendPacket(w.Packet());
        return;
    }
    // A name beyond its field's 19 bytes would not fit the server's record.
    const std::string bounded = boundedName(text, std::strlen(text), kTeamMemberName);
    // The size is the two leading bytes, the name and two more bytes that are not written here. A
    // 6-byte name makes a payload of 10, with the name at offsets 2 to 7.
    PacketWriter w(kGroup, REQ_TEAM_STATE, uint16_t(bounded.size() + 4));
    w.PutU8(0, state);
    w.PutU8(1, value);
    w.PutBytes(2, bounded.data(), bounded.size());
    SendPacket(w.Packet());
}

// The short form follows the same refusal rule, but writes the value twice, at offsets 1 and 2,
// where the text form called with a null text writes it once.
void UserData::SendTeamState(unsigned char state, unsigned char value) {
    if (state == TEAM_REFUSED && !formedTeam(team, uin)) ClearTeamData();
    PacketWriter w(kGroup, REQ_TEAM_STATE, uint16_t(kTeamStateAnswer));
    w.PutU8(0, state);
    w.PutU8(1, value);
    w.PutU8(2, value);
    SendPacket(w.Packet());
}

void UserData::ClearTeamData() {
    team.Clear();
    team.byDirty = 1;
}

int UserData::GetHomeCopyLv() const { return team.AverageLevel(level); }

// Accepting only opens the question; the server hears the player's answer later from fun_cbFight.
// Declining, which is also what a lapse does, sends 0 at once. The pending flag is cleared first,
// so CheckPendingRequests cannot answer the same request again.
void UserData::DealFightRequest(bool accept) {
    duelPending = 0;
    duelSec = 0;
    hideNotice(&FastEquipMenu::pDuel);
    if (accept) {
        askName(kDuelAsk, duelFrom, fun_cbFight);
        return;
    }
    PacketWriter w(kGroup, REQ_DUEL_ANSWER, 1);
    w.PutU8(0, 0);
    SendPacket(w.Packet());
}

// Unlike a duel, a declined or lapsed invitation sends nothing and leaves the team table as it is.
// Accepting asks the player, and fun_cbTeamInvite then sends joined or refused.
void UserData::DealTeamRequest(bool accept) {
    teamPending = 0;
    teamSec = 0;
    hideNotice(&FastEquipMenu::pTeam);
    if (accept) askName(kTeamAsk, teamFrom, fun_cbTeamInvite);
}

void UserData::fun_cbFight(void*, int answer) {
    if (!pChar) return;
    PacketWriter w(kGroup, REQ_DUEL_ANSWER, 1);
    // The box's answer goes to the server as it is, cut to one byte.
    w.PutU8(0, uint8_t(answer));
    pChar->SendPacket(w.Packet());
}

void UserData::fun_cbTeamInvite(void*, int answer) {
    if (!pChar) return;
    if (answer == 1) {
        pChar->SendTeamState(TEAM_JOINED, nullptr, 0);
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTeamAccepted);
    } else {
        pChar->SendTeamState(TEAM_REFUSED, nullptr, 0);
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTeamRefusedByMe);
    }
}

void UserData::CheckPendingRequests() {
    const uint32_t now = xnGetSecCount();
    if (duelPending && now - duelSec > kDuelWaitSec) DealFightRequest(false);
    if (teamPending && now - teamSec > kTeamWaitSec) DealTeamRequest(false);
}

// Returns false only for a payload too short for its sub-command; an unknown sub-command is
// accepted and ignored. Every sub-command that arrived whole ends in _CheckTeamClosed, since it
// may have emptied the team.
bool UserData::_RecvTeamState(PacketReader& reader) {
    const uint8_t sub = reader.U8(0);
    if (reader.IsShort()) return false;
    switch (sub) {
    case TEAM_INVITED: {
        const std::string from = packetName(reader, kTeamStateName);
        if (reader.IsShort()) return false;
        auto* store = engine::UserDefaults::getInstance();
        // The hide setting is tested before auto-team, so with both on the invitation is refused.
        // Either way the answer goes out at once, and no notice or timer is started.
        if (store->getBoolForKey("set_hideteam", false)) {
            SendTeamState(TEAM_REFUSED, nullptr, 0);
            break;
        }
        if (autoTeamOn()) {
            SendTeamState(TEAM_JOINED, nullptr, 0);
            break;
        }
        teamPending = 1;
        // A second invitation replaces the sender of the first and restarts the wait.
        teamSec = xnGetSecCount();
        std::memset(teamFrom, 0, sizeof teamFrom);
        std::memcpy(teamFrom, from.data(), from.size());
        break;
    }
    case TEAM_JOINED: {
        const std::string who = packetName(reader, kTeamStateName);
        if (reader.IsShort()) return false;
        tipName(kTeamJoined, who);
        break;
    }
    case TEAM_REFUSED: {
        const uint8_t pos = reader.U8(kTeamStateRefusedSlot);
        const std::string who = packetName(reader, kTeamStateName);
        if (reader.IsShort()) return false;
        tipName(kTeamRefused, who);
        // Only a slot still marked as invited is freed, so a refusal that names a joined member's
        // slot leaves that member in place.
        if (pos < TeamTable::kSlots && team.slots[pos].byState == TeamTable::STATE_INVITED)
            team.slots[pos].dwUin = 0;
        // With no more than one left there is no team to keep: the server is told that the player
        // left, and every slot id is zeroed.
        if (team.GetTeamCount() <= 1) {
            SendTeamState(TEAM_LEFT, nullptr, 0);
            for (_TeamNet& slot : team.slots) slot.dwUin = 0;
        }
        team.byDirty = 1;
        break;
    }
    case TEAM_LEFT: {
        const uint8_t pos = reader.U8(kTeamStateLeftSlot);
        if (reader.IsShort()) return false;
        if (pos >= TeamTable::kSlots) break;  // no such slot: nothing to clear or name
        _TeamNet& slot = team.slots[pos];
        // The notice carries a slot number and no name, so the name is copied out before the slot
        // or the whole table is cleared.
        const std::string who = boundedName(slot.szName, sizeof slot.szName, sizeof slot.szName);
        // Another member leaving frees one slot; the player leaving clears the whole table.
        if (slot.dwUin != uin)
            slot.dwUin = 0;
        else
            team.Clear();
        tipName(kTeamLeft, who);
        team.nSelect = 0;
        team.byDirty = 1;
        break;
    }
    default:
        break;
    }
    _CheckTeamClosed();
    return true;
}

bool UserData::_RecvTeamMember(PacketReader& reader) {
    const uint8_t* record = reader.Bytes(0, kTeamMember);
    if (!record) return false;
    // The record's first byte is its slot index. An index beyond the table is skipped, but the
    // packet still counts as handled.
    if (record[0] >= TeamTable::kSlots) return true;
    // The whole record overwrites the slot, index byte included. Its layout must match _TeamNet
    // byte for byte, and kTeamMember must not be smaller than that struct, or the copy would read
    // past the checked bytes.
    std::memcpy(&team.slots[record[0]], record, sizeof(_TeamNet));
    team.byDirty = 1;
    return true;
}

// Only an empty payload is rejected. A newer request replaces the name of the one waiting and
// restarts its wait.
bool UserData::_RecvDuelRequest(PacketReader& reader) {
    if (reader.Size() == 0) return false;
    const std::string from = packetName(reader, 0);
    std::memset(duelFrom, 0, sizeof duelFrom);
    std::memcpy(duelFrom, from.data(), from.size());
    duelPending = 1;
    duelSec = xnGetSecCount();
    return true;
}

// Acts only while the "zudui" form is open, so repeated calls with no team do nothing more. The
// "main7" form is opened in its place.
void UserData::_CheckTeamClosed() {
    if (team.GetTeamedCount() != 0 || !pMainInterface) return;
    DForm* form = pMainInterface->GetDForm("zudui");
    if (!form || !form->bOpened) return;
    team.nSelect = -1;
    form->Close();
    if (DForm* panel = pMainInterface->GetDForm("main7")) panel->Open(kTeamPanelEffect);
}

// The user argument is no pointer but the dungeon number, packed by the CMD_TEAM_COPY_ASK case: 12
// travels as the address 12 and is cast back to 12. It must not be dereferenced.
void UserData::fun_cbTeamMCopy(void* user, int answer) {
    if (answer != 1 || !pChar) return;
    PacketWriter w(kGroup, REQ_TEAM_COPY, 2);
    w.PutU16(0, uint16_t(reinterpret_cast<uintptr_t>(user)));
    pChar->SendPacket(w.Packet());
}
