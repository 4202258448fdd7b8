// Date and time texts in the patterns of the run-time library: FormatDateTime, DateTimeToStr and
// TryStrToDateTime with a FormatSettings handed in.
#include "base/Conversions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace dz {

namespace {

// Goes through unsigned char because std::toupper is undefined for negative values other than EOF.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Compares case-insensitively. Callers keep i below s.size(), so the subtraction cannot wrap.
bool StartsWithNoCase(std::string_view s, size_t i, std::string_view word) {
    if (s.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (Upper(s[i + k]) != Upper(word[k])) return false;
    return true;
}

// Pads with zeros up to width but never cuts: 7 at width 2 gives "07", and 2024 at width 2 stays
// "2024".
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// Does the pattern show the time of day with AM/PM (outside quoted text)?
bool HasAmPm(std::string_view p) {
    // quote holds the opening quote character while inside quoted text, so a literal "am/pm" in
    // quotes does not switch hours to the 12-hour clock.
    char quote = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (quote) {
            if (p[i] == quote) quote = 0;
        } else if (p[i] == '"' || p[i] == '\'') {
            quote = p[i];
        } else if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") ||
                   StartsWithNoCase(p, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// The decoded parts plus the weekday, worked out once by FormatDateTime and passed unchanged to
// every nested FormatInto call.
struct DateFields {
    DateTimeParts parts;
    // Indexes the day name tables as dayOfWeek - 1.
    int dayOfWeek = 1; // 1 = Sunday
};

// Walks the pattern left to right and appends to out. Each letter run is measured by run() and
// consumed whole, so "yyyy" is one token. ddddd, t, tt and c format the patterns named in fs by
// recursion with depth + 1.
void FormatInto(std::string& out, std::string_view p, const DateFields& f, const FormatSettings& fs,
                int depth) {
    // At depth 4 nothing is appended, so a pattern that names itself ends in shortened text rather
    // than endless recursion.
    if (depth > 3) return; // a pattern in the settings that names itself
    const DateTimeParts& t = f.parts;
    // Decided per pattern: a nested time format reached through 't' chooses its own clock.
    const bool clock12 = HasAmPm(p);
    bool lastWasHour = false;
    size_t i = 0;
    // Counts how many characters from i equal c, ignoring case, without moving i.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < p.size() && Upper(p[i + n]) == c) ++n;
        return n;
    };
    while (i < p.size()) {
        const char c = p[i];
        const char u = Upper(c);
        // The quotes are dropped. An unclosed quote copies to the end of the pattern and leaves i
        // at p.size() + 1, which ends the loop.
        if (c == '"' || c == '\'') {
            const size_t end = p.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? p.size() : end;
            out.append(p.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (u == 'A') {
            const bool pm = t.Hour >= 12;
            if (StartsWithNoCase(p, i, "am/pm")) {
                // Offset 0 takes the first two characters and offset 3 the last two, so "AM/PM" at
                // 15:00 gives "PM" and "am/pm" gives "pm".
                out.append(p.substr(i + (pm ? 3 : 0), 2)); // as written in the pattern
                i += 5;
            } else if (StartsWithNoCase(p, i, "a/p")) {
                out += p[i + (pm ? 2 : 0)];
                i += 3;
            } else if (StartsWithNoCase(p, i, "ampm")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastWasHour = false;
            continue;
        }
        bool isHour = false;
        switch (u) {
        case 'Y': {
            const size_t n = run('Y');
            // One or two Y's give the last two digits (2024 gives "24"). Three or more give four
            // digits.
            if (n <= 2)
                AppendNumber(out, t.Year % 100, 2);
            else
                AppendNumber(out, t.Year, 4);
            i += n;
            break;
        }
        case 'M': {
            const size_t n = run('M');
            // After an hour, "m" and "mm" are minutes. "mmm" and longer still give month names.
            if (lastWasHour && n <= 2) {
                AppendNumber(out, t.Minute, static_cast<int>(n)); // "h:m" means minutes
            } else if (n == 1 || n == 2) {
                AppendNumber(out, t.Month, static_cast<int>(n));
            } else if (t.Month >= 1) {
                out += n == 3 ? fs.ShortMonthNames[static_cast<size_t>(t.Month - 1)]
                              : fs.LongMonthNames[static_cast<size_t>(t.Month - 1)];
            }
            i += n;
            break;
        }
        case 'D': {
            const size_t n = run('D');
            switch (n) {
            case 1:
            case 2:
                AppendNumber(out, t.Day, static_cast<int>(n));
                break;
            case 3:
                out += fs.ShortDayNames[static_cast<size_t>(f.dayOfWeek - 1)];
                break;
            case 4:
                out += fs.LongDayNames[static_cast<size_t>(f.dayOfWeek - 1)];
                break;
            // Five or more D's give the whole short date format.
            default:
                FormatInto(out, fs.ShortDateFormat, f, fs, depth + 1);
                break;
            }
            i += n;
            break;
        }
        case 'H': {
            const size_t n = run('H');
            int h = t.Hour;
            // On the 12-hour clock, 0 becomes 12, 13 becomes 1, and 12 stays 12.
            if (clock12) {
                h %= 12;
                if (h == 0) h = 12;
            }
            AppendNumber(out, h, n >= 2 ? 2 : 1);
            i += n;
            isHour = true;
            break;
        }
        case 'N': {
            const size_t n = run('N');
            AppendNumber(out, t.Minute, n >= 2 ? 2 : 1);
            i += n;
            break;
        }
        case 'S': {
            const size_t n = run('S');
            AppendNumber(out, t.Second, n >= 2 ? 2 : 1);
            i += n;
            break;
        }
        case 'Z': {
            const size_t n = run('Z');
            // "z" and "zz" give unpadded milliseconds (5 gives "5"). Three or more Z's give three
            // digits ("005").
            AppendNumber(out, t.MilliSecond, n >= 3 ? 3 : 1);
            i += n;
            break;
        }
        case 'T': {
            const size_t n = run('T');
            // Exactly one T gives the short time. Two or more give the long time.
            FormatInto(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, f, fs, depth + 1);
            i += n;
            break;
        }
        case 'C': {
            FormatInto(out, fs.ShortDateFormat, f, fs, depth + 1);
            // Milliseconds do not count here: 00:00:00.500 shows the date alone.
            if (t.Hour != 0 || t.Minute != 0 || t.Second != 0) {
                out += ' ';
                FormatInto(out, fs.LongTimeFormat, f, fs, depth + 1);
            }
            ++i;
            break;
        }
        case '/':
            out += fs.DateSeparator;
            ++i;
            break;
        case ':':
            out += fs.TimeSeparator;
            ++i;
            break;
        default:
            out += c;
            ++i;
            break;
        }
        // Blanks and separators between an hour and 'm' keep it a minute ("hh:mm").
        if (isHour)
            lastWasHour = true;
        else if (u != ':' && u != ' ')
            lastWasHour = false;
    }
}

// Reads the date part: up to three numbers separated by the date separator, in the order of the
// short date format; missing year (and month) come from `today`.
bool TryReadDate(std::string_view s, TDateTime& result, const FormatSettings& fs, TDateTime today) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.empty()) return false;
    // '/' stands in when the settings have no date separator.
    const char separator = fs.DateSeparator != '\0' ? fs.DateSeparator : '/';
    int yp = 0, mp = 0, dp = 0, which = 0;
    // yp, mp and dp become the positions 1..3 of year, month and day in the short date format, or
    // 0 when absent. "dd/mm/yyyy" gives dp = 1, mp = 2, yp = 3.
    for (char c : fs.ShortDateFormat) {
        if (which >= 3) break;
        const char u = Upper(c);
        if (u == 'Y' && yp == 0)
            yp = ++which;
        else if (u == 'M' && mp == 0)
            mp = ++which;
        else if (u == 'D' && dp == 0)
            dp = ++which;
    }
    // values[1..3] hold the numbers in the order read. Index 0 is unused, so positions from the
    // format index it directly.
    long values[4] = {0, 0, 0, 0};
    std::string digits;
    int n = 0;
    bool longYear = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool isDigit = c >= '0' && c <= '9';
        if (isDigit) digits += c;
        // Blanks are ignored (some short date formats contain them).
        if (separator != ' ' && c == ' ') continue;
        // A number ends at a separator or at the text's last character. "3/12" ends "3" at the '/'
        // and "12" at the '2'.
        if (c == separator || (i + 1 == s.size() && isDigit)) {
            if (++n > 3) return false;
            // Counted with its leading zeros, so "0024" is year 24 and escapes the two-digit
            // window below.
            if (n == yp && digits.size() > 2) longYear = true;
            if (digits.empty()) return false;
            long v = 0;
            // The cap keeps a long digit run from overflowing long. Anything above 65535 fails
            // anyway.
            for (char d : digits) v = std::min(v * 10 + (d - '0'), 1000000L);
            if (v > 65535) return false;
            values[n] = v;
            digits.clear();
        } else if (!isDigit) {
            return false;
        }
    }
    // When the format names fewer than three fields, more numbers than it names fail.
    if (which < 3 && n > which) return false;
    const DateTimeParts now = DecodeDateTime(today);
    long y, m, d;
    // Two numbers are day and month in the format's order. One number is a day in today's month.
    // The year always comes from today when fewer than three numbers are given.
    if (n == 3) {
        y = values[yp];
        m = values[mp];
        d = values[dp];
    } else {
        y = now.Year;
        if (n < 2) {
            d = values[1];
            m = now.Month;
        } else if (dp < mp) {
            d = values[1];
            m = values[2];
        } else {
            d = values[2];
            m = values[1];
        }
    }
    // With today in 2024 and a window of 50, ly is 1974. "30" gets 1900 added, then 100 more
    // because 1930 < 1974, giving 2030, while "80" gives 1980.
    if (y >= 0 && y < 100 && !longYear) {
        // Two-digit years: the century that puts the year within the window around today.
        const long ly = now.Year - fs.TwoDigitYearCenturyWindow;
        y += ly / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < ly) y += 100;
    }
    // Impossible dates such as month 13 fail here.
    return TryEncodeDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), result);
}

// Reads the time part: hour, minute, second separated by the time separator, milliseconds after
// the decimal separator, an AM/PM marker before or after; blanks are ignored.
bool TryReadTime(std::string_view s, TDateTime& result, const FormatSettings& fs) {
    const char separator = fs.TimeSeparator != '\0' ? fs.TimeSeparator : ':';
    const char decimal = fs.DecimalSeparator;
    enum { None, AM, PM } ampm = None;
    // Hour, minute, second and millisecond, filled by index in that order.
    int values[4] = {0, 0, 0, 0};
    int index = 0;
    bool msecPending = false;
    size_t cur = 0;
    const size_t len = s.size();
    while (cur < len && s[cur] == ' ') ++cur;
    // A time may not start with a separator or a decimal separator.
    if (cur >= len || s[cur] == separator || s[cur] == decimal) return false;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // digitPending means a number must come next. It starts false when the text begins with a
    // letter, which is then read as an AM/PM marker.
    bool digitPending = isDigit(s[cur]);
    for (; cur < len; ++cur) {
        const char c = s[cur];
        if (isDigit(c)) {
            if (!digitPending || index > 3) return false;
            size_t start = cur;
            while (cur + 1 < len && isDigit(s[cur + 1])) ++cur;
            while (start < cur && s[start] == '0') ++start; // leading zeros do not count
            const size_t count = cur - start + 1;
            // At most two significant digits, three for the fourth number. Only the decimal
            // separator leads to the fourth number, because a separator is refused once index > 2.
            if (!(count <= 2 || (count <= 3 && index == 3))) return false;
            values[index++] = std::stoi(std::string(s.substr(start, count)));
            digitPending = false;
        } else if (c == ' ') {
            // ignored
        } else if (c == separator) {
            // A separator must follow a number, and the only one accepted after the third number
            // is the decimal separator.
            if (digitPending || index > 2) return false;
            digitPending = true;
            msecPending = false;
        } else if (c == decimal) {
            // The decimal separator is accepted once, right after the seconds.
            if (digitPending || msecPending || index != 3) return false;
            digitPending = true;
            msecPending = true;
        } else {
            // Must be the AM/PM marker.
            if (ampm != None || digitPending) return false;
            const size_t start = cur;
            // The marker runs up to a decimal separator, blank, time separator or digit, so "5PM"
            // reads the word "PM".
            while (cur + 1 < len && s[cur + 1] != decimal && s[cur + 1] != ' ' && s[cur + 1] != separator &&
                   !isDigit(s[cur + 1]))
                ++cur;
            const std::string_view word = s.substr(start, cur - start + 1);
            auto same = [](std::string_view a, std::string_view b) {
                if (a.size() != b.size()) return false;
                for (size_t k = 0; k < a.size(); ++k)
                    if (Upper(a[k]) != Upper(b[k])) return false;
                return true;
            };
            // The settings' own markers win, then plain "AM" and "PM" in any case.
            if (!fs.TimeAMString.empty() && same(word, fs.TimeAMString))
                ampm = AM;
            else if (!fs.TimePMString.empty() && same(word, fs.TimePMString))
                ampm = PM;
            else if (same(word, "AM"))
                ampm = AM;
            else if (same(word, "PM"))
                ampm = PM;
            else
                return false;
            if (index == 0) {
                digitPending = true; // a leading marker needs the hour after it
            } else {
                // index 4 makes any later digit, separator or decimal separator fail its check.
                index = 4; // nothing may follow a trailing marker
                digitPending = false;
            }
        }
    }
    // Needs at least the hour, and no separator left without its number: "12:" fails.
    if (index == 0 || digitPending) return false;
    // With a marker the hour must be 1..12. 12 AM gives 0, 1 PM gives 13, and 12 PM stays 12.
    if (ampm != None && (values[0] > 12 || values[0] == 0)) return false;
    if (ampm == PM && values[0] != 12)
        values[0] += 12;
    else if (ampm == AM && values[0] == 12)
        values[0] = 0;
    return TryEncodeTime(values[0], values[1], values[2], values[3], result);
}

} // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime t, const FormatSettings& fs) {
    DateFields f;
    f.parts = DecodeDateTime(t);
    // The weekday of the date shown (the millisecond rounding may have moved it to the next day).
    TDateTime shownDay = 0;
    // When the decoded date does not encode, the weekday of t itself is used.
    if (TryEncodeDate(f.parts.Year, f.parts.Month, f.parts.Day, shownDay))
        f.dayOfWeek = DayOfWeek(shownDay);
    else
        f.dayOfWeek = DayOfWeek(t);
    std::string out;
    FormatInto(out, pattern, f, fs, 0);
    return out;
}

std::string DateTimeToStr(TDateTime t, const FormatSettings& fs) {
    // "c" gives the short date, plus the long time unless hours, minutes and seconds are all zero.
    return FormatDateTime("c", t, fs);
}

bool TryStrToDateTime(std::string_view s, TDateTime& result, const FormatSettings& fs, TDateTime today) {
    const char timeSeparator = fs.TimeSeparator != '\0' ? fs.TimeSeparator : ':';
    // Without a time separator the whole text is a date, e.g. "12/03/2024".
    size_t colon = s.find(timeSeparator);
    if (colon == std::string_view::npos) return TryReadDate(s, result, fs, today);
    // The date is what stands before the last blank in front of the first time separator.
    size_t blank = s.rfind(' ', colon);
    // No blank before the time separator means the text is a time alone, e.g. "14:05".
    if (blank == std::string_view::npos) return TryReadTime(s, result, fs);
    TDateTime date, time;
    if (!TryReadDate(s.substr(0, blank), date, fs, today)) return false;
    if (!TryReadTime(s.substr(blank + 1), time, fs)) return false;
    result = ComposeDateTime(date, time);
    return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& result, const FormatSettings& fs) {
    // Two-digit years and missing year or month are resolved against the current moment.
    return TryStrToDateTime(s, result, fs, Now());
}

} // namespace dz
