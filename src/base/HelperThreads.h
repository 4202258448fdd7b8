#pragma once
// A few threads kept for the life of the process, which the log reader, the log writer and the
// statistics hand work to. Starting a thread costs more than reading a small log, so they are
// started once, on first use, and wait for work between loads.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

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

// Work cut into numbered pieces, made on several threads at once (the calling thread among them)
// and taken in order on the calling thread: at most `slots` pieces are held at a time, each in its
// slot. make(piece, slot, thread) must not throw; it returns false when no piece after this one is
// needed. `thread` is 0 on the calling thread and 1, 2, ... on the others, so that each may keep
// state of its own.
class OrderedWork {
public:
    using Make = std::function<bool(size_t piece, size_t slot, int thread)>;
    OrderedWork(size_t count, int threads, size_t slots, Make make);
    // Stops the other threads and waits for them.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // The slot of the next piece in order, made here or on another thread; npos when all are taken.
    // The piece taken before is given up.
    size_t Next();
    // The number of the piece Next returned last.
    size_t Taken() const { return taken_ - 1; }

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    void Work(int thread);
    bool Claimable() const;
    // Makes piece k on this thread; called and returning with the lock held.
    void MakeOne(std::unique_lock<std::mutex>& lock, int thread);

    const size_t count_;
    Make make_;
    std::mutex mutex_;
    std::condition_variable workCv_, readyCv_;
    std::vector<char> ready_;
    size_t next_ = 0;     // the next piece to make
    size_t taken_ = 0;    // pieces handed to the caller
    size_t released_ = 0; // ... and given up by it
    size_t lastNeeded_ = npos;
    bool stopping_ = false;
    HelperTasks helpers_;
};

// Runs work(k) for every k in [0, count) on up to `threads` threads, the calling thread among
// them; returns when all are done. The exception of the first item that throws is passed on (the
// other items still run).
void ForEachOnThreads(size_t count, int threads, const std::function<void(size_t)>& work);

} // namespace dz
