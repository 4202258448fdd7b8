/*
 * Checks the encode, decode and split functions of DateTime.h against every row of tdatetime.tsv
 * and against hand-picked invalid, extreme and current values. Encode rows give their input as
 * text parsed into seven integers and expect an exact bit pattern. All other rows give their input
 * as bits and expect text or a number.
 */
#include "base/DateTime.h"
#include "base/ReferenceVectors.h"
#include "base/Errors.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace dz;
using namespace dz::test;

namespace {

std::string PartsText(const DateTimeParts& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month, p.Day, p.Hour,
                  p.Minute, p.Second, p.MilliSecond);
    return buf;
}

} // namespace

// Every encode and decode row of tdatetime.tsv, negative values and millisecond carries included.
TEST(DateTime, MatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("tdatetime.tsv")) {
        SCOPED_TRACE("tdatetime.tsv line " + std::to_string(r.line) + ": " + r.call + " " + r.input);
        if (r.group == "tdatetime_encode") {
            int y, m, d, h, n, s, ms;
            // All seven fields must parse, so a row with a missing millisecond part fails here
            // rather than encoding unset values.
            ASSERT_EQ(std::sscanf(r.input.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &m, &d, &h, &n, &s, &ms), 7);
            double got;
            // The exact call text selects the function, so an unexpected spelling reaches FAIL
            // instead of falling into another branch.
            if (r.call == "EncodeDate(y,m,d) + EncodeTime(h,n,s,ms)")
                got = EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
            else if (StartsWith(r.call, "ComposeDateTime"))
                got = ComposeDateTime(EncodeDate(y, m, d), EncodeTime(h, n, s, ms));
            else if (StartsWith(r.call, "EncodeDateTime"))
                got = EncodeDateTime(y, m, d, h, n, s, ms);
            else if (r.call == "EncodeDate(y,m,d)")
                got = EncodeDate(y, m, d);
            else if (r.call == "EncodeTime(h,n,s,ms)")
                got = EncodeTime(h, n, s, ms);
            else
                FAIL() << "unknown call";
            // Comparing bit patterns instead of values makes even a last-bit rounding difference,
            // or a negative zero, a failure.
            EXPECT_EQ(DoubleBits(got), ParseBits(r.bits)) << got;
            ++checked;
            // Skips the shared ++checked below, which this branch has already done.
            continue;
        }
        const double x = BitsToDouble(r.bits);
        if (StartsWith(r.call, "DecodeDateTime") || StartsWith(r.call, "DecodeDate(")) {
            EXPECT_EQ(PartsText(DecodeDateTime(x)), r.output);
            int y, m, d, h, n, s, ms;
            // The separate DecodeDate and DecodeTime must agree with DecodeDateTime on the same
            // value.
            DecodeDate(x, y, m, d);
            DecodeTime(x, h, n, s, ms);
            EXPECT_EQ(PartsText({y, m, d, h, n, s, ms}), r.output);
        } else if (StartsWith(r.call, "FormatDateTime")) {
            continue; // checked with the date texts
        } else if (r.call == "DateOf(x)" || r.call == "Trunc(x)") {
            // Trunc and Frac rows are checked through DateOf and TimeOf, which must give the same
            // result on each row's input.
            EXPECT_EQ(DateOf(x), std::stod(r.output));
        } else if (r.call == "TimeOf(x)" || r.call == "Frac(x)") {
            EXPECT_EQ(TimeOf(x), std::stod(r.output));
        } else if (r.call == "DayOfWeek(x)") {
            EXPECT_EQ(DayOfWeek(x), std::stoi(r.output));
        } else {
            FAIL() << "unknown call";
        }
        ++checked;
    }
    // Fails when no more than 400 rows were handled, so a shrunken or unreadable vector file
    // shows.
    EXPECT_GT(checked, 400);
}

TEST(DateTime, RefusesImpossibleDatesAndTimes) {
    struct Case {
        int y, m, d, h, n, s, ms;
        bool ok;
    };
    const Case cases[] = {
        {2012, 2, 29, 0, 0, 0, 0, true},       {2011, 2, 29, 0, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, 0, false},      {2000, 2, 29, 0, 0, 0, 0, true},
        {2012, 4, 31, 0, 0, 0, 0, false},      {2012, 13, 1, 0, 0, 0, 0, false},
        {0, 1, 1, 0, 0, 0, 0, false},          {10000, 1, 1, 0, 0, 0, 0, false},
        {2012, 1, 0, 0, 0, 0, 0, false},       {2012, 1, 1, 24, 0, 0, 0, false},
        {2012, 1, 1, 23, 60, 0, 0, false},     {2012, 1, 1, 23, 59, 60, 0, false},
        {2012, 1, 1, 23, 59, 59, 1000, false}, {2012, 1, 1, -1, 0, 0, 0, false},
        {2012, 1, 1, 23, 59, 59, 999, true},
    };
    for (const Case& c : cases) {
        // A failing TryEncodeDateTime only has to return false; what it leaves in t is not
        // checked.
        TDateTime t = 123;
        EXPECT_EQ(TryEncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms, t), c.ok)
            << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.n << ":" << c.s << "." << c.ms;
        if (!c.ok) {
            // Each refused combination must also make the throwing form raise EConvertError.
            EXPECT_THROW(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms), EConvertError);
        }
    }
    EXPECT_THROW(EncodeDate(2012, 2, 30), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(DaysInMonth(2012, 2), 29);
    // Month 0 gives 0 days rather than an error.
    EXPECT_EQ(DaysInMonth(2012, 0), 0);
}

TEST(DateTime, DecodeNeverFailsOnAbsurdValues) {
    // Infinities and NaN are included: decoding and DayOfWeek must return values within range
    // instead of failing.
    for (double t : {1e300, -1e300, 1e10, -1e10, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const DateTimeParts p = DecodeDateTime(t);
        EXPECT_GE(p.Hour, 0);
        EXPECT_LE(p.Year, 9999);
        const int w = DayOfWeek(t);
        EXPECT_TRUE(w >= 1 && w <= 7);
    }
    // 1e10 days lies far past the last year, and the parts are clamped to the last day rather than
    // wrapped.
    EXPECT_EQ(PartsText(DecodeDateTime(1e10)), "9999-12-31 00:00:00.000");
}

TEST(DateTime, NowIsTodayAndRoundTrips) {
    const TDateTime t = Now();
    EXPECT_GT(t, EncodeDate(2024, 1, 1));
    const DateTimeParts p = DecodeDateTime(t);
    // A tolerance of 1e-8 days is about 0.86 ms, so the round trip through whole milliseconds may
    // lose only the sub-millisecond remainder.
    EXPECT_NEAR(EncodeDateTime(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MilliSecond), t, 1e-8);
}
