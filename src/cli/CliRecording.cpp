/*
 * Opens a log for the recording commands as the viewer does, then lets --from/--to and --shown
 * override the view range and the shown flags of the recording that OpenLogAsViewer returns.
 */
#include "cli/CliRecording.h"

#include "cli/Cli.h"

#include "analysis/Stats.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "base/TextHelpers.h"
#include "recording/LogReader.h"

namespace dz::cli {

std::unique_ptr<TRecording> OpenLogAsViewer(const std::string& path) {
    auto rec = std::make_unique<TRecording>();
    rec->InitDefaultColors(0);
    // A ZLG file returns before statistics and the channel tree; multi-point and invalid files
    // throw.
    switch (LoadLog(*rec, path)) {
    case LoadOutcome::MultiPointFile:
        throw EOperationRefused("\"" + ReadableName(path) +
                                "\" is a multi-point file; use 'diridez-cli mpm'");
    case LoadOutcome::InvalidFile:
        throw EFileFormatError(Text(text::InvalidFile));
    case LoadOutcome::ZlgFile:
        return rec;
    case LoadOutcome::Loaded:
        break;
    }
    // What the viewer does after opening: statistics of every channel at its default graph width,
    // then the channel tree.
    makestats(*rec, true, 1000);
    rec->ApplyChannelTree(rec->BuildChannelTree());
    return rec;
}

void ApplyViewOption(const QCommandLineParser& p, TRecording& rec) {
    if (!p.isSet("from") && !p.isSet("to")) return;
    // The last sample index: 1000 samples give 999; an empty log gives -1, so every --from/--to
    // fails.
    const int32_t h = rec.SampleCount() - 1;
    // An option not given keeps the current bound, so --from 10 alone keeps ViewEnd.
    const int from = IntOption(p, "from", rec.ViewStart);
    const int to = IntOption(p, "to", rec.ViewEnd);
    if (from < 0 || to > h || from >= to)
        throw UsageError("--from and --to must satisfy 0 <= from < to <= " + std::to_string(h));
    rec.ViewStart = from;
    rec.ViewEnd = to;
}

void ApplyShownOption(const QCommandLineParser& p, TRecording& rec) {
    if (!p.isSet("shown")) return;
    // Cleared first, so the list replaces the viewer's choice instead of adding to it.
    rec.ChannelShown.fill(false);
    if (p.value("shown") == "all") {
        for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i)
            rec.ChannelShown[static_cast<size_t>(i)] = true;
        return;
    }
    for (int i : ParseIndexList(p.value("shown"))) {
        if (i >= rec.ChannelCount())
            throw UsageError("--shown names channel " + std::to_string(i) + ", the log has " +
                             std::to_string(rec.ChannelCount()));
        rec.ChannelShown[static_cast<size_t>(i)] = true;
    }
}

} // namespace dz::cli
