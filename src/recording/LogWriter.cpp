#include "recording/LogWriter.h"

#include "base/FileUtil.h"
#include "base/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace dz {

namespace {

constexpr size_t kFlushBytes = 1 << 20;

void AppendTwo(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// Positions of the items whose sample index is r, for every r in order: items sorted by index,
// keeping their array order within one index.
template <typename Get> std::vector<size_t> OrderByIndex(size_t count, Get index) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return index(a) < index(b); });
    return order;
}

} // namespace

std::string LogValueText(float value) {
    const double v = value;
    const char* pattern = v < 10 ? "0.000" : v < 100 ? "00.00" : v < 1000 ? "000.0" : "0000";
    std::string text = FormatFloat(pattern, v, ',');
    // Beyond 18 digits the pattern gives way to an exponent, which the reader drops with the
    // other letters (3.4E38 would come back as 3.4): write such values out in digits.
    if (std::isfinite(v) && text.find('E') != std::string::npos) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
        text.assign(buf, res.ptr);
    }
    return text;
}

std::string LogTimeText(TDateTime t) {
    DateTimeParts d = DecodeDateTime(t);
    std::string s;
    s.reserve(24);
    AppendTwo(s, d.Day);
    s.push_back('.');
    AppendTwo(s, d.Month);
    s.push_back('.');
    AppendTwo(s, d.Year / 100);
    AppendTwo(s, d.Year % 100);
    s.push_back(' ');
    AppendTwo(s, d.Hour);
    s.push_back(':');
    AppendTwo(s, d.Minute);
    s.push_back(':');
    AppendTwo(s, d.Second);
    s.push_back(',');
    s.push_back(static_cast<char>('0' + d.MilliSecond / 100));
    AppendTwo(s, d.MilliSecond % 100);
    return s;
}

std::string LogHeaderLine(const TRecording& rec) {
    std::string s;
    for (const auto& c : rec.Channels) s.push_back(c->UnitCode);
    s += rec.PeakMode == 1 ? "p" : "r";
    s += " Date;";
    for (const auto& c : rec.Channels) {
        s.push_back('"');
        // Doubled, so that a name like Sonde "A" reads back as one item.
        for (char ch : c->Name) {
            if (ch == '"') s.push_back('"');
            s.push_back(ch);
        }
        s += "\";";
    }
    s += "User";
    return s;
}

SaveOutcome SaveLog(const TRecording& rec, const std::string& path,
                    const std::function<void(double fraction)>& progress) {
    if (rec.ViewStart == rec.ViewEnd || rec.Times.empty()) return SaveOutcome::NothingToSave;
    if (UpperCase(ExtractFileExt(path)) == ".ZLG") return SaveOutcome::ZlgFile;

    const size_t m = rec.Times.size();
    AtomicFile file(path);
    std::string out;
    out.reserve(kFlushBytes + 4096);
    out += LogHeaderLine(rec);
    out += "\r\n";

    const auto& notes = rec.AudioNotes;
    const auto& comments = rec.Comments;
    std::vector<size_t> noteOrder = OrderByIndex(notes.size(), [&](size_t k) { return notes[k]->Index; });
    std::vector<size_t> commentOrder =
        OrderByIndex(comments.size(), [&](size_t k) { return comments[k].Index; });
    size_t nextNote = 0, nextComment = 0;
    // Remarks at indices below 0 are never written.
    while (nextNote < noteOrder.size() && notes[noteOrder[nextNote]]->Index < 0) ++nextNote;
    while (nextComment < commentOrder.size() && comments[commentOrder[nextComment]].Index < 0) ++nextComment;

    for (size_t r = 0; r < m; ++r) {
        out += LogTimeText(rec.Times[r]);
        out.push_back(';');
        for (const auto& c : rec.Channels) {
            // A channel shorter than the time base (never after a load) writes 0.
            float v = r < c->Values.size() ? c->Values[r] : 0.0f;
            out += LogValueText(v);
            out.push_back(';');
        }
        const auto row = static_cast<int64_t>(r);
        for (; nextNote < noteOrder.size() && notes[noteOrder[nextNote]]->Index == row; ++nextNote) {
            out.push_back('A');
            out += ExtractFileName(notes[noteOrder[nextNote]]->FileName);
        }
        for (; nextComment < commentOrder.size() && comments[commentOrder[nextComment]].Index == row;
             ++nextComment)
            out += comments[commentOrder[nextComment]].Text;
        out += "\r\n";
        if (out.size() >= kFlushBytes) {
            file.Write(out);
            out.clear();
        }
        if (r % 5000 == 4999 && progress) progress(static_cast<double>(r) / static_cast<double>(m));
    }
    for (size_t i = 0; i < rec.Channels.size(); ++i) {
        out += "#C" + std::to_string(i) + " " + rec.Channels[i]->InfoText() + "\r\n";
    }
    out += "#R" + std::to_string(rec.ViewStart) + " " + std::to_string(rec.ViewEnd) + "\r\n";
    out += "#T" + rec.Title + "\r\n";
    file.Write(out);
    file.Commit();
    return SaveOutcome::Saved;
}

} // namespace dz
