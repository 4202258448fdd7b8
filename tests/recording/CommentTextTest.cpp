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
