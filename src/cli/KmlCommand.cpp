// diridez-cli kml LOG TRACK.gpx -o OUT.kml: the viewer's KML export with the export dialog's
// options.
#include "base/Errors.h"
#include "base/PathNames.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "gps/GpsTrack.h"
#include "gps/KmlExportForm.h"

#include <cmath>

namespace dz::cli {

namespace {

// Position of `value` among the first `count` entries of `items` by exact text match, or -1 when
// none matches. The caller turns -1 into a usage error.
int IndexOfItem(const QString& value, const char* const* items, int count) {
    for (int i = 0; i < count; ++i)
        if (value == items[i]) return i;
    return -1;
}

// Every option is checked before the log or the track is read, so a bad option fails without
// touching files. Only the auto shift waits until both files are loaded, because its proposal
// needs them.
int RunKml(const QCommandLineParser& p, const QStringList& args, Context&) {
    if (args.size() != 2) throw UsageError("kml needs a LOG file and a GPX file");
    if (!p.isSet("o")) throw UsageError("kml needs -o OUT.kml");
    const std::string outName = OutputPath(p, "o");

    KmlExportForm form;
    const QString channels = p.value("channels");
    if (channels != "all" && channels != "shown") throw UsageError("--channels must be all or shown");
    // The dialog's channel choice as a list position: all is 0, shown is 1.
    form.ChannelsIndex = channels == "all" ? 0 : 1;

    // Nine scale items. The text must match an item exactly, as "1m" does.
    form.ScaleIndex = IndexOfItem(p.value("scale"), ScalingItems, 9);
    if (form.ScaleIndex < 0) throw UsageError("--scale must be one of 0.0001m, 0.001m, ... 10000m");

    const QString value = p.value("value");
    if (value == "min")
        form.ValueIndex = 0;
    else if (value == "max")
        form.ValueIndex = 1;
    else if (value == "avg")
        form.ValueIndex = 2;
    else
        throw UsageError("--value must be min, max or avg");

    QString stepText = p.value("step");
    if (stepText == "0.1s") stepText = "0,1s"; // the list shows a decimal comma
    form.StepIndex = IndexOfItem(stepText, TimeStepItems, 3);
    if (form.StepIndex < 0) throw UsageError("--step must be 10s, 1s or 0.1s");

    const QString shiftText = p.value("shift");
    // For auto, form.ShiftSeconds keeps its constructed value until the proposal is computed after
    // loading.
    const bool autoShift = shiftText == "auto";
    if (!autoShift) {
        bool ok = false;
        const double seconds = shiftText.toDouble(&ok);
        // Rejects text that is not a number, infinities and NaN, and any magnitude above
        // MaxShiftSeconds.
        if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > MaxShiftSeconds)
            throw UsageError("--shift must be auto or seconds between -1000000 and 1000000");
        form.ShiftSeconds = ShiftEditSeconds(seconds);
    }

    auto rec = OpenLogAsViewer(Bytes(args[0]));
    if (p.isSet("shown")) {
        std::vector<int> shown = ParseIndexList(p.value("shown"));
        // The list replaces the shown set. Everything is hidden first, so --shown 0,2 shows
        // channels 0 and 2 and no others. Each index must fit both the recording and the
        // ChannelShown array.
        rec->ChannelShown.fill(false);
        for (int i : shown) {
            if (i >= rec->ChannelCount() || i >= MaxChannels)
                throw UsageError("--shown: the recording has no channel " + std::to_string(i));
            rec->ChannelShown[static_cast<size_t>(i)] = true;
        }
    }

    // The track is named after the log's file name without its folder.
    TGpsTrack pos(ExtractFileName(rec->FileName));
    pos.LoadGPX(Bytes(args[1]));
    // Where the window ends silently there is nothing to write; here it is said why.
    if (rec->Times.empty()) throw EOperationRefused("The recording has no samples; nothing to export");
    // Reached only when samples are present, so this refusal speaks of the GPX file alone.
    if (!CanExportKml(*rec, pos))
        throw EOperationRefused(
            "The GPX file has fewer than two track points with a time; nothing to export");

    // The dialog's proposal, made from the first sample time, the note times and the track.
    if (autoShift) form.ShiftSeconds = ProposedShiftSeconds(rec->Times.front(), NoteTimesOf(*rec), pos);

    // The export adds the recording to pos, and SaveToFile then writes pos to the -o path. The
    // channel, scale, value, step and shift choices reach the export through form.Options().
    AddRecordingToKml(pos, *rec, form.Options());
    pos.SaveToFile(outName);
    return 0;
}

const bool registered = RegisterCommand({
    "kml",
    "The KML export of a recording along a GPS track, with the export dialog's options.",
    "LOG TRACK.gpx",
    [](QCommandLineParser& p) {
        p.addOption({"o", "The KML file to write.", "OUT.kml"});
        p.addOption(
            {"channels", "Export all channels or only the shown ones (default all).", "all|shown", "all"});
        p.addOption(
            {"shown", "The shown channels (default: as the viewer shows them after opening).", "LIST"});
        p.addOption({"scale", "Metres of height per unit of the value: 0.0001m ... 10000m (default 1m).",
                     "scale", "1m"});
        // When an option is absent, QCommandLineParser::value returns these defaults, so RunKml
        // always has max, 0.1s and auto to read.
        p.addOption({"value", "Value of each point: min, max or avg (default max).", "min|max|avg", "max"});
        p.addOption({"step", "Minimum time step: 10s, 1s or 0.1s (default 0.1s).", "step", "0.1s"});
        p.addOption({"shift",
                     "Recording clock minus GPS clock in seconds, or auto for the dialog's proposal "
                     "(default auto).",
                     "SECONDS|auto", "auto"});
    },
    RunKml,
});

} // namespace
} // namespace dz::cli
