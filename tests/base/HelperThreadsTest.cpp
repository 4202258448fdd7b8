// No work waits for a helper thread: whether threads start, end at once or cannot start at all,
// everything is done - ordered work in order.
#include "base/HelperThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

namespace dz {
namespace {

// Throws the std::system_error that a refused thread start raises, so a ThreadStart that returns
// through it stands for a thread that cannot be started.
std::thread NoThread() {
    throw std::system_error(EAGAIN, std::generic_category(), "no thread");
}

struct PoolCase {
    const char* name;
    HelperPool::ThreadStart start;
};

std::vector<PoolCase> PoolCases() {
    // The counter is shared by every copy of the third case's lambda, so in that pool only the
    // first start gets a real thread: fetch_add returns 0 the first time and 1, 2 afterwards.
    auto started = std::make_shared<std::atomic<int>>(0);
    return {
        {"every thread starts", {}},
        {"no thread starts", [](std::function<void()>) { return NoThread(); }},
        {"only the first starts",
         [started](std::function<void()> serve) {
             if (started->fetch_add(1) > 0) return NoThread();
             return std::thread(std::move(serve));
         }},
        {"threads end at once", [](std::function<void()>) { return std::thread([] {}); }},
    };
}

TEST(HelperThreads, WorkEndsWhateverThreadsCanStart) {
    for (const PoolCase& c : PoolCases()) {
        HelperPool pool(3, c.start);

        // inSlot records which piece last wrote each of the three slots; the loop below checks
        // that the k-th slot Next hands back holds piece k, so pieces arrive in order.
        std::vector<size_t> inSlot(3, SIZE_MAX);
        std::vector<int> made(300, 0);
        size_t taken = 0;
        {
            OrderedWork work(
                made.size(), 4, inSlot.size(),
                [&](size_t k, size_t slot, int) {
                    inSlot[slot] = k;
                    ++made[k];
                    return true;
                },
                pool);
            // slot is assigned in the condition, and npos from Next ends the loop.
            for (size_t slot; (slot = work.Next()) != OrderedWork::npos; ++taken)
                ASSERT_EQ(inSlot[slot], taken) << c.name;
        }
        // Every piece was handed out once and built exactly once, even in the cases where no
        // helper thread starts.
        EXPECT_EQ(taken, made.size()) << c.name;
        for (size_t k = 0; k < made.size(); ++k) ASSERT_EQ(made[k], 1) << c.name << " piece " << k;

        // The counters are atomic because the body may run on helper threads beside the caller.
        std::vector<std::atomic<int>> items(50);
        ForEachOnThreads(
            items.size(), 4, [&](size_t k) { ++items[k]; }, pool);
        for (const auto& i : items) ASSERT_EQ(i.load(), 1) << c.name;

        std::atomic<int> tasks{0};
        {
            // The count is read after the group is destroyed at the end of the block, so all five
            // tasks must have run by then.
            HelperTasks group(pool);
            for (int t = 0; t < 5; ++t) group.Start([&] { ++tasks; });
        }
        EXPECT_EQ(tasks.load(), 5) << c.name;
    }
}

} // namespace
} // namespace dz
