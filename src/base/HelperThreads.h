#pragma once
// A few threads kept for the life of the process, which the log reader, the log writer and the
// statistics hand work to. Starting a thread costs more than reading a small log, so they are
// started once, on first use, and wait for work between loads.
//
// No work depends on a helper thread: when a thread cannot be started (a limit on threads or on
// memory), the work goes on with the threads there are, down to the calling thread alone, which
// takes back whatever of its tasks no thread has begun when it waits for them.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace dz {

// The processors to use: one per processor the system reports, at least 1, at most 8.
int ProcessorCount();

class HelperTasks;

// The threads and their queue. Threads are added as tasks wait, up to `maxThreads`; they stay
// until the pool is destroyed.
class HelperPool {
public:
    // Starts a thread that runs `serve`, as std::thread does: std::system_error when it cannot.
    using ThreadStart = std::function<std::thread(std::function<void()> serve)>;

    explicit HelperPool(int maxThreads, ThreadStart start = {});
    ~HelperPool();
    HelperPool(const HelperPool&) = delete;
    HelperPool& operator=(const HelperPool&) = delete;

    // The pool of the process: up to one thread per processor but the calling one (at least one).
    static HelperPool& Shared();

private:
    friend class HelperTasks;
    void Post(std::function<void()> task, HelperTasks& group);
    // A task of `group` that no thread has begun, taken out of the queue; empty when there is none.
    std::function<void()> TakeWaiting(const HelperTasks& group);
    void Serve();

    const size_t maxThreads_;
    ThreadStart start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::function<void()>, HelperTasks*>> queue_;
    std::vector<std::thread> threads_;
    size_t free_ = 0; // threads started and not busy with a task
    bool stopping_ = false;
};

// Tasks handed to the helper threads. Destroying the group waits for every one of them.
class HelperTasks {
public:
    explicit HelperTasks(HelperPool& pool = HelperPool::Shared()) : pool_(pool) {}
    ~HelperTasks() { Wait(); }
    HelperTasks(const HelperTasks&) = delete;
    HelperTasks& operator=(const HelperTasks&) = delete;

    // Hands `task` to a helper thread (it must not throw). The task and what it uses must outlive
    // the group, or Wait(). A task no thread has begun by then runs in Wait().
    void Start(std::function<void()> task);
    // Runs the tasks no thread has begun, then waits until every task started has returned.
    void Wait();

private:
    friend class HelperPool;
    void Done();

    HelperPool& pool_;
    std::mutex mutex_;
    std::condition_variable done_;
    size_t running_ = 0;
};

// Work cut into numbered pieces, made on several threads at once (the calling thread among them)
// and taken in order on the calling thread: at most `slots` pieces are held at a time, each in its
// slot. make(piece, slot, thread) must not throw; it returns false when no piece after this one is
// needed. `thread` is 0 on the calling thread and 1, 2, ... on the others, so that each may keep
// state of its own. The calling thread makes every piece no other thread takes, so the work ends
// whatever number of helper threads could be started.
class OrderedWork {
public:
    using Make = std::function<bool(size_t piece, size_t slot, int thread)>;
    OrderedWork(size_t count, int threads, size_t slots, Make make, HelperPool& pool = HelperPool::Shared());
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
void ForEachOnThreads(size_t count, int threads, const std::function<void(size_t)>& work,
                      HelperPool& pool = HelperPool::Shared());

} // namespace dz
