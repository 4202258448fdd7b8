#pragma once
// The samples of the viewer's visible range as CSV for spreadsheets: a header line, then one line
// per sample with its date and time and one value per channel. Items are quoted as the value table
// quotes them (an item with a blank, a control character, a double quote or the separator is
// enclosed in double quotes, inner quotes doubled), so that any separator and decimal mark combine.
// Channel names are written so that a spreadsheet takes them for text (SpreadsheetText).
#include "base/FormatSettings.h"

#include <functional>
#include <string>
#include <string_view>

namespace dz {

class TRecording;

struct CsvOptions {
    char Separator = ';';   // ',', ';' or '\t'
    char DecimalMark = ','; // '.' or ','
    bool ShownOnly = true;  // the shown channels, else all
};

// Spreadsheets take a file for UTF-8 when it starts with this mark.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Header: the date and time column ("Datum Uhrzeit" in the program's language), then each channel's
// display name with its unit in brackets. A line per sample of ViewStart..ViewEnd: the date and time
// in the short date and long time patterns of fs, with milliseconds after the decimal mark when any
// time of the range has them; the values in the shortest form that reads back as the sample, with
// the decimal mark; an invalid sample gives an empty item. Lines end with CR LF. `sink` receives the
// text in pieces (a large view is not held twice in memory).
void WriteValuesCsv(const TRecording& rec, const CsvOptions& options, const FormatSettings& fs,
                    const std::function<void(std::string_view)>& sink);
// The whole text at once.
std::string ValuesCsv(const TRecording& rec, const CsvOptions& options, const FormatSettings& fs);

} // namespace dz
