/*
 * Keeps the grid of kinds and answers the questions of the match-three game on it: which cells
 * form runs, whether an exchange would form one and whether a move is left. The scans read through
 * _getTileType, which gives kNoKind off the board, so they may reach past an edge without checks
 * of their own. _getClainTile gathers runs line by line through CollectLine, HasRun asks whether
 * it found one, and HasMove walks the 2 x 2 blocks of _getTileGroup.
 */
#include "windows/trade/MatchBoardObj.h"

#include <algorithm>
#include <cstring>

namespace {

enum { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// One line of the clear scan: groups of one or two equal kinds are dropped again.
void CollectLine(const MatchBoardObj& board, bool column, int line, std::vector<int>& cells) {
    // Cells are appended as they are met, and a group that ends with one or two members is cut off
    // the end again. The kinds 2 2 5 5 5 1 leave just the three cells of kind 5.
    uint8_t last = MatchBoardObj::kNoKind;
    int count = 0;
    auto dropShort = [&]() {
        if (count == 1 || count == 2) cells.resize(cells.size() - size_t(count));
    };
    for (int i = 0; i < MatchBoardObj::kSide; ++i) {
        const int c = column ? line : i, r = column ? i : line;
        const uint8_t kind = board._getTileType(c, r);
        if (kind == MatchBoardObj::kNoKind) {
            dropShort();
            last = kind;
            count = 0;
            continue;
        }
        if (kind == last) {
            ++count;
        } else {
            dropShort();
            last = kind;
            count = 1;
        }
        cells.push_back(c * MatchBoardObj::kSide + r);
    }
    // The edge of the board ends the last group, which no later cell would close.
    dropShort();
}

}  // namespace

MatchBoardObj::MatchBoardObj() { std::memset(byKind, kNoKind, sizeof byKind); }

uint8_t MatchBoardObj::_getTileType(int c, int r) const {
    if (c < 0 || c >= kSide || r < 0 || r >= kSide) return kNoKind;
    return byKind[c * kSide + r];
}

void MatchBoardObj::SetKind(int c, int r, uint8_t kind) {
    if (c < 0 || c >= kSide || r < 0 || r >= kSide) return;
    byKind[c * kSide + r] = kind;
}

void MatchBoardObj::Fill(int (*pfnRand)()) {
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            for (;;) {
                // The cast to unsigned keeps the remainder in 0 to 5 even for a negative random
                // value.
                const uint8_t kind = uint8_t(unsigned(pfnRand()) % kKinds);
                SetKind(c, r, kind);
                // Only cells already drawn are looked at. The two checks rule out at most two of
                // the six kinds, so a varying source soon gives one that fits.
                if (r >= 2 && _getTileType(c, r - 1) == kind && _getTileType(c, r - 2) == kind) continue;
                if (c >= 2 && _getTileType(c - 1, r) == kind && _getTileType(c - 2, r) == kind) continue;
                break;
            }
        }
    }
}

bool MatchBoardObj::_checkClain(const uint8_t* kinds, int count) {
    uint8_t last = kNoKind;
    int run = 1;
    for (int i = 0; i < count; ++i) {
        if (kinds[i] == last && kinds[i] != kNoKind) {
            if (++run == 3) return true;
        } else {
            last = kinds[i];
            run = 1;
        }
    }
    return false;
}

bool MatchBoardObj::_checkExchange(int c1, int r1, int c2, int r2) {
    if (_getTileType(c1, r1) == kNoKind || _getTileType(c2, r2) == kNoKind) return false;
    std::swap(byKind[c1 * kSide + r1], byKind[c2 * kSide + r2]);
    auto window = [this](int c, int r, bool row) {
        uint8_t kinds[5];
        int n = 0;
        // Any three neighbours among these five include the middle cell, so a run found here
        // passes through the exchanged tile. Cells off the board are cut only at the ends, which
        // keeps the rest adjacent.
        for (int d = -2; d <= 2; ++d) {
            const int cc = row ? c + d : c, rr = row ? r : r + d;
            if (cc < 0 || cc >= kSide || rr < 0 || rr >= kSide) continue;
            kinds[n++] = _getTileType(cc, rr);
        }
        return _checkClain(kinds, n);
    };
    const bool run = window(c1, r1, true) || window(c1, r1, false) || window(c2, r2, true) || window(c2, r2, false);
    std::swap(byKind[c1 * kSide + r1], byKind[c2 * kSide + r2]);
    return run;
}

void MatchBoardObj::_getClainTile(std::vector<int>& cells) const {
    for (int c = 0; c < kSide; ++c) CollectLine(*this, true, c, cells);
    for (int r = 0; r < kSide; ++r) CollectLine(*this, false, r, cells);
}

int MatchBoardObj::_getTileGroup(int c, int r, std::vector<_tileGroup>* list) const {
    if (c < 0 || r < 0 || c > kSide - 2 || r > kSide - 2) return 0;
    const int bx[4] = {c, c + 1, c, c + 1}, by[4] = {r, r, r + 1, r + 1};
    int added = 0;
    auto test = [&](uint8_t kind, int cx, int cy, int tx, int ty, uint8_t dir) {
        // The kind is never kNoKind here, so a neighbour off the board cannot match. (cx, cy)
        // holds the third tile and (tx, ty) is the tile that moves; for straight pairs they are
        // the same.
        if (_getTileType(cx, cy) != kind) return;
        if (list) list->push_back(_tileGroup{tx, ty, dir});
        ++added;
    };
    static const int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& pair : kPairs) {
        const int i = pair[0], j = pair[1];
        const uint8_t k = _getTileType(bx[i], by[i]);
        if (k == kNoKind || k != _getTileType(bx[j], by[j])) continue;
        if (bx[i] == bx[j]) {  // one column, rows r and r + 1
            const int x = bx[i];
            // With equal tiles at rows 2 and 3, a match at (x - 1, 4) moves right into (x, 4) and
            // completes rows 2 to 4.
            test(k, x - 1, r + 2, x - 1, r + 2, kRight);
            test(k, x, r + 3, x, r + 3, kDown);
            test(k, x + 1, r + 2, x + 1, r + 2, kLeft);
            test(k, x - 1, r - 1, x - 1, r - 1, kRight);
            test(k, x, r - 2, x, r - 2, kUp);
            test(k, x + 1, r - 1, x + 1, r - 1, kLeft);
        } else if (by[i] == by[j]) {  // one row, columns c and c + 1
            const int y = by[i];
            test(k, c - 1, y - 1, c - 1, y - 1, kUp);
            test(k, c - 2, y, c - 2, y, kRight);
            test(k, c - 1, y + 1, c - 1, y + 1, kDown);
            test(k, c + 2, y - 1, c + 2, y - 1, kUp);
            test(k, c + 3, y, c + 3, y, kLeft);
            test(k, c + 2, y + 1, c + 2, y + 1, kDown);
        } else if (i == 1) {  // (c + 1, r) and (c, r + 1)
            // For a diagonal pair the third tile stays and one of the pair moves: with (c - 1, r)
            // equal, (c, r + 1) drops to (c, r) and fills the row from c - 1 to c + 1.
            test(k, c - 1, r, c, r + 1, kDown);
            test(k, c, r - 1, c + 1, r, kLeft);
            test(k, c + 2, r + 1, c + 1, r, kUp);
            test(k, c + 1, r + 2, c, r + 1, kRight);
        } else {  // (c, r) and (c + 1, r + 1)
            test(k, c - 1, r + 1, c, r, kUp);
            test(k, c, r + 2, c + 1, r + 1, kLeft);
            test(k, c + 1, r - 1, c, r, kRight);
            test(k, c + 2, r, c + 1, r + 1, kDown);
        }
    }
    return added;
}

bool MatchBoardObj::HasMove() const {
    for (int c = 0; c <= kSide - 2; ++c)
        for (int r = 0; r <= kSide - 2; ++r)
            if (_getTileGroup(c, r, nullptr) > 0) return true;
    return false;
}

bool MatchBoardObj::HasRun() const {
    std::vector<int> cells;
    _getClainTile(cells);
    return !cells.empty();
}
