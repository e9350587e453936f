#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

struct xnList;

// World bosses "boss", third tab of the activity tab group.
class ACBossMenu final : public TabMenuObj {
public:
    ACBossMenu();
    ~ACBossMenu();
    ACBossMenu(const ACBossMenu&) = delete;
    ACBossMenu& operator=(const ACBossMenu&) = delete;

    // Empties the alive list, asks for the living bosses (203/18) and opens.
    void Open(int nEffect) override;
    void Update();
    // The boss id came in a living-bosses answer since the tab opened.
    bool IsAlive(int nId) const;

    int32_t nSelect;
    xnList* pListAlive;  // living boss ids (16-bit values stored as items)
};
