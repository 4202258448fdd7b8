/*
 * Converts between calendar parts and TDateTime day numbers. Encoding checks each part, turns the
 * date into a day count shifted to 1899-12-30 and the time into a fraction of 86400000 ms, and
 * ComposeDateTime joins the two. Decoding rounds once to whole milliseconds, takes the time of day
 * and the date from that count, and clamps the date to 0001-01-01..9999-12-31.
 */
#include "base/DateTime.h"

#include "base/Errors.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

namespace dz {

namespace {

// Days between 0001-01-01 and 1899-12-30: the smallest valid day number is -693593.
constexpr int64_t FirstDay = -693593;
constexpr int64_t LastDay = 2958465; // 9999-12-31
constexpr int64_t MSecsPerDayInt = 86400000;

// Day number (days since 1899-12-30) of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so February and its leap day end the year; January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The sum is days since 1970-01-01, and 25569 moves it to days since 1899-12-30: 1899-12-30
    // gives -25569 + 25569 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 25569;
}

void CivilFromDays(int64_t day, int& year, int& month, int& dayOfMonth) {
    // Undoes the shifts of DaysFromCivil, so z counts days from 0000-03-01; 1970-01-01 (day 25569)
    // gives z = 719468.
    int64_t z = day - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 were counted in the March-based year before, so they move to the next year.
    year = static_cast<int>(y + (month <= 2));
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // Example: 2012-02-30 fails, since 2012 is a leap year and DaysInMonth(2012, 2) is 29.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result =
        static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // Example: 13:30:00.000 is 48600000 ms, and 48600000 / 86400000 gives 0.5625.
    const int64_t ms = int64_t{hour} * 3600000 + int64_t{min} * 60000 + int64_t{sec} * 1000 + msec;
    result = static_cast<double>(ms) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime t;
    if (!TryEncodeDate(year, month, day, t))
        throw EConvertError(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
                            " is not a valid date");
    return t;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t))
        throw EConvertError(std::to_string(hour) + ":" + std::to_string(min) + ":" + std::to_string(sec) +
                            "." + std::to_string(msec) + " is not a valid time");
    return t;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    // Before 1899-12-30 the day counts toward zero and the time of day is subtracted.
    const double day = std::trunc(date);
    const double frac = std::fabs(time - std::trunc(time));
    // The sign test uses date, not day, so a date in (-1, 0) also subtracts the time.
    return date < 0 ? day - frac : day + frac;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& result) {
    TDateTime d, t;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t)) return false;
    result = ComposeDateTime(d, t);
    return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    TDateTime t;
    if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, t)) {
        // Zero-pads each part to its width in the message, e.g. month 2 becomes "02" and msec 5
        // becomes "005".
        auto pad = [](int v, size_t w) {
            std::string s = std::to_string(v);
            return s.size() < w ? std::string(w - s.size(), '0') + s : s;
        };
        throw EConvertError("Invalid date/timestamp : \"" + pad(year, 4) + "-" + pad(month, 2) + "-" +
                            pad(day, 2) + " " + pad(hour, 2) + ":" + pad(min, 2) + ":" + pad(sec, 2) + "." +
                            pad(msec, 3) + "\"");
    }
    return t;
}

DateTimeParts DecodeDateTime(TDateTime t) {
    DateTimeParts p;
    // NaN yields all parts 0.
    if (std::isnan(t)) return p;
    // Round to whole milliseconds once and take date and time from the same count, so that a
    // time that rounds up to midnight also moves the date to the next day.
    int64_t ms; // signed milliseconds since 1899-12-30 00:00, |time of day| for negative values
    // Beyond ±4e6 days, infinities included, the count is pinned so the conversion to int64 stays
    // in range.
    if (t > -4.0e6 && t < 4.0e6) {
        double d = t * MSecsPerDay;
        // Rounds half away from zero: 0.5 ms becomes 1 ms and -0.5 ms becomes -1 ms.
        d += d < 0 ? -0.5 : 0.5;
        ms = static_cast<int64_t>(d); // truncates toward zero
    } else {
        ms = (t < 0 ? -4000000 : 4000000) * MSecsPerDayInt;
    }
    // Example: -1.25 gives ms = -108000000; its absolute value mod 86400000 is 21600000, so
    // 06:00:00.000.
    const int64_t ofDay = (ms < 0 ? -ms : ms) % MSecsPerDayInt;
    p.Hour = static_cast<int>(ofDay / 3600000);
    p.Minute = static_cast<int>(ofDay / 60000 % 60);
    p.Second = static_cast<int>(ofDay / 1000 % 60);
    p.MilliSecond = static_cast<int>(ofDay % 1000);

    // Before 0001-01-01 there is no date (all parts 0); after 9999-12-31 it stays at that day.
    if (t <= static_cast<double>(FirstDay - 1)) return p;
    // Division truncates toward zero, so -108000000 gives day -1, matching the header's rule for
    // days before the epoch.
    int64_t day = ms / MSecsPerDayInt;
    // Rounding can carry a value just above FirstDay - 1 down to that day, so it is held at
    // FirstDay.
    if (day < FirstDay) day = FirstDay;
    if (day > LastDay) day = LastDay;
    CivilFromDays(day, p.Year, p.Month, p.Day);
    return p;
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
    const DateTimeParts p = DecodeDateTime(t);
    year = p.Year;
    month = p.Month;
    day = p.Day;
}

void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec) {
    const DateTimeParts p = DecodeDateTime(t);
    hour = p.Hour;
    min = p.Minute;
    sec = p.Second;
    msec = p.MilliSecond;
}

TDateTime DateOf(TDateTime t) {
    return std::trunc(t);
}

TDateTime TimeOf(TDateTime t) {
    return t - std::trunc(t);
}

int DayOfWeek(TDateTime t) {
    const double day = std::trunc(t);
    if (!std::isfinite(day)) return 1;
    // (day - 1) mod 7 with the sign of the dividend, as integer division does.
    const double r = std::fmod(day - 1.0, 7.0);
    // Example: day 0, 1899-12-30, gives fmod(-1, 7) = -1, so result 0, then 7 (Saturday).
    int result = 1 + static_cast<int>(r);
    if (result <= 0) result += 7;
    return result;
}

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Whole seconds go through time_t and local time; the milliseconds come from the remainder.
    const auto secs = time_point_cast<seconds>(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now - secs).count());
    const std::time_t tt = system_clock::to_time_t(secs);
    std::tm local{};
    localtime_r(&tt, &local);
    TDateTime result = 0;
    TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec, ms, result);
    return result;
}

} // namespace dz
