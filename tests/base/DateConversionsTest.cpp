/*
 * Checks the date parsing and formatting of Conversions.h against the rows of date_helpers.tsv and
 * tdatetime.tsv, and against hand-written cases. A row's group picks, through SettingsOf and
 * VectorSettings, the FormatSettings it was made with. Its call text picks which function runs.
 * Inputs given as bits are turned into doubles before the call. One deliberate difference from the
 * vectors, the weekday of a date whose time rounds past midnight, is rewritten into the expected
 * text before comparing.
 */
#include "base/ReferenceVectors.h"
#include "base/Conversions.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>

using namespace dz;
using namespace dz::test;

namespace {

// The four settings of date_helpers.tsv (day and month names are the English defaults there).
FormatSettings VectorSettings(const std::string& name) {
    FormatSettings fs; // English names, AM/PM, century window 50
    fs.TimeSeparator = ':';
    if (name == "de") {
        fs.ShortDateFormat = "dd.mm.yyyy";
        fs.DateSeparator = '.';
        fs.LongTimeFormat = "hh:nn:ss";
        fs.ShortTimeFormat = "hh:nn";
        fs.DecimalSeparator = ',';
    } else if (name == "en_us_win" || name == "en_us_ampm") {
        fs.ShortDateFormat = "M/d/yyyy";
        fs.DateSeparator = '/';
        fs.LongTimeFormat = name == "en_us_win" ? "h:nn:ss" : "h:nn:ss AMPM";
        fs.ShortTimeFormat = name == "en_us_win" ? "h:nn" : "h:nn AMPM";
        fs.DecimalSeparator = '.';
    } else if (name == "fpc_default_linux") {
        fs.ShortDateFormat = "d/m/y";
        fs.DateSeparator = '-';
        fs.LongTimeFormat = "hh:nn:ss";
        fs.ShortTimeFormat = "hh:nn";
        fs.DecimalSeparator = '.';
    } else {
        // A misspelled settings suffix throws out of the test instead of quietly testing with the
        // default settings.
        throw std::runtime_error("unknown settings " + name);
    }
    return fs;
}

// Gives the text after the first known prefix, so "date_datetimetostr_de" yields "de". A group
// without such a prefix yields an empty string, and the caller then uses default settings.
std::string SettingsOf(const std::string& group) {
    for (const char* prefix : {"date_trystrtodatetime_", "date_datetimetostr_", "date_formatdatetime_"})
        if (StartsWith(group, prefix)) return group.substr(std::string(prefix).size());
    return "";
}

std::string Stamp(TDateTime t) {
    const DateTimeParts p = DecodeDateTime(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month, p.Day, p.Hour,
                  p.Minute, p.Second, p.MilliSecond);
    return buf;
}

} // namespace

// All four settings; the rows that depend on the run date were made on 2026-12-16.
TEST(RtlDates, MatchReferenceVectors) {
    const TDateTime runDate = EncodeDate(2026, 12, 16);
    int checked = 0;
    for (const VectorRow& r : LoadVectors("date_helpers.tsv")) {
        SCOPED_TRACE("date_helpers.tsv line " + std::to_string(r.line) + ": " + r.group + " " + r.call +
                     " [" + r.input + "]");
        const std::string settings = SettingsOf(r.group);
        const FormatSettings fs = settings.empty() ? FormatSettings() : VectorSettings(settings);
        if (StartsWith(r.group, "date_trystrtodatetime_")) {
            // Preset so that, on an expected failure, the stamp printed beside the check shows
            // whether the failing call changed t.
            TDateTime t = 99;
            const bool ok = TryStrToDateTime(Unescape(r.input), t, fs, runDate);
            if (r.output == "fail") {
                EXPECT_FALSE(ok) << Stamp(t);
            } else {
                ASSERT_TRUE(ok);
                // The output holds the stamp, a space, then the serial number in brackets. b - 1
                // cuts the stamp before that space, and stod reads from b + 1 and stops at the
                // closing bracket.
                const size_t b = r.output.find('[');
                EXPECT_EQ(Stamp(t), r.output.substr(0, b - 1));
                EXPECT_EQ(t, std::stod(r.output.substr(b + 1)));
            }
        } else if (r.call.find("DayOf") != std::string::npos) {
            if (StartsWith(r.call, "DayOfWeek")) {
                EXPECT_EQ(std::to_string(DayOfWeek(BitsToDouble(r.bits))), r.output);
            }
            // This skips the ++checked below, so only rows that reach the end of the loop count
            // toward the minimum.
            continue; // the ISO weekday has no counterpart
        } else if (StartsWith(r.call, "DateTimeToStr")) {
            EXPECT_EQ(DateTimeToStr(BitsToDouble(r.bits), fs), r.output);
        } else if (StartsWith(r.call, "FormatDateTime")) {
            // The pattern is the text between the first two single quotes of the call, so
            // FormatDateTime('dddd',x) gives dddd.
            const size_t a = r.call.find('\'');
            const std::string pattern = r.call.substr(a + 1, r.call.find('\'', a + 1) - a - 1);
            const double t = BitsToDouble(r.bits);
            std::string want = r.output;
            // Deliberate difference: the weekday belongs to the date shown, also when the
            // millisecond rounding carried the time past midnight (the library takes the day
            // before the rounding and prints Thursday beside 02.03.2012).
            const DateTimeParts shown = DecodeDateTime(t);
            // The weekday of the date that DecodeDateTime prints. After millisecond rounding it
            // can be the day after the one DayOfWeek(t) sees.
            const int shownWeekday = DayOfWeek(EncodeDate(shown.Year, shown.Month, shown.Day));
            if ((pattern == "ddd" || pattern == "dddd") && shownWeekday != DayOfWeek(t)) {
                const auto& names = pattern == "ddd" ? fs.ShortDayNames : fs.LongDayNames;
                // First confirms that the vector holds the name for the unrounded day, then
                // expects the shown day's name instead. Names are indexed by weekday minus one
                // because DayOfWeek counts from 1.
                EXPECT_EQ(want, names[static_cast<size_t>(DayOfWeek(t) - 1)]);
                want = names[static_cast<size_t>(shownWeekday - 1)];
            }
            EXPECT_EQ(FormatDateTime(pattern, t, fs), want);
        } else {
            FAIL() << "unknown row";
        }
        ++checked;
    }
    // A floor on counted rows, so a vector file that yields few rows, or rows that mostly miss the
    // branches, does not pass quietly.
    EXPECT_GT(checked, 1500);
}

// The tdatetime.tsv rows that print through FormatDateTime.
TEST(RtlDates, FormatDateTimeOfTDateTimeVectors) {
    for (const VectorRow& r : LoadVectors("tdatetime.tsv")) {
        if (!StartsWith(r.call, "FormatDateTime")) continue;
        // Only FormatDateTime rows are compared, all with one fixed pattern and default settings,
        // whatever pattern the row itself names.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", BitsToDouble(r.bits), FormatSettings()), r.output)
            << "tdatetime.tsv line " << r.line;
    }
}

TEST(RtlDates, PatternDetails) {
    const FormatSettings de = FormatSettings::German();
    const TDateTime t = EncodeDateTime(2012, 3, 1, 13, 5, 9, 45);
    const struct {
        const char* pattern;
        const char* want;
    } cases[] = {
        {"hh:mm", "13:05"},           // m after h is minutes
        {"d mmm yyyy", "1 Mär 2012"}, // names from the settings
        {"dddd, d. mmmm", "Donnerstag, 1. März"},
        {"h AM/PM", "1 PM"},
        {"h a/p", "1 p"},
        {"'T'hh\"h\"", "T13h"},
        {"z zzz", "45 045"},
        {"ddddd t", "01.03.2012 13:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t, de), c.want) << c.pattern;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2012, 3, 1), de), "01.03.2012");
    TDateTime parsed;
    EXPECT_TRUE(TryStrToDateTime("01.03.2012 13:05:09", parsed, de));
    EXPECT_EQ(FormatDateTime("c", parsed, de), "01.03.2012 13:05:09");
    // A run of 300 digits in the day, and below in the hour, must make the parse return false.
    EXPECT_FALSE(TryStrToDateTime(std::string(300, '1') + ".1.2012", parsed, de));
    EXPECT_FALSE(TryStrToDateTime("01.03.2012 " + std::string(300, '1') + ":00", parsed, de));
}
