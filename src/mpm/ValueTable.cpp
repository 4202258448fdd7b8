/*
 * Turns a recording into the value table. Each comment or audio note in the visible range gives
 * one row. FindSampleIndex maps the event time plus the offset to a window of sample indices.
 * TableValue reduces each shown channel's samples in that window to one number, and
 * FormatTableValue writes it into separator-joined text lines under a header. MakeMPDataSets then
 * reads the finished table's columns and values, so it must get a table built from the same
 * recording.
 */
#include "mpm/ValueTable.h"

#include "base/Conversions.h"
#include "base/Language.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "export/SpreadsheetText.h"
#include "recording/CommentText.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// Times are in days, so seconds are divided by this before being added: an offset of -3 s becomes
// -3/86400 days.
constexpr double kSecondsPerDay = 86400.0;

// The visible range clamped to the samples that exist; false when nothing is visible.
bool VisibleRange(const TRecording& rec, int32_t& lo, int32_t& hi) {
    lo = std::max<int32_t>(rec.ViewStart, 0);
    hi = std::min<int32_t>(rec.ViewEnd, rec.SampleCount() - 1);
    return lo <= hi;
}

// An index outside the channel reads as 0, so a window running past the data adds zeros instead of
// failing.
double Sample(const TChannel& channel, int32_t index) {
    if (index < 0 || index >= channel.SampleCount()) return 0.0;
    return channel.Values[static_cast<size_t>(index)];
}

// Maximum and minimum compare magnitudes but return the signed sample, and ties go to the later
// sample: for samples 4, -7, 7 the maximum is 7 and the minimum is 4. A window of one sample, or
// the current value, is just the start sample.
double TableValue(const TChannel& channel, const TValueTableRow& row, int32_t valueKind) {
    const int32_t s = row.StartIndex, e = row.EndIndex;
    if (valueKind == TValueTableSettings::Current || s == e) return Sample(channel, s);
    switch (valueKind) {
    case TValueTableSettings::Maximum: {
        double v = 0;
        for (int32_t i = s; i <= e; ++i) {
            const double x = Sample(channel, i);
            if (std::fabs(x) >= std::fabs(v)) v = x;
        }
        return v;
    }
    case TValueTableSettings::Minimum: {
        double v = Sample(channel, s);
        for (int32_t i = s; i <= e; ++i) {
            const double x = Sample(channel, i);
            if (std::fabs(x) <= std::fabs(v)) v = x;
        }
        return v;
    }
    case TValueTableSettings::Average: {
        // Example: samples 2, 4, 6 give 12 / 3 = 4; the count is formed in double so a wide range
        // cannot overflow int32.
        if (e < s) return Sample(channel, s);
        double sum = 0;
        for (int32_t i = s; i <= e; ++i) sum += Sample(channel, i);
        return sum / (static_cast<double>(e) - s + 1);
    }
    default:
        return 0.0;
    }
}

} // namespace

// Lines are joined with the line end only between them, so the text has no trailing line end.
std::string TValueTable::Text(std::string_view lineEnd) const {
    std::string out;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0) out += lineEnd;
        out += Lines[i];
    }
    return out;
}

std::string TValueTable::Caption() const {
    if (Rows.size() > 1) return std::to_string(Rows.size()) + " " + dz::Text(text::Values);
    return dz::Text(text::Values);
}

// The search keeps lo and hi as the bracket and halves it until they are equal or adjacent; a t
// outside the bracket ends on the nearer end. Example: times 0, 10, 20 with t = 15 gives m = 1, lo
// = 1, and then |20-15| is not less than |10-15|, so index 1 is returned.
int32_t FindSampleIndex(std::span<const TDateTime> times, int32_t lo, int32_t hi, double t) {
    const int32_t last = static_cast<int32_t>(times.size()) - 1;
    if (lo < 0 || hi > last || hi < lo) return -1;
    while (true) {
        if (lo == hi) return lo;
        if (hi == lo + 1) {
            return std::fabs(times[static_cast<size_t>(hi)] - t) <
                           std::fabs(times[static_cast<size_t>(lo)] - t)
                       ? hi
                       : lo;
        }
        const int32_t m = lo + (hi - lo) / 2;
        const double tm = times[static_cast<size_t>(m)];
        if (tm > t)
            hi = m;
        else if (tm == t)
            return m;
        else
            lo = m;
    }
}

// The thresholds test the signed value, so every negative number gets 5 decimals; 12.3 gets 2, as
// "12,30" with ','.
std::string FormatTableValue(double value, char separator) {
    int decimals = 1;
    if (value < 0.1)
        decimals = 5;
    else if (value < 1)
        decimals = 4;
    else if (value < 10)
        decimals = 3;
    else if (value < 100)
        decimals = 2;
    std::string s = FormatFixed(value, decimals, '.');
    for (char& c : s)
        if (c == '.' || c == ',') c = separator;
    return s;
}

std::string CommentLabel(const TDisplayedComment& comment) {
    // Decoded, so that a spreadsheet gets the words the user wrote rather than their stored form.
    std::string label = CommentDisplayText(comment.Text);
    std::string out;
    out.reserve(label.size());
    // A CR LF pair becomes a single blank, and a lone CR or LF becomes one blank each: "a\r\nb\nc"
    // gives "a b c".
    for (size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < label.size() && label[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool IsTableComment(const TDisplayedComment& comment, int32_t viewStart, int32_t viewEnd) {
    // Deleting one comment only empties its text; such a comment is gone for the user.
    return comment.Index >= 0 && !comment.Text.empty() && comment.Index >= viewStart &&
           comment.Index <= viewEnd;
}

// The note counts when it neither ends before the first visible sample's time nor starts after the
// last one's.
bool NoteInView(const TAudioNote& note, const TRecording& rec) {
    int32_t lo, hi;
    if (!VisibleRange(rec, lo, hi)) return false;
    return !(note.EndTime < rec.Times[static_cast<size_t>(lo)]) &&
           !(note.StartTime > rec.Times[static_cast<size_t>(hi)]);
}

int32_t InitialEventKind(const TRecording& rec) {
    int32_t lo, hi;
    if (!VisibleRange(rec, lo, hi)) return TValueTableSettings::Comments;
    size_t c = 0, a = 0;
    for (const TDisplayedComment& k : rec.Comments)
        if (IsTableComment(k, lo, hi)) ++c;
    for (const auto& note : rec.AudioNotes)
        if (note && NoteInView(*note, rec)) ++a;
    // A tie, including none of either, keeps comments.
    return c < a ? TValueTableSettings::AudioStart : TValueTableSettings::Comments;
}

TValueTable BuildValueTable(const TRecording& rec, const TValueTableSettings& settings,
                            const FormatSettings& fs) {
    TValueTable table;
    // Any other event kind gives a table with no header and no rows; it also keeps the
    // kEventHeaders lookup below within its four entries.
    if (settings.Events < 0 || settings.Events > 3) return table;

    // With no duration the end index falls on the start sample, which is all the current value
    // reads.
    const double duration =
        settings.ValueKind != TValueTableSettings::Current ? settings.DurationSeconds : 0.0;
    // lo and hi start as an empty range, so no row is added when nothing is visible.
    int32_t lo = 0, hi = -1;
    const bool visible = VisibleRange(rec, lo, hi);
    const int32_t last = rec.SampleCount() - 1;

    auto addRow = [&](std::string label, double t) {
        // FindSampleIndex never gives -1 here, because lo..hi is a valid visible range. Clamping
        // to max(last, 0) keeps the bounds ordered even for an empty recording.
        auto clampIndex = [&](int32_t i) { return std::clamp<int32_t>(i, 0, std::max<int32_t>(last, 0)); };
        TValueTableRow row;
        // With the defaults of -3 s and 2.9 s, the window runs from 3 s before the event to 0.1 s
        // before it.
        row.StartIndex =
            clampIndex(FindSampleIndex(rec.Times, lo, hi, t + settings.OffsetSeconds / kSecondsPerDay));
        row.EndIndex = clampIndex(
            FindSampleIndex(rec.Times, lo, hi, t + (settings.OffsetSeconds + duration) / kSecondsPerDay));
        row.Label = std::move(label);
        table.Rows.push_back(std::move(row));
    };

    if (visible) {
        if (settings.Events == TValueTableSettings::Comments) {
            for (const TDisplayedComment& k : rec.Comments)
                if (IsTableComment(k, lo, hi))
                    addRow(CommentLabel(k), rec.Times[static_cast<size_t>(k.Index)]);
        } else {
            for (const auto& note : rec.AudioNotes) {
                if (!note || !NoteInView(*note, rec)) continue;
                double t = note->StartTime;
                if (settings.Events == TValueTableSettings::AudioMiddle)
                    t = (note->StartTime + note->EndTime) / 2;
                else if (settings.Events == TValueTableSettings::AudioEnd)
                    t = note->EndTime;
                addRow(ExtractFileName(note->FileName), t);
            }
        }
    }

    // Columns keeps the channel index of each shown channel, so TableValues[k] and the k-th value
    // column of every line belong to Columns[k].
    const int32_t channelCount = std::min<int32_t>(rec.ChannelCount(), MaxChannels);
    // The header names every column of the rows below: the time, each channel with its unit, and
    // the event the row belongs to.
    std::vector<std::string> items{Text(text::Date) + " " + Text(text::TimeOfDay)};
    for (int32_t c = 0; c < channelCount; ++c) {
        const TChannel* channel = rec.Channel(c);
        if (!rec.ChannelShown[static_cast<size_t>(c)] || !channel) continue;
        table.Columns.push_back(c);
        items.push_back(SpreadsheetText(channel->DisplayName() +
                                        (channel->UnitText.empty() ? "" : " [" + channel->UnitText + "]")));
    }
    constexpr text::Id kEventHeaders[] = {text::Comment, text::AudioCommentBeginning,
                                          text::AudioCommentMiddle, text::AudioCommentEnd};
    // Events is known to be 0..3 here because of the early return above.
    items.push_back(Text(kEventHeaders[settings.Events]));
    table.Lines.push_back(CommaTextJoin(items, settings.ColumnSeparator));

    for (int32_t c : table.Columns) {
        std::vector<double> values;
        values.reserve(table.Rows.size());
        for (const TValueTableRow& row : table.Rows)
            values.push_back(TableValue(*rec.Channel(c), row, settings.ValueKind));
        table.TableValues.push_back(std::move(values));
    }

    for (size_t r = 0; r < table.Rows.size(); ++r) {
        items.clear();
        const int32_t si = table.Rows[r].StartIndex;
        // The time column shows the row's start sample time.
        items.push_back(si <= last ? DefaultDateTimeText(rec.Times[static_cast<size_t>(si)], fs)
                                   : std::string());
        for (const auto& column : table.TableValues)
            items.push_back(FormatTableValue(column[r], settings.DecimalChar));
        items.push_back(SpreadsheetText(table.Rows[r].Label));
        table.Lines.push_back(CommaTextJoin(items, settings.ColumnSeparator));
    }
    return table;
}

std::vector<std::unique_ptr<TMPDataSet>> MakeMPDataSets(const TRecording& rec, const TValueTable& table) {
    std::vector<std::unique_ptr<TMPDataSet>> sets;
    // A channel that no longer exists is skipped, so there can be fewer data sets than columns.
    for (size_t col = 0; col < table.Columns.size(); ++col) {
        const TChannel* channel = rec.Channel(table.Columns[col]);
        if (!channel) continue;
        auto ds = std::make_unique<TMPDataSet>();
        ds->Name = channel->DisplayName();
        ds->UnitCode = channel->UnitCode;
        ds->PointCount = static_cast<int32_t>(table.Rows.size());
        SetThresholdsOfUnit(*ds, channel->UnitCode);
        const auto& values = table.TableValues[col];
        // Only the first MaxPoints rows become points of the data set.
        for (size_t r = 0; r < values.size() && r < static_cast<size_t>(TMPDataSet::MaxPoints); ++r)
            ds->SetValue(static_cast<int32_t>(r), values[r]);
        sets.push_back(std::move(ds));
    }
    return sets;
}

} // namespace dz
