// diridez-cli histogram LOG: the text of "copy histogram data" after opening the log.
#include "analysis/HistogramText.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"

#include <algorithm>

namespace dz::cli {

namespace {

int RunHistogram(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("histogram needs exactly one LOG file");
    auto rec = OpenLogAsViewer(Bytes(args[0]));
    std::vector<int32_t> shown;
    if (p.isSet("shown")) {
        for (int i : ParseIndexList(p.value("shown"))) {
            if (i < 0 || i >= rec->ChannelCount())
                throw UsageError("--shown: no channel " + std::to_string(i) + " (the log has " +
                                 std::to_string(rec->ChannelCount()) + ")");
            shown.push_back(i);
        }
        // The list says which channels are shown; they are listed in channel order, once each.
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    } else {
        shown = ShownChannelIndices(*rec);
    }
    ctx.out << HistogramText(*rec, shown, ctx.fs);
    return 0;
}

const bool registered = RegisterCommand({
    "histogram",
    "The text of \"copy histogram data\" (CR LF line ends).",
    "LOG",
    [](QCommandLineParser& p) {
        p.addOption(
            {"shown", "Channels to list, e.g. 0,2 (default: the channels shown after opening).", "LIST"});
    },
    RunHistogram,
});

} // namespace

} // namespace dz::cli
