#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Times are compared with this slack so that frame steps summed in floating point
// (30 steps of 1/30 s) land on the whole second they add up to.
constexpr double kTimeEpsilon = 1e-4;

// Per-frame callbacks for any target (a node or a plain object, keyed by its address).
// Each frame: update callbacks in priority order (lower first, then in order of
// scheduling), then interval callbacks in order of scheduling. Callbacks may schedule
// and unschedule anything, themselves included, and may destroy their targets: an entry
// removed during a pass is skipped at once and freed after the pass; an entry added
// during a pass first runs on the next frame. Frame thread only.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update callback per target; scheduling again replaces the callback and priority.
    // `paused` applies when the target is new to the scheduler.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // Runs `callback` every `interval` seconds (0 = every frame); with a `delay` the first
    // call comes after the delay instead. It runs `repeat` more times after the first call (kRepeatForever = until
    // unscheduled). The key names the callback within its target; scheduling an existing
    // key again only changes its interval. dt is the time since the previous call.
    void schedule(Callback callback, void* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.f, bool paused = false);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales dt for every callback (1 = real time).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    void update(float dt);

private:
    struct TargetState {
        bool paused = false;
    };
    struct UpdateEntry {
        void* target;
        int priority;
        uint64_t order;
        Callback callback;
        bool removed = false;
    };
    struct TimerEntry {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        double elapsed = 0.0;
        unsigned repeat;
        unsigned fired = 0;
        bool removed = false;
    };

    TargetState& stateFor(void* target, bool paused);
    bool isPausedNow(void* target) const;
    UpdateEntry* findUpdate(void* target) const;
    TimerEntry* findTimer(const std::string& key, void* target) const;
    void purge();

    std::vector<std::unique_ptr<UpdateEntry>> m_updates;  // sorted by (priority, order)
    std::vector<std::unique_ptr<TimerEntry>> m_timers;
    std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;
    std::vector<std::unique_ptr<TimerEntry>> m_pendingTimers;
    std::unordered_map<void*, TargetState> m_targets;
    uint64_t m_order = 0;
    float m_timeScale = 1.f;
    bool m_updating = false;
};

} // namespace engine
