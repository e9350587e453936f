#include "state/ItemCenter.h"

#include <cstring>

#include "data/CfgReader.h"
#include "data/MallConfig.h"
#include "net/ZPacket.h"

ItemCenter::ItemCenter(AmzDataManager* records) : pAmzData(records), mallGoods(xnList::Create()) {}
ItemCenter::~ItemCenter() { FreeRecordList<MallGoods>(mallGoods); }

void ItemCenter::SetMallGoods(const unsigned char* payload, int length) {
    ClearRecordList<MallGoods>(mallGoods);
    if (payload == nullptr || length < 4) return;
    uint32_t count = static_cast<uint32_t>(payload[0]) | (static_cast<uint32_t>(payload[1]) << 8) |
                     (static_cast<uint32_t>(payload[2]) << 16) | (static_cast<uint32_t>(payload[3]) << 24);
    uint32_t fit = static_cast<uint32_t>(length - 4) / sizeof(MallGoods);
    if (count > fit) count = fit;
    for (uint32_t i = 0; i < count; ++i) {
        auto* g = new MallGoods;
        std::memcpy(g, payload + 4 + i * sizeof(MallGoods), sizeof(MallGoods));
        mallGoods->Add(g);
    }
}

void ItemCenter::GetMallItemByType(xnList* out, unsigned char page) const {
    if (out == nullptr) return;
    for (int i = 0; i < mallGoods->nCount; ++i) {
        auto* g = static_cast<MallGoods*>(mallGoods->pItems[i]);
        if (g->page == page) out->Add(g);
    }
}

int ItemCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of the item commands is handled by the client yet: later listeners see them.
    return 0;
}
