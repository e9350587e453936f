#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

// The lucky wheel: the prize cell of the last spin (or the ten of a ten-spin) the pointer
// runs to, the end of the running spin animation on the game clock, and the spin counters
// that the server keeps in client flag 5. The server chooses every prize. A packet listener
// of group 203, created by the player record in its dispatch place.
class TurntableCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;
    enum Cmd : uint8_t {
        CMD_SPIN = 13,      // client, no data: one spin
        CMD_GIFT = 14,      // client: cumulative gift k i32
        CMD_RESULT = 15,    // prize cell i32 (low byte)
        CMD_SPIN_TEN = 25,  // client, no data: ten spins
        CMD_RESULT_TEN = 26,  // count i32, prize cells u8
    };
    static constexpr int kTen = 10;
    static constexpr uint32_t kSpinMs = 6200;
    static constexpr unsigned short kCounterFlag = 5;

    TurntableCenter();
    ~TurntableCenter() override;

    int PacketProcess(ZPacket* packet) override;

    // Decodes flag 5: total spins (low 16 bits), gifts claimed (bits 16 to 27), spins today
    // (bits 28 to 31, sign kept). The wheel window calls it every frame while open.
    void RefreshFlag();
    // The wheel window's per-frame check: true once, when the running spin's animation has
    // ended (spin end is then cleared and the prize is shown).
    bool CheckSpinEnd();
    void RequestStart();
    void RequestGetTen();
    void RequestForGift(int k);

    uint8_t byTenResult[kTen] = {0};  // cells 1 to 8 of the last ten-spin
    uint8_t byResult = 0;             // the cell the pointer runs to
    uint32_t dwSpinEnd = 0;           // tick the animation ends, 0 = no spin running
    int32_t nTotal = 0;
    int32_t nGifts = 0;               // bit k: cumulative gift k + 1 claimed
    int32_t nToday = 0;
    uint8_t byTenShown = 0;           // the running spin is a ten-spin

private:
    void _start(uint8_t cell);
};
