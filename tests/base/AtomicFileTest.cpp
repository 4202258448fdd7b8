#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);

    AtomicFile f(target);
    f.Write("new");
    f.Commit();
    EXPECT_EQ(ReadFileBytes(target), "new");
}

TEST(AtomicFile, UnwritableFolderThrowsAndLeavesNothing) {
    EXPECT_THROW(AtomicFile("/nonexistent-folder/x.txt"), EInOutError);
}

namespace {

size_t EntriesIn(const fs::path& d) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
}

// Both ways of writing: unnamed files, and the named temporaries of other file systems.
class AtomicFileModes : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { detail::forceNamedTemporaries = GetParam(); }
    void TearDown() override { detail::forceNamedTemporaries = false; }
    test::TempDir dir;
};

TEST_P(AtomicFileModes, NamesTheSystemAllows) {
    const std::string names[] = {
        std::string(255, 'n'),                       // the longest name
        std::string(250, 'x') + ".txt",              // long, with an extension
        "-leading dash & <angle> \"quote\" 'single'.txt",
        "Messung \xF0\x9F\x93\x88 Küche.txt",         // emoji and umlaut
        "CFG\xff\xfe.ZEM",                            // not UTF-8: bytes as they are
    };
    for (const std::string& name : names) {
        const std::string target = dir.file(name);
        WriteFileAtomic(target, "one");
        WriteFileAtomic(target, "two");
        EXPECT_EQ(ReadFileBytes(target), "two") << name.size();
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << name;
        fs::remove(target);
    }
}

TEST_P(AtomicFileModes, ALinkStaysALinkAndItsFileIsReplaced) {
    fs::create_directory(dir.path() / "data");
    const std::string real = dir.file("data/real.txt");
    WriteFileAtomic(real, "old");
    fs::create_symlink("data/real.txt", dir.path() / "link.txt");
    fs::create_symlink(dir.path() / "link.txt", dir.path() / "link2.txt"); // a chain, absolute
    WriteFileAtomic(dir.file("link2.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link2.txt"));
    EXPECT_EQ(ReadFileBytes(real), "new");
    EXPECT_EQ(EntriesIn(dir.path() / "data"), 1u);
    // A dangling link names the file to create.
    fs::create_symlink("data/later.txt", dir.path() / "dangling.txt");
    WriteFileAtomic(dir.file("dangling.txt"), "born");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.txt"));
    EXPECT_EQ(ReadFileBytes(dir.file("data/later.txt")), "born");
}

TEST_P(AtomicFileModes, FailuresKeepTheOldFileAndLeaveNothing) {
    const std::string target = dir.file("keep.txt");
    WriteFileAtomic(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_directory(dir.path() / "folder.txt");
    EXPECT_THROW(WriteFileAtomic(dir.file("folder.txt"), "x"), EInOutError); // a folder is no file
    {
        AtomicFile f(target);
        f.Write(std::string(3 << 20, 'z')); // past the buffer
    } // no Commit
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
    WriteFileAtomic(target, "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640)); // kept
}

TEST_P(AtomicFileModes, ASaveRemovesWhatAKilledSaveLeftButNotAWriteInProgress) {
    const std::string target = dir.file("log.txt");
    WriteFileAtomic(target, "old");
    const std::string stale = dir.file(TemporaryNameFor("log.txt") + "0a1b2c");
    const std::string older = dir.file("log.txt.tmp123456"); // named by earlier versions
    const std::string unrelated = dir.file("log.txt.tmpx");
    for (const std::string& p : {stale, older, unrelated}) WriteFileAtomic(p, "left over");
    AtomicFile other(dir.file("other.txt")); // a save of another file is left alone
    WriteFileAtomic(target, "new");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_EQ(ReadFileBytes(target), "new");
    // A temporary whose writer still holds it stays.
    const int held = ::open(stale.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFileAtomic(target, "newer");
    EXPECT_TRUE(fs::exists(stale));
    ::close(held);
}

// A save in a child process that dies while it writes: the old file stays, and what the child
// had written is gone (SIGTERM at once; SIGKILL at the latest with the next save).
TEST_P(AtomicFileModes, AProcessKilledWhileWritingLeavesTheOldFileAndNoLeftover) {
    for (int sig : {SIGTERM, SIGKILL}) {
        const std::string target = dir.file("big.txt");
        WriteFileAtomic(target, "old");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile f(target);
            f.Write(std::string(4 << 20, 'w'));
            const char ready = 1;
            (void)!::write(pipeFds[1], &ready, 1);
            ::pause();
            ::_exit(0);
        }
        char ready = 0;
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
        ::kill(child, sig);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        EXPECT_TRUE(WIFSIGNALED(status)) << sig;
        EXPECT_EQ(ReadFileBytes(target), "old") << sig;
        if (sig == SIGTERM || !GetParam()) {
            EXPECT_EQ(EntriesIn(dir.path()), 1u) << sig;
        }
        WriteFileAtomic(target, "next");
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << sig;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, AtomicFileModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NamedTemporary" : "UnnamedFile"; });

} // namespace
