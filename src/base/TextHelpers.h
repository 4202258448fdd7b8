#pragma once
// Small texts shared by all windows: zero-padded numbers, values, durations, date-times.
#include "base/DateTime.h"
#include "base/FormatSettings.h"

#include <string>
#include <string_view>

namespace dz {

std::string UpperCase(std::string_view s); // ASCII letters only
std::string LowerCase(std::string_view s); // ASCII letters only
// s without the blanks and control characters (<= ' ') at both ends.
std::string_view Trim(std::string_view s);
// Decimal digits of n with '0' in front until at least `width` characters.
std::string ZeroPad(int n, int width);
// 3 decimals below 1, 2 below 10, 1 below 100, none otherwise (by absolute value).
std::string FormatValue(double x, const FormatSettings& fs);
// "2 Minuten 10,0 Sekunden" and the like, in the chosen language.
std::string FormatDuration(double days, const FormatSettings& fs);
// One part of a duration in unit u (-1 seconds with a decimal, 0 seconds, 1 minutes, 2 hours, 3 days).
std::string PartText(int unit, double value, const FormatSettings& fs);
// "yyyy-mm-dd hh:nn:ss", milliseconds dropped.
std::string DateTimeToText(TDateTime t);
// The reverse of DateTimeToText; EConvertError on a malformed number or an impossible date/time.
TDateTime TextToDateTime(std::string_view s);
// The short date, then (unless the time of day is zero) a blank and the long time.
std::string DefaultDateTimeText(TDateTime t, const FormatSettings& fs);

// Length of the valid UTF-8 sequence at the start of s (1..4), 0 when it is invalid: no overlong
// forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(std::string_view s);
// Bytes as people can read them: valid UTF-8 stays as it is, every byte of an invalid sequence
// becomes "\xNN" (upper-case hex). For showing file names, which are bytes, never for using them.
std::string ReadableBytes(std::string_view bytes);
// A file name for a message: as ReadableBytes, and every control character (below 0x20, and DEL)
// as "\n", "\r", "\t" or "\xNN" besides, so that a name can neither break a message's lines nor
// forge one.
std::string ReadableName(std::string_view bytes);

} // namespace dz
