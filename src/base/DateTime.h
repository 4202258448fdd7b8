#pragma once
// TDateTime: days since 1899-12-30 as a double, the time of day as the fraction.
// Before the epoch the day is t cut toward zero and the time of day is the fraction's absolute
// value, so -1.25 is 1899-12-29 06:00 (not 1899-12-28 18:00).
// All civil-date conversions of the program live here.
#include <cstdint>

namespace dz {

using TDateTime = double;

constexpr double HoursPerDay = 24.0;
constexpr double SecsPerDay = 86400.0;
constexpr double MSecsPerDay = 86400000.0;
constexpr double OneSecond = 1.0 / SecsPerDay;
constexpr double OneMillisecond = 1.0 / MSecsPerDay;

struct DateTimeParts {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month); // 0 for a month outside 1..12

// Date part only; false for an impossible date (year 1..9999).
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Time of day in 0..1; false for an impossible time (hour 0..23 etc.; 24:00:00.000 is refused).
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// Throwing forms: EConvertError naming the parts, e.g.
// "2012-2-30 is not a valid date" / "24:0:0.0 is not a valid time".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// Date plus time of day with the sign convention above (for dates before 1899-12-30 the time
// is subtracted).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& result);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// Decoding rounds to the nearest millisecond first (the rounding may carry into the next day).
DateTimeParts DecodeDateTime(TDateTime t);
void DecodeDate(TDateTime t, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec);

TDateTime DateOf(TDateTime t); // Trunc
TDateTime TimeOf(TDateTime t); // Frac
int DayOfWeek(TDateTime t);    // 1 = Sunday .. 7 = Saturday

// The current local date and time.
TDateTime Now();

} // namespace dz
