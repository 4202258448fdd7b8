/*
 * Builds the two fixed presets; German replaces separators, patterns and every day and month name,
 * while English changes only the decimal separator.
 */
#include "base/FormatSettings.h"

namespace dz {

FormatSettings FormatSettings::German() {
    FormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.DateSeparator = '.';
    fs.TimeSeparator = ':';
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.ShortTimeFormat = "hh:nn";
    fs.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    fs.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    fs.ShortMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    fs.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return fs;
}

// Day and month names keep the struct's English defaults, and the date and time patterns keep the
// German-style defaults.
FormatSettings FormatSettings::English() {
    FormatSettings fs;
    fs.DecimalSeparator = '.';
    return fs;
}

} // namespace dz
