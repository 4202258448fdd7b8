#include "base/SignalCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace dz {

namespace {

// A fixed table, so that the signal handler touches nothing but plain memory and unlink().
struct PendingTemp {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holds a path
    char path[PATH_MAX];
};
constexpr int kSlots = 16;
PendingTemp pendingTemps[kSlots];
struct sigaction previousTerm, previousInt;

void RemovePendingTemps(int sig) {
    for (PendingTemp& t : pendingTemps)
        if (t.state.load() == 2) ::unlink(t.path);
    // Then what would have happened without us.
    const struct sigaction& previous = sig == SIGTERM ? previousTerm : previousInt;
    ::sigaction(sig, &previous, nullptr);
    ::raise(sig);
}

} // namespace

void RemoveTemporariesOnSignals() {
    static const bool installed = [] {
        struct sigaction sa {};
        sa.sa_handler = RemovePendingTemps;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(SIGTERM, &sa, &previousTerm);
        ::sigaction(SIGINT, &sa, &previousInt);
        return true;
    }();
    (void)installed;
}

int RegisterTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (pendingTemps[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(pendingTemps[i].path, path.c_str(), path.size() + 1);
            pendingTemps[i].state.store(2);
            return i;
        }
    }
    return -1;
}

void UnregisterTemporary(int slot) {
    if (slot >= 0 && slot < kSlots) pendingTemps[slot].state.store(0);
}

} // namespace dz
