#pragma once
// The value table: one line per event (comment or audio note) in the visible range of a
// recording, with one value per shown channel taken from a time window next to the event.
#include "base/FormatSettings.h"
#include "mpm/MultiPointDataSet.h"
#include "recording/Recording.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dz {

// The choices of the window, by item index as the window's radio groups hold them; -1 = none.
struct TValueTableSettings {
    enum ValueKind : int32_t { Current = 0, Maximum = 1, Average = 2, Minimum = 3 };
    enum EventKind : int32_t { Comments = 0, AudioStart = 1, AudioMiddle = 2, AudioEnd = 3 };
    int32_t ValueKind = Maximum;  // value choice
    int32_t Events = Comments;    // events
    double OffsetSeconds = -3;    // delay from the event to the window's start
    double DurationSeconds = 2.9; // window length (not used for the current value)
    char ColumnSeparator = '\t';
    char DecimalChar = ',';
};

struct TValueTableRow {
    int32_t StartIndex = 0;
    int32_t EndIndex = 0;
    std::string Label;
};

struct TValueTable {
    std::vector<TValueTableRow> Rows;
    std::vector<int32_t> Columns;                 // indices of the shown channels, in order
    std::vector<std::vector<double>> TableValues; // one per column, one value per row
    // Header line, then one line per row. Channel names and labels come from the log: a spreadsheet
    // takes them for text (SpreadsheetText), whatever they begin with.
    std::vector<std::string> Lines;

    // Lines joined with the line end given.
    std::string Text(std::string_view lineEnd = "\r\n") const;
    // The window's "Werte" caption: "<rows> <text 162>" for more than one row.
    std::string Caption() const;
    // The multi-point button is offered for 4, 6 or 9 rows.
    bool OffersMPM() const { return Rows.size() == 4 || Rows.size() == 6 || Rows.size() == 9; }
};

// Binary search in times[lo..hi] (rising) for the index whose time is nearest to t; the lower
// index wins a tie. -1 when lo < 0, hi is beyond the last index or hi < lo.
int32_t FindSampleIndex(std::span<const TDateTime> times, int32_t lo, int32_t hi, double t);

// Fixed-point with 5 decimals below 0.1 (negatives included), 4 below 1, 3 below 10, 2 below
// 100, else 1; every '.' or ',' then becomes `separator`.
std::string FormatTableValue(double value, char separator);

// The text a comment gives its row: its display text with line breaks turned into blanks.
std::string CommentLabel(const TDisplayedComment& comment);
// Comments that count as events: not deleted (Index -1 or empty text) and inside the view.
bool IsTableComment(const TDisplayedComment& comment, int32_t viewStart, int32_t viewEnd);
// An audio note overlaps the visible time range.
bool NoteInView(const TAudioNote& note, const TRecording& rec);

// The event kind the window starts with: audio notes when more of them than comments are in view.
int32_t InitialEventKind(const TRecording& rec);

TValueTable BuildValueTable(const TRecording& rec, const TValueTableSettings& settings,
                            const FormatSettings& fs);

// The data sets of the multi-point button: one per shown channel, its points the table's rows.
std::vector<std::unique_ptr<TMPDataSet>> MakeMPDataSets(const TRecording& rec, const TValueTable& table);

} // namespace dz
