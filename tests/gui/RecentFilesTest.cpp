/*
 * Tests RecentFiles, which lists paths newest first, each path once, and at most MaxCount of them.
 * Add moves a path that is already listed to the front and ignores an empty path. Remove reports
 * whether the path was listed. A stored list passed to the constructor is reduced by the same
 * rules while keeping its stored order.
 */
#include "gui/RecentFiles.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(RecentFiles, NewestFirstEachOnceAtMostTen) {
    RecentFiles r;
    // After twelve adds, /log0 and /log1 fall off the end, leaving /log11 down to /log2.
    for (int i = 0; i < 12; ++i) r.Add("/log" + std::to_string(i) + ".txt");
    ASSERT_EQ(r.Paths().size(), RecentFiles::MaxCount);
    EXPECT_EQ(r.Paths().front(), "/log11.txt");
    EXPECT_EQ(r.Paths().back(), "/log2.txt");
    r.Add("/log5.txt"); // opened again: moves to the front
    EXPECT_EQ(r.Paths().front(), "/log5.txt");
    EXPECT_EQ(r.Paths().size(), RecentFiles::MaxCount);
    EXPECT_EQ(std::count(r.Paths().begin(), r.Paths().end(), "/log5.txt"), 1);
    EXPECT_TRUE(r.Remove("/log5.txt")); // vanished
    EXPECT_FALSE(r.Remove("/log5.txt"));
    EXPECT_EQ(r.Paths().size(), RecentFiles::MaxCount - 1);
    // An empty path changes nothing, so /log11 stays in front.
    r.Add("");
    EXPECT_EQ(r.Paths().front(), "/log11.txt");
}

TEST(RecentFiles, AStoredListIsCleanedUp) {
    std::vector<std::string> stored = {"/a", "", "/b", "/a"};
    for (int i = 0; i < 12; ++i) stored.push_back("/x" + std::to_string(i));
    // The empty entry and the second "/a" are dropped, keeping the first "/a". The list is then
    // cut after /x7: two entries plus /x0 to /x7 make ten.
    RecentFiles r(stored);
    ASSERT_EQ(r.Paths().size(), RecentFiles::MaxCount);
    EXPECT_EQ(r.Paths()[0], "/a");
    EXPECT_EQ(r.Paths()[1], "/b");
    EXPECT_EQ(r.Paths()[2], "/x0");
    EXPECT_EQ(r.Paths().back(), "/x7");
}

} // namespace
} // namespace dz
