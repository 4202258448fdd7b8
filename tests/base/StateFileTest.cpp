/*
 * Tests StateFile, a key/value store that Set and SetList fill, Text writes out as lines, and
 * Parse or Load reads back; Save, the static Update and StateFilePath handle the file on disk. The
 * round-trip test checks that arbitrary bytes in keys, values and list items survive Text then
 * Parse. The other tests check that missing or malformed input is tolerated and that a FIFO at the
 * path is neither read from nor replaced.
 */
#include "base/StateFile.h"
#include "base/Errors.h"
#include "support/EnvScope.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace dz {
namespace {

TEST(StateFile, ValuesAndListsComeBackAsTheyWere) {
    // A newline, a percent sign before digits and bytes that are not UTF-8 all sit in one list
    // item, so the text format must escape them without mistaking "%20" for an escape of its own.
    const std::string oddPath = "/media/card/Messung\n2 %20 \xff\xfe\x7f.txt";
    StateFile s;
    s.Set("viewer.geometry", std::string("\x01\xd9\xd0\xcb\x00\x03", 6));
    s.Set("key with = sign", "a=b");
    s.SetList("recent", {"/a.txt", oddPath, ""});
    StateFile back;
    back.Parse(s.Text());
    EXPECT_EQ(back.Get("viewer.geometry"), std::string("\x01\xd9\xd0\xcb\x00\x03", 6));
    EXPECT_EQ(back.Get("key with = sign"), "a=b");
    EXPECT_EQ(back.GetList("recent"), (std::vector<std::string>{"/a.txt", oddPath, ""}));
    EXPECT_EQ(back.Get("missing", "fallback"), "fallback");
    const std::string text = s.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5); // one line per value, breaks escaped

    // A shorter list replaces a longer one entirely.
    back.SetList("recent", {"/b.txt"});
    EXPECT_EQ(back.GetList("recent"), std::vector<std::string>{"/b.txt"});
}

TEST(StateFile, LoadsWhatItSavedAndShrugsOffABrokenFile) {
    test::TempDir dir;
    const test::EnvScope xdg("XDG_CONFIG_HOME", dir.path().string());
    // StateFilePath follows XDG_CONFIG_HOME, so pointing that at the temporary folder keeps the
    // test away from the user's own state.
    EXPECT_EQ(StateFilePath(), dir.file("DIRidez/state.txt"));
    StateFile s;
    // A file that does not exist leaves the state empty instead of throwing, so Get falls back to
    // its default.
    s.Load(dir.file("missing.txt"));
    EXPECT_EQ(s.Get("x", "none"), "none");
    s.Set("x", "1");
    s.Save(dir.file("state.txt"));
    StateFile back;
    back.Load(dir.file("state.txt"));
    EXPECT_EQ(back.Get("x"), "1");
    // Parse adds to what is already loaded: x goes from 1 to 2, and the lines without a usable key
    // do not stop the later lines from being read.
    back.Parse("no equals sign\n=no key\n%zz=%4\nx=2");
    EXPECT_EQ(back.Get("x"), "2");
    EXPECT_EQ(back.Get("%zz"), "%4"); // a broken escape stays as it is
}

// The program's own file: a FIFO put in its place is neither waited on nor replaced.
TEST(StateFile, AFifoInItsPlaceIsLeftAlone) {
    test::TempDir dir;
    const std::string path = dir.file("state.txt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    StateFile s;
    // Loading a FIFO returns at once, without blocking, and leaves the state empty.
    s.Load(path);
    EXPECT_EQ(s.Text(), "");
    StateFile::Update(path, [](StateFile& state) { state.Set("x", "1"); });
    // Save refuses a path that is not a regular file, and the FIFO is still in place afterwards.
    EXPECT_THROW(s.Save(path), EInOutError);
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

} // namespace
} // namespace dz
