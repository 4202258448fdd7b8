// What -o names decides how the tool writes: a file is replaced whole, standard output (-o -) and
// a FIFO are written into, and nothing else beside the target is touched.
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

const std::string kLog = DIRIDEZ_TEST_DATA "/../analysis/stats_log.txt";

TEST(CliOutput, ASaveLeavesTheUsersFilesBesideTheTarget) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (const char* name : {"x.txt.tmp1", "x.txt.tmp123456"}) std::ofstream(dir.path() / name) << "mine";
    ASSERT_EQ(RunTool({"save", kLog, "-o", "x.txt"}, dir.path()).status, 0);
    EXPECT_EQ(ReadAll(dir.path() / "x.txt.tmp1"), "mine");
    EXPECT_EQ(ReadAll(dir.path() / "x.txt.tmp123456"), "mine");
}

TEST(CliOutput, StandardOutputAndAFifoAreWrittenInto) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    ASSERT_EQ(RunTool({"save", kLog, "-o", "file.txt"}, dir.path()).status, 0);
    const std::string saved = ReadAll(dir.path() / "file.txt");
    ASSERT_FALSE(saved.empty());

    const ToolRun toStdout = RunTool({"save", kLog, "-o", "-"}, dir.path());
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, saved);
    EXPECT_FALSE(fs::exists(dir.path() / "-"));

    // Every command whose output is a file of its own writes it there, a picture in the format named.
    const ToolRun svg =
        RunTool({"render", kLog, "-o", "-", "--format", "svg", "--size", "200x100"}, dir.path());
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    const ToolRun config = RunTool({"config", "-o", "-"}, dir.path());
    EXPECT_EQ(config.status, 0) << config.err;
    EXPECT_FALSE(config.out.empty());
    // mpm prints its JSON there: no picture besides.
    EXPECT_EQ(RunTool({"mpm", "plan.4PM", "-o", "-"}, dir.path()).status, 1);

    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = ReadAll(fifo); });
    const ToolRun toFifo = RunTool({"save", kLog, "-o", "pipe"}, dir.path());
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_EQ(read, saved);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

} // namespace
} // namespace dz::test
