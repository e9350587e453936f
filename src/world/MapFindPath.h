#pragma once
#include <cstdint>
#include <vector>

class MapBarrier;
struct xnList;

// One waypoint, map pixels. Lists of waypoints own their points (new / delete).
struct MapPathPoint {
    int x;
    int y;
};

// Path finding on a map's block grid: a breadth-first flood from both ends at once on
// 16-pixel cells, odd waves with 8 neighbours and even waves with 4, traced back through the
// wave labels and thinned to the cell centres where the line of sight breaks.
class MapFindPath {
public:
    // The two sides' labels stay apart only while waves fit below the goal side's base.
    static constexpr int kGoalBase = 10000;
    static constexpr int kMaxWaves = 9998;

    MapFindPath();
    ~MapFindPath();
    MapFindPath(const MapFindPath&) = delete;
    MapFindPath& operator=(const MapFindPath&) = delete;

    // The grid searched from now on (not owned).
    void InitBarrier(MapBarrier* grid);

    // Walker (x1, y1) to target (x2, y2), map pixels. True with the waypoints in walking
    // order in the list (the start excluded, the target or its cell centre last); false with
    // the list untouched when there is no grid or the target is blocked, and with the list
    // empty when no route exists. A walker off the map starts from the nearest cell.
    bool RequestFindPath(int x1, int y1, int x2, int y2, xnList* list);

    // Deletes the points of a waypoint list and empties it.
    static void FreePoints(xnList* list);

    MapBarrier* barrier;  // not owned; none until the first map entry
    xnList* output;       // the waypoint list of the request running, none between requests

private:
    bool Search(int startCol, int startRow, int goalCol, int goalRow);
    void PrepareGrid();
    void ResetVisited();
    bool Trace(int startMeet, int goalMeet);
    void Thin();

    // Work grid with a border of blocked cells, so no neighbour needs a bounds test. m_fresh
    // is the grid before any search.
    std::vector<int32_t> m_labels, m_fresh;
    int m_cols = 0, m_rows = 0, m_pitch = 0;
    const MapBarrier* m_gridOf = nullptr;
    uint32_t m_gridGeneration = 0;
    // Each side's queue of cells in the order they were reached; a wave's front is a slice.
    std::vector<int32_t> m_startQueue, m_goalQueue;
    int m_startTail = 0, m_goalTail = 0;
    std::vector<int32_t> m_route;  // cell indexes, start to goal
};
