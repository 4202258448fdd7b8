// Every reader takes only a regular file: a FIFO nobody writes, a device or a folder is refused
// at once, never waited on or read without end.
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

TEST(CliInput, WhatIsNotARegularFileIsRefusedAtOnce) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (const char* name : {"pipe.txt", "pipe.4PM", "pipe.gpx"})
        ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.4PM");
    fs::create_directory(dir.path() / "folder.gpx");
    const std::string log = DIRIDEZ_TEST_DATA "/../analysis/stats_log.txt";
    const std::vector<std::vector<std::string>> runs = {
        {"info", "pipe.txt"},
        {"values", "pipe.txt"},
        {"mpm", "pipe.4PM"},
        {"mpm", "zero.4PM"},
        {"gpx", "pipe.gpx"},
        {"gpx", "folder.gpx"},
        {"kml", log, "pipe.gpx", "-o", "out.kml"},
    };
    for (const auto& args : runs) {
        const ToolRun run = RunTool(args, dir.path(), [] { ::alarm(20); });
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1] << ": signal " << run.signal;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "out.kml"));
}

} // namespace
} // namespace dz::test
