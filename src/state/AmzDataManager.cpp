/*
 * Keeps the player's synced records and applies the group's packets to them. A record enters
 * through AddAmzData, which puts the same pointer in its kind list, the owner, and in pListNew,
 * from which PopAmzData hands it out once. RemoveAmzData moves it to pListRemoved instead of
 * freeing it, so pointers held elsewhere stay valid until Update frees the released ones. A record
 * is therefore in a kind list or in pListRemoved, not both, and ClearData relies on this to delete
 * it once.
 */
#include "state/AmzDataManager.h"

#include <cstring>

#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"

// A count of 0 still allocates one element, so pVals is not null. The values start at zero.
AmzDataBase::AmzDataBase(unsigned char valueCount, unsigned char kind, int id)
    : byKind(kind), byValCnt(valueCount), byState(STATE_CHANGED), nID(id), pVals(new int32_t[valueCount ? valueCount : 1]()) {}

AmzDataBase::~AmzDataBase() { delete[] pVals; }

int AmzDataBase::GetVal(unsigned char index) const { return index < byValCnt ? pVals[index] : 0; }

void AmzDataBase::SetVal(unsigned char index, int value) {
    if (index < byValCnt) pVals[index] = value;
}

AmzDataManager::AmzDataManager() : pListNew(xnList::Create()), pListRemoved(xnList::Create()) {
    for (auto& list : pListKind) list = xnList::Create();
}

AmzDataManager::~AmzDataManager() {
    ClearData();
    pListNew->Free();
    pListRemoved->Free();
    for (auto& list : pListKind) list->Free();
}

namespace {

// Empties from the tail; Delete takes the entry out and returns its pointer, which is then deleted
// here.
void freeRecords(xnList* list) {
    while (list->nCount > 0) delete static_cast<AmzDataBase*>(list->Delete(list->nCount - 1));
}

} // namespace

// Returns 1 once a packet is consumed, even when it was short or named an unknown record, and 0
// for another group or command. Short packets break out of the switch to the shared warning.
int AmzDataManager::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader reader(packet);
    switch (packet->byCmd) {
    case CMD_RECORD: {
        const uint8_t kind = reader.U8(0);
        const int32_t id = reader.I32(1);
        const int32_t length = reader.I32(5);
        // Past this check the 9 head bytes are present, so the unsigned subtraction of kRecordHead
        // below cannot wrap.
        if (reader.IsShort()) break;
        const int wanted = length > 0 ? length / 4 : 0;
        AmzDataBase* record = GetAmzData(kind, id);
        if (record)
            record->byState = AmzDataBase::STATE_CHANGED;
        else
            record = AddAmzData(uint8_t(wanted), kind, id);
        if (!record) return 1;
        // Only the whole values inside the payload, and never past the record.
        int count = int((reader.Size() - kRecordHead) / 4);
        // With a length field of 40 but 20 payload bytes, wanted is 10 and count is (20 - 9) / 4 =
        // 2; the remaining values keep what they held.
        if (count > wanted) count = wanted;
        // A record that already existed keeps its first size, which may be smaller than this
        // packet's.
        if (count > record->byValCnt) count = record->byValCnt;
        for (int i = 0; i < count; ++i) record->pVals[i] = reader.I32(kRecordHead + 4 * size_t(i));
        return 1;
    }
    case CMD_VALUES: {
        const uint8_t kind = reader.U8(0);
        const int32_t id = reader.I32(1);
        const uint8_t n = reader.U8(5);
        // Checked before anything is written, so a truncated packet changes no value: two pairs
        // need 6 + 2 * 5 = 16 bytes.
        if (reader.IsShort() || !reader.Has(kValuesHead, kValuePair * n)) break;
        AmzDataBase* record = GetAmzData(kind, id);
        if (!record) return 1;
        record->byState = AmzDataBase::STATE_CHANGED;
        for (size_t i = 0; i < n; ++i) {
            const size_t at = kValuesHead + kValuePair * i;
            // If an index appears twice, the later pair wins.
            record->SetVal(reader.U8(at), reader.I32(at + 1));
        }
        return 1;
    }
    case CMD_REMOVED: {
        const uint8_t kind = reader.U8(0);
        const int32_t id = reader.I32(1);
        if (reader.IsShort()) break;
        // Without release the state becomes STATE_REMOVED, which Update leaves alone.
        RemoveAmzData(kind, id, false);
        return 1;
    }
    default:
        return 0;
    }
    engine::logf(engine::LogLevel::Warn, "records: short packet 200/%u ignored (%u bytes)", unsigned(packet->byCmd),
                 unsigned(reader.Size()));
    return 1;
}

AmzDataBase* AmzDataManager::GetAmzData(unsigned char kind, int id) {
    if (kind >= kKinds) return nullptr;
    xnList* list = pListKind[kind];
    for (int i = 0; i < list->nCount; ++i) {
        auto* record = static_cast<AmzDataBase*>(list->pItems[i]);
        if (record->nID == id && record->byState != AmzDataBase::STATE_REMOVED) return record;
    }
    return nullptr;
}

// For an id already held the existing record comes back and valueCount is ignored. STATE_NEW is
// kept in that case, since the record may still be waiting in pListNew.
AmzDataBase* AmzDataManager::AddAmzData(unsigned char valueCount, unsigned char kind, int id) {
    if (kind >= kKinds) return nullptr;
    if (AmzDataBase* record = GetAmzData(kind, id)) {
        if (record->byState != AmzDataBase::STATE_NEW) record->byState = AmzDataBase::STATE_CHANGED;
        return record;
    }
    auto* record = new AmzDataBase(valueCount, kind, id);
    record->byState = AmzDataBase::STATE_NEW;
    pListNew->Add(record);
    pListKind[kind]->Add(record);
    return record;
}

bool AmzDataManager::RemoveAmzData(unsigned char kind, int id, bool release) {
    if (kind >= kKinds) return false;
    xnList* list = pListKind[kind];
    for (int i = 0; i < list->nCount; ++i) {
        auto* record = static_cast<AmzDataBase*>(list->pItems[i]);
        if (record->nID != id) continue;
        list->Delete(i);
        // Must happen along with the move, or PopAmzData could hand out a removed record, and
        // later a freed one.
        pListNew->Remove(record);
        record->byState = release ? AmzDataBase::STATE_RELEASED : AmzDataBase::STATE_REMOVED;
        pListRemoved->Add(record);
        return true;
    }
    return false;
}

// The record stays in its kind list, so the caller gets a pointer but not ownership. The state is
// left as it is.
AmzDataBase* AmzDataManager::PopAmzData(unsigned char kind) {
    for (int i = 0; i < pListNew->nCount; ++i) {
        auto* record = static_cast<AmzDataBase*>(pListNew->pItems[i]);
        if (record->byKind == kind) return static_cast<AmzDataBase*>(pListNew->Delete(i));
    }
    return nullptr;
}

void AmzDataManager::Update() {
    // Backwards, because deleting entry i shifts only entries already visited.
    for (int i = pListRemoved->nCount - 1; i >= 0; --i) {
        auto* record = static_cast<AmzDataBase*>(pListRemoved->pItems[i]);
        if (record->byState == AmzDataBase::STATE_RELEASED) delete static_cast<AmzDataBase*>(pListRemoved->Delete(i));
    }
}

// The id is 0 and the record is unknown to the lookups. A null source leaves zeros; otherwise
// source must hold valueCount * 4 bytes.
AmzDataBase* AmzDataManager::CreateAmzData(unsigned char valueCount, unsigned char kind, const char* source) {
    auto* record = new AmzDataBase(valueCount, kind, 0);
    if (source) std::memcpy(record->pVals, source, size_t(valueCount) * 4);
    return record;
}

// One above the largest live id of the kind: 3, 9, 4 gives 10, and an empty list gives 1. Removed
// records are not considered.
int AmzDataManager::GetNewMID(unsigned char kind) {
    if (kind >= kKinds) return -1;
    int largest = 0;
    xnList* list = pListKind[kind];
    for (int i = 0; i < list->nCount; ++i) {
        const int id = static_cast<AmzDataBase*>(list->pItems[i])->nID;
        // The first id seeds the maximum, so negative ids work too: -5, -3 gives -2.
        if (i == 0 || id > largest) largest = id;
    }
    return list->nCount ? largest + 1 : 1;
}

void AmzDataManager::ClearData() {
    // Cleared without deleting, as these records are also in the kind lists, which free them next.
    pListNew->Clear();
    for (auto& list : pListKind) freeRecords(list);
    freeRecords(pListRemoved);
}
