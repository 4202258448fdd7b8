/*
 * Fills a ReportContent with the texts of one report. These are the header facts of the visible
 * range, one entry per shown channel with its statistics rows, and the comments and audio notes
 * inside the view. Every label comes from Text() in the program's language, and dates and times
 * are formatted with the given FormatSettings.
 */
#include "viewer/ReportContent.h"

#include "base/AtomicFile.h"
#include "base/Conversions.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "mpm/ValueTable.h"
#include "recording/CommentText.h"
#include "recording/Recording.h"

#include <algorithm>

namespace dz {

namespace {

// Only the first occurrence is replaced, so each placeholder is used once; a text without it comes
// back unchanged.
std::string Replace(std::string s, std::string_view placeholder, const std::string& value) {
    const size_t at = s.find(placeholder);
    if (at != std::string::npos) s.replace(at, placeholder.size(), value);
    return s;
}

std::string DateText(TDateTime t, const FormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat, t, fs);
}

std::string TimeText(TDateTime t, const FormatSettings& fs) {
    return FormatDateTime(fs.LongTimeFormat, t, fs);
}

std::string DateTimeText(TDateTime t, const FormatSettings& fs) {
    return DateText(t, fs) + " " + TimeText(t, fs);
}

} // namespace

ReportContent MakeReportContent(const TRecording& rec, const FormatSettings& fs, TDateTime made) {
    ReportContent c;
    c.Heading = Text(text::MeasurementReport);
    c.Title = rec.Title;
    const std::string file = ExtractFileName(rec.FileName);
    // The document title adds the file name after a dash; without a file name it is just the
    // heading.
    c.DocumentTitle = file.empty() ? c.Heading : c.Heading + " - " + file;
    c.None = Text(text::None);
    c.Made = Replace(Text(text::CreatedOn), "%0", DefaultDateTimeText(made, fs));

    const int32_t last = rec.SampleCount() - 1;
    // Both ends are clamped into the sample range. Example: 100 samples and a view of -5..250 give
    // 0..99 and Samples "100". With no samples last is -1, both ends become 0, and the guard below
    // skips the range facts.
    const int32_t from = std::clamp<int32_t>(rec.ViewStart, 0, std::max(last, 0));
    const int32_t to = std::clamp<int32_t>(rec.ViewEnd, 0, std::max(last, 0));
    // The file fact is always first; the running head of later pages reads Facts[0] as the file
    // name.
    c.Facts.push_back({Text(text::FileMenu), file});
    if (last >= 0 && from <= to) {
        const TDateTime first = rec.Times[static_cast<size_t>(from)],
                        end = rec.Times[static_cast<size_t>(to)];
        c.Facts.push_back({Text(text::Start), DateTimeText(first, fs)});
        c.Facts.push_back({Text(text::End), DateTimeText(end, fs)});
        c.Facts.push_back({Text(text::Duration), FormatDuration(end - first, fs)});
        c.Facts.push_back({Text(text::Samples), std::to_string(to - from + 1)});
    }

    c.ChannelsHeading = Text(text::Channels);
    // Hidden channels and those beyond MaxChannels get no entry; Index keeps the channel's
    // position, so the histogram is drawn from the right channel.
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i) {
        if (!rec.ChannelShown[static_cast<size_t>(i)]) continue;
        const TChannel& k = *rec.Channels[static_cast<size_t>(i)];
        ReportChannel ch;
        ch.Index = i;
        ch.Name = k.DisplayName() + (k.UnitText.empty() ? "" : " [" + k.UnitText + "]");
        ch.Color = k.Color;
        ch.Rows = StatsBlockRows(k, fs);
        const std::string unit = k.UnitText.empty() ? "" : " " + k.UnitText;
        // The histogram ends use two decimals and the format's decimal separator, with the unit
        // after a space when there is one.
        ch.AxisMin = FormatFixed(k.Stats.Min, 2, fs.DecimalSeparator) + unit;
        ch.AxisMax = FormatFixed(k.Stats.Max, 2, fs.DecimalSeparator) + unit;
        c.Channels.push_back(std::move(ch));
    }

    c.CommentsHeading = Text(text::Comments);
    c.CommentColumns = {Text(text::Date), Text(text::TimeOfDay), Text(text::Comment)};
    if (last >= 0)
        for (const TDisplayedComment& k : rec.Comments) {
            // Comments with k.Index > last are skipped because the index is used below to look up
            // the comment's time.
            if (!IsTableComment(k, from, to) || k.Index > last) continue;
            // An emptied comment is gone for the user: the graph shows no label for it either.
            std::string shown = CommentDisplayText(k.Text);
            if (shown.empty()) continue;
            const TDateTime t = rec.Times[static_cast<size_t>(k.Index)];
            c.Comments.push_back({DateText(t, fs), TimeText(t, fs), std::move(shown)});
        }

    c.NotesHeading = Text(text::AudioNotes);
    c.NoteColumns = {Text(text::FileMenu), Text(text::Start), Text(text::End), Text(text::Duration)};
    // Null entries and notes outside the view are left out; the row shows the full start but only
    // the time of the end.
    for (const auto& note : rec.AudioNotes) {
        if (!note || !NoteInView(*note, rec)) continue;
        c.Notes.push_back({ExtractFileName(note->FileName), DateTimeText(note->StartTime, fs),
                           TimeText(note->EndTime, fs), FormatDuration(note->EndTime - note->StartTime, fs)});
    }
    return c;
}

std::string PageNumberText(int page, int pages) {
    return Replace(Replace(Text(text::PageOf), "%0", std::to_string(page)), "%1", std::to_string(pages));
}

} // namespace dz
