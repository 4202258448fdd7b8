#pragma once
// Number, list and date texts with the exact conventions the device files and the program's
// texts have always used. Each function states its rule; tests check them against reference
// vectors from other implementations.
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

// x with `decimals` fixed decimals: the exact binary value rounded half away from zero.
std::string FormatFixed(double x, int decimals, char decimalSeparator);
// x by a pattern of '0' (a digit always shown), '#' (a digit shown when significant), '.' (the
// decimal separator given), ',' (thousands groups) and 'E+00'/'E-00' (exponent with at least that
// many digits). x is first cut to 17 significant digits, which are then rounded half up to the
// pattern's places.
std::string FormatFloat(std::string_view pattern, double x, char decimalSeparator);
// x with at most 15 significant digits, trailing zeros dropped: plain for decimal exponents
// -5..14, else d.dddE[-]e (no '+', no leading exponent zeros).
std::string FloatToStr(double x, char decimalSeparator);
// A float the same way, with at most 10 significant digits (0.1f shows as 0.1000000015).
std::string FloatToStrSingle(float x, char decimalSeparator);
// 22 characters: a sign column (' ' or '-'), one digit, '.', 14 digits, 'E', the exponent's sign
// and 3 exponent digits; always '.'.
std::string StrExp22(double x);
// Like StrExp22 without the sign column ('-' only for negative numbers), with the decimal
// separator given.
std::string FloatToStrExp15(double x, char decimalSeparator);

// Reads a decimal number: characters <= ' ' at both ends are ignored; "inf" and "nan" are accepted;
// the decimal separator given is the only one accepted. False when s is not a number.
bool TryStrToFloat(std::string_view s, double& value, char decimalSeparator);
// Reads an integer: leading blanks and tabs skipped, '$'/'0x'/'x' for hex, '&' octal, '%' binary;
// the number is read as 64 bits and its low 32 bits are the result (so 4294967297 gives 1).
// EConvertError "\"<s>\" is an invalid integer" otherwise.
int32_t StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int32_t& value);
int64_t StrToInt64(std::string_view s);

// Splits a comma text: items are separated by ',' or by characters <= ' ' outside quotes; an item in
// double quotes may hold either, with "" for a quote.
std::vector<std::string> CommaTextSplit(std::string_view s);
// Joins items with the delimiter; an item holding a character <= ' ', the quote or the delimiter is
// put in double quotes, with inner quotes doubled.
std::string CommaTextJoin(const std::vector<std::string>& items, char delimiter = ',');
// Splits s at the delimiter, items in double quotes may hold it ("" for a quote); unless
// strictDelimiter, characters <= ' ' outside quotes separate items too.
std::vector<std::string> DelimitedTextSplit(std::string_view s, char delimiter, bool strictDelimiter);

// t by a pattern of the letters the program uses: d dd (day), ddd dddd (day name), ddddd (short
// date), m mm (month; minutes after an hour, also across blanks and separators), yy yyyy, h hh, n nn (minutes), s ss, z zzz
// (milliseconds), t tt (short/long time), c (date and time), am/pm ampm, "quoted" text, and / and :
// for the date and time separators of fs.
std::string FormatDateTime(std::string_view pattern, TDateTime t, const FormatSettings& fs);
// The short date, then the long time unless hours, minutes and seconds are all zero.
std::string DateTimeToStr(TDateTime t, const FormatSettings& fs);
// Reads a date and time: the date in the order of the short date format, the time with the time
// separator, milliseconds after the decimal separator, optional AM/PM.
// `today` supplies the year (and month) for texts that leave them out.
bool TryStrToDateTime(std::string_view s, TDateTime& result, const FormatSettings& fs, TDateTime today);
bool TryStrToDateTime(std::string_view s, TDateTime& result, const FormatSettings& fs);

} // namespace dz
