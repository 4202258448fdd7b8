// diridez-cli report LOG -o OUT.pdf: the measurement report of the viewer's File -> Report.
#include "analysis/Stats.h"
#include "base/Errors.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "cli/RenderScale.h"
#include "export/PictureFile.h"
#include "export/PictureFormat.h"
#include "viewer/ReportPaint.h"

#include <QGuiApplication>

namespace dz::cli {

namespace {

int RunReport(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("report needs exactly one LOG file");
    const std::string output = p.isSet("output") ? OutputPath(p, "output") : std::string();
    // Standard output skips the format check; any other path must be one that PictureFormatOf
    // reads as PDF.
    if (output != StandardOutputPath && PictureFormatOf(output) != PictureFormat::Pdf)
        throw UsageError("report needs -o OUT.pdf");

    auto rec = OpenLogAsViewer(Bytes(args[0]));
    // A log with fewer than two samples is refused before any option is applied.
    if (rec->SampleCount() < 2) throw EOperationRefused("The recording has no samples: nothing to report");
    // The view and shown channels are set before makestats, so the statistics cover exactly what
    // the report draws.
    ApplyViewOption(p, *rec);
    ApplyShownOption(p, *rec);
    // The statistics of the report's graph, as the viewer's tree shows them for its graph.
    makestats(*rec, false, ReportGraphWidth);
    // Runs after makestats, so it works on the statistics just computed.
    CompleteShownStats(*rec);

    ReportOptions options;
    // No older option is passed, so only --scale and --single-axis shape the picture.
    ApplyGraphScaleOptions(p, options.Picture);
    options.Picture.Fs = ctx.fs;
    options.Picture.Font = QGuiApplication::font();
    options.Made = Now();
    // The whole PDF is built in memory and then written in one go.
    WriteBytes(output, ReportPdf(*rec, options));
    return 0;
}

// DrawsAlways marks every run of this command as one that draws.
const bool registered = RegisterCommand({
    "report",
    "The measurement report of a log as a PDF (A4), as the viewer's File -> Report writes it.",
    "LOG",
    [](QCommandLineParser& p) {
        p.addOption({{"o", "output"}, "The PDF file to write (- for standard output).", "OUT.pdf"});
        p.addOption({"from", "First sample index of the view.", "I"});
        p.addOption({"to", "Last sample index of the view.", "J"});
        p.addOption(
            {"shown",
             "Channels in the report: indices like 0,2 or all (default: as the viewer opens the log).",
             "LIST"});
        AddGraphScaleOptions(p);
    },
    RunReport,
    DrawsAlways,
});

} // namespace

} // namespace dz::cli
