/*
 * Tests the plain-text histogram export. For each listed channel, HistogramText writes the name,
 * then one line per bin with its lower and upper bound, its count and the running count, each line
 * ending in CR LF. Lines splits that text and fails on a last line without CR LF. The cases cover
 * a computed channel, uncomputed and out-of-range channels, a name that starts like a spreadsheet
 * formula, and numbers wider than their field.
 */
#include "analysis/HistogramText.h"
#include "AnalysisFixtures.h"
#include "analysis/Stats.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace dz;
using namespace dz::testing;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(HistogramText, BinsWithBoundsCountsAndRunningCount) {
    TRecording rec = MakeRecording(101);
    std::vector<float> v;
    for (int i = 0; i <= 100; ++i) v.push_back(float(i) * 0.05f);
    AddChannel(rec, "E-Feld", 'E', v);
    AddChannel(rec, "hidden", 'E', v);
    rec.ChannelShown[0] = true;
    // Values 0 to 5 give ten bins of 0.5. Only the shown channel is listed, so there is one name
    // line and ten bin lines.
    makestats(rec, true, 100);

    const auto lines = Lines(HistogramText(rec, ShownChannelIndices(rec), FormatSettings::German()));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "E-Feld");
    // Bounds are right-aligned in ten-character fields with a space between, using German decimal
    // commas.
    EXPECT_EQ(lines[1].substr(0, 21), "      0,00       0,50");
    EXPECT_EQ(lines[2].substr(0, 21), "      0,50       1,00");
    EXPECT_EQ(lines[10].substr(0, 21), "      4,50       5,00");
    // The last running count is all 101 samples. Four ten-character fields and three spaces make
    // 43 characters.
    EXPECT_EQ(lines[10].substr(33), "       101");
    EXPECT_EQ(lines[1].size(), 43u);
}

TEST(HistogramText, EmptyAndIncompleteChannels) {
    TRecording rec = MakeRecording(1);
    AddChannel(rec, "single", 'E', {1});
    // No channels listed gives no text at all.
    EXPECT_EQ(HistogramText(rec, {}, FormatSettings::English()), "");
    // Never computed: the name only. Indices outside the list are skipped.
    EXPECT_EQ(HistogramText(rec, {0, 5}, FormatSettings::English()), "single\r\n");
    // A name from the log that a spreadsheet would take for a formula.
    rec.Channels[0]->Name = "=HYPERLINK(\"http://x\")";
    // A leading apostrophe keeps the name as text.
    EXPECT_EQ(HistogramText(rec, {0}, FormatSettings::English()), "'=HYPERLINK(\"http://x\")\r\n");
}

TEST(HistogramText, WideNumbersWidenTheirField) {
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "K", 'E', {0, 1});
    // Min and max are set by hand. With two bins the first upper bound is 1e8, a twelve-character
    // text that takes more than its field instead of being cut.
    TChannelStats& st = rec.Channels[0]->Stats;
    st.Min = 0;
    st.Max = 2e8;
    st.Histo = {12345678, 0};
    const auto lines = Lines(HistogramText(rec, {0}, FormatSettings::English()));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "      0.00 100000000.00   12345678   12345678");
}
