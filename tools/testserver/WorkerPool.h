#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads for the slow part of requests (password hashing), so that a line's own
// thread only reads, dispatches and writes. Jobs start in the order they were posted.
class WorkerPool {
public:
    explicit WorkerPool(size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Start();
    // Jobs not begun are dropped, running ones finish; then the threads end.
    void Stop();
    // False (the job dropped) when the pool is not running.
    bool Post(std::function<void()> job);

private:
    void _run();

    const size_t m_size;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_running = false;
};
