/*
 * Checks splitting a path into folder, name and extension, and that UpperCase leaves ä unchanged.
 */
#include "base/PathNames.h"
#include "base/TextHelpers.h"

#include <gtest/gtest.h>

using namespace dz;

TEST(FileNames, Parts) {
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFileExt("/a/b.d/c.4pm"), ".4pm");
    EXPECT_EQ(ExtractFileExt("/a/b.d/c"), "");
    EXPECT_EQ(UpperCase("äb.zlg"), "äB.ZLG");
}
