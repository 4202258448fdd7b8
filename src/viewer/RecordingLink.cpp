/*
 * Converts between a TRecording and the semicolon-separated log text. ReadLogInto splits the file
 * into lines and reads the header for the unit codes, peak flag and channel names. It then reads
 * sample rows until the first line that is not one, taking #T, #R and #C lines on the way.
 * WriteLogFile writes the header, one row per sample with its comments, then the #C, #R and #T
 * lines after the rows.
 */
#include "viewer/RecordingLink.h"

#include "frame/DateTime.h"
#include "frame/Errors.h"
#include "frame/FileUtil.h"
#include "frame/Rtl.h"
#include "recording/FieldSplit.h"
#include "recording/Recording.h"

#include <cstdio>
#include <sstream>

namespace dz {

namespace {

// Reads "d.m.y h:m:s,f" from the two fields joined by a space. sscanf must fill at least six
// numbers, so the part after the comma may be missing and z stays 0. TryEncodeDateTime decides
// whether the values form a valid date.
bool ParseTime(std::string_view date, std::string_view time, TDateTime& t) {
    int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0, z = 0;
    std::string both = std::string(date) + " " + std::string(time);
    if (std::sscanf(both.c_str(), "%d.%d.%d %d:%d:%d,%d", &d, &mo, &y, &h, &mi, &s, &z) < 6) return false;
    return TryEncodeDateTime(y, mo, d, h, mi, s, z * 100, t);
}

} // namespace

LogReadOutcome ReadLogInto(TRecording& rec, const std::string& path,
                           const std::function<void(double)>& progress) {
    std::string bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    {
        std::string line;
        std::istringstream in(bytes);
        while (std::getline(in, line)) {
            // A line ending in CR LF loses the CR, so both line endings read alike.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    // Checked before anything is cleared, so an invalid file leaves the old recording as it was.
    if (lines.empty() || lines[0].find(';') == std::string::npos) return LogReadOutcome::InvalidFile;
    rec.Comments.clear();
    rec.AudioNotes.clear();
    rec.Title.clear();
    FieldSplitter sp;
    auto header = SplitFields(lines[0], ';');
    std::string codes = header.empty() ? "" : header[0];
    // The peak flag is any 'p' in the first header field, which also holds the channels' unit
    // codes, one character per channel in order.
    rec.PeakMode = codes.find('p') != std::string::npos ? 1 : 0;
    // n is three fewer than the header's field count, and names are read from the third field on;
    // fewer than three fields give no channels.
    int n = static_cast<int>(header.size()) - 3;
    if (n < 0) n = 0;
    rec.ClearChannels();
    for (int i = 0; i < n; ++i) {
        auto c = std::make_unique<TKanal>(header[static_cast<size_t>(i) + 2],
                                          i < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(i)]
                                                                             : '_');
        c->Color = rec.DefaultColors[static_cast<size_t>(i)];
        rec.Channels.push_back(std::move(c));
    }
    rec.Times.clear();
    // Reset so that a file without #R falls to the full-range check after the loop.
    rec.ViewStart = 0;
    rec.ViewEnd = 0;
    for (size_t li = 1; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        if (line.rfind("#T", 0) == 0) {
            rec.Title = line.substr(2);
            continue;
        }
        if (line.rfind("#R", 0) == 0) {
            auto parts = SplitFields(line.substr(2), ' ');
            if (parts.size() >= 2) {
                rec.ViewStart = StrToInt(parts[0]);
                rec.ViewEnd = StrToInt(parts[1]);
            }
            continue;
        }
        if (line.rfind("#C", 0) == 0) continue;
        // Any other '#' line or an empty line ends the rows; so does a row with too few fields or
        // an unreadable time.
        if (line.empty() || line[0] == '#') break;
        const auto& items = sp.Split(line, ';');
        if (items.size() < static_cast<size_t>(n) + 2) break;
        TDateTime t = 0;
        if (!ParseTime(items[0], items[1], t)) break;
        const int32_t row = static_cast<int32_t>(rec.Times.size());
        rec.Times.push_back(t);
        for (int c = 0; c < n; ++c) {
            std::string v(items[static_cast<size_t>(c) + 2]);
            double d = 0;
            // An unreadable value is stored as 0; its Invalid flag is still 0 unless the row's
            // remark starts with 'E'.
            if (!TryStrToFloat(v, d, ',')) d = 0;
            rec.Channels[static_cast<size_t>(c)]->Values.push_back(static_cast<float>(d));
            rec.Channels[static_cast<size_t>(c)]->Invalid.push_back(0);
        }
        size_t semis = 0, pos = 0;
        // Finds the start of the remark, the text after the (n+1)-th semicolon; with fewer
        // semicolons the remark is empty.
        while (semis < static_cast<size_t>(n) + 1 && (pos = line.find(';', pos)) != std::string::npos) {
            ++semis;
            ++pos;
        }
        std::string remark =
            pos == std::string::npos || semis < static_cast<size_t>(n) + 1 ? "" : line.substr(pos);
        // A remark starting with 'C' or 'c' becomes a comment of this row, with the whole remark
        // as its text; one starting with 'E' marks the row invalid on every channel.
        if (!remark.empty() && (remark[0] == 'C' || remark[0] == 'c')) {
            TDispKommentar k;
            k.Text = remark;
            k.Index = row;
            rec.Comments.push_back(k);
        } else if (!remark.empty() && remark[0] == 'E') {
            for (auto& c : rec.Channels) c->Invalid.back() = 1;
        }
        // Progress every 5000 rows (after rows 4999, 9999, ...), as the share of lines read.
        if (row % 5000 == 4999 && progress)
            progress(static_cast<double>(li) / static_cast<double>(lines.size()));
    }
    const int32_t rows = rec.SampleCount();
    // A missing, reversed or out-of-range view falls back to all samples. Example: 100 rows and #R
    // 10 200 give 0..99; with no rows the end becomes -1.
    if (rec.ViewStart >= rec.ViewEnd || rec.ViewEnd >= rows || rec.ViewStart < 0) {
        rec.ViewStart = 0;
        rec.ViewEnd = rows - 1;
    }
    return LogReadOutcome::Loaded;
}

void WriteLogFile(const TRecording& rec, const std::string& path,
                  const std::function<void(double)>& progress) {
    std::string out;
    for (const auto& c : rec.Channels) out += c->UnitCode;
    // The first header field is the unit codes followed by "p Date" or "r Date"; names are quoted,
    // and the line ends with User and CR LF.
    out += rec.PeakMode == 1 ? "p Date;" : "r Date;";
    for (const auto& c : rec.Channels) out += "\"" + c->Name + "\";";
    out += "User\r\n";
    for (int32_t r = 0; r < rec.SampleCount(); ++r) {
        DateTimeParts p = DecodeDateTime(rec.Times[static_cast<size_t>(r)]);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d,%03d;", p.Day, p.Month, p.Year, p.Hour,
                      p.Minute, p.Second, p.MilliSecond);
        out += buf;
        for (const auto& c : rec.Channels) {
            double v = c->Values[static_cast<size_t>(r)];
            // Fewer decimals as the value grows: 4.5 is written 4,500, 42.5 as 42,50, 250 as
            // 250,0, 1500 as 1500. Negative values are below 10 and get three.
            int dec = v < 10 ? 3 : v < 100 ? 2 : v < 1000 ? 1 : 0;
            out += FormatFixed(v, dec, ',') + ";";
        }
        // Every comment at this sample is appended after the last value, in the order the comments
        // are stored.
        for (const auto& k : rec.Comments)
            if (k.Index == r) out += k.Text;
        out += "\r\n";
        if (r % 5000 == 4999 && progress) progress(static_cast<double>(r) / rec.SampleCount());
    }
    // The trailer lines follow the rows; the reader takes #T and #R from there and skips #C.
    for (int32_t i = 0; i < rec.ChannelCount(); ++i)
        out += "#C" + std::to_string(i) + " " + rec.Channels[static_cast<size_t>(i)]->InfoText() + "\r\n";
    out += "#R" + std::to_string(rec.ViewStart) + " " + std::to_string(rec.ViewEnd) + "\r\n";
    out += "#T" + rec.Title + "\r\n";
    // The whole text is built in memory first and written in one WriteFileAtomic call.
    WriteFileAtomic(path, out);
}

} // namespace dz
