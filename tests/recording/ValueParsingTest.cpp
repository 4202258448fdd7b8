#include "recording/ValueParsing.h"
#include "base/DateTime.h"
#include "base/Errors.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <thread>

using namespace dz;

TEST(ValueParsing, ValueItems) {
    const float kMax = std::numeric_limits<float>::max();
    struct Case {
        std::string item;
        float value;
        bool fits = true;
    } cases[] = {
        {"12,345", 12.345f},
        {"-0,5", -0.5f},
        {"7", 7},
        {"0.25", 0.25f},
        {"1.234,5", 0},   // two decimal points
        {"<0,01", 0.01f}, // characters other than digits, '-', '.' and ',' are dropped
        {"1,5E3", 1.53f}, // ... the letter of an exponent too
        {"1e5", 15},
        {"", 0},
        {"-", 0},
        {",", 0},
        {",5", 0.5f},
        {"5,", 5},
        {"-,5", -0.5f},
        {"1-2", 0},
        {"--1", 0},
        {"+3", 3},
        {"x12y", 12},
        {"inf", 0},
        {"-nan", 0},
        {"1234567890123456789,5", 1234567890123456789.5f},
        // Rounded to a double first, then to a float: 2^24 + 1 + 10^-9 lies nearer to 2^24 + 2 than
        // to 2^24, but its double is 2^24 + 1, the half between them, which goes to the even 2^24.
        {"16777217,000000001", 16777216.0f},
        // The float range: the largest float, a number beyond it that still rounds to it, and the
        // first that does not - no float, so no value.
        {"340282346638528859811704183484516925440", kMax},
        {"-340282351709131260724621789471329746944,9", -kMax},
        {"340282356779733661637539395458142568448", 0, false},
        {"1" + std::string(39, '0'), 0, false},
        {"-1" + std::string(400, '0'), 0, false}, // beyond a double too
        {"<1" + std::string(39, '0') + ">", 0, false},
        {"0," + std::string(60, '0') + "1", 0},   // too small for a float: zero
    };
    for (const auto& c : cases) {
        float value = -1;
        EXPECT_EQ(ReadLogValue(c.item, value), c.fits) << c.item;
        EXPECT_EQ(value, c.value) << c.item;
    }
}

TEST(ValueParsing, ValueItemsAsTheRuleReadsThem) {
    // Random items of digits, signs, points, commas and other characters, read as the rule says it
    // step by step: characters kept, the form checked, the number read by the C library.
    const auto byTheRule = [](const std::string& item, float& value) {
        std::string kept;
        for (const char c : item)
            if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',') kept += c == ',' ? '.' : c;
        const size_t digits = static_cast<size_t>(std::count_if(kept.begin(), kept.end(), ::isdigit));
        const bool wellFormed = digits > 0 && kept.find('-', 1) == std::string::npos &&
                                std::count(kept.begin(), kept.end(), '.') <= 1;
        const double d = wellFormed ? std::strtod(kept.c_str(), nullptr) : 0;
        value = 0;
        if (!(std::fabs(d) < 0x1.ffffffp+127)) return false;
        value = static_cast<float>(std::clamp(d, -double(std::numeric_limits<float>::max()),
                                              double(std::numeric_limits<float>::max())));
        return true;
    };
    std::mt19937 rng(11);
    const std::string alphabet = "0123456789012345678901234567890123456789--,,..e+ x";
    for (int n = 0; n < 200000; ++n) {
        std::string item;
        const size_t length = rng() % (n % 100 == 0 ? 60 : 14);
        for (size_t k = 0; k < length; ++k) item += alphabet[rng() % alphabet.size()];
        float expected, value;
        const bool fits = byTheRule(item, expected);
        ASSERT_EQ(ReadLogValue(item, value), fits) << item;
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << item;
    }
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

TEST(ValueParsing, ShortValuesAsTheRuleReadsThem) {
    // Items of 1 to 8 bytes of the short form - '-', digits, ',' or '.' at every place - and items
    // that only look like it: the short form reads exactly ReadLogValue's float, or declines.
    std::mt19937 rng(5);
    int read = 0;
    for (int n = 0; n < 300000; ++n) {
        const unsigned length = 1 + rng() % 8;
        char bytes[16];
        for (unsigned k = 0; k < length; ++k) bytes[k] = static_cast<char>('0' + rng() % 10);
        if (rng() % 2) bytes[rng() % length] = rng() % 2 ? ',' : '.';
        if (rng() % 3 == 0) bytes[0] = '-';
        if (rng() % 10 == 0) bytes[rng() % length] = "-,.x;"[rng() % 5];
        for (unsigned k = length; k < 16; ++k) bytes[k] = static_cast<char>(rng()); // beyond the item
        const std::string_view item(bytes, length);
        float expected;
        ASSERT_TRUE(ReadLogValue(item, expected));
        if (short_value::Layout l; short_value::LayoutOf(item, l)) {
            ++read;
            const float value = short_value::ValueOf(bytes, l);
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << item;
        }
    }
    EXPECT_GT(read, 200000); // most of them have the form
}

TEST(ValueParsing, ShortDecimalsAreTheFloatsOfTheQuotientExhaustive) {
    // Every mantissa of up to eight digits with every count of decimals: a product that rounded to
    // another float than the quotient would change a value read from a log.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    std::atomic<long> differing{0};
    auto check = [&](int first) {
        for (int d = first; d <= 7; d += 2)
            for (uint32_t m = 0; m < 100000000u; ++m) {
                const double q = static_cast<double>(m) / kPow10[d];
                if (short_value::Decimal(m, short_value::DecimalScale(d, false)) != static_cast<float>(q) ||
                    short_value::Decimal(m, short_value::DecimalScale(d, true)) != static_cast<float>(-q))
                    ++differing;
            }
    };
    std::thread other(check, 1);
    check(0);
    other.join();
    EXPECT_EQ(differing.load(), 0);
}
