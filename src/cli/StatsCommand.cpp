// diridez-cli stats LOG: the statistics of every channel as the viewer computes them for a view
// and a graph width.
#include "analysis/Stats.h"
#include "base/Conversions.h"
#include "base/TextHelpers.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"

#include <string>

namespace dz::cli {

namespace {

// "KIND:VALUE": KIND 0..3 or abs, rel, slope, threshold; VALUE a number with '.'.
void ParseKrit(const QString& text, int& kind, double& value) {
    const qsizetype colon = text.indexOf(':');
    if (colon < 0) throw UsageError("--krit must be KIND:VALUE");
    // The kind is trimmed and lower-cased, so " Slope" and "SLOPE" both match "slope".
    const QString k = text.left(colon).trimmed().toLower();
    const QStringList names{"abs", "rel", "slope", "threshold"};
    bool ok = false;
    // A number is tried first. Otherwise the kind is the name's position in names, so "slope"
    // gives 2, and an unknown name gives indexOf's -1, which the range check refuses.
    kind = k.toInt(&ok);
    if (!ok) kind = static_cast<int>(names.indexOf(k));
    if (kind < kritAbsoluteRise || kind > kritThreshold)
        throw UsageError("--krit: KIND must be 0..3 or abs, rel, slope, threshold");
    // The value text is everything after the first colon. !(value >= 0) also refuses NaN, and the
    // upper cap keeps the value finite.
    if (!TryStrToFloat(Bytes(text.mid(colon + 1)), value, '.') || !(value >= 0) || value > 1e99)
        throw UsageError("--krit: VALUE must be a number from 0 to 1e99");
}

// One JSON object per channel, holding the statistics just computed by makestats.
nlohmann::json ChannelStats(const TChannel& k) {
    const TChannelStats& st = k.Stats;
    nlohmann::json j;
    j["name"] = k.Name;
    j["display_name"] = k.DisplayName();
    j["stats_ok"] = k.StatsOK;
    j["min"] = st.Min;
    j["max"] = st.Max;
    j["mean"] = st.Mean;
    j["stddev"] = st.StdDev;
    j["p95"] = st.P95;
    j["bin_width"] = st.BinWidth;
    j["histo"] = st.Histo;
    j["edges_per_hour"] = st.EdgesPerHour;
    j["peak_mean"] = st.PeakMean;
    std::string edges;
    edges.reserve(st.EdgeMarks.size());
    // One character per edge mark, so marks {0,1,1} become "011". The string is as long as
    // EdgeMarks.
    for (uint8_t f : st.EdgeMarks) edges.push_back(f ? '1' : '0');
    j["edges"] = edges;
    j["krit_art"] = k.StatParams.KritArt;
    j["krit_wert"] = k.StatParams.KritWert;
    j["sample_interval"] = k.SampleInterval;
    return j;
}

int RunStats(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("stats needs exactly one LOG file");
    // A width of 0 passes, while a negative one is refused.
    const int width = IntOption(p, "width", 1000);
    if (width < 0) throw UsageError("--width must not be negative");
    int kind = 0;
    double value = 0;
    const bool krit = p.isSet("krit");
    // The criterion is parsed before the log is opened, so a malformed --krit fails without
    // reading the file.
    if (krit) ParseKrit(p.value("krit"), kind, value);

    auto rec = OpenLogAsViewer(Bytes(args[0]));
    // Without the options, the view stays the one the log opens with.
    const int from = IntOption(p, "from", rec->ViewStart);
    const int to = IntOption(p, "to", rec->ViewEnd);
    // Only a view given on the command line is checked. For 10 rows, --from 0 --to 9 passes, while
    // --to 10 and --from 5 --to 5 are refused.
    if (p.isSet("from") || p.isSet("to")) {
        // The viewer never shows a view of fewer than two samples; such a view has no statistics.
        if (from < 0 || to >= rec->SampleCount() || from >= to)
            throw UsageError("--from and --to must satisfy 0 <= from < to < rows (" +
                             std::to_string(rec->SampleCount()) + ")");
        rec->ViewStart = from;
        rec->ViewEnd = to;
    }
    if (krit) {
        // The same kind and value overwrite every channel's own criterion before the statistics
        // are computed.
        for (auto& c : rec->Channels) {
            c->StatParams.KritArt = kind;
            c->StatParams.KritWert = value;
        }
    }
    makestats(*rec, true, width);

    nlohmann::json j;
    j["file"] = ReadableBytes(rec->FileName);
    // The view actually used, whether given or taken from the log, so the output says what the
    // numbers cover.
    j["view"] = {rec->ViewStart, rec->ViewEnd};
    j["width"] = width;
    nlohmann::json channels = nlohmann::json::array();
    // Channels appear in the recording's order, and every channel is listed, not only the shown
    // ones.
    for (const auto& c : rec->Channels) channels.push_back(ChannelStats(*c));
    j["channels"] = channels;
    PrintJson(ctx, j);
    return 0;
}

const bool registered = RegisterCommand({
    "stats",
    "Statistics, histograms and edges of every channel for a view (JSON).",
    "LOG",
    [](QCommandLineParser& p) {
        p.addOption({"from", "First sample of the view (default: the view the log opens with).", "I"});
        p.addOption({"to", "Last sample of the view.", "J"});
        p.addOption({"width", "Graph width in pixels: the number of edge columns (default 1000).", "W"});
        p.addOption({"krit",
                     "Edge criterion for every channel: KIND (0 abs, 1 rel, 2 slope, 3 threshold) and VALUE.",
                     "KIND:VALUE"});
    },
    RunStats,
});

} // namespace

} // namespace dz::cli
