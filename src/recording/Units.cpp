/*
 * Maps the one-letter unit codes of the logs to unit texts and back by a linear search of two
 * constant tables, and gives three colour thresholds per code. Both tables hold the same pairs in
 * different orders, and only the text-to-code order decides which code a text shared by two codes
 * yields.
 */
#include "recording/Units.h"

namespace dz {

namespace {

struct UnitEntry {
    char code;
    const char* text;
};

constexpr UnitEntry kUnitsByCode[] = {
    {'E', "V/m"}, {'e', "V/m"}, {'B', "nT"},   {'b', "mG"},     {'m', "\xC2\xB5T"},
    {'U', "mV"},  {'u', "V"},   {'D', "mV/m"}, {'P', "uW/m^2"}, {'f', "Hz"},
};

// Text to code: compared in this order, so "V/m" gives 'E' and never 'e'.
constexpr UnitEntry kUnitsByText[] = {
    {'U', "mV"},     {'E', "V/m"},  {'b', "mG"}, {'B', "nT"},        {'f', "Hz"},
    {'P', "uW/m^2"}, {'D', "mV/m"}, {'u', "V"},  {'m', "\xC2\xB5T"},
};

} // namespace

std::string UnitTextOf(char code) {
    for (const auto& u : kUnitsByCode)
        if (u.code == code) return u.text;
    return {};
}

char UnitCodeOf(std::string_view text) {
    for (const auto& u : kUnitsByText)
        if (text == u.text) return u.code;
    // The comparison is exact and case-sensitive, so "v/m" or " V/m" give '_'.
    return '_';
}

double ColourThreshold(char code, int level) {
    // A level outside 0..2 returns before any array is indexed. Codes 'D' and 'f' have texts but
    // no thresholds and reach the default 0.
    if (level < 0 || level > 2) return 0;
    static constexpr double nT[] = {20, 100, 500};
    static constexpr double mG[] = {0.2, 1, 5};
    static constexpr double Vm[] = {0.3, 1.5, 10};
    static constexpr double Vm2[] = {1, 5, 50};
    static constexpr double mV[] = {10, 100, 1000};
    static constexpr double uWm2[] = {0.1, 10, 1000};
    static constexpr double V[] = {100, 500, 2000};
    static constexpr double uT[] = {1, 5, 20};
    switch (code) {
    case 'B':
        return nT[level];
    case 'b':
        return mG[level];
    case 'E':
        return Vm[level];
    case 'e':
        return Vm2[level];
    case 'U':
        return mV[level];
    case 'P':
        return uWm2[level];
    case 'u':
        return V[level];
    case 'm':
        return uT[level];
    default:
        return 0;
    }
}

} // namespace dz
