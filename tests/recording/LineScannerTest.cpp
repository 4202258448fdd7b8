#include "recording/LineScanner.h"
#include "RecordingTestSupport.h"
#include "base/Errors.h"
#include "recording/LogFileInput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

using namespace dz;
using dz::test::TempDir;

namespace {

using Lines = std::vector<std::pair<std::string, bool>>; // each line and whether it holds a ','

Lines ScanAll(LogFileInput& input) {
    LineScanner scanner(input);
    Lines lines;
    std::string_view line;
    while (scanner.Next(line)) lines.emplace_back(line, line.find(',') != std::string_view::npos);
    return lines;
}

Lines ScanBytes(const std::string& bytes) {
    LogFileInput input = LogFileInput::FromBytes(bytes);
    return ScanAll(input);
}

// The lines as FindLineEnd finds them one after the other in the bytes, with its ',' flag.
Lines FindAll(const std::string& bytes) {
    Lines lines;
    const char* p = bytes.data();
    const char* const e = p + bytes.size();
    while (p < e && *p != kCtrlZ) {
        bool comma = false;
        const char* eol = FindLineEnd(p, e, e, comma);
        lines.emplace_back(std::string(p, eol), comma);
        if (eol == e || *eol == kCtrlZ) break;
        p = eol + 1;
        if (*eol == '\r' && p < e && *p == '\n') ++p;
    }
    return lines;
}

} // namespace

TEST(LineScanner, LineEndsCommasAndCtrlZ) {
    const std::string x40(40, 'x'), y20(20, 'y');
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {{"a", false}}},
        {"a\r\nb\nc\rd\r\n", {{"a", false}, {"b", false}, {"c", false}, {"d", false}}},
        {"\r\n\r\n", {{"", false}, {"", false}}},
        {"\n\r", {{"", false}, {"", false}}}, // LF CR is two line ends
        {"\r\r\n", {{"", false}, {"", false}}},
        // A ',' counts for its own line only, also within the block of 16 bytes that holds the end.
        {"ab\ncd,ef\ngh,", {{"ab", false}, {"cd,ef", true}, {"gh,", true}}},
        {"1,5;2\r\nx;y\r\n", {{"1,5;2", true}, {"x;y", false}}},
        {x40 + "," + x40 + "\n" + y20, {{x40 + "," + x40, true}, {y20, false}}},
        {x40 + "\n" + y20 + "," + "\r\n", {{x40, false}, {y20 + ",", true}}},
        // Ctrl-Z ends the log, also in the middle of a line.
        {"a,1\r\nb\x1a,c\r\nd\r\n", {{"a,1", true}, {"b", false}}},
        {"\x1a"
         "a\r\n",
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanBytes(c.bytes), c.lines) << c.bytes;
        EXPECT_EQ(FindAll(c.bytes), c.lines) << c.bytes;
    }
}

TEST(LineScanner, FileInBlocksGivesTheLinesOfTheBytes) {
    // Lines of every length up to a few hundred bytes put line ends (also a CR of CR LF) at many
    // places of the blocks; a line of 3 MiB is longer than a block; Ctrl-Z in a late block ends it.
    std::string bytes;
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int k = 0; bytes.size() < (3u << 20); ++k)
        bytes += std::string(static_cast<size_t>(k % 301), k % 7 ? 'a' : ',') + ends[k % 3];
    bytes += std::string(3u << 20, 'L') + "\r\n";
    for (int k = 0; k < 1000; ++k) bytes += "tail," + std::to_string(k) + "\r\n";
    bytes += "\x1a"
             "never\r\n";

    const TempDir dir;
    LogFileInput file = LogFileInput::OpenFile(PutFile(dir, "lines.txt", bytes));
    EXPECT_EQ(file.Size(), static_cast<int64_t>(bytes.size()));
    const Lines fromFile = ScanAll(file);
    EXPECT_EQ(fromFile, ScanBytes(bytes));
    ASSERT_FALSE(fromFile.empty());
    EXPECT_EQ(fromFile.back().first, "tail,999");
}

TEST(LogFileInput, RefusesWhatIsNoRegularFile) {
    const TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // A FIFO without a writer must not hang the open.
    for (const std::string& path : {dir.path().string(), dir.file("fifo")}) {
        try {
            LogFileInput::OpenFile(path);
            ADD_FAILURE() << path;
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\": not a regular file");
        }
    }
    try {
        LogFileInput::OpenFile(dir.file("missing.txt"));
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + dir.file("missing.txt") + "\": No such file or directory");
    }
}
