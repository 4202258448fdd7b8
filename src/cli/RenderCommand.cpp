// diridez-cli render LOG -o OUT.png|OUT.svg|OUT.pdf: the graph (or the copy-all / copy-histograms
// picture) as the viewer draws it, in the format the extension names.
#include "analysis/Stats.h"
#include "base/Errors.h"
#include "base/PathNames.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "cli/RenderScale.h"
#include "export/PictureFile.h"
#include "gui/QtText.h"
#include "viewer/ViewerPictures.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace dz::cli {

namespace {

// Width of the channel-tree panel and of the graph panel of the viewer window at its start size;
// the pictures take their proportions from them.
constexpr int kTreePanelWidth = 250;
constexpr int kGraphPanelWidth = 1182;

// Everything that can be checked without the log is checked first. The log is then opened, the
// view, shown and selected options are applied, statistics are made for the chosen picture, and
// only one of the two drawing functions below is called.
int RunRender(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("render needs exactly one LOG file");
    if (!p.isSet("output") || p.value("output").isEmpty()) throw UsageError("render needs -o OUT.png");
    const std::string output = OutputPath(p, "output");
    // Standard output has no extension: its format is named (PNG unless said otherwise).
    const std::optional<PictureFormat> format = output == StandardOutputPath
                                                    ? PictureFormatOf("." + Bytes(p.value("format")))
                                                    : PictureFormatOf(output);
    // An unknown format fails with the message for whichever of the two ways was used to name it.
    if (!format)
        throw UsageError(output == StandardOutputPath ? "--format must be png, svg or pdf"
                                                      : "-o must name a .png, .svg or .pdf file");
    // The default width is the two panels at their start size: 250 + 1182 = 1432.
    int width = 1432, height = 776;
    if (p.isSet("size")) {
        // Up to five digits on each side. "0x10" or "30000x10" pass the pattern but fail the range
        // check below.
        QRegularExpressionMatch m = QRegularExpression("^(\\d{1,5})x(\\d{1,5})$").match(p.value("size"));
        if (!m.hasMatch()) throw UsageError("--size must look like 1432x776");
        width = m.captured(1).toInt();
        height = m.captured(2).toInt();
        if (width < 1 || height < 1 || width > 20000 || height > 20000)
            throw UsageError("--size must be between 1x1 and 20000x20000");
    }
    const QString picture = p.value("picture");
    if (picture != "graph" && picture != "all" && picture != "histograms")
        throw UsageError("--picture must be graph, all or histograms");

    auto rec = OpenLogAsViewer(Bytes(args[0]));
    ApplyViewOption(p, *rec);
    ApplyShownOption(p, *rec);
    if (p.isSet("selected")) {
        // Accepts -1 as well as any channel index.
        const int k = IntOption(p, "selected", -1);
        if (k < -1 || k >= rec->ChannelCount()) throw UsageError("--selected must name a channel or be -1");
        rec->SelectedChannel = k;
    }

    PictureContext pc;
    pc.Edges = p.isSet("edges");
    pc.WhiteBackground = p.isSet("white");
    // The option name "top" lets --top N set the scale just as --scale N does.
    ApplyGraphScaleOptions(p, pc, "top");
    pc.Fs = ctx.fs;
    // The font is read from the running QGuiApplication.
    pc.Font = QGuiApplication::font();

    // PNG as the clipboard gets it; SVG and PDF drawn by the same functions as vectors.
    QSize size(width, height);
    // Both functions capture the locals by reference. They are called only inside this function,
    // after the branch below has set size.
    std::function<QImage()> image;
    PicturePainter paint;
    if (picture == "graph") {
        // Statistics are made at the picture width before drawing. The histogram picture makes
        // them with edges on, whatever --edges says.
        makestats(*rec, pc.Edges, width);
        image = [&] { return RenderGraph(*rec, pc, width, height, true); };
        paint = [&](QPainter& q) { PaintGraphPicture(q, *rec, pc, size, true); };
    } else if (picture == "all") {
        makestats(*rec, pc.Edges, width);
        // The graph keeps --size. The copy pictures take their size from the recording and the
        // panel widths, so there --size only sets the width given to makestats.
        size = CopyAllSize(*rec);
        image = [&] { return RenderCopyAll(*rec, pc, kTreePanelWidth, kGraphPanelWidth); };
        paint = [&](QPainter& q) { PaintCopyAll(q, *rec, pc, kTreePanelWidth, kGraphPanelWidth); };
    } else {
        makestats(*rec, true, width);
        size = CopyHistogramsSize(*rec, kTreePanelWidth);
        image = [&] { return RenderCopyHistograms(*rec, pc, kTreePanelWidth); };
        paint = [&](QPainter& q) { PaintCopyHistograms(q, *rec, pc, kTreePanelWidth); };
    }
    // An empty size, as when no channel is shown, stops the run before anything is encoded or
    // written.
    if (size.isEmpty()) throw EOperationRefused("No channel is shown: the picture would be empty");
    // Only the chosen branch runs: PNG comes from the raster image, SVG and PDF from the paint
    // function together with the log's file name.
    const QByteArray bytes = *format == PictureFormat::Png
                                 ? EncodePng(image())
                                 : EncodePicture(*format, size, paint, Q(ExtractFileName(rec->FileName)));
    WriteBytes(output, bytes);
    return 0;
}

// DrawsAlways marks every run of render as drawing, unlike mpm, where only -o draws.
const bool registered = RegisterCommand({
    "render",
    "Draw the graph (or the copy-all / copy-histograms picture) of a log as PNG, SVG or PDF.",
    "LOG",
    [](QCommandLineParser& p) {
        // Given as -o or --output. The code reads it by the long name.
        p.addOption({{"o", "output"},
                     "The picture to write: .png, .svg or .pdf (one page); - for standard output.",
                     "OUT.png"});
        p.addOption({"format", "The format of the picture on standard output (-o -): png, svg or pdf.",
                     "KIND", "png"});
        p.addOption({"size", "Graph size in pixels (default 1432x776).", "WxH"});
        p.addOption({"from", "First visible sample index.", "I"});
        p.addOption({"to", "Last visible sample index.", "J"});
        p.addOption({"shown", "Channels whose curves are drawn: indices like 0,2 or all.", "LIST"});
        p.addOption({"selected", "The selected channel (bold curve, its bands).", "K"});
        p.addOption({"edges", "Draw the edge strip above the plot."});
        p.addOption({"white", "White background instead of the assessment bands."});
        p.addOption({"top", "Manual value at the top of the scale (the same as --scale N).", "N"});
        AddGraphScaleOptions(p);
        p.addOption({"picture", "graph, all (copy all) or histograms (copy histograms).", "KIND", "graph"});
    },
    RunRender,
    DrawsAlways,
});

} // namespace

} // namespace dz::cli
