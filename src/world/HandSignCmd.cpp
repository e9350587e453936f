/*
 * Turns the points of a touch into a swipe code: points collect until the first and last lie more
 * than 30 apart, then the steps between neighbours vote on the overall direction and the stroke is
 * dropped, recognised or not.
 */
#include "world/HandSignCmd.h"

#include <cstdlib>

#include "core/xnTime.h"

HandSignCmd* g_pHandSign = nullptr;

namespace {

int Code(int dx, int dy, int minLength) {
    int ax = std::abs(dx), ay = std::abs(dy);
    if (ax + ay <= minLength) return 0;
    if (ay < ax / 3) return dx > 0 ? 1 : 2;
    if (ax < ay / 3) return dy <= 0 ? 3 : 4;
    if (dy > 0) return dx < 0 ? 5 : 6;
    return dx < 0 ? 7 : 8;
}

}  // namespace

HandSignCmd::HandSignCmd() : lastTick(0) {}

void HandSignCmd::ClearPt() { points.clear(); }

int HandSignCmd::AddPtCheck(int x, int y) {
    uint32_t now = xnGetTickCount();
    if (uint32_t(now - lastTick) > 800) points.clear();
    points.push_back({x, y});
    lastTick = now;
    const int n = int(points.size());
    if (n < 2) return 0;
    int c = Code(points.back().x - points.front().x, points.back().y - points.front().y, 30);
    if (c == 0) return 0;   // too short: the stroke keeps growing
    int same = 0;
    for (int i = 1; i < n; i++)
        if (Code(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y, 3) == c) same++;
    points.clear();
    // With 7 points n / 3 is 2, so at least 3 of the 6 steps must share the overall code.
    return same > n / 3 ? c : 0;
}
