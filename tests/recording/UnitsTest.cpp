/*
 * Tests the unit tables: each one-letter unit code against its text in both directions, and each
 * code's three colour thresholds, including levels outside that range.
 */
#include "recording/Units.h"

#include <gtest/gtest.h>

using namespace dz;

TEST(Units, TableBothWays) {
    struct Case {
        char code;
        const char* text;
        // The code UnitCodeOf gives back for the text. 'e' shares "V/m" with 'E', so it comes back
        // as 'E'; an unknown 'X' has empty text, which comes back as '_'.
        char back;
    } cases[] = {{'E', "V/m", 'E'},    {'e', "V/m", 'E'}, {'B', "nT", 'B'}, {'b', "mG", 'b'},
                 {'m', "µT", 'm'},     {'U', "mV", 'U'},  {'u', "V", 'u'},  {'D', "mV/m", 'D'},
                 {'P', "uW/m^2", 'P'}, {'f', "Hz", 'f'},  {'_', "", '_'},   {'X', "", '_'}};
    for (const auto& c : cases) {
        EXPECT_EQ(UnitTextOf(c.code), c.text) << c.code;
        EXPECT_EQ(UnitCodeOf(c.text), c.back) << c.text;
    }
    // Text lookup is case-sensitive, so "v/m" matches nothing.
    EXPECT_EQ(UnitCodeOf("v/m"), '_');
}

TEST(ColourThreshold, TableAndOutsideValues) {
    struct Case {
        char code;
        double l0, l1, l2;
    } cases[] = {{'B', 20, 100, 500},  {'b', 0.2, 1, 5},     {'E', 0.3, 1.5, 10},   {'e', 1, 5, 50},
                 {'U', 10, 100, 1000}, {'P', 0.1, 10, 1000}, {'u', 100, 500, 2000}, {'m', 1, 5, 20},
                 {'D', 0, 0, 0},       {'f', 0, 0, 0},       {'_', 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColourThreshold(c.code, 0), c.l0) << c.code;
        EXPECT_EQ(ColourThreshold(c.code, 1), c.l1) << c.code;
        EXPECT_EQ(ColourThreshold(c.code, 2), c.l2) << c.code;
        // Levels outside 0 to 2 give 0 for every code.
        EXPECT_EQ(ColourThreshold(c.code, 3), 0.0);
        EXPECT_EQ(ColourThreshold(c.code, -1), 0.0);
    }
}
