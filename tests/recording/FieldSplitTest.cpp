#include "recording/FieldSplit.h"
#include "recording/RowSplit.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace dz;

TEST(FieldSplit, Rules) {
    struct Case {
        std::string line;
        char sep;
        std::vector<std::string> items;
    } cases[] = {
        {"", ';', {}},
        {"   ", ';', {}},
        {"a;b;", ';', {"a", "b", ""}},
        {";", ';', {"", ""}},
        {"a;;b", ';', {"a", "", "b"}},
        {"a b", ';', {"a", "b"}},
        {"a ; b", ';', {"a", "b"}},
        {"EBp Date;E-Feld;B-Feld;User", ';', {"EBp", "Date", "E-Feld", "B-Feld", "User"}},
        {"01.03.2012 12:00:00,000;0,500;", ';', {"01.03.2012", "12:00:00,000", "0,500", ""}},
        {"\"Sonde \"\"A\"\"\";x", ';', {"Sonde \"A\"", "x"}},
        {"\"x;y\";z", ';', {"x;y", "z"}},
        {"\"ab", ';', {"ab"}}, // no closing quote: the item ends with the line
        {"\"a\"b", ';', {"a", "b"}},
        {"a\"b", ';', {"a\"b"}},
        {"E-Feld,E-Feld,0,\" 2.5E+000\"", ',', {"E-Feld", "E-Feld", "0", " 2.5E+000"}},
        {"0,500;123,5", ';', {"0,500", "123,5"}},
        {"\t a\t", ';', {"a"}},
    };
    FieldSplitter s;
    for (const auto& c : cases) {
        const auto& got = s.Split(c.line, c.sep);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.items) << c.line;
    }
}

TEST(FieldSplit, UnquotedRowsSplitAsTheGeneralRule) {
    // The row fast path must give the general rule's items and stopping place for every line
    // without quotes, however many items are asked for, and must not run past the line's end
    // into the bytes after it, which it may read.
    const std::string longItem(37, 'v');
    const std::vector<std::string> lines = {
        "",
        "   ",
        "a;b;",
        ";",
        "a;;b",
        "a b",
        "a ; b ;; c",
        "\t a\t",
        "01.03.2012 12:00:00,000;0,500;12,5;CRaum 3;",
        "0123456789abcdef;0123456789abcde;" + longItem + ";" + longItem,
        longItem + " " + longItem,
    };
    FieldSplitter general;
    std::string_view items[8];
    for (const std::string& line : lines) {
        // Bytes after the line that are neither blank nor ';'.
        const std::string buffer = line + std::string(40, 'x');
        const std::string_view inBuffer(buffer.data(), line.size());
        for (size_t maxItems = 1; maxItems <= 8; ++maxItems) {
            const auto& expected = general.Split(line, ';', maxItems);
            size_t count = 0, rest = 0;
            ASSERT_TRUE(
                SplitUnquotedRow(inBuffer, buffer.data() + buffer.size(), maxItems, items, count, rest));
            EXPECT_EQ(std::vector<std::string_view>(items, items + count),
                      std::vector<std::string_view>(expected.begin(), expected.end()))
                << line << " / " << maxItems;
            EXPECT_EQ(rest, general.RestOffset()) << line << " / " << maxItems;
        }
    }
    size_t count = 0, rest = 0;
    const std::string quoted = "a;\"b;c\";d";
    EXPECT_FALSE(SplitUnquotedRow(quoted, quoted.data() + quoted.size(), 8, items, count, rest));
}
