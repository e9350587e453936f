/*
 * Finds a walking route between two map points: a clear straight line gives a single waypoint,
 * otherwise two floods grow toward each other over a grid of labels until they touch. A label
 * holds both the wave that reached a cell and the side it belongs to. Search runs the floods,
 * Trace follows the labels back to both ends, and Thin writes the waypoints. The label grid is
 * kept between requests, so each search has to undo its marks.
 */
#include "world/MapFindPath.h"

#include <algorithm>

#include "core/xnList.h"
#include "world/MapBarrier.h"

namespace {

const int kCell = MapBarrier::kCellSize;
const int32_t kBlocked = -1;
const int32_t kStartLabel = 1;
const int32_t kGoalLabel = MapFindPath::kGoalBase + 1;

// One side's wave over its front [head, end): unvisited neighbours get the label and join
// the queue; a neighbour of the other side is a meeting, the last one seen in a cell's visit
// counting. Neighbour order: right, left, down, up, then (8 only) up-right, up-left,
// down-right, down-left. Returns true on a meeting with the cell and its meeting neighbour.
template <int Neighbours, bool StartSide>
bool runWave(int32_t* labels, const int* off, const int32_t* queue, int& head, int end, int32_t* tail,
             int& tailCount, int32_t label, int& cellOut, int& meetOut)
{
    // Search passes the same array as queue and tail. New cells land at or past end, so this wave
    // never reads them and they form the next front.
    int t = tailCount;
    while (head < end) {
        const int cell = queue[head++];
        int meet = -1;
        for (int k = 0; k < Neighbours; ++k) {
            const int nb = cell + off[k];
            const int v = labels[nb];
            if (v == 0) {
                labels[nb] = label;
                tail[t++] = nb;
            } else if (StartSide ? v > MapFindPath::kGoalBase : unsigned(v - 1) < unsigned(MapFindPath::kGoalBase - 1)) {
                // The goal side's unsigned test accepts 1 to 9999 in one comparison: a blocked -1
                // becomes a huge number after the subtraction and fails.
                meet = nb;
            }
        }
        if (meet >= 0) {
            // The tail is handed back on a meeting too, because ResetVisited finds the cells to
            // undo through it.
            tailCount = t;
            cellOut = cell;
            meetOut = meet;
            return true;
        }
    }
    tailCount = t;
    return false;
}

} // namespace

MapFindPath::MapFindPath() : barrier(nullptr), output(nullptr) {}

MapFindPath::~MapFindPath() = default;

void MapFindPath::InitBarrier(MapBarrier* grid)
{
    barrier = grid;
    // Another grid could match the old one in address, generation and size, so the comparison in
    // PrepareGrid isn't enough here.
    m_gridOf = nullptr;  // the next search builds its grid afresh
}

void MapFindPath::FreePoints(xnList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->nCount; ++i)
        delete static_cast<MapPathPoint*>(list->pItems[i]);
    list->Clear();
}

bool MapFindPath::RequestFindPath(int x1, int y1, int x2, int y2, xnList* list)
{
    if (!barrier || !list || barrier->GetBlock(x2, y2))
        return false;
    output = list;
    FreePoints(list);
    bool found = false;
    if (!barrier->CheckLineBlock(x1, y1, x2, y2)) {
        // A clear line keeps the exact target pixel; the other branches end on a cell centre.
        list->Add(new MapPathPoint{x2, y2});
        found = true;
    } else if (barrier->bits && barrier->Columns() > 0 && barrier->Rows() > 0) {
        // A line can only be blocked on a loaded grid. A walker beyond the edge (placed
        // there by the server) starts from the nearest cell rather than off the grid.
        const int cols = barrier->Columns(), rows = barrier->Rows();
        // With 16-pixel cells, x1 = -40 gives -2 and is clamped to column 0.
        const int sc = std::clamp(x1 / kCell, 0, cols - 1), sr = std::clamp(y1 / kCell, 0, rows - 1);
        const int gc = x2 / kCell, gr = y2 / kCell;
        // Search needs two different cells: with one, the goal label would overwrite the start
        // label.
        if (sc == gc && sr == gr) {
            list->Add(new MapPathPoint{gc * kCell + kCell / 2, gr * kCell + kCell / 2});
            found = true;
        } else {
            found = Search(sc, sr, gc, gr);
        }
    }
    output = nullptr;
    return found;
}

void MapFindPath::PrepareGrid()
{
    const int cols = barrier->Columns(), rows = barrier->Rows();
    // An unchanged grid is reused as it stands, which works because ResetVisited cleaned it after
    // the last search.
    if (m_gridOf == barrier && m_gridGeneration == barrier->Generation() && m_cols == cols && m_rows == rows)
        return;
    m_gridOf = barrier;
    m_gridGeneration = barrier->Generation();
    m_cols = cols;
    m_rows = rows;
    // One border cell on each side. With 100 columns the pitch is 102, and column 3 of row 2 sits
    // at 3 * 102 + 4 = 310.
    m_pitch = cols + 2;
    m_fresh.assign(size_t(m_pitch) * size_t(rows + 2), kBlocked);
    const int stride = barrier->Stride();
    for (int r = 0; r < rows; ++r) {
        int32_t* out = &m_fresh[size_t(r + 1) * m_pitch + 1];
        const unsigned char* in = barrier->bits + size_t(r) * stride;
        // The leftmost column is the highest bit of its byte: column 10 reads byte 1, shifted
        // right by 5.
        for (int c = 0; c < cols; ++c)
            out[c] = (in[c >> 3] >> (7 - (c & 7))) & 1 ? kBlocked : 0;
    }
    m_labels = m_fresh;
    // A cell is queued once at most, when its label leaves 0, so this size always suffices and the
    // queues needn't grow during a search.
    m_startQueue.resize(size_t(cols) * rows);
    m_goalQueue.resize(size_t(cols) * rows);
}

void MapFindPath::ResetVisited()
{
    // Every labelled cell sits in one of the queues: undoing exactly those leaves the grid
    // fresh for the next search; past a few of them one sweep of the whole grid is cheaper.
    const int visited = m_startTail + m_goalTail;
    // For 10404 cells the full sweep starts at 1301 visited cells.
    if (size_t(visited) * 8 > m_labels.size()) {
        std::copy(m_fresh.begin(), m_fresh.end(), m_labels.begin());
    } else {
        for (int i = 0; i < m_startTail; ++i)
            m_labels[size_t(m_startQueue[i])] = m_fresh[size_t(m_startQueue[i])];
        for (int i = 0; i < m_goalTail; ++i)
            m_labels[size_t(m_goalQueue[i])] = m_fresh[size_t(m_goalQueue[i])];
    }
    m_startTail = m_goalTail = 0;
}

bool MapFindPath::Search(int startCol, int startRow, int goalCol, int goalRow)
{
    PrepareGrid();
    int32_t* labels = m_labels.data();
    const int pitch = m_pitch;
    // The straight steps come first so that the 4-neighbour waves can use the front of the same
    // table.
    const int off[8] = {1, -1, pitch, -pitch, -pitch + 1, -pitch - 1, pitch + 1, pitch - 1};
    const int start = (startRow + 1) * pitch + startCol + 1;
    const int goal = (goalRow + 1) * pitch + goalCol + 1;

    // The start may itself be a blocked cell. That's why ResetVisited copies from m_fresh instead
    // of writing 0.
    labels[start] = kStartLabel;
    labels[goal] = kGoalLabel;
    m_startQueue[0] = start;
    m_goalQueue[0] = goal;
    m_startTail = m_goalTail = 1;
    int startHead = 0, startEnd = 1, goalHead = 0, goalEnd = 1;
    int startMeet = -1, goalMeet = -1;
    bool met = false;
    int32_t* sq = m_startQueue.data();
    int32_t* gq = m_goalQueue.data();

    for (int wave = 1; !met; ++wave) {
        // An empty front means that side is walled in, so no route exists. The last permitted
        // wave, 9998, writes start label 9999, still below the goal base.
        if (startHead == startEnd || goalHead == goalEnd || wave > kMaxWaves)
            break;
        const int32_t startLabel = wave + 1, goalLabel = kGoalBase + wave + 1;
        int cell = -1, meet = -1;
        // Alternating 8 and 4 neighbours keeps diagonals from being as cheap as straight steps: on
        // open ground four waves reach 4 cells straight but only 3 diagonally.
        if (wave & 1)
            met = runWave<8, true>(labels, off, sq, startHead, startEnd, sq, m_startTail, startLabel, cell, meet);
        else
            met = runWave<4, true>(labels, off, sq, startHead, startEnd, sq, m_startTail, startLabel, cell, meet);
        if (met) {
            startMeet = cell;
            goalMeet = meet;
            break;
        }
        if (wave & 1)
            met = runWave<8, false>(labels, off, gq, goalHead, goalEnd, gq, m_goalTail, goalLabel, cell, meet);
        else
            met = runWave<4, false>(labels, off, gq, goalHead, goalEnd, gq, m_goalTail, goalLabel, cell, meet);
        if (met) {
            // In the goal side's turn the visited cell is its own and the neighbour belongs to the
            // start side, so the two swap places.
            startMeet = meet;
            goalMeet = cell;
            break;
        }
        // The heads have reached the old ends, so moving the ends to the tails makes the newly
        // labelled cells the next fronts.
        startEnd = m_startTail;
        goalEnd = m_goalTail;
    }

    // Trace reads the labels and must run before the reset; Thin needs only m_route.
    bool found = met && Trace(startMeet, goalMeet);
    ResetVisited();
    if (found)
        Thin();
    return found;
}

bool MapFindPath::Trace(int startMeet, int goalMeet)
{
    const int32_t* labels = m_labels.data();
    const int p = m_pitch;
    // Left, right, down, up, up-left, up-right, down-left, down-right.
    const int off[8] = {-1, 1, p, -p, -p - 1, -p + 1, p - 1, p + 1};
    auto previous = [&](int cell) {
        // Both loops stop at their end cell before calling this, so the wanted label is at least 1
        // and can't match a free or blocked cell. Straight neighbours are tried before diagonal
        // ones.
        const int want = labels[cell] - 1;
        for (int k = 0; k < 8; ++k)
            if (labels[cell + off[k]] == want)
                return cell + off[k];
        return -1;
    };
    m_route.clear();
    for (int cell = startMeet; cell >= 0;) {
        m_route.push_back(cell);
        if (labels[cell] - 1 <= 0)
            break;
        cell = previous(cell);
        if (cell < 0)
            return false;
    }
    // The first half was collected from the meeting back to the start, such as labels 4, 3, 2, 1,
    // and is turned round before the goal half is appended.
    std::reverse(m_route.begin(), m_route.end());
    for (int cell = goalMeet; cell >= 0;) {
        m_route.push_back(cell);
        if (labels[cell] - 1 <= kGoalBase)
            break;
        cell = previous(cell);
        if (cell < 0)
            return false;
    }
    return true;
}

void MapFindPath::Thin()
{
    auto centre = [&](int cell, int& x, int& y) {
        // Undoes the border offset: index 310 at pitch 102 is column 3, row 2, whose centre is
        // (56, 40) with 16-pixel cells.
        x = (cell % m_pitch - 1) * kCell + kCell / 2;
        y = (cell / m_pitch - 1) * kCell + kCell / 2;
    };
    int ax, ay;
    centre(m_route.front(), ax, ay);
    for (size_t i = 1; i + 1 < m_route.size(); ++i) {
        int cx, cy;
        centre(m_route[i], cx, cy);
        // Sight is tested from the last cell kept. The cell where it breaks becomes a waypoint and
        // the next viewpoint.
        if (barrier->CheckLineBlock(ax, ay, cx, cy)) {
            output->Add(new MapPathPoint{cx, cy});
            ax = cx;
            ay = cy;
        }
    }
    int gx, gy;
    centre(m_route.back(), gx, gy);
    output->Add(new MapPathPoint{gx, gy});
}
