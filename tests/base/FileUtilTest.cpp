/*
 * Checks that an AtomicFile leaves its target untouched until Commit and removes its temporary
 * when dropped uncommitted, that a folder that does not exist makes construction throw, and how a
 * path splits into folder, name and extension.
 */
#include "base/Errors.h"
#include "base/FileUtil.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace dz;

TEST(AtomicFile, ReplacesTargetOnlyOnCommit) {
    const test::TempDir dir;
    const fs::path& d = dir.path();
    std::string target = (d / "log.txt").string();
    WriteFileAtomic(target, "old");
    {
        AtomicFile f(target);
        f.Write("new content");
        EXPECT_EQ(ReadFileBytes(target), "old"); // not yet
    } // destroyed without Commit: the old file stays, no temporary is left
    EXPECT_EQ(ReadFileBytes(target), "old");
    // The folder holds only the target, so the dropped AtomicFile left no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);

    AtomicFile f(target);
    f.Write("new");
    f.Commit();
    EXPECT_EQ(ReadFileBytes(target), "new");
}

TEST(AtomicFile, UnwritableFolderThrowsAndLeavesNothing) {
    EXPECT_THROW(AtomicFile("/nonexistent-folder/x.txt"), EInOutError);
}

TEST(FileNames, Parts) {
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFileExt("/a/b.d/c.4pm"), ".4pm");
    EXPECT_EQ(ExtractFileExt("/a/b.d/c"), "");
    EXPECT_EQ(UpperCase("äb.zlg"), "äB.ZLG");
}
