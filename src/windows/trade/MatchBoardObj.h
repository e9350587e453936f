#pragma once
#include <cstdint>
#include <vector>

// One possible move of the board: the tile at column x, row y moved one cell in a direction
// completes a run of three.
struct _tileGroup {
    int32_t x;
    int32_t y;
    uint8_t byDir;  // 0 up (row + 1), 1 down (row - 1), 2 left (column - 1), 3 right (column + 1)
};

// The kinds of the 6 x 6 match-three board without its sprites: cell (c, r) is index c * 6 + r,
// columns left to right, rows bottom to top; kNoKind marks an empty cell and everything off the
// board, and matches nothing.
class MatchBoardObj {
public:
    static constexpr int kSide = 6;
    static constexpr int kCells = kSide * kSide;
    static constexpr int kKinds = 6;
    static constexpr uint8_t kNoKind = 255;

    MatchBoardObj();

    uint8_t _getTileType(int c, int r) const;
    void SetKind(int c, int r, uint8_t byKind);

    // A new grid drawn column by column from the random source (kind = value % 6), a cell
    // drawing again while it would make a run of three with the two below or the two to its left.
    void Fill(int (*pfnRand)());
    // Whether exchanging the two cells makes a run through either of them; the grid is unchanged.
    bool _checkExchange(int c1, int r1, int c2, int r2);
    // Cell indexes of every run of three or more: the columns, then the rows, in scan order; a
    // cell in a column run and a row run is listed twice.
    void _getClainTile(std::vector<int>& cells) const;
    // Appends the moves around the 2 x 2 block whose lower left cell is (c, r); c and r above 4
    // yield nothing. Returns the number appended.
    int _getTileGroup(int c, int r, std::vector<_tileGroup>* pList) const;
    // Whether any block from (0, 0) to (4, 4) yields a move.
    bool HasMove() const;
    bool HasRun() const;

    // Whether the kinds hold three equal neighbours in a row.
    static bool _checkClain(const uint8_t* pKinds, int nCount);

    uint8_t byKind[kCells];
};
