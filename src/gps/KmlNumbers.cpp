#include "gps/KmlNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dz {

namespace {

constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

const char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The general form of the C library with the exponent written the way KML files of this
// program always had it: 'E', a '-' only when negative, no leading zeros.
char* FormatGeneralSlow(double a, char* p) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::general, 15);
    for (char* q = buf; q < res.ptr; ++q) {
        if (*q != 'e') {
            *p++ = *q;
            continue;
        }
        *p++ = 'E';
        ++q;
        if (q < res.ptr && (*q == '-' || *q == '+')) {
            if (*q == '-') *p++ = '-';
            ++q;
        }
        while (q + 1 < res.ptr && *q == '0') ++q;
        while (q < res.ptr) *p++ = *q++;
        break;
    }
    return p;
}

} // namespace

char* FormatKmlNumberTo(double x, char* p) {
    if (std::isnan(x)) {
        std::memcpy(p, "NaN", 3);
        return p + 3;
    }
    if (x == 0) {
        *p++ = '0';
        return p;
    }
    double a = x;
    if (a < 0) {
        *p++ = '-';
        a = -a;
    }
    if (std::isinf(a)) {
        std::memcpy(p, "INF", 3);
        return p + 3;
    }
    // Fast path for the usual magnitudes: the 15 digits as one integer. The power of ten is
    // exact and fma gives the product's rounding error, so the fraction is known exactly enough
    // to round; a fraction at one half (a true tie) and every other case go the general way.
    if (a >= 1e-4 && a < 1e15) {
        int e;
        if (a >= 1) {
            e = 0;
            while (e < 14 && a >= Pow10[e + 1]) ++e;
        } else {
            e = a >= 1e-1 ? -1 : a >= 1e-2 ? -2 : a >= 1e-3 ? -3 : -4;
        }
        const double scale = Pow10[14 - e];
        double product = a * scale;
        double error = std::fma(a, scale, -product); // product + error == a * scale exactly
        double whole = std::floor(product);
        double frac = (product - whole) + error;
        if (frac < 0) {
            whole -= 1;
            frac += 1;
        }
        if (std::fabs(frac - 0.5) > 1e-9) {
            uint64_t n = static_cast<uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
            if (n >= 100000000000000ull && n < 1000000000000000ull) {
                // Four independent groups keep the divisions short and parallel.
                char d[16];
                const uint32_t hi = static_cast<uint32_t>(n / 100000000u),
                               lo = static_cast<uint32_t>(n % 100000000u);
                const uint32_t h1 = hi / 10000, h2 = hi % 10000, l1 = lo / 10000, l2 = lo % 10000;
                d[0] = static_cast<char>('0' + h1 / 100);
                std::memcpy(d + 1, DigitPairs + 2 * (h1 % 100), 2);
                std::memcpy(d + 3, DigitPairs + 2 * (h2 / 100), 2);
                std::memcpy(d + 5, DigitPairs + 2 * (h2 % 100), 2);
                std::memcpy(d + 7, DigitPairs + 2 * (l1 / 100), 2);
                std::memcpy(d + 9, DigitPairs + 2 * (l1 % 100), 2);
                std::memcpy(d + 11, DigitPairs + 2 * (l2 / 100), 2);
                std::memcpy(d + 13, DigitPairs + 2 * (l2 % 100), 2);
                int last = 14;
                while (last > 0 && d[last] == '0') --last;
                if (e >= 0) {
                    std::memcpy(p, d, static_cast<size_t>(e) + 1);
                    p += e + 1;
                    if (last > e) {
                        *p++ = '.';
                        std::memcpy(p, d + e + 1, static_cast<size_t>(last - e));
                        p += last - e;
                    }
                } else {
                    *p++ = '0';
                    *p++ = '.';
                    for (int z = 0; z < -e - 1; ++z) *p++ = '0';
                    std::memcpy(p, d, static_cast<size_t>(last) + 1);
                    p += last + 1;
                }
                return p;
            }
        }
    }
    return FormatGeneralSlow(a, p);
}

std::string FormatKmlNumber(double x) {
    char buf[40];
    return std::string(buf, FormatKmlNumberTo(x, buf));
}

} // namespace dz
