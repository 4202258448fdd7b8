#pragma once
// How texts meant for people look. The core never asks the operating system: the windows fill
// this from the system locale, tests and the batch tool use the fixed German or English values.
#include <array>
#include <string>

namespace dz {

struct FormatSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd.mm.yyyy"; // patterns as FormatDateTime reads them: d, dd, m, mm, yy, yyyy
    std::string LongTimeFormat = "hh:nn:ss";    // h, hh, n, nn, s, ss, z, zzz, AM/PM, AMPM
    std::string ShortTimeFormat = "hh:nn";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};

    // German desktop: dd.mm.yyyy, hh:nn:ss, decimal comma.
    static FormatSettings German();
    // English with a decimal point and the same date and time patterns as German
    // (the batch tool's default).
    static FormatSettings English();
};

} // namespace dz
