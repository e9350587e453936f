#pragma once
#include <cstdint>

#include "net/PacketListener.h"

class DForm;
class DComponent;
struct xnList;
struct ZPacket;

// The consignment market "jishou2" with the player's own listings "jishou"; a packet
// listener of group 206, built before the friends window.
class NASaleMenu : public PacketListener {
public:
    NASaleMenu();
    ~NASaleMenu() override;

    static constexpr uint8_t kGroup = 206;
    int PacketProcess(ZPacket* pPacket) override;
    void OpenForm();
    void Close();
    void Update();

    DForm* pForm;        // "jishou2"
    DForm* pFormMine;    // "jishou"
    int32_t nPage;
    int32_t nLastPage;
    void* pSelect;       // listing last clicked
    int32_t nProceeds;
    int32_t nMyCount;
    int32_t nKindFilter;
    int32_t nJobFilter;
    int32_t nLvFilter;
    uint8_t byDirty;
};
