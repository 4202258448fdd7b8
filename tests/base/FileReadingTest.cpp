#include "base/FileReading.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// What goes wrong, as the message says it; "" when the file was read.
std::string ReadError(const std::string& path, uint64_t maxBytes = UINT64_MAX) {
    try {
        ReadFileBytes(path, maxBytes);
        return {};
    } catch (const EInOutError& e) {
        return e.what();
    }
}

// Only a regular file is read. A FIFO nobody writes, a device that never ends or a folder is
// refused before it is opened: nothing waits, nothing reads for ever.
TEST(FileReading, OnlyARegularFileIsRead) {
    const test::TempDir dir;
    const std::string file = dir.file("file.txt");
    WriteFileAtomic(file, "bytes");
    fs::create_symlink("file.txt", dir.path() / "link.txt");
    EXPECT_EQ(ReadFileBytes(file), "bytes");
    EXPECT_EQ(ReadFileBytes(dir.file("link.txt")), "bytes");
    EXPECT_TRUE(FileExists(dir.file("link.txt")));

    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    for (const std::string& other : {dir.file("pipe"), dir.file("folder"), std::string("/dev/zero")}) {
        EXPECT_EQ(ReadError(other), "Cannot open file \"" + other + "\": not a regular file");
        EXPECT_FALSE(FileExists(other)) << other;
    }
    EXPECT_NE(ReadError(dir.file("missing.txt")).find("No such file"), std::string::npos);
    EXPECT_EQ(ReadError(file, 4), "File \"" + file + "\" is too large");
}

TEST(FileReading, AFileNameInAMessageCannotBreakItsLines) {
    const test::TempDir dir;
    const std::string name = dir.file("two\nlines\t\x1b[31m\xE9.txt");
    EXPECT_EQ(ReadError(name), "Cannot open file \"" + dir.file("two\\nlines\\t\\x1B[31m\\xE9.txt") +
                                   "\": No such file or directory");
}

} // namespace
} // namespace dz
