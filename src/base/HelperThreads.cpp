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

// The threads and their queue. Threads are added as tasks wait, up to the processors less the
// calling thread; they stay until the process ends.
class HelperPool {
public:
    static HelperPool& Instance() {
        static HelperPool pool;
        return pool;
    }

    ~HelperPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    // False when no thread can take it (none could be started).
    bool Post(std::function<void()> task, HelperTasks& group) {
        std::lock_guard lock(mutex_);
        if (idle_ <= queue_.size() && threads_.size() < static_cast<size_t>(std::max(ProcessorCount() - 1, 1))) {
            try {
                threads_.emplace_back([this] { Serve(); });
                ++idle_;
            } catch (const std::system_error&) {
                if (threads_.empty()) return false;
            }
        }
        queue_.emplace_back(std::move(task), &group);
        wake_.notify_one();
        return true;
    }

private:
    void Serve() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            auto [task, group] = std::move(queue_.front());
            queue_.pop_front();
            --idle_;
            lock.unlock();
            task();
            group->Done();
            lock.lock();
            ++idle_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::function<void()>, HelperTasks*>> queue_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

int ProcessorCount() {
    static const int count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxProcessors));
    return count;
}

void HelperTasks::Start(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    if (!HelperPool::Instance().Post(task, *this)) {
        // No thread at all: run it here.
        task();
        Done();
    }
}

void HelperTasks::Done() {
    std::lock_guard lock(mutex_);
    if (--running_ == 0) done_.notify_all();
}

void HelperTasks::Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
}

OrderedWork::OrderedWork(size_t count, int threads, size_t slots, Make make)
    : count_(count), make_(std::move(make)), ready_(std::max<size_t>(slots, 1), 0) {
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
    return next_ < count_ && (lastNeeded_ == npos || next_ <= lastNeeded_) && next_ < released_ + ready_.size();
}

void OrderedWork::MakeOne(std::unique_lock<std::mutex>& lock, int thread) {
    const size_t k = next_++;
    lock.unlock();
    const bool more = make_(k, k % ready_.size(), thread);
    lock.lock();
    ready_[k % ready_.size()] = 1;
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
        if (Claimable()) {
            MakeOne(lock, 0);
            continue;
        }
        readyCv_.wait(lock);
    }
}

void ForEachOnThreads(size_t count, int threads, const std::function<void(size_t)>& work) {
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
                if (k < errorAt) {
                    errorAt = k;
                    error = std::current_exception();
                }
            }
        }
    };
    {
        HelperTasks helpers;
        const size_t extra = std::min(count, static_cast<size_t>(std::max(threads, 1))) - (count > 0 ? 1 : 0);
        for (size_t t = 0; t < extra; ++t) helpers.Start(run);
        run();
    }
    if (error) std::rethrow_exception(error);
}

} // namespace dz
