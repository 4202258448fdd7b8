/*
 * Checks CommaTextSplit, DelimitedTextSplit and CommaTextJoin against reference vector files. Each
 * row's group picks the function, its delimiter and strictness, the input is unescaped first, and
 * lists are compared as FormatList text so a mismatch prints both lists in full. Joined results
 * must also split back into the items they came from.
 */
#include "base/ReferenceVectors.h"
#include "base/Conversions.h"

#include <gtest/gtest.h>

using namespace dz;
using namespace dz::test;

TEST(RtlLists, SplitMatchesReferenceVectors) {
    int checked = 0;
    for (const std::string file : {"commatext_split.tsv", "delimitedtext_split_semicolon.tsv"}) {
        for (const VectorRow& r : LoadVectors(file)) {
            SCOPED_TRACE(file + " line " + std::to_string(r.line) + ": " + r.group + " [" + r.input + "]");
            const std::string s = Unescape(r.input);
            std::vector<std::string> got;
            // The group decides the call; a group with no match fails that row.
            if (r.group == "commatext_split")
                got = CommaTextSplit(s);
            else if (r.group == "delimitedtext_split_comma_strict")
                got = DelimitedTextSplit(s, ',', true);
            else if (r.group == "delimitedtext_split_semicolon")
                got = DelimitedTextSplit(s, ';', false);
            else if (r.group == "delimitedtext_split_semicolon_strict")
                got = DelimitedTextSplit(s, ';', true);
            else
                FAIL() << "unknown group";
            EXPECT_EQ(FormatList(got), FormatList(ParseList(r.output)));
            ++checked;
        }
    }
    // Fixed totals make a missing or cut-short vector file fail instead of passing with fewer
    // rows.
    EXPECT_EQ(checked, 218 + 218);
}

TEST(RtlLists, JoinMatchesReferenceVectorsAndReadsBack) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("commatext_join.tsv")) {
        SCOPED_TRACE("commatext_join.tsv line " + std::to_string(r.line) + ": " + r.group + " " + r.input);
        const std::vector<std::string> items = ParseList(r.input);
        // Only two groups are expected; the assertion below refuses any other, which would
        // otherwise get a semicolon.
        const char delimiter = r.group == "commatext_join" ? ',' : ';';
        ASSERT_TRUE(r.group == "commatext_join" || r.group == "delimitedtext_join_semicolon");
        const std::string joined = CommaTextJoin(items, delimiter);
        EXPECT_EQ(joined, Unescape(r.output));
        // Whatever was joined splits back into the same items (a lone empty item included).
        if (!items.empty()) {
            EXPECT_EQ(FormatList(DelimitedTextSplit(joined, delimiter, false)), FormatList(items));
        }
        ++checked;
    }
    EXPECT_EQ(checked, 98);
}
