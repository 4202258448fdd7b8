// The tool under limits a user or a container may set.
#include "support/SampleLog.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <filesystem>
#include <fstream>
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
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max)
            limit.rlim_cur = limit.rlim_max;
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

// A log whose size promises more rows than memory can hold (a sparse file of 20 GB after three
// rows): the reader runs out of memory, and says so in the chosen language, naming the file as a
// message shows names.
TEST(CliLimits, RunningOutOfMemoryNamesTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string log = dir.file("big\nlog.txt");
    std::ofstream(log, std::ios::binary) << kThreeRowLog;
    std::filesystem::resize_file(log, uintmax_t{20} << 30);
    const ToolRun info = RunTool({"info", "--lang", "de", log}, dir.path(), [] {
        const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        ::alarm(60);
    });
    EXPECT_EQ(info.status, 2) << "signal " << info.signal;
    EXPECT_EQ(info.err, "Nicht genug Speicher, um \"" + dir.file("big\\nlog.txt") + "\" zu lesen.\n");
}

} // namespace
} // namespace dz::test
