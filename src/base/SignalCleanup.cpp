/*
 * Keeps up to 16 temporary paths in a fixed table that a SIGTERM or SIGINT handler unlinks before
 * restoring the earlier handler and raising the signal again. The guard object installs and
 * restores the handlers, and each PendingTemporary claims one slot by compare-and-exchange, frees
 * it when forgotten or destroyed, and hands it on when moved.
 */
#include "base/SignalCleanup.h"

#include "base/Errors.h"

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
std::atomic<bool> handling{false};
struct sigaction previousTerm, previousInt;

void RemovePendingTemps(int sig) {
    // Only slots in state 2 hold a complete path; a slot still being filled is skipped, so unlink
    // never sees a half-copied string.
    for (PendingTemp& t : pendingTemps)
        if (t.state.load() == 2) ::unlink(t.path);
    // Then what would have happened without us.
    const struct sigaction& previous = sig == SIGTERM ? previousTerm : previousInt;
    ::sigaction(sig, &previous, nullptr);
    ::raise(sig);
}

} // namespace

TemporariesRemovedOnSignals::TemporariesRemovedOnSignals() {
    if (handling.exchange(true)) throw EAssertionFailed("TemporariesRemovedOnSignals: one at a time");
    struct sigaction sa {};
    sa.sa_handler = RemovePendingTemps;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND puts the default action back as the handler starts, so a second signal during
    // cleanup ends the program instead of entering the handler again.
    sa.sa_flags = SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, &previousTerm);
    ::sigaction(SIGINT, &sa, &previousInt);
}

TemporariesRemovedOnSignals::~TemporariesRemovedOnSignals() {
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
    handling.store(false);
}

PendingTemporary::PendingTemporary(const std::string& path) {
    if (!handling.load() || path.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        // Claiming 0 to 1 first keeps two threads off the same slot; storing 2 only after the copy
        // lets the handler see the whole path.
        if (pendingTemps[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(pendingTemps[i].path, path.c_str(), path.size() + 1);
            pendingTemps[i].state.store(2);
            slot_ = i;
            return;
        }
    }
}

PendingTemporary& PendingTemporary::operator=(PendingTemporary&& other) noexcept {
    if (this != &other) {
        Forget();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void PendingTemporary::Forget() noexcept {
    if (slot_ >= 0) pendingTemps[slot_].state.store(0);
    slot_ = -1;
}

} // namespace dz
