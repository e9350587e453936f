/*
 * Runs posted jobs on a fixed set of threads that share one queue. Start must come before Post,
 * and m_lock guards the queue, the thread list and the running flag.
 */
#include "WorkerPool.h"

#include <utility>

// Zero becomes one; with no thread at all, posted jobs would never run.
WorkerPool::WorkerPool(size_t threads) : m_size(threads ? threads : 1) {}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Start() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running) return;
    m_running = true;
    for (size_t i = 0; i < m_size; ++i) m_threads.emplace_back([this] { _run(); });
}

void WorkerPool::Stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_running = false;
        m_jobs.clear();
        // Moved out so the joins happen without m_lock, which each worker needs in order to wake
        // and see the flag.
        threads.swap(m_threads);
    }
    m_changed.notify_all();
    for (std::thread& t : threads) t.join();
}

bool WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_running) return false;
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_one();
    return true;
}

void WorkerPool::_run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait(lock, [this] { return !m_running || !m_jobs.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (!m_running) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs unlocked, so other workers can fetch jobs meanwhile.
        job();
    }
}
