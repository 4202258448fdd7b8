// The text readers of the frame on arbitrary bytes: numbers, lists, dates, and formatting
// patterns. Splitting and joining a list must give back the same items.
#include "base/Errors.h"
#include "base/Conversions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string s(reinterpret_cast<const char*>(data), size);
    double d;
    dz::TryStrToFloat(s, d, '.');
    dz::TryStrToFloat(s, d, ',');
    int32_t i;
    dz::TryStrToInt(s, i);
    try {
        dz::StrToInt64(s);
    } catch (const dz::EConvertError&) {
    }

    for (char delimiter : {',', ';'}) {
        for (bool strict : {false, true}) {
            const auto items = dz::DelimitedTextSplit(s, delimiter, strict);
            if (!strict && !items.empty() &&
                dz::DelimitedTextSplit(dz::CommaTextJoin(items, delimiter), delimiter, false) != items)
                std::abort();
        }
    }

    dz::FormatSettings de = dz::FormatSettings::German(), en = dz::FormatSettings::English();
    en.ShortDateFormat = "M/d/yyyy";
    en.DateSeparator = '/';
    en.LongTimeFormat = "h:nn:ss AMPM";
    for (const dz::FormatSettings* fs : {&de, &en}) {
        dz::TDateTime t;
        if (dz::TryStrToDateTime(s, t, *fs, 46357.0)) dz::DateTimeToStr(t, *fs);
    }

    // The first 8 bytes as a double, the rest as a pattern.
    if (size >= 8) {
        double x;
        std::memcpy(&x, data, 8);
        const std::string pattern = s.substr(8, 64);
        dz::FormatFloat(pattern, x, ',');
        dz::FormatDateTime(pattern, x, de);
        dz::FormatFixed(x, static_cast<int>(data[size - 1] % 24), '.');
        dz::FloatToStr(x, '.');
        dz::StrExp22(x);
        dz::DecodeDateTime(x);
    }
    return 0;
}
