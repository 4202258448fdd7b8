/*
 * Checks that updates to the program's state file from separate processes are all kept. Two forked
 * children each make 150 separate UpdateProgramState calls, each setting a key of its own. The
 * parent waits for both children and then reads the file once through ProgramState.
 * XDG_CONFIG_HOME points at a temporary folder, so the state file lives there and the children
 * inherit that setting through fork.
 */
#include "gui/ProgramState.h"
#include "support/EnvScope.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dz {
namespace {

// Two programs changing the state at the same moment, as two windows opening logs do: every
// change of either is kept.
TEST(ProgramState, ChangesMadeAtTheSameTimeAreAllKept) {
    test::TempDir dir;
    const test::EnvScope config("XDG_CONFIG_HOME", dir.path().string());
    constexpr int kChanges = 150;
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which skips exit handlers, so the test framework's
        // ending does not also run in the child.
        if (child == 0) {
            for (int k = 0; k < kChanges; ++k)
                UpdateProgramState([&](StateFile& state) {
                    // Keys run from "p0.0" to "p1.149" and never repeat, so a lost update shows up
                    // as a missing key.
                    state.Set("p" + std::to_string(program) + "." + std::to_string(k), "set");
                });
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const StateFile state = ProgramState();
    int kept = 0;
    // Each comparison adds 1 when the key reads "set" and 0 otherwise.
    for (int program = 0; program < 2; ++program)
        for (int k = 0; k < kChanges; ++k)
            kept += state.Get("p" + std::to_string(program) + "." + std::to_string(k)) == "set";
    EXPECT_EQ(kept, 2 * kChanges);
}

} // namespace
} // namespace dz
