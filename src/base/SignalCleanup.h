#pragma once
// Named temporary files that an interrupt (SIGINT) or a polite kill (SIGTERM) must not leave
// behind. A program that wants them removed keeps a TemporariesRemovedOnSignals alive in main();
// nothing else installs a signal handler, and while no such object exists the atomic writer's
// registrations do nothing. (A temporary left by SIGKILL is removed by the next save of its
// target.)
#include <string>

namespace dz {

// While it exists, SIGINT and SIGTERM remove the registered temporaries, then do what they did
// before (normally: end the program). Its end restores the handlers it found. One at a time.
class TemporariesRemovedOnSignals {
public:
    TemporariesRemovedOnSignals();
    ~TemporariesRemovedOnSignals();
    TemporariesRemovedOnSignals(const TemporariesRemovedOnSignals&) = delete;
    TemporariesRemovedOnSignals& operator=(const TemporariesRemovedOnSignals&) = delete;
};

// A named temporary that the handlers remove while it is registered: from its construction (with
// a path) to Forget() or its end. Registers nothing when no TemporariesRemovedOnSignals exists, or
// when its table is full (the next save still removes such a leftover).
class PendingTemporary {
public:
    PendingTemporary() = default;
    explicit PendingTemporary(const std::string& path);
    ~PendingTemporary() { Forget(); }
    PendingTemporary(PendingTemporary&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    PendingTemporary& operator=(PendingTemporary&& other) noexcept;
    void Forget() noexcept;
    bool Registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

} // namespace dz
