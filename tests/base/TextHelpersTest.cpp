/*
 * Tests text helpers. FormatDuration and PartText turn a span measured in days into words in the
 * current language. ZeroPad and FormatValue print numbers with a given FormatSettings.
 * DateTimeToText and TextToDateTime convert day-count date-times to and from "YYYY-MM-DD
 * hh:mm:ss", and ReadableBytes escapes invalid UTF-8. The fixture saves the global language index
 * in SetUp and restores it in TearDown, because the tests switch that shared setting.
 */
#include "base/TextHelpers.h"
#include "base/Errors.h"
#include "base/Language.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dz;

namespace {

class TextHelpers : public ::testing::Test {
protected:
    void SetUp() override { saved_ = LanguageIndex(); }
    void TearDown() override { SetLanguageIndex(saved_); }
    // LangEnglish is only the initial value; SetUp overwrites it with the language in force before
    // each test.
    int saved_ = LangEnglish;
};

} // namespace

TEST_F(TextHelpers, FormatDurationInGerman) {
    SetLanguageIndex(LangGerman);
    FormatSettings dot = FormatSettings::German();
    // A point separator lets the table below share one spelling of decimals; the last check shows
    // German's own comma.
    dot.DecimalSeparator = '.';
    // At most two units are shown, and a minor unit is rounded at the scale of the major one; for
    // example 119.97 s is 1 minute 59.97 s, the seconds round to 60 and are carried, giving "2
    // Minuten", while 3618 s is 1 hour 0.3 minutes, which rounds to nothing and is dropped.
    const struct {
        double seconds;
        const char* want;
    } cases[] = {
        {130, "2 Minuten 10.0 Sekunden"},
        {61, "eine Minute eine Sekunde"},
        {45, "45.0 Sekunden"},
        {60, "60.0 Sekunden"},
        {3600.5, "eine Stunde"},
        {0.005, ""},
        {2 * 86400 + 3 * 3600, "2 Tage 3 Stunden"},
        {301, "5 Minuten eine Sekunde"},
        {330, "5 Minuten 30 Sekunden"},
        {3600 + 150, "eine Stunde 2 Minuten"}, // 2.5 minutes: halves to even
        {86400 + 0.1, "ein Tag"},
        {-5, "-5.0 Sekunden"},
        // A minor unit that rounds up to a whole major one is carried into it; one that rounds to
        // nothing is left out.
        {3600 - 1e-7, "eine Stunde"},
        {3599.6, "eine Stunde"},
        {7200 - 1e-6, "2 Stunden"},
        {119.97, "2 Minuten"},
        {86400 * 3 - 1, "3 Tage"},
        {86400 - 0.2, "ein Tag"},
        {3618, "eine Stunde"},
        {60.02, "eine Minute"},
    };
    // FormatDuration takes days, so each seconds value is divided by 86400; the streamed seconds
    // name a failing case.
    for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds / 86400, dot), c.want) << c.seconds;
    EXPECT_EQ(FormatDuration(130.0 / 86400, FormatSettings::German()), "2 Minuten 10,0 Sekunden");
}

TEST_F(TextHelpers, FormatDurationFollowsTheLanguage) {
    SetLanguageIndex(LangEnglish);
    EXPECT_EQ(FormatDuration(61.0 / 86400, FormatSettings::English()), "one minute one second");
    // 2.125 days is 2 days and 0.125 × 24 = 3 hours.
    EXPECT_EQ(FormatDuration(2.125, FormatSettings::English()), "2 Days 3 Hours");
}

TEST_F(TextHelpers, PartTextNeverFails) {
    SetLanguageIndex(LangEnglish);
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // The expected texts pair unit index 2 with hours, 3 with days and -1 with seconds; NaN, 1e300
    // and infinity still give text instead of an exception.
    EXPECT_EQ(PartText(2, nan, FormatSettings::English()), "Nan Hours");
    EXPECT_EQ(PartText(3, 1e300, FormatSettings::English()), "1E300 Days");
    EXPECT_EQ(PartText(-1, inf, FormatSettings::English()), "Inf Seconds");
    EXPECT_NO_THROW(FormatDuration(inf, FormatSettings::English()));
    EXPECT_NO_THROW(FormatDuration(nan, FormatSettings::English()));
}

TEST_F(TextHelpers, ZeroPadAndFormatValue) {
    EXPECT_EQ(ZeroPad(7, 4), "0007");
    EXPECT_EQ(ZeroPad(12345, 4), "12345");
    EXPECT_EQ(ZeroPad(0, 2), "00");
    // ZeroPad pads to at least the width and never truncates; the minus sign counts toward the
    // width, so -5 at width 3 becomes "-05".
    EXPECT_EQ(ZeroPad(-5, 3), "-05");
    // The number of decimals follows the magnitude before rounding: 99.96 is in the two-digit
    // range and keeps one decimal, becoming "100,0", while 100 itself gets none. A negative value
    // that rounds to zero loses its sign.
    const struct {
        double x;
        const char* want;
    } cases[] = {
        {0.5, "0,500"},
        {-0.9994, "-0,999"},
        {1, "1,00"},
        {9.995, "9,99"}, // 9.995 lies below the
                         // half
        {-9.5, "-9,50"},
        {10, "10,0"},
        {99.96, "100,0"},
        {100, "100"},
        {-1234.5, "-1235"},
        {-0.0001, "0,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatValue(c.x, FormatSettings::German()), c.want) << c.x;
    EXPECT_EQ(FormatValue(0.25, FormatSettings::English()), "0.250");
}

TEST_F(TextHelpers, DateTimeTextRoundTrip) {
    // EncodeDateTime takes milliseconds last, and DateTimeToText cuts them off instead of
    // rounding: 9.9 seconds print as 09.
    EXPECT_EQ(DateTimeToText(EncodeDateTime(2012, 3, 1, 8, 5, 9, 900)), "2012-03-01 08:05:09");
    // Day count 0 is the epoch, 1899-12-30 at midnight.
    EXPECT_EQ(DateTimeToText(0), "1899-12-30 00:00:00");
    EXPECT_EQ(TextToDateTime("2012-03-01 08:05:09"), EncodeDateTime(2012, 3, 1, 8, 5, 9, 0));
    // Before 1899-12-30 the time of day still belongs to the day written.
    EXPECT_EQ(DateTimeToText(TextToDateTime("1899-12-29 23:00:00")), "1899-12-29 23:00:00");
    // Each entry fails a different check: a day past the month's end, hour 24, month 13, no time
    // part, a non-digit year, empty text, minute 60.
    const char* bad[] = {"2012-02-30 00:00:00", "2012-03-01 24:00:00", "2012-13-01 00:00:00",
                         "2012-03-01",          "20x2-03-01 00:00:00", "",
                         "2012-03-01 00:60:00"};
    for (const char* s : bad) EXPECT_THROW(TextToDateTime(s), EConvertError) << s;
    try {
        TextToDateTime("2012-02-30 00:00:00");
    } catch (const EConvertError& e) {
        // The message gives the date's numbers without zero padding.
        EXPECT_STREQ(e.what(), "2012-2-30 is not a valid date");
    }
    try {
        TextToDateTime("20x2-03-01 00:00:00");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"20x2\" is an invalid integer");
    }
}

TEST_F(TextHelpers, DefaultDateTimeText) {
    const FormatSettings de = FormatSettings::German();
    EXPECT_EQ(DefaultDateTimeText(EncodeDate(2012, 3, 1), de), "01.03.2012");
    // 400 ms alone is no time of day, so only the date is printed.
    EXPECT_EQ(DefaultDateTimeText(EncodeDateTime(2012, 3, 1, 0, 0, 0, 400), de), "01.03.2012");
    EXPECT_EQ(DefaultDateTimeText(EncodeDateTime(2012, 3, 1, 13, 5, 9, 0), de), "01.03.2012 13:05:09");
    // -1.0 is a whole day before the epoch with no time part, so the result is the date alone.
    EXPECT_EQ(DefaultDateTimeText(-1.0, de), "29.12.1899");
}

// Valid UTF-8 passes through unchanged, NUL included; each byte of a truncated, overlong,
// surrogate or out-of-range sequence becomes \x followed by two uppercase hex digits.
TEST(ReadableBytes, ValidUtf8StaysAndEveryInvalidByteIsEscaped) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"log.txt", "log.txt"},
        {"log\xC3\xA9.txt", "log\xC3\xA9.txt"},              // é in UTF-8
        {"log\xE9.txt", "log\\xE9.txt"},                     // é in Latin-1
        {"\xC3", "\\xC3"},                                   // cut sequence at the end
        {"\xC0\xAF", "\\xC0\\xAF"},                          // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                 // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},        // above U+10FFFF
        {"\xF0\x9F\x98\x80x\xFF", "\xF0\x9F\x98\x80x\\xFF"}, // 4-byte sequence kept
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableBytes(c.in), c.out) << c.in;
}
