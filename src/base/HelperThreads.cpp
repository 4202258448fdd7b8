/*
 * Runs work on a pool of helper threads that grows only when needed. HelperPool keeps one queue of
 * tasks, each tagged with the HelperTasks group that posted it, and its threads report each
 * finished task to that group. HelperTasks counts its running tasks; Wait first runs the group's
 * still-queued tasks on the calling thread, so a group finishes even when no thread could be
 * started. OrderedWork makes items into a ring of slots that Next hands out in index order.
 * ForEachOnThreads shares indices through an atomic counter.
 */
#include "base/HelperThreads.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace dz {

namespace {

constexpr unsigned kMaxProcessors = 8;

} // namespace

int ProcessorCount() {
    // Computed once; hardware_concurrency may return 0 when unknown, so the value is clamped to
    // 1..8.
    static const int count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxProcessors));
    return count;
}

HelperPool::HelperPool(int maxThreads, ThreadStart start)
    : maxThreads_(static_cast<size_t>(std::max(maxThreads, 0))), start_(std::move(start)) {
    if (!start_) start_ = [](std::function<void()> serve) { return std::thread(std::move(serve)); };
    // A started thread always finds its place: a joinable std::thread must never be dropped.
    threads_.reserve(maxThreads_);
}

HelperPool::~HelperPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

HelperPool& HelperPool::Shared() {
    // One fewer than the processors, at least one, because the thread calling Wait, Next or
    // ForEachOnThreads works too.
    static HelperPool pool(std::max(ProcessorCount() - 1, 1));
    return pool;
}

void HelperPool::Post(std::function<void()> task, HelperTasks& group) {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(task), &group);
    // free_ counts started threads that are not running a task: with 2 free threads and 3 queued
    // tasks, a third thread starts if maxThreads_ allows.
    if (free_ < queue_.size() && threads_.size() < maxThreads_) {
        try {
            threads_.push_back(start_([this] { Serve(); }));
            ++free_;
        } catch (const std::exception&) {
            // No thread now (a limit on threads or memory): the task waits for a thread that has
            // one, or for its group's Wait.
        }
    }
    wake_.notify_one();
}

std::function<void()> HelperPool::TakeWaiting(const HelperTasks& group) {
    std::lock_guard lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->second != &group) continue;
        std::function<void()> task = std::move(it->first);
        queue_.erase(it);
        return task;
    }
    // Returns an empty function when none of the group's tasks is still queued, which ends Wait's
    // loop.
    return {};
}

void HelperPool::Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // The queue can be empty here only once stopping_ is set, so tasks already queued still
        // run before the threads exit.
        if (queue_.empty()) break;
        auto [task, group] = std::move(queue_.front());
        queue_.pop_front();
        --free_;
        lock.unlock();
        task();
        lock.lock();
        // Free before the group hears of it, so that work started next finds this thread.
        ++free_;
        lock.unlock();
        group->Done();
        lock.lock();
    }
}

void HelperTasks::Start(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    pool_.Post(std::move(task), *this);
}

void HelperTasks::Done() {
    std::lock_guard lock(mutex_);
    if (--running_ == 0) done_.notify_all();
}

void HelperTasks::Wait() {
    while (std::function<void()> task = pool_.TakeWaiting(*this)) {
        task();
        Done();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
}

OrderedWork::OrderedWork(size_t count, int threads, size_t slots, Make make, HelperPool& pool)
    : count_(count), make_(std::move(make)), ready_(std::max<size_t>(slots, 1), 0), helpers_(pool) {
    // The caller works as thread 0 through Next, so helpers number min(threads, count) - 1:
    // threads 4 and count 2 start one helper, numbered 1.
    const auto helpers = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), std::max<size_t>(count, 1)) - 1;
    for (size_t t = 1; t <= helpers; ++t) helpers_.Start([this, t] { Work(static_cast<int>(t)); });
}

OrderedWork::~OrderedWork() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workCv_.notify_all();
    helpers_.Wait();
}

bool OrderedWork::Claimable() const {
    // With 4 slots and 3 indices released, indices up to 6 may be made; none past lastNeeded_ or
    // count_.
    return next_ < count_ && (lastNeeded_ == npos || next_ <= lastNeeded_) && next_ < released_ + ready_.size();
}

void OrderedWork::MakeOne(std::unique_lock<std::mutex>& lock, int thread) {
    const size_t k = next_++;
    lock.unlock();
    const bool more = make_(k, k % ready_.size(), thread);
    lock.lock();
    ready_[k % ready_.size()] = 1;
    // A producer returning false makes k the last index Next hands out.
    if (!more) lastNeeded_ = std::min(lastNeeded_, k);
}

void OrderedWork::Work(int thread) {
    std::unique_lock lock(mutex_);
    while (true) {
        workCv_.wait(lock, [&] { return stopping_ || Claimable(); });
        if (stopping_) return;
        MakeOne(lock, thread);
        readyCv_.notify_one();
    }
}

size_t OrderedWork::Next() {
    std::unique_lock lock(mutex_);
    // The slot returned by the previous call is freed only now, so the caller may use it until it
    // calls Next again.
    if (taken_ > released_) {
        ready_[released_ % ready_.size()] = 0;
        ++released_;
        workCv_.notify_all();
    }
    while (true) {
        if (taken_ >= count_ || (lastNeeded_ != npos && taken_ > lastNeeded_)) return npos;
        const size_t slot = taken_ % ready_.size();
        if (ready_[slot]) {
            ++taken_;
            return slot;
        }
        // Instead of only waiting, the caller makes the next claimable item itself.
        if (Claimable()) {
            MakeOne(lock, 0);
            continue;
        }
        readyCv_.wait(lock);
    }
}

void ForEachOnThreads(size_t count, int threads, const std::function<void(size_t)>& work, HelperPool& pool) {
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    size_t errorAt = count;
    auto run = [&] {
        for (size_t k; (k = next.fetch_add(1)) < count;) {
            try {
                work(k);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                // Keeps the exception of the lowest index, so the one rethrown does not depend on
                // timing; the other indices still run.
                if (k < errorAt) {
                    errorAt = k;
                    error = std::current_exception();
                }
            }
        }
    };
    {
        HelperTasks helpers(pool);
        // The caller runs too: count 10 with threads 4 starts 3 helpers, and count 0 starts none.
        const size_t extra = std::min(count, static_cast<size_t>(std::max(threads, 1))) - (count > 0 ? 1 : 0);
        for (size_t t = 0; t < extra; ++t) helpers.Start(run);
        run();
    }
    if (error) std::rethrow_exception(error);
}

} // namespace dz
