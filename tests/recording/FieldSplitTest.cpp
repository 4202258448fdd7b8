/*
 * Checks how FieldSplitter cuts a line into items at a separator character, handling quotes,
 * doubled quotes and blanks; log rows use ';' and description lines use ','.
 */
#include "recording/FieldSplit.h"

#include <gtest/gtest.h>

using namespace dz;

TEST(FieldSplit, Rules) {
    // Unquoted blanks end an item, blanks next to a separator add none, a trailing separator adds
    // an empty item, and a blank line gives no items.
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
    // One splitter serves every case, and each result is copied into a vector for comparison.
    FieldSplitter s;
    for (const auto& c : cases) {
        const auto& got = s.Split(c.line, c.sep);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.items) << c.line;
    }
}
