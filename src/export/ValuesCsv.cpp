/*
 * Builds the CSV text of the view's samples and streams it out in pieces. WriteValuesCsv picks the
 * columns and writes the header. It then decides once whether times need milliseconds, formats
 * each row and hands the text to the sink once it reaches about a megabyte. ValuesCsv gathers
 * those pieces into one string.
 */
#include "export/ValuesCsv.h"

#include "base/Conversions.h"
#include "base/Language.h"
#include "recording/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace dz {

namespace {

// Threshold in bytes for handing text on; a piece can exceed it by one row.
constexpr size_t kPiece = 1 << 20;

std::string Number(float v, char decimalMark) {
    // NaN and infinities become empty items.
    if (!std::isfinite(v)) return {};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    // The decimal mark is swapped in afterwards: 12.5 with ',' gives "12,5".
    if (decimalMark != '.') std::replace(s.begin(), s.end(), '.', decimalMark);
    return s;
}

// The date and time pattern; milliseconds follow the seconds (or the end) after the decimal mark.
std::string TimePattern(const FormatSettings& fs, bool milliseconds, char decimalMark) {
    std::string time = fs.LongTimeFormat;
    if (milliseconds) {
        // Quoted, so the mark is literal text and not a pattern letter. With a comma mark,
        // "hh:nn:ss" becomes hh:nn:ss","zzz.
        const std::string ms = std::string("\"") + decimalMark + "\"zzz";
        const size_t seconds = time.find_last_of("sS");
        time.insert(seconds == std::string::npos ? time.size() : seconds + 1, ms);
    }
    return fs.ShortDateFormat + " " + time;
}

} // namespace

void WriteValuesCsv(const TRecording& rec, const CsvOptions& options, const FormatSettings& fs,
                    const std::function<void(std::string_view)>& sink) {
    std::vector<const TChannel*> columns;
    for (int32_t i = 0; i < rec.ChannelCount(); ++i)
        if (!options.ShownOnly || (i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)]))
            columns.push_back(rec.Channels[static_cast<size_t>(i)].get());

    std::vector<std::string> items{Text(text::Date) + " " + Text(text::TimeOfDay)};
    for (const TChannel* c : columns)
        items.push_back(c->DisplayName() + (c->UnitText.empty() ? "" : " [" + c->UnitText + "]"));
    std::string out = CommaTextJoin(items, options.Separator) + "\r\n";

    const int32_t from = std::max<int32_t>(rec.ViewStart, 0);
    // Clamped to the recorded samples; an empty range leaves only the header line.
    const int32_t to = std::min<int32_t>(rec.ViewEnd, rec.SampleCount() - 1);
    bool milliseconds = false;
    // Stops at the first time with milliseconds, and every row then uses that one pattern.
    for (int32_t r = from; r <= to && !milliseconds; ++r)
        milliseconds = DecodeDateTime(rec.Times[static_cast<size_t>(r)]).MilliSecond != 0;
    const std::string pattern = TimePattern(fs, milliseconds, options.DecimalMark);

    for (int32_t r = from; r <= to; ++r) {
        const auto row = static_cast<size_t>(r);
        items.clear();
        items.push_back(FormatDateTime(pattern, rec.Times[row], fs));
        for (const TChannel* c : columns) {
            const bool invalid = row < c->Invalid.size() && c->Invalid[row];
            // A channel with fewer values than the row also gives an empty item.
            items.push_back(invalid || row >= c->Values.size() ? std::string()
                                                               : Number(c->Values[row], options.DecimalMark));
        }
        out += CommaTextJoin(items, options.Separator);
        out += "\r\n";
        if (out.size() >= kPiece) {
            sink(out);
            out.clear();
        }
    }
    // The remaining text goes out even when it is empty.
    sink(out);
}

std::string ValuesCsv(const TRecording& rec, const CsvOptions& options, const FormatSettings& fs) {
    std::string text;
    WriteValuesCsv(rec, options, fs, [&](std::string_view piece) { text += piece; });
    return text;
}

} // namespace dz
