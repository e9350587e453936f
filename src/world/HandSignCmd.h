#pragma once
#include <cstdint>
#include <vector>

// Recognises straight swipes in eight directions from the points of one touch. Codes, by
// the signs of dx and dy in the caller's coordinates: 1 and 2 mostly horizontal (dx > 0,
// dx <= 0), 3 and 4 mostly vertical (dy <= 0, dy > 0), 5 to 8 the diagonals.
class HandSignCmd {
public:
    HandSignCmd();

    // Adds a point (a new stroke after 800 ms without one) and analyses the stroke:
    // the code of a recognised swipe, else 0.
    int AddPtCheck(int x, int y);
    void ClearPt();

    uint32_t lastTick;
    struct Pt {
        int32_t x;
        int32_t y;
    };
    std::vector<Pt> points;
};

extern HandSignCmd* g_pHandSign;
