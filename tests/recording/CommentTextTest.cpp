#include "recording/CommentText.h"
#include "recording/FieldSplit.h"

#include <gtest/gtest.h>

using namespace dz;

TEST(CommentText, DisplayTextByKind) {
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {"", ""},
        {"CRaum 3", "Raum 3"},
        {"c4BC3BC6368650D0A", "K\xC3\xBC"
                              "che\r\n"},
        {"c48690", "Hi"},                // odd last digit ignored
        {"c4G", std::string(1, '\x40')}, // 'G' is no digit and counts as 0
        {"Messpunkt", "Messpunkt"},
    };
    for (const auto& c : cases) EXPECT_EQ(CommentDisplayText(c.stored), c.shown) << c.stored;
    EXPECT_EQ(CommentDisplayText("C" + std::string(300, 'x')).size(), 255u);
}

TEST(CommentText, EncodingKeeps127Bytes) {
    EXPECT_EQ(HexEncode("K\xC3\xBC"), "4BC3BC");
    EXPECT_EQ(HexDecode(HexEncode(std::string("\0\xff\x7f", 3))), std::string("\0\xff\x7f", 3));
    std::string c = MakeHexComment(std::string(200, 'a'));
    EXPECT_EQ(c.size(), 255u);
    EXPECT_EQ(CommentDisplayText(c), std::string(127, 'a'));
    // A two-byte character across byte 127 is left out whole.
    std::string text = std::string(126, 'a') + "\xC3\xBC";
    EXPECT_EQ(CommentDisplayText(MakeHexComment(text)), std::string(126, 'a'));
}

// A label shows a few lines of a bounded length, read from the start of the text only.
TEST(CommentText, LabelShowsABoundedPartOfTheText) {
    const std::string e = "\xE2\x80\xA6"; // the ellipsis
    const std::string longLine(300, 'x');
    const std::string twelve = "C1,2,3,4,5,6,7,8,9,10,11,12";
    using Lines = std::vector<std::string>;
    const struct {
        std::string stored;
        Lines shown;
    } cases[] = {
        {"CRaum 3", {"Raum", "3"}},
        {"c4C696E6520310D0A4C696E652032", {"Line 1", "Line 2"}},
        {"Xnot drawn", {}},
        {"C", {}},
        {twelve, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10" + e}},
        {"C" + longLine + ",b", {std::string(255, 'x') + e, "b"}},
        // A line cut between the bytes of a character leaves the whole character out.
        {"C" + std::string(254, 'x') + "\xC3\xBC", {std::string(254, 'x') + e}},
        {"C" + std::string(255, 'x'), {std::string(255, 'x')}},
        // Beyond the bytes read the text goes on: the last line shown says so.
        {"C" + std::string(LabelReadBytes + 1, 'x'), {std::string(255, 'x') + e}},
        {"Cshort \"" + std::string(LabelReadBytes, 'y') + "\"", {"short", std::string(255, 'y') + e}},
        {"C" + std::string(LabelReadBytes - 1, ' ') + "\xC3\xBC", {e}},
        {"c" + std::string(LabelReadBytes + 2, '4'), {std::string(255, 'D') + e}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommentLabelShownLines(c.stored), c.shown) << c.stored.substr(0, 40);

    // The label of a huge comment is that of the part read.
    const std::string huge = "C" + std::string(50 << 20, 'z');
    EXPECT_EQ(CommentLabelShownLines(huge), Lines{std::string(255, 'z') + e});
    EXPECT_EQ(CommentLabelSource(huge), CommentLabelSource(huge.substr(0, LabelReadBytes + 2)));
    EXPECT_NE(CommentLabelSource(huge.substr(0, LabelReadBytes + 1)), CommentLabelSource(huge));
}
