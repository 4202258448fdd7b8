#pragma once
// Reading the numbers and the date-time of a log row.
#include "base/DateTime.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace dz {

// The value of a value item of a row. Only '0'-'9', '-' and '.' are kept, every ',' becomes '.',
// and what is left is read as a decimal number: rounded to the nearest double, and that to the
// nearest float. What is then no well-formed number - no digit, two points, a '-' that does not
// lead - reads as 0, and so do the letters of an exponent, which are dropped with everything else
// ("1e5" reads as 15). False for a number beyond the range of a float (one that rounds to
// infinity): `value` is 0 then, and the caller marks the sample invalid.
bool ReadLogValue(std::string_view item, float& value);

// The short form of the same rule, for the items the devices write nearly always: 1 to 8 bytes of
// an optional '-', digits and at most one ',' or '.', at least one digit. Read without a division
// and without a loop over the digits, to the very float ReadLogValue gives.
namespace short_value {

// m < 2^52 as a double, exactly, by the 2^52 trick: m in the low bits of the double 2^52, then
// 2^52 subtracted. The processor's conversion carries the previous contents of its result register
// along, which chains every value's arithmetic to the one before; these stay independent and overlap.
inline double SmallIntegerAsDouble(uint64_t m) {
    static_assert(std::numeric_limits<double>::is_iec559, "the bits of a double are those of IEEE 754");
    constexpr uint64_t kTwo52Bits = 0x4330000000000000; // 2^52
    double d;
    const uint64_t bits = kTwo52Bits | m;
    std::memcpy(&d, &bits, sizeof d);
    return d - 4503599627370496.0;
}

// mantissa / 10^decimals rounded to a float, for mantissa < 10^8 and decimals <= 7, negated for a
// '-': the float of the correctly rounded quotient, which is what ReadLogValue reads, but multiplied
// by the double nearest to 10^-decimals instead of divided (a division takes several times as
// long). The product stays within 2^-52 (relative) of the quotient, while a quotient of at most
// eight digits lies at least 3e-15 away from every number halfway between two floats - so both
// round to the same float. (And (-m) * s is -(m * s) exactly.) Checked for every mantissa and count
// of decimals (the exhaustive test).
inline double DecimalScale(int decimals, bool negative) {
    static constexpr double kTenths[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    return negative ? -kTenths[decimals] : kTenths[decimals];
}
inline float Decimal(uint32_t mantissa, double scale) {
    return static_cast<float>(SmallIntegerAsDouble(mantissa) * scale);
}

// Where the digits of an item of the short form lie, byte k of the item being bits 8k..8k+7 of a
// number: `keep` marks their bytes, `below` the bytes before the separator (none without one), and
// `shift` moves the last digit to the top byte.
struct Layout {
    uint64_t keep = 0, below = 0;
    unsigned shift = 0;
    double scale = 1; // DecimalScale
};
// The layout of an item; false when it has not the short form.
inline bool LayoutOf(std::string_view item, Layout& l) {
    if (item.empty() || item.size() > 8) return false;
    const bool negative = item[0] == '-';
    int separator = -1;
    bool digits = false;
    for (size_t k = negative ? 1 : 0; k < item.size(); ++k) {
        if (static_cast<unsigned>(item[k] - '0') < 10)
            digits = true;
        else if ((item[k] == ',' || item[k] == '.') && separator < 0)
            separator = static_cast<int>(k);
        else
            return false;
    }
    if (!digits) return false;
    const auto length = static_cast<unsigned>(item.size());
    l.keep = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
    if (negative) l.keep &= ~uint64_t{0xFF};
    l.below = 0;
    int decimals = 0;
    if (separator >= 0) {
        l.keep &= ~(uint64_t{0xFF} << (8 * separator));
        l.below = (uint64_t{1} << (8 * separator)) - 1;
        decimals = static_cast<int>(length) - 1 - separator;
    }
    l.shift = 8 * (8 - length);
    l.scale = DecimalScale(decimals, negative);
    return true;
}

// The digits of an item of layout l at p (8 bytes readable) as one number, by the eight-digit SWAR
// parse: the eight bytes as one number, byte k in bits 8k..8k+7; their digit values kept, the gap
// of the separator closed, the last digit moved to the top byte - then the first digit is the most
// significant one of eight, and three multiplications add neighbours up: pairs, fours, all eight.
inline uint32_t Mantissa(const char* p, const Layout& l) {
    uint64_t d = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&d, p, 8); // one load puts byte k where it belongs
    } else {
        for (unsigned k = 0; k < 8; ++k) d |= uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
    }
    d &= 0x0F0F0F0F0F0F0F0F & l.keep;
    d = (((d & l.below) << 8) | (d & ~l.below)) << l.shift;
    d = (d * 2561) >> 8;                                    // 10 * byte + next byte
    d = ((d & 0x00FF00FF00FF00FF) * 6553601) >> 16;         // 100 * pair + next pair
    return static_cast<uint32_t>(((d & 0x0000FFFF0000FFFF) * 42949672960001) >> 32); // 10^4 * four + four
}

// The value of an item of layout l at p (8 bytes readable): ReadLogValue's.
inline float ValueOf(const char* p, const Layout& l) {
    return Decimal(Mantissa(p, l), l.scale);
}

} // namespace short_value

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
        return DeviceTimeOfDigits(time.data(), ms);
    }
    // The same for a time item whose bytes 0, 1, 3, 4, 6, 7 and 9 are known to be digits.
    static bool DeviceTimeOfDigits(const char* time, uint64_t& ms) {
        const auto d = [&](size_t k) { return static_cast<unsigned>(time[k] - '0'); };
        const unsigned h = d(0) * 10 + d(1), n = d(3) * 10 + d(4), sec = d(6) * 10 + d(7);
        if (!(h < 24 && n < 60 && sec < 60)) return false;
        ms = uint64_t{h} * 3600000 + uint64_t{n} * 60000 + uint64_t{sec} * 1000 + d(9) * 100;
        return true;
    }
    // A time of day on a date, as Read composes them.
    static TDateTime OnDate(TDateTime date, uint64_t ms) {
        const double t = static_cast<double>(ms) / MSecsPerDay; // as EncodeTime computes it
        return date >= 0 ? date + t : ComposeDateTime(date, t);
    }
    // The date of the row read last.
    TDateTime LastDate() const { return lastDate_; }

private:
    bool SameAsLastDate(std::string_view date) const {
        if (!haveLastDate_ || date.size() != lastDateText_.size()) return false;
        if (date.size() >= 8 && date.size() <= 16) {
            // Two loads of eight bytes each (overlapping for shorter dates), compared for equality
            // only, so the byte order does not matter.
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
