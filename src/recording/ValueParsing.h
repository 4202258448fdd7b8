#pragma once
// Reading the numbers and the date-time of a log row.
#include "base/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dz {

// One value item of a row: only '0'-'9', '-' and '.' are kept, ',' becomes '.', and the rest is
// read as a number; anything that is then not a well-formed number (or does not fit a Single)
// reads as 0.
float ParseLogValue(std::string_view item);

// The time of a row from its date item ("dd.mm.yyyy") and time item ("hh:nn:ss,z"): the digits at
// their fixed places, each position read as an integer. A position that is no integer, or a date
// or time that does not exist, throws EConvertError with the platform's text.
class RowTimeReader {
public:
    // Runs for every row: the devices' "hh:nn:ss,z..." under the date of the row before is read
    // here, digit by digit; everything else out of line.
    TDateTime Read(std::string_view date, std::string_view time) {
        if (!haveLastDate_ || date != lastDateText_) ReadDate(date);
        if (time.size() >= 10) {
            const auto d = [&](size_t k) { return static_cast<unsigned>(time[k] - '0'); };
            if (d(0) < 10 && d(1) < 10 && d(3) < 10 && d(4) < 10 && d(6) < 10 && d(7) < 10 && d(9) < 10) {
                const unsigned h = d(0) * 10 + d(1), n = d(3) * 10 + d(4), sec = d(6) * 10 + d(7);
                if (h < 24 && n < 60 && sec < 60) {
                    const int64_t ms =
                        int64_t{h} * 3600000 + int64_t{n} * 60000 + int64_t{sec} * 1000 + d(9) * 100;
                    const double t = static_cast<double>(ms) / MSecsPerDay; // as EncodeTime computes it
                    return lastDate_ >= 0 ? lastDate_ + t : ComposeDateTime(lastDate_, t);
                }
            }
        }
        return ReadTimePositions(time);
    }

private:
    void ReadDate(std::string_view date);
    // Any other time item, position by position, on the date read last.
    TDateTime ReadTimePositions(std::string_view time) const;

    // Rows come in runs of one date: its text and value are kept.
    std::string lastDateText_;
    TDateTime lastDate_ = 0;
    bool haveLastDate_ = false;
};

} // namespace dz
