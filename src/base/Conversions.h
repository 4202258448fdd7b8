#pragma once
// Number, list and date texts with the exact conventions the device files and the program's
// texts have always used (Pascal run-time library behaviour, checked against reference vectors).
#include "base/DateTime.h"
#include "base/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Nearest integer, halves to the even neighbour. EInvalidOp ("Invalid floating point
// operation") when the result does not fit Int64 or x is not finite.
int64_t Round(double x);
// Round() for results that must fit Int32: clamps x into the Int32 range in floating point first,
// NaN gives 0. Use wherever a value derived from data becomes a pixel, an index or a count.
int32_t RoundClamped(double x);

// Format('%0:0.Nf', [x]): the exact binary value rounded half away from zero, fixed decimals.
std::string FormatFixed(double x, int decimals, char decimalSeparator);
// FormatFloat(pattern, x): patterns with '0', '#', '.', ',', 'E+00' as the RTL reads them
// (17 significant digits first, then half-up to the pattern). '.' in the pattern stands for the
// decimal separator given.
std::string FormatFloat(std::string_view pattern, double x, char decimalSeparator);
// FloatToStr(x): 15 significant digits, plain for exponents -5..14, else d.dddE[-]e.
std::string FloatToStr(double x, char decimalSeparator);
// FloatToStr(x: Single): the single-precision overload (about 10 digits).
std::string FloatToStrSingle(float x, char decimalSeparator);
// Str(x:22): sign column, one digit, '.', 14 digits, 'E', sign, 3 exponent digits; always '.'.
std::string StrExp22(double x);
// FloatToStrF(x, ffExponent, 15, 3) / Format('%.15e'): like StrExp22 without the sign column.
std::string FloatToStrExp15(double x, char decimalSeparator);

// TryStrToFloat(s, v): trims characters <= ' ' at both ends; accepts inf/nan; the decimal
// separator given is the only one accepted.
bool TryStrToFloat(std::string_view s, double& value, char decimalSeparator);
// StrToInt(s): leading blanks and tabs skipped, '$'/'0x'/'x' hex, '&' octal, '%' binary;
// parses 64-bit and wraps to 32 bits like the 64-bit RTL. EConvertError
// "\"<s>\" is an invalid integer" otherwise.
int32_t StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int32_t& value);
int64_t StrToInt64(std::string_view s);

// TStringList.CommaText := s
std::vector<std::string> CommaTextSplit(std::string_view s);
// TStringList.CommaText (delimiter ',') or DelimitedText with another delimiter (StrictDelimiter
// false): items with a char <= ' ', the quote or the delimiter are quoted, inner quotes doubled.
std::string CommaTextJoin(const std::vector<std::string>& items, char delimiter = ',');
// DelimitedText := s with QuoteChar '"'.
std::vector<std::string> DelimitedTextSplit(std::string_view s, char delimiter, bool strictDelimiter);

// FormatDateTime(pattern, t, fs) for the patterns the program uses: d dd ddd dddd ddddd, m mm,
// yy yyyy, h hh, n nn, s ss, z zzz, t tt c, am/pm ampm, "quoted" text, / and : separators.
std::string FormatDateTime(std::string_view pattern, TDateTime t, const FormatSettings& fs);
// DateTimeToStr(t, fs): short date, then the long time unless h, n and s are all zero.
std::string DateTimeToStr(TDateTime t, const FormatSettings& fs);
// TryStrToDateTime(s, t, fs): date in the order of the short date format, time with the time
// separator, milliseconds after the decimal separator, optional AM/PM.
// `today` supplies the year (and month) for texts that leave them out.
bool TryStrToDateTime(std::string_view s, TDateTime& result, const FormatSettings& fs, TDateTime today);
bool TryStrToDateTime(std::string_view s, TDateTime& result, const FormatSettings& fs);

} // namespace dz
