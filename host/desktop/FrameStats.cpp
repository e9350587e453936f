/*
 * Keeps a record of what frames cost and turns it into medians, maxima and report lines. Add
 * stores a frame outside loading whole in m_game; a loading frame is only counted, apart from the
 * costliest switching one. The reports work m_game out afresh at each call and change nothing, so
 * they can be asked for midway through a run. The memory and thread clock readings stand apart
 * from that record.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace host {

namespace {

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 4, 1, 3, 2 gives 2.5. No values give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double statusMB(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double mb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        // The colon must follow the key at once, so a key that merely begins a longer name does
        // not match. "VmRSS:   20480 kB" gives 20.0.
        if (std::strncmp(line, key, n) == 0 && std::sscanf(line + n, ": %ld", &kb) == 1) {
            mb = double(kb) / 1024.0;
            break;
        }
    }
    std::fclose(f);
    return mb;
}

} // namespace

bool FrameStats::Add(double cpuMs, double wallMs, bool loading, int frame, const std::string& near,
                     double startSec, bool switching) {
    if (loading) {
        ++m_loading;
        if (switching) {
            ++m_switching;
            // The count is already raised here, so 1 means the first switch, which replaces the
            // zeroed record even at 0 ms CPU. Between equals the earlier stays.
            if (m_switching == 1 || cpuMs > m_longestSwitch.cpu) m_longestSwitch = {cpuMs, wallMs, frame, startSec, near};
        }
        return false;
    }
    m_game.push_back({cpuMs, wallMs, frame, startSec, near});
    return wallMs > kSlowFrameMs;
}

double FrameStats::MedianCpuMs() const {
    std::vector<double> v;
    for (const Frame& f : m_game) v.push_back(f.cpu);
    return median(v);
}

double FrameStats::LongestCpuMs() const {
    double m = 0;
    for (const Frame& f : m_game) m = std::max(m, f.cpu);
    return m;
}

double FrameStats::LongestWallMs() const {
    double m = 0;
    for (const Frame& f : m_game) m = std::max(m, f.wall);
    return m;
}

std::vector<std::string> FrameStats::Longest(size_t n) const {
    // Pointers spare copying each frame's text; they hold because m_game does not change during
    // the call.
    std::vector<const Frame*> order;
    for (const Frame& f : m_game) order.push_back(&f);
    // Frames are recorded in order, so a stable sort keeps the earlier of equals first.
    std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) { return a->cpu > b->cpu; });
    n = std::min(n, order.size());
    std::vector<std::string> lines;
    for (size_t i = 0; i < n; ++i) {
        const Frame& f = *order[i];
        char text[128];
        std::snprintf(text, sizeof text, "frame %d: %.1f ms CPU, %.1f ms wall, at %.3f s", f.frame, f.cpu, f.wall,
                      f.start);
        lines.push_back(f.near.empty() ? std::string(text) : std::string(text) + ", near " + f.near);
    }
    return lines;
}

std::string FrameStats::Summary() const {
    std::vector<double> cpu, wall;
    const Frame* longest = nullptr;
    for (const Frame& f : m_game) {
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
        // The strict comparison names the earliest of equal frames. The longest wall time in the
        // text may belong to another frame than this one.
        if (!longest || f.cpu > longest->cpu) longest = &f;
    }
    char text[384];
    std::snprintf(text, sizeof text,
                  "%zu frames outside loading (%d under a loading picture): CPU median %.2f ms, longest %.2f ms "
                  "(frame %d); wall median %.2f ms, longest %.2f ms",
                  m_game.size(), m_loading, median(cpu), longest ? longest->cpu : 0.0, longest ? longest->frame : 0,
                  median(wall), LongestWallMs());
    std::string summary = text;
    if (m_switching) {
        std::snprintf(text, sizeof text,
                      "; %d of them put one up, the longest %.1f ms CPU, %.1f ms wall (frame %d at %.3f s)", m_switching,
                      m_longestSwitch.cpu, m_longestSwitch.wall, m_longestSwitch.frame, m_longestSwitch.start);
        summary += text;
    }
    return summary;
}

double FrameStats::ResidentMB() { return statusMB("VmRSS"); }
double FrameStats::PeakResidentMB() { return statusMB("VmHWM"); }
double FrameStats::AnonResidentMB() { return statusMB("RssAnon"); }

// Counts the calling thread alone, so a frame's cost is the difference of two calls on the same
// thread.
double FrameStats::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace host
