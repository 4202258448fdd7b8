#pragma once
// A few threads kept for the life of the process, which the log reader, the log writer and the
// statistics hand work to. Starting a thread costs more than reading a small log, so they are
// started once, on first use, and wait for work between loads.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace dz {

// The processors to use: one per processor the system reports, at least 1, at most 8.
int ProcessorCount();

// Tasks handed to the helper threads. Destroying the group waits for every one of them.
class HelperTasks {
public:
    HelperTasks() = default;
    ~HelperTasks() { Wait(); }
    HelperTasks(const HelperTasks&) = delete;
    HelperTasks& operator=(const HelperTasks&) = delete;

    // Runs `task` on a helper thread (it must not throw). The task and what it uses must outlive
    // the group, or Wait().
    void Start(std::function<void()> task);
    // Waits until every task started has returned.
    void Wait();

private:
    friend class HelperPool;
    void Done();

    std::mutex mutex_;
    std::condition_variable done_;
    size_t running_ = 0;
};

// Runs work(k) for every k in [0, count) on up to `threads` threads, the calling thread among
// them; returns when all are done. The exception of the first item that throws is passed on (the
// other items still run).
void ForEachOnThreads(size_t count, int threads, const std::function<void(size_t)>& work);

} // namespace dz
