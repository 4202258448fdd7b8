// The tool under limits a user or a container may set.
#include "support/SampleLog.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace dz::test {
namespace {

// Every new thread asks for a stack as large as the stack limit; at 100 GB none can start, so a
// log is read and saved without helper threads.
TEST(CliLimits, ALogIsReadAndSavedWhenNoHelperThreadCanStart) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string log = dir.file("long.txt");
    WriteSampleLog(QString::fromStdString(log), 40000, "EB"); // large enough to be read on threads
    const auto noThreads = [] {
        rlimit limit{};
        ::getrlimit(RLIMIT_STACK, &limit);
        limit.rlim_cur = rlim_t{100'000'000} * 1024;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_STACK, &limit);
        ::alarm(60); // a hang ends here, not in the suite's time-out
    };
    const ToolRun info = RunTool({"info", log}, dir.path(), noThreads);
    EXPECT_EQ(info.status, 0) << "signal " << info.signal << ": " << info.err;
    EXPECT_NE(info.out.find("\"rows\": 40000"), std::string::npos);

    const ToolRun save = RunTool({"save", log, "-o", dir.file("limited.txt")}, dir.path(), noThreads);
    EXPECT_EQ(save.status, 0) << "signal " << save.signal << ": " << save.err;
    ASSERT_EQ(RunTool({"save", log, "-o", dir.file("free.txt")}, dir.path()).status, 0);
    EXPECT_EQ(ReadAll(dir.file("limited.txt")), ReadAll(dir.file("free.txt")));
}

} // namespace
} // namespace dz::test
