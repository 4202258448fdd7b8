// The number texts of KML coordinates: the fast path and the general one agree with correct
// rounding.
#include "gps/KmlNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace dz {
namespace {

// The reference uses %.15G, which gives 15 significant digits with trailing zeros dropped. Its
// exponent is rewritten without '+' and leading zeros, so "1E+15" becomes "1E15" and "1.5E-300"
// stays. Zero is handled first so that -0.0 gives "0".
std::string SnprintfReference(double x) {
    if (x == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    std::string s = buf;
    size_t e = s.find('E');
    if (e == std::string::npos) return s;
    std::string exp = s.substr(e + 1);
    bool neg = exp[0] == '-';
    // Drops the exponent's sign character; a minus sign is put back through neg.
    exp = exp.substr(1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    return s.substr(0, e) + "E" + (neg ? "-" : "") + exp;
}

// The text has at most 15 significant digits with no trailing zeros, and the exponent form is used
// from 1E15 up and below 1E-4: 0.0001 stays plain, but 5E-5 does not.
TEST(FormatKmlNumber, ShortestTextWithFifteenDigits) {
    struct Case {
        double x;
        const char* want;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {11.5, "11.5"},
        {0.5 * 0.0001, "5E-5"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {2, "2"},
        {-122.417229, "-122.417229"},
        {47.123456789012345, "47.1234567890123"},
        {0.1 + 0.2, "0.3"},
        {1.0000000000000002, "1"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        {1234567890123456, "1.23456789012346E15"},
        {1.5e-300, "1.5E-300"},
        {-2.5e20, "-2.5E20"},
        {static_cast<double>(0.1f), "0.100000001490116"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatKmlNumber(c.x), c.want) << c.x;
}

// Uses 300000 random values with exponents from -8 to 17 and both signs; the fixed seed makes a
// failure repeatable.
TEST(FormatKmlNumber, AgreesWithCorrectRoundingEverywhere) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(1, 10);
    std::uniform_int_distribution<int> exp(-8, 17);
    for (int i = 0; i < 300000; ++i) {
        double x = mant(rng) * std::pow(10.0, exp(rng)) * (i % 2 ? -1 : 1);
        // Every few values sit right at a 15-digit rounding boundary.
        if (i % 5 == 0) {
            char buf[40];
            // Printing 15 significant digits and then appending '5' makes the 16th digit a 5, so x
            // lands on or next to a rounding tie.
            std::snprintf(buf, sizeof buf, "%.14e5", x);
            x = std::strtod(buf, nullptr);
        }
        // ASSERT stops the loop at the first mismatch instead of reporting thousands.
        ASSERT_EQ(FormatKmlNumber(x), SnprintfReference(x)) << std::hexfloat << x;
    }
}

} // namespace
} // namespace dz
