#include "recording/ValueParsing.h"
#include "base/DateTime.h"
#include "base/Errors.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace dz;

TEST(ValueParsing, ValueItems) {
    struct Case {
        std::string item;
        float value;
    } cases[] = {
        {"12,345", 12.345f},
        {"-0,5", -0.5f},
        {"7", 7},
        {"0.25", 0.25f},
        {"1.234,5", 0},   // two decimal points
        {"<0,01", 0.01f}, // characters other than digits, '-', '.' and ',' are dropped
        {"1,5E3", 1.53f}, // ... the exponent letter too
        {"", 0},
        {"-", 0},
        {",", 0},
        {"1-2", 0},
        {"--1", 0},
        {"x12y", 12},
        {"1234567890123456789,5", 1234567890123456789.5f},
        {std::string(60, '9'), 0}, // beyond the range of a Single
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLogValue(c.item), c.value) << c.item;
}

TEST(ValueParsing, RowTimes) {
    // One reader for all rows, in this order: the date kept from the row before must follow
    // every change of date, and a refused row must not leave its date behind.
    struct Case {
        const char* date;
        const char* time;
        std::optional<TDateTime> expected; // none: EConvertError
    } cases[] = {
        {"01.02.2010", "12:34:56,789", EncodeDateTime(2010, 2, 1, 12, 34, 56, 700)}, // tenths only
        {"01.02.2010", "12:34:57,0", EncodeDateTime(2010, 2, 1, 12, 34, 57, 0)},
        {"02.02.2010", "00:00:00,1", EncodeDateTime(2010, 2, 2, 0, 0, 0, 100)},
        {"01.02.2010", "23:59:59,9", EncodeDateTime(2010, 2, 1, 23, 59, 59, 900)},
        {"01.02.2010", " 8:05:09,1", EncodeDateTime(2010, 2, 1, 8, 5, 9, 100)}, // position by position
        {"01.01.1800", "06:00:00,0", EncodeDateTime(1800, 1, 1, 6, 0, 0, 0)},   // before 1899: negative
        {"01.01.1800", " 6:00:00,5", EncodeDateTime(1800, 1, 1, 6, 0, 0, 500)},
        {"30.02.2010", "12:00:00,0", std::nullopt},
        {"1.2.2010", "12:00:00,0", std::nullopt},
        {"01.02.2010", "24:00:00,0", std::nullopt},
        {"01.02.2010", "12:00:00", std::nullopt}, // no tenth
        {"01.02.2010", "12:00:00,5", EncodeDateTime(2010, 2, 1, 12, 0, 0, 500)},
    };
    RowTimeReader reader;
    for (const auto& c : cases) {
        if (c.expected) {
            EXPECT_DOUBLE_EQ(reader.Read(c.date, c.time), *c.expected) << c.date << ' ' << c.time;
        } else {
            EXPECT_THROW(reader.Read(c.date, c.time), EConvertError) << c.date << ' ' << c.time;
        }
    }
    try {
        reader.Read("1.2.2010", "12:00:00,0");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"1.\" is an invalid integer");
    }
}

TEST(ValueParsing, ShortDecimalsAreTheFloatsOfTheQuotient) {
    // Every mantissa of up to eight digits with every count of decimals: a product that rounded to
    // another float than the quotient would change a value read from a log.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    std::atomic<long> differing{0};
    auto check = [&](int first) {
        for (int d = first; d <= 7; d += 2)
            for (uint32_t m = 0; m < 100000000u; ++m) {
                const double q = static_cast<double>(m) / kPow10[d];
                if (ShortDecimal(m, d, false) != static_cast<float>(q) ||
                    ShortDecimal(m, d, true) != static_cast<float>(-q))
                    ++differing;
            }
    };
    std::thread other(check, 1);
    check(0);
    other.join();
    EXPECT_EQ(differing.load(), 0);
}
