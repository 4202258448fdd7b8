#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/SignalCleanup.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
        std::string(255, 'n'),          // the longest name
        std::string(250, 'x') + ".txt", // long, with an extension
        "-leading dash & <angle> \"quote\" 'single'.txt",
        "Messung \xF0\x9F\x93\x88 Küche.txt", // emoji and umlaut
        "CFG\xff\xfe.ZEM",                    // not UTF-8: bytes as they are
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
    }                                       // no Commit
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
    WriteFileAtomic(target, "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640)); // kept
}

// Of what lies beside the target a save removes only its own leftovers: our temporary name for
// this target, a regular file with no other name, that no running save holds. The user's files
// stay, whatever they are called.
TEST_P(AtomicFileModes, ASaveRemovesOnlyItsOwnLeftovers) {
    const std::string target = dir.file("log.txt");
    WriteFileAtomic(target, "old");
    const std::string stale = dir.file(TemporaryNameFor("log.txt") + "0a1b2c");
    const std::vector<std::string> users = {
        dir.file("log.txt.tmp1"),
        dir.file("log.txt.tmp123456"),
        dir.file("log.txt.tmpx"),
        dir.file(TemporaryNameFor("log.txt") + "0a1b2c3"), // not our name's shape
        dir.file(TemporaryNameFor("log.txt") + "notHEX"),
    };
    for (const std::string& p : users) WriteFileAtomic(p, "mine");
    WriteFileAtomic(stale, "left over");
    const std::string linked = dir.file(TemporaryNameFor("log.txt") + "dddddd");
    WriteFileAtomic(dir.file("keep.txt"), "linked");
    fs::create_hard_link(dir.file("keep.txt"), linked); // a name of a file that has another
    AtomicFile other(dir.file("other.txt"));            // a save of another file is left alone
    WriteFileAtomic(target, "new");
    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& p : users) EXPECT_EQ(ReadFileBytes(p), "mine") << p;
    EXPECT_EQ(ReadFileBytes(linked), "linked");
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
            const TemporariesRemovedOnSignals removeTemporaries; // as the programs' main() does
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

// Another name of the same file would keep the old content: such a target is refused, and both
// names keep what they had.
TEST_P(AtomicFileModes, AFileWithSeveralNamesIsRefused) {
    const std::string target = dir.file("one.txt");
    WriteFileAtomic(target, "old");
    fs::create_hard_link(target, dir.path() / "two.txt");
    try {
        WriteFileAtomic(target, "new");
        ADD_FAILURE() << "saved";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("hard links"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(ReadFileBytes(dir.file("two.txt")), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// Root saving over another user's file leaves it theirs, with its permissions.
TEST_P(AtomicFileModes, TheOwnerGroupAndModeStay) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string target = dir.file("theirs.txt");
    WriteFileAtomic(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    WriteFileAtomic(target, "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(target), "new");
}

// A save installs no signal handler; the program's object does, and its end gives back the
// handlers it found. Without it, nothing is registered for the handlers.
TEST(AtomicFile, SignalHandlersComeOnlyFromTheProgramsObject) {
    const test::TempDir dir;
    const auto handlerOf = [](int sig) {
        struct sigaction sa {};
        ::sigaction(sig, nullptr, &sa);
        return sa.sa_handler;
    };
    const auto before = handlerOf(SIGINT), beforeTerm = handlerOf(SIGTERM);
    detail::forceNamedTemporaries = true;
    WriteFileAtomic(dir.file("a.txt"), "a");
    {
        AtomicFile open(dir.file("b.txt"));
        open.Write("b");
        EXPECT_EQ(handlerOf(SIGINT), before);
        EXPECT_EQ(handlerOf(SIGTERM), beforeTerm);
    }
    detail::forceNamedTemporaries = false;
    EXPECT_FALSE(PendingTemporary(dir.file("c")).Registered());
    {
        const TemporariesRemovedOnSignals handlers;
        EXPECT_NE(handlerOf(SIGINT), before);
        EXPECT_NE(handlerOf(SIGTERM), beforeTerm);
        EXPECT_TRUE(PendingTemporary(dir.file("c")).Registered());
    }
    EXPECT_EQ(handlerOf(SIGINT), before);
    EXPECT_EQ(handlerOf(SIGTERM), beforeTerm);
    EXPECT_FALSE(PendingTemporary(dir.file("c")).Registered());
}

INSTANTIATE_TEST_SUITE_P(Both, AtomicFileModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NamedTemporary" : "UnnamedFile"; });

} // namespace

namespace {

// Runs `body` in a child process; as root the child first becomes an ordinary user (nobody), for
// whom permissions count. True when body returned true there.
bool AsOrdinaryUser(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// As `echo x > prot.txt` is refused for a read-only file, so is a save, although the folder
// would let it put a new file in its place.
TEST(AtomicFile, AFileTheUserMayNotWriteIsRefusedWithTheSystemsMessage) {
    const test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string target = dir.file("prot.txt");
    WriteFileAtomic(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(AsOrdinaryUser([&] {
        WriteFileAtomic(dir.file("free.txt"), "the folder is writable");
        try {
            WriteFileAtomic(target, "new");
        } catch (const EInOutError& e) {
            return std::string(e.what()).find(std::strerror(EACCES)) != std::string::npos;
        }
        return false;
    }));
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// What is not a regular file is written into, as a plain write does, and stays what it is.
TEST(AtomicFile, AFifoOrADeviceIsWrittenIntoNotReplaced) {
    const test::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        AtomicFile f(fifo);
        EXPECT_TRUE(f.Streaming());
        f.Write("through the pipe");
        f.Commit();
    }
    char buf[64] = {};
    EXPECT_EQ(::read(reader, buf, sizeof buf), 16);
    EXPECT_EQ(std::string(buf), "through the pipe");
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // The null device, as a node of its own (only root may make one).
    const std::string device = dir.file("nulldev");
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        WriteFileAtomic(device, "gone");
        ASSERT_EQ(::lstat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    EXPECT_EQ(EntriesIn(dir.path()), ::lstat(device.c_str(), &st) == 0 ? 2u : 1u);
}

// /dev/stdout is standard output as the program has it: a pipe, or a file it appends to.
TEST(AtomicFile, StandardOutputIsWrittenAsTheProgramHasIt) {
    const test::TempDir dir;
    const std::string appended = dir.file("appended.txt");
    WriteFileAtomic(appended, "first ");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        WriteFileAtomic("/dev/stdout", "to the pipe");
        const int file = ::open(appended.c_str(), O_WRONLY | O_APPEND);
        ::dup2(file, 1);
        WriteFileAtomic("/dev/stdout", "second");
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string got;
    char buf[64];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, "to the pipe");
    EXPECT_EQ(ReadFileBytes(appended), "first second");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

} // namespace
