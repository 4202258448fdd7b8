#pragma once
// Named temporary files that an interrupt (SIGINT) or a polite kill (SIGTERM) must not leave
// behind. A program that wants them removed calls RemoveTemporariesOnSignals() once, in main();
// nothing installs a signal handler otherwise. The atomic writer registers its named temporaries
// here while they exist. (A temporary left by SIGKILL is removed by the next save of its target.)
#include <string>

namespace dz {

// Installs the handlers: on SIGINT or SIGTERM the registered temporaries are removed, then the
// signal does what it did before (normally: ends the program).
void RemoveTemporariesOnSignals();

// Remembers `path` for the handlers; the slot to forget it by, -1 when the table is full (the
// next save still removes such a leftover).
int RegisterTemporary(const std::string& path);
void UnregisterTemporary(int slot);

} // namespace dz
