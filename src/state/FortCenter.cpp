/*
 * Keeps the client's copy of the fortress data and turns player actions into requests. Packets
 * enter through PacketProcess, which checks their length, stores the payload in maps and lists,
 * and then flags or refreshes the windows that show it. The request methods send without touching
 * stored manors or standings; those change when the server's packets arrive. Both maps are capped,
 * and the arrival queue beside each must hold exactly its map's keys.
 */
#include "state/FortCenter.h"

#include <algorithm>
#include <cstring>

#include "core/xnList.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/ManorRecordMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/activity/WarRankMenuEx.h"
#include "ui/DComponent.h"
#include "windows/hud/MainMenu.h"

namespace CS = CenterSupport;

int nTempPos = 0;

namespace {

// Decodes one 33-byte entry starting at payload offset at. The name covers bytes 6 to 21 of the
// entry, so the level sits at 22. The caller makes sure the whole entry lies inside the payload.
ArenaEntry readEntry(PacketReader& r, size_t at) {
    ArenaEntry e;
    e.dwUin = r.U32(at);
    e.wRank = r.U16(at + 4);
    r.CopyText(at + 6, FortCenter::kEntryNameWidth, e.szName, sizeof e.szName);
    e.byLevel = r.U8(at + 22);
    e.byJob = r.U8(at + 23);
    e.bySex = r.U8(at + 24);
    e.nPower = r.I32(at + 25);
    e.wBodySkin = r.U16(at + 29);
    e.wWeaponSkin = r.U16(at + 31);
    return e;
}

} // namespace

FortCenter::FortCenter(UserData* owner)
    : pListChallenger(xnList::Create()), pListTopTen(xnList::Create()), pOwner(owner) {}

FortCenter::~FortCenter() {
    CS::FreeAll<ArenaEntry>(pListChallenger);
    CS::FreeAll<ArenaEntry>(pListTopTen);
    pListChallenger->Free();
    pListTopTen->Free();
}

// Replaces the whole list, so pointers to earlier entries are dead after this call. Entry i starts
// at 1 + 33 * i, which puts the third one at 67.
void FortCenter::_readEntries(xnList* list, PacketReader& r) {
    CS::FreeAll<ArenaEntry>(list);
    const size_t n = CS::Fitting(r, 1, r.U8(0), kEntrySize);
    for (size_t i = 0; i < n; i++) list->Add(new ArenaEntry(readEntry(r, 1 + i * kEntrySize)));
}

// Moves the id to the back, or adds it, so that it stands in the queue once and the front is the
// id heard of longest ago. A second copy would outlive its map entry and upset the eviction loops.
void FortCenter::_noteArrival(std::deque<uint32_t>& order, uint32_t uin) {
    auto it = std::find(order.begin(), order.end(), uin);
    if (it != order.end()) order.erase(it);
    order.push_back(uin);
}

// Stores a manor and evicts others above the cap. The ten values of each kind lie together, and
// the helper tables are flattened plot by plot: waterer 3 of plot 2, both counted from 0, is at
// 129 + 4 * (2 * 5 + 3) = 181.
void FortCenter::_setManor(uint32_t uin, PacketReader& r, size_t at) {
    ManorDataEx m;
    m.dwBought = r.U32(at);
    m.nExp = r.I32(at + 4);
    m.byLevel = r.U8(at + 8);
    for (int k = 0; k < MANOR_PLOTS; k++) {
        m.nPlantTime[k] = r.I32(at + 9 + 4 * k);
        m.dwSeed[k] = r.U32(at + 49 + 4 * k);
        m.nValue[k] = r.I32(at + 89 + 4 * k);
        for (int j = 0; j < MANOR_HELPERS; j++) {
            m.nWaterer[k][j] = r.I32(at + 129 + 4 * (k * MANOR_HELPERS + j));
            m.nRobber[k][j] = r.I32(at + 329 + 4 * (k * MANOR_HELPERS + j));
        }
    }
    mapManor[uin] = m;
    _noteArrival(m_manorOrder, uin);
    const uint32_t own = pOwner ? pOwner->uin : 0;
    // The search finds an id: over the cap there are at least 129 different ones, and at most one
    // is the player's own. The id must leave both the map and the queue, or the two drift apart.
    while (int(mapManor.size()) > kMaxPlayers) {
        // The player's own manor stays; the friend seen longest ago goes.
        auto oldest = std::find_if(m_manorOrder.begin(), m_manorOrder.end(), [own](uint32_t u) { return u != own; });
        mapManor.erase(*oldest);
        m_manorOrder.erase(oldest);
    }
}

// Same scheme as _setManor but with its own queue, so a user's standing can be evicted while the
// manor stays.
void FortCenter::_setWarRank(uint32_t uin, PacketReader& r, size_t at) {
    mapWarRank[uin] = WarRankData{r.I32(at), r.I32(at + 4), r.I32(at + 8)};
    _noteArrival(m_rankOrder, uin);
    const uint32_t own = pOwner ? pOwner->uin : 0;
    while (int(mapWarRank.size()) > kMaxPlayers) {
        auto oldest = std::find_if(m_rankOrder.begin(), m_rankOrder.end(), [own](uint32_t u) { return u != own; });
        mapWarRank.erase(*oldest);
        m_rankOrder.erase(oldest);
    }
}

void FortCenter::_markWindows() {
    if (!pMainMenu) return;
    if (pMainMenu->pWarRankMenu) pMainMenu->pWarRankMenu->byDirty = 1;
    if (pMainMenu->pManorMenu) pMainMenu->pManorMenu->byDirty = 1;
}

int FortCenter::PacketProcess(ZPacket* packet) {
    // 0 leaves the packet to other listeners; 1 means it was taken, which also goes for packets
    // too short to use.
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_CHALLENGERS:
        if (!r.Has(0, 1)) return 1;
        _readEntries(pListChallenger, r);
        _markWindows();
        return 1;
    case CMD_TOP_TEN:
        if (!r.Has(0, 1)) return 1;
        _readEntries(pListTopTen, r);
        if (pMainMenu && pMainMenu->pWarRankMenuEx) pMainMenu->pWarRankMenuEx->Reflesh();
        return 1;
    case CMD_MANOR_VALUE: {
        if (!r.Has(0, 10)) {
            engine::logf(engine::LogLevel::Warn, "fort: short manor value (%zu bytes)", r.Size());
            return 1;
        }
        const uint8_t kind = r.U8(0);
        const uint32_t uin = r.U32(1);
        const uint8_t k = r.U8(5);
        const int32_t value = r.I32(6);
        // Null for a user whose manor is not held; a change to it is then dropped, as a single
        // value cannot make up a manor.
        ManorDataEx* m = GetManorData(uin);
        const bool plot = k < MANOR_PLOTS;
        switch (kind) {
        case VAL_BOUGHT: if (m) m->dwBought = uint32_t(value); break;
        case VAL_PLANT_TIME: if (m && plot) m->nPlantTime[k] = value; break;
        case VAL_SEED: if (m && plot) m->dwSeed[k] = uint32_t(value); break;
        case VAL_PLOT_VALUE: if (m && plot) m->nValue[k] = value; break;
        // One value fills all five helper slots of the plot, so 0 frees them together.
        case VAL_WATERERS:
            if (m && plot)
                for (int j = 0; j < MANOR_HELPERS; j++) m->nWaterer[k][j] = value;
            break;
        case VAL_EXP: if (m) m->nExp = value; break;
        case VAL_LEVEL: if (m) m->byLevel = uint8_t(value); break;
        case VAL_SCORE:
            if (WarRankData* w = GetWarRankData(uin)) w->nScore = value;
            break;
        case VAL_EFFECT:
            if (m && plot && pMainMenu && pMainMenu->pManorMenu && pMainMenu->pManorMenu->pPlot[k])
                pMainMenu->pManorMenu->pPlot[k]->SetEffect(value, 1);
            break;
        default:
            break;
        }
        _markWindows();
        return 1;
    }
    case CMD_WAR_RANK:
        if (!r.Has(0, 4 + kWarRankSize)) return 1;
        _setWarRank(r.U32(0), r, 4);
        _markWindows();
        return 1;
    case CMD_OWN:
        if (!r.Has(0, 4 + kManorSize + kWarRankSize)) {
            engine::logf(engine::LogLevel::Warn, "fort: short manor (%zu bytes)", r.Size());
            return 1;
        }
        _setManor(r.U32(0), r, 4);
        _setWarRank(r.U32(0), r, 4 + kManorSize);
        _markWindows();
        return 1;
    case CMD_FRIEND_MANOR: {
        if (!r.Has(0, 4 + kManorSize)) {
            engine::logf(engine::LogLevel::Warn, "fort: short friend manor (%zu bytes)", r.Size());
            return 1;
        }
        const uint32_t uin = r.U32(0);
        _setManor(uin, r, 4);
        // Only the answer to the latest request switches the window. After asking for A and then
        // B, A's manor is stored but B's is brought up. The manor is stored first so that the
        // window can find it.
        if (uin == dwFriendManorAsked) {
            dwFriendManorAsked = 0;
            if (pMainMenu && pMainMenu->pManorMenu) pMainMenu->pManorMenu->SetUin(uin);
        }
        _markWindows();
        return 1;
    }
    case CMD_RECORDS: {
        if (!r.Has(0, 2)) return 1;
        // The packet replaces all records, even when it brings none. Keys count from 1 in packet
        // order, and the third record starts at 2 + 2 * 26 = 54.
        mapRecord.clear();
        const size_t n = CS::Fitting(r, 2, r.U16(0), kRecordSize);
        for (size_t i = 0; i < n; i++) {
            const size_t at = 2 + i * kRecordSize;
            NetManorRecord rec;
            rec.dwUin = r.U32(at);
            rec.wItem = r.U16(at + 4);
            r.CopyText(at + 6, kNameWidth, rec.szName, sizeof rec.szName);
            mapRecord[int(i) + 1] = rec;
        }
        if (pMainMenu && pMainMenu->pManorRecordMenu) pMainMenu->pManorRecordMenu->InitMenu();
        return 1;
    }
    case CMD_FIGHT: {
        if (!r.Has(0, 1)) return 1;
        const uint8_t kind = r.U8(0);
        if (kind == FIGHT_LEAVE) {
            if (pMainMenu && pMainMenu->pFortMenu) pMainMenu->pFortMenu->Close();
            if (pMainMenu && pMainMenu->pWarRankMenu) pMainMenu->pWarRankMenu->Close();
        } else if (kind == FIGHT_WON) {
            // Only a victory carries a rank, so the other kinds pass with a single byte. Rank 0
            // becomes 1; the sum is formed in 64 bits because adding 1 to INT32_MAX would overflow
            // an int.
            if (!r.Has(1, 4)) return 1;
            const long long rank = (long long)r.I32(1) + 1;
            nTempPos = int(rank > INT32_MAX ? INT32_MAX : rank);
            if (pMainMenu) pMainMenu->PlayEffect(kWinEffect);
        } else if (kind == FIGHT_LOST) {
            if (pMainMenu) pMainMenu->PlayEffect(kLoseEffect);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// The pointer leads into the map: it survives other inserts and an update of the same user, but
// not that user's eviction.
ManorDataEx* FortCenter::GetManorData(unsigned long uin) {
    auto it = mapManor.find(uint32_t(uin));
    return it == mapManor.end() ? nullptr : &it->second;
}

WarRankData* FortCenter::GetWarRankData(unsigned long uin) {
    auto it = mapWarRank.find(uint32_t(uin));
    return it == mapWarRank.end() ? nullptr : &it->second;
}

int FortCenter::GetWarRankScore(unsigned long uin) {
    WarRankData* w = GetWarRankData(uin);
    return w ? w->nScore : 0;
}

// The pointer leads into mapRecord and is valid until the next record packet clears it.
const char* FortCenter::GetManorRocordName(unsigned long uin) {
    for (auto& entry : mapRecord)
        if (entry.second.dwUin == uint32_t(uin)) return entry.second.szName;
    return "";
}

void FortCenter::SeedManorPos(int plot, ItemObj* seed) {
    if (!seed) return;
    PacketWriter w(kGroup, CMD_SEED, 5);
    w.PutU8(0, uint8_t(plot));
    w.PutU32(1, uint32_t(seed->GetVal(1)));
    SendPacket(w.Packet());
}

void FortCenter::UnlockManorPos() { SendCmd(kGroup, CMD_UNLOCK); }

void FortCenter::GetManorReward(int plot) {
    PacketWriter w(kGroup, CMD_HARVEST, 1);
    w.PutU8(0, uint8_t(plot));
    SendPacket(w.Packet());
}

void FortCenter::GetAllReward() { SendCmd(kGroup, CMD_HARVEST_ALL); }

void FortCenter::WarRankPos(int rank) {
    PacketWriter w(kGroup, CMD_CHALLENGE, 4);
    w.PutU32(0, uint32_t(rank));
    SendPacket(w.Packet());
}

// Takes from another user's plot, while the overload without a user id harvests the player's own.
// The user id comes before the plot here, but FastManorPos sends the plot first, so the two
// layouts must not be merged.
void FortCenter::GetManorReward(unsigned long uin, int plot) {
    PacketWriter w(kGroup, CMD_ROB, 5);
    w.PutU32(0, uint32_t(uin));
    w.PutU8(4, uint8_t(plot));
    SendPacket(w.Packet());
}

void FortCenter::FastManorPos(unsigned long uin, int plot) {
    PacketWriter w(kGroup, CMD_WATER, 5);
    w.PutU8(0, uint8_t(plot));
    w.PutU32(1, uint32_t(uin));
    SendPacket(w.Packet());
}

void FortCenter::GetFriendManorData(unsigned long uin) {
    dwFriendManorAsked = uint32_t(uin);
    PacketWriter w(kGroup, CMD_ASK_MANOR, 4);
    w.PutU32(0, uint32_t(uin));
    SendPacket(w.Packet());
}
