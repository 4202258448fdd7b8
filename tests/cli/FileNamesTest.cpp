// File names are bytes: both programs of the batch tool read and write any name the file system
// allows, exactly as given - Latin-1 bytes, 255-byte names, blanks, leading dashes, characters
// that mean something to a shell or to XML, emoji.
#include "cli/Cli.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

// Names ending in ".txt"; the other files of a case take the same name with another ending.
const std::vector<std::string> kNames = {
    "log\xE9.txt",                  // Latin-1, no UTF-8
    "\xFF\xFE\x80.txt",             // no text in any encoding
    std::string(251, 'L') + ".txt", // the longest name a folder allows
    std::string(120, 'L') + "\xE4" + std::string(130, 'L') + ".txt",
    " blank  name .txt",
    "-dash.txt",
    "&<>\"';|$(x).txt",
    "emoji \xF0\x9F\x98\x80.txt",
};

std::string WithEnding(std::string name, const std::string& ending) {
    return name.replace(name.size() - 4, 4, ending);
}

TEST(CliFileNames, EveryNameIsReadAndWrittenExactly) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    const std::string log = ReadAll(DIRIDEZ_TEST_DATA "/../analysis/stats_log.txt");
    ASSERT_FALSE(log.empty());

    for (const std::string& name : kNames) {
        SCOPED_TRACE(cli::ArgumentText(name).toStdString());
        const fs::path in = dir.path() / name;
        std::ofstream(in, std::ios::binary) << log;

        const ToolRun info = RunTool({"info", in.string()}, dir.path());
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("\"rows\""), std::string::npos);

        // A writer of each kind: the log's Save, CONFIG.ZEM, and a picture by the drawing program.
        EXPECT_EQ(RunTool({"save", in.string(), "-o", (out / name).string()}, dir.path()).status, 0);
        EXPECT_EQ(RunTool({"info", (out / name).string()}, dir.path()).status, 0);
        const std::string config = WithEnding(name, ".ZEM");
        EXPECT_EQ(RunTool({"config", "-o", (out / config).string()}, dir.path()).status, 0);
        EXPECT_GT(fs::file_size(out / config), 0u);
        const std::string picture = WithEnding(name, ".png");
        const ToolRun render =
            RunTool({"render", in.string(), "-o", (out / picture).string(), "--size", "300x200"}, dir.path());
        EXPECT_EQ(render.status, 0) << render.err;
        EXPECT_EQ(ReadAll(out / picture).substr(1, 3), "PNG");
    }
    // Nothing but the files asked for: no name was changed on the way, no temporary file is left.
    std::vector<std::string> written;
    for (const fs::directory_entry& e : fs::directory_iterator(out))
        written.push_back(e.path().filename().string());
    EXPECT_EQ(written.size(), 3 * kNames.size());
}

TEST(CliFileNames, RelativeNamesAfterTheEndOfOptions) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    std::ofstream(dir.path() / "-dash.txt", std::ios::binary)
        << ReadAll(DIRIDEZ_TEST_DATA "/../analysis/stats_log.txt");
    EXPECT_EQ(RunTool({"info", "--", "-dash.txt"}, dir.path()).status, 0);
    EXPECT_EQ(RunTool({"save", "-o", "-copy\xE9.txt", "--", "-dash.txt"}, dir.path()).status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "-copy\xE9.txt"));
    // Without the end of options a leading dash is an option, which the tool refuses.
    EXPECT_EQ(RunTool({"info", "-dash.txt"}, dir.path()).status, 1);
}

// A name in a message can neither break its lines nor forge one: control characters are shown
// escaped, as the windows show them.
TEST(CliFileNames, NamesInMessagesAreEscaped) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string log = ReadAll(DIRIDEZ_TEST_DATA "/../analysis/stats_log.txt");
    std::ofstream(dir.path() / "in.txt", std::ios::binary) << log;
    std::ofstream(dir.path() / "a\nb.4PM", std::ios::binary) << log;
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"info", "a\nb.4PM"}, "\"a\\nb.4PM\" is a multi-point file; use 'diridez-cli mpm'\n"},
        {{"save", "in.txt", "-o", "x\r\x1B[2J.zlg"}, "ZLG files are not written: \"x\\r\\x1B[2J.zlg\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const ToolRun run = RunTool(c.args, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CliFileNames, ArgumentBytesSurviveTheParser) {
    const std::vector<std::string> cases = {
        "",
        "plain",
        "log\xE9.txt",
        "\xC3",                 // a sequence cut short
        "\xE2\x82",             // likewise, longer
        "\xC0\xAF",             // an overlong slash
        "\xED\xB2\x80",         // an encoded surrogate
        "\xF4\x90\x80\x80",     // above U+10FFFF
        "\xEF\xBF\xBD",         // U+FFFD itself is text
        "\xF0\x9F\x98\x80\xE9", // emoji, then a Latin-1 byte
        "\xE9\xF0\x9F\x98\x80", // and the other way round
    };
    for (const std::string& bytes : cases) {
        const QString text = cli::ArgumentText(bytes);
        EXPECT_EQ(cli::Bytes(text), bytes) << cli::Bytes(text.toHtmlEscaped());
    }
    EXPECT_EQ(cli::ArgumentText("gr\xC3\xBC\xC3\x9F"), QString::fromUtf8("grüß"));
    EXPECT_EQ(cli::ArgumentText("\xF0\x9F\x98\x80").size(), 2); // one character, a surrogate pair
}

} // namespace
} // namespace dz::test
