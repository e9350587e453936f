#pragma once
#include <string>
#include <vector>

namespace host {

// Times of the runner's frames (the engine's work of each, without the wait for the next
// one): CPU time of the frame thread and wall time, apart for frames under a loading picture.
class FrameStats {
public:
    static constexpr double kSlowFrameMs = 33.0;  // a frame longer than this misses the 30 per second

    // True when the frame was slow and outside loading. `near` says where the script was
    // (its last step and shot); `startSec` is the frame's start on the monotonic clock, which
    // a profile recorded with that clock can be cut at. A loading frame that began outside
    // loading (the frame that put a loading screen up: a scene switch, a map change) is
    // `switching`: counted under loading, its longest reported apart.
    bool Add(double cpuMs, double wallMs, bool loading, int frame, const std::string& near = std::string(),
             double startSec = 0, bool switching = false);
    // "N frames outside loading (L under a loading picture): CPU median X ms, longest Y ms
    // (frame F); wall median ..., longest ...", then the longest frame that put a loading
    // screen up. Longest means most CPU time throughout: the budget a frame must fit is CPU
    // time, and a busy machine's wall time names the frames the scheduler delayed instead.
    std::string Summary() const;
    double MedianCpuMs() const;
    double LongestCpuMs() const;
    double LongestWallMs() const;
    // The n frames outside loading that took the most CPU time, longest first (the earlier
    // first among equals), one line each: "frame F: C ms CPU, W ms wall, at T s, near N".
    std::vector<std::string> Longest(size_t n) const;

    // Resident memory of this process (VmRSS) and its peak (VmHWM) in MB; -1 when unknown.
    static double ResidentMB();
    static double PeakResidentMB();
    // The anonymous part of the resident memory (RssAnon): the process's own data, without
    // the shared libraries' pages (the JVM, the software renderer).
    static double AnonResidentMB();
    // CPU time of the calling thread, in ms.
    static double ThreadCpuMs();

private:
    struct Frame {
        double cpu, wall;
        int frame;
        double start;
        std::string near;
    };
    std::vector<Frame> m_game;  // outside loading
    int m_loading = 0;
    int m_switching = 0;
    Frame m_longestSwitch{0, 0, 0, 0, std::string()};
};

} // namespace host
