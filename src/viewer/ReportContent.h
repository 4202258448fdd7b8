#pragma once
// The texts of the measurement report, in the program's language: the header facts of the view,
// the statistics block of every shown channel, the comments and the audio notes in view. The
// report's drawing (ReportPaint.h) lays them out on pages.
#include "analysis/StatsBlock.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/Channel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dz {

class TRecording;

struct ReportFact {
    std::string Label; // "File", "Start", ...
    std::string Value;
};

struct ReportChannel {
    int32_t Index = -1; // in the recording's channels
    std::string Name;   // display name, with the unit in brackets when it has one
    TColor Color = 0;
    std::vector<StatsBlockRow> Rows; // as the statistics block shows them
    std::string AxisMin, AxisMax;    // the histogram's ends: minimum and maximum with the unit
};

struct ReportComment {
    std::string Date, Time, Text; // Text: the display text, line breaks kept
};

struct ReportNote {
    std::string File, Start, End, Duration;
};

struct ReportContent {
    std::string Heading;       // "Measurement report"
    std::string Title;         // the recording's title; may be empty
    std::string DocumentTitle; // heading and file name, for the document's properties
    std::vector<ReportFact> Facts;
    std::string ChannelsHeading;
    std::vector<ReportChannel> Channels;
    std::string CommentsHeading;
    std::vector<std::string> CommentColumns; // date, time, comment
    std::vector<ReportComment> Comments;
    std::string NotesHeading;
    std::vector<std::string> NoteColumns; // file, start, end, duration
    std::vector<ReportNote> Notes;
    std::string None; // what an empty section says
    std::string Made; // "Created on <date and time>"
};

// The report of the visible range (ViewStart..ViewEnd) and the shown channels, their statistics as
// they stand. `made` is when the report is made.
ReportContent MakeReportContent(const TRecording& rec, const FormatSettings& fs, TDateTime made);

// "Page 2 of 5" in the program's language.
std::string PageNumberText(int page, int pages);

} // namespace dz
