#pragma once
// Reading the numbers and the date-time of a log row.
#include "base/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dz {

// m < 2^52 as a double, exactly. Built from the bits instead of with the processor's conversion,
// whose result register carries its previous contents along: that chains every value's division to
// the one before, while these stay independent and overlap.
inline double SmallIntegerAsDouble(uint64_t m) {
    constexpr uint64_t kTwo52Bits = 0x4330000000000000; // 2^52
    double d;
    const uint64_t bits = kTwo52Bits | m;
    std::memcpy(&d, &bits, sizeof d);
    return d - 4503599627370496.0;
}

// mantissa / 10^decimals rounded to a float, for mantissa < 10^8 and decimals <= 7: the float of the
// correctly rounded quotient, as ParsePlainNumber has it, but multiplied by the double nearest to
// 10^-decimals instead of divided (a division takes several times as long). The product stays within
// 2^-52 (relative) of the quotient, while a quotient of at most eight digits lies at least 3e-15 away
// from every number halfway between two floats - so both round to the same float. Checked for every
// mantissa and count of decimals.
inline double ShortDecimalScale(int decimals) {
    static constexpr double kTenths[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    return kTenths[decimals];
}
inline float ShortDecimal(uint32_t mantissa, int decimals, bool negative) {
    const double v = SmallIntegerAsDouble(mantissa) * ShortDecimalScale(decimals);
    return static_cast<float>(negative ? -v : v);
}

// The devices' form of a value, "-12,345": an optional '-', digits, then optionally ',' or '.' and
// more digits; at least one and at most 15 digits. Reads from p while the bytes fit that form (not
// beyond e) and sets `stop` to the first byte that does not; false when what was read is no number
// of the form. Both operands of the division are exact, so the quotient is the correctly rounded
// value: exactly what the general reading gives when the item ends at `stop`.
inline bool ParsePlainNumber(const char* p, const char* e, const char*& stop, float& value) {
    const bool negative = p < e && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    const char* const intStart = p;
    while (p < e && static_cast<unsigned>(*p - '0') < 10)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    const auto intDigits = p - intStart;
    ptrdiff_t decimals = 0;
    if (p < e && (*p == ',' || *p == '.')) {
        const char* const fracStart = ++p;
        while (p < e && static_cast<unsigned>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        decimals = p - fracStart;
    }
    stop = p;
    if (intDigits + decimals <= 0 || intDigits + decimals > 15) return false;
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double v = SmallIntegerAsDouble(mantissa);
    if (decimals > 0) v /= kPow10[decimals];
    value = static_cast<float>(negative ? -v : v);
    return true;
}

// One value item of a row: only '0'-'9', '-' and '.' are kept, ',' becomes '.', and the rest is
// read as a number; anything that is then not a well-formed number (or does not fit a Single)
// reads as 0.
float ParseFilteredValue(std::string_view item);
inline float ParseLogValue(std::string_view item) {
    const char* stop;
    float v;
    if (ParsePlainNumber(item.data(), item.data() + item.size(), stop, v) &&
        stop == item.data() + item.size())
        return v;
    return ParseFilteredValue(item);
}

// The time of a row from its date item ("dd.mm.yyyy") and time item ("hh:nn:ss,z"): the digits at
// their fixed places, each position read as an integer. A position that is no integer, or a date
// or time that does not exist, throws EConvertError with the platform's text.
class RowTimeReader {
public:
    // Runs for every row: the devices' "hh:nn:ss,z..." under the date of the row before is read
    // here, digit by digit; everything else out of line.
    TDateTime Read(std::string_view date, std::string_view time) {
        if (!SameAsLastDate(date)) ReadDate(date);
        uint64_t ms;
        if (DeviceTimeOfDay(time, ms)) return OnDate(lastDate_, ms);
        return ReadTimePositions(time);
    }

    // The devices' "hh:nn:ss,z...": the milliseconds of the day it names; false for any other
    // time item (which the positions rule reads).
    static bool DeviceTimeOfDay(std::string_view time, uint64_t& ms) {
        if (time.size() < 10) return false;
        const auto d = [&](size_t k) { return static_cast<unsigned>(time[k] - '0'); };
        if (!(d(0) < 10 && d(1) < 10 && d(3) < 10 && d(4) < 10 && d(6) < 10 && d(7) < 10 && d(9) < 10))
            return false;
        const unsigned h = d(0) * 10 + d(1), n = d(3) * 10 + d(4), sec = d(6) * 10 + d(7);
        if (!(h < 24 && n < 60 && sec < 60)) return false;
        ms = uint64_t{h} * 3600000 + uint64_t{n} * 60000 + uint64_t{sec} * 1000 + d(9) * 100;
        return true;
    }
    // A time of day on a date, as Read composes them.
    static TDateTime OnDate(TDateTime date, uint64_t ms) {
        const double t = SmallIntegerAsDouble(ms) / MSecsPerDay; // as EncodeTime computes it
        return date >= 0 ? date + t : ComposeDateTime(date, t);
    }
    // The date of the row read last.
    TDateTime LastDate() const { return lastDate_; }

private:
    bool SameAsLastDate(std::string_view date) const {
        if (!haveLastDate_ || date.size() != lastDateText_.size()) return false;
        if (date.size() >= 8 && date.size() <= 16) {
            // Two loads of eight bytes each (overlapping for shorter dates).
            uint64_t a0, a1, b0, b1;
            const size_t tail = date.size() - 8;
            std::memcpy(&a0, date.data(), 8);
            std::memcpy(&b0, lastDateText_.data(), 8);
            std::memcpy(&a1, date.data() + tail, 8);
            std::memcpy(&b1, lastDateText_.data() + tail, 8);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        return date == lastDateText_;
    }
    void ReadDate(std::string_view date);
    // Any other time item, position by position, on the date read last.
    TDateTime ReadTimePositions(std::string_view time) const;

    // Rows come in runs of one date: its text and value are kept.
    std::string lastDateText_;
    TDateTime lastDate_ = 0;
    bool haveLastDate_ = false;
};

} // namespace dz
