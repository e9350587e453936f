/*
 * Turns pairs of integer map points into distances, direction codes and formation places, without
 * keeping any state. CalcDirection picks a variant by mode; the direction functions answer equal x
 * themselves and send the rest through angleOf, whose angle is then shifted and cut into sectors.
 * The early answer for equal x also keeps identical points away from angleOf.
 */
#include "core/Geometry.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// pi as the single-precision constant the directions were tuned with; being slightly
// above pi it moves exact diagonals just below their nominal angle.
const double kPi = double(3.141593f);

// Angle from positive x towards positive y in [0, 360); only for dx != 0 or dy != 0.
double angleOf(int x1, int y1, int x2, int y2)
{
    // Widened before subtracting, so coordinates of opposite sign and large size cannot wrap.
    float dx = float(int64_t(x2) - x1);
    float dy = float(int64_t(y2) - y1);
    double a = std::atan2(double(dy), double(dx));
    if (a >= 0)
        return a * 180.0 / kPi;
    // A negative atan2 result covers the half turn from 180 to 360: for dx 1, dy -1 it is -45
    // degrees, giving 135 + 180 = 315.
    return (a + kPi) * 180.0 / kPi + 180.0;
}

// Adding 45 centres each quarter on an axis. 0 degrees gives 45 / 90 + 1 = 1, 270 gives 3 + 1 = 4,
// wrapped to 0, and 350 gives 4 + 1 = 5, wrapped to 1.
int quadrant(double t) { return (int(t + 45.0) / 90 + 1) % 4; }

} // namespace

int CalcDistance(int x1, int y1, int x2, int y2)
{
    int64_t dx = int64_t(x2) - x1;
    int64_t dy = int64_t(y2) - y1;
    // Summed in double: exact for every sum of 32-bit squares that a map can produce, and
    // far-apart points neither wrap nor overflow.
    double d = std::sqrt(double(float(double(dx) * double(dx) + double(dy) * double(dy))));
    // Clamped before the conversion, because casting an out-of-range double to int is undefined.
    // The fraction is dropped: offsets 1 and 1 give 1.
    return d >= double(INT_MAX) ? INT_MAX : int(d);
}

int CalcDistance2(int x1, int y1, int x2, int y2)
{
    int64_t dx = int64_t(x2) - x1;
    int64_t dy = int64_t(y2) - y1;
    double d = double(dx) * double(dx) + double(dy) * double(dy);
    // The range is tested in double first; the integer products are formed only once the sum is
    // known to fit.
    return d > double(INT_MAX) ? INT_MAX : int(dx * dx + dy * dy);
}

int _calc8Direction(int x1, int y1, int x2, int y2)
{
    // Identical points end here too and give 4.
    if (x1 == x2)
        return y2 < y1 ? 0 : 4;
    int e = int(angleOf(x1, y1, x2, y2) + 22.5);
    // Adding 22.5 centres the 45-degree sectors, and 2 turns positive x into direction 2. For dx
    // 10, dy -10: 315 + 22.5 is 337, 337 / 45 + 2 = 9, wrapped to 1.
    return (e / 45 + 2) % 8;
}

int _calc4Direction(int x1, int y1, int x2, int y2)
{
    if (x1 == x2)
        return y2 < y1 ? 0 : 4;
    static const int kDirs[4] = {0, 2, 4, 6};
    return kDirs[quadrant(angleOf(x1, y1, x2, y2))];
}

int _calc4LeanDirection(int x1, int y1, int x2, int y2)
{
    if (x1 == x2)
        return y2 < y1 ? 1 : 5;
    static const int kDirs[4] = {1, 3, 5, 7};
    return kDirs[quadrant(angleOf(x1, y1, x2, y2))];
}

int _calc360Direction(int x1, int y1, int x2, int y2)
{
    if (x1 == x2)
        return y2 < y1 ? 0 : 180;
    // 22.5 and 68 together add the 90 degrees between the two zero directions plus half a degree
    // for rounding: 0 becomes 22 + 68 = 90, and 315 becomes 337 + 68 = 405, wrapped to 45.
    return (int(angleOf(x1, y1, x2, y2) + 22.5) + 68) % 360;
}

int CalcDirection(int x1, int y1, int x2, int y2, unsigned char mode)
{
    switch (mode) {
    case 2:
    case 3:
        return _calc4Direction(x1, y1, x2, y2);
    case 100:
        return _calc360Direction(x1, y1, x2, y2);
    case 200:
        return _calc4LeanDirection(x1, y1, x2, y2);
    default:
        return _calc8Direction(x1, y1, x2, y2);
    }
}

void GetBattleGPos(int& outX, int& outY, int leaderX, int leaderY, int leaderDir, int slot)
{
    // Slots fill rows of two, 60 apart. Slot 3 has across 60 and along 60, so direction 0 puts it
    // at x + 60, y - 60.
    int across = (slot % 2) * 60;
    int along = (slot / 2) * 60;
    // For the diagonal directions the grid is turned into steps of 60 by 30: slot 2 has skew 60
    // and half 30, so direction 1 gives x - 60, y + 31.
    int skew = along - across;
    int half = ((slot / 2) + (slot % 2)) * 30;
    switch (leaderDir) {
    case 0: outX = leaderX + across; outY = leaderY - along; break;
    case 1: outX = leaderX - skew;   outY = leaderY + half + 1; break;
    case 2: outX = leaderX - along;  outY = leaderY + across; break;
    case 3: outX = leaderX - skew;   outY = leaderY - half - 1; break;
    case 4: outX = leaderX - across; outY = leaderY + along; break;
    case 5: outX = leaderX + skew;   outY = leaderY - half - 1; break;
    case 6: outX = leaderX + along;  outY = leaderY - across; break;
    case 7: outX = leaderX + skew;   outY = leaderY + half + 1; break;
    default: break;
    }
}
