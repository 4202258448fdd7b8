// diridez-cli info LOG: the recording as the viewer holds it after opening the log.
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "recording/CommentText.h"

#include <algorithm>

namespace dz::cli {

namespace {

// Builds one channel's entry: its settings, its count of invalid marks, its children as positions
// in the output's channel array (rec.IndexOf), and its load-time statistics as a nested object.
nlohmann::json ChannelJson(const TRecording& rec, const TChannel& c) {
    nlohmann::json j;
    j["name"] = c.Name;
    j["display_name"] = c.DisplayName();
    // Made a one-character string because a bare char would go into nlohmann::json as its number.
    // A unit code of 'V' gives "V".
    j["unit_code"] = std::string(1, c.UnitCode);
    j["unit_text"] = c.UnitText;
    j["color"] = c.Color;
    j["krit_art"] = c.StatParams.KritArt;
    j["krit_wert"] = c.StatParams.KritWert;
    // Counts only the marks that are exactly 1.
    j["invalid"] = std::count(c.Invalid.begin(), c.Invalid.end(), uint8_t{1});
    nlohmann::json children = nlohmann::json::array();
    for (const TChannel* child : c.Children) children.push_back(rec.IndexOf(child));
    j["children"] = children;
    // The load-time statistics, with the names the stats command uses.
    const TChannelStats& st = c.Stats;
    nlohmann::json stats;
    stats["stats_ok"] = c.StatsOK;
    stats["min"] = st.Min;
    stats["max"] = st.Max;
    stats["mean"] = st.Mean;
    stats["stddev"] = st.StdDev;
    stats["p95"] = st.P95;
    stats["bin_width"] = st.BinWidth;
    stats["histo"] = st.Histo;
    stats["edges_per_hour"] = st.EdgesPerHour;
    stats["peak_mean"] = st.PeakMean;
    std::string edges;
    // One character per mark, '1' for any nonzero flag: marks {0,2,0,1} give "0101".
    for (uint8_t f : st.EdgeMarks) edges.push_back(f ? '1' : '0');
    stats["edges"] = edges;
    stats["sample_interval"] = c.SampleInterval;
    j["stats"] = stats;
    return j;
}

// Needs exactly one LOG. Everything comes from the recording as OpenLogAsViewer leaves it,
// gathered into one JSON object for PrintJson.
int RunInfo(const QCommandLineParser&, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("info needs exactly one LOG file");
    auto rec = OpenLogAsViewer(Bytes(args[0]));

    nlohmann::json j;
    j["file"] = ReadableBytes(rec->FileName);
    j["title"] = rec->Title;
    j["peak_mode"] = rec->PeakMode;
    j["rows"] = rec->SampleCount();
    j["view"] = {rec->ViewStart, rec->ViewEnd};
    // With no samples the four keys still appear, as nulls, where PutTime would have written a
    // time and its text.
    if (rec->Times.empty()) {
        j["first"] = nullptr;
        j["first_text"] = nullptr;
        j["last"] = nullptr;
        j["last_text"] = nullptr;
    } else {
        PutTime(j, "first", rec->Times.front());
        PutTime(j, "last", rec->Times.back());
    }
    nlohmann::json channels = nlohmann::json::array();
    for (const auto& c : rec->Channels) channels.push_back(ChannelJson(*rec, *c));
    j["channels"] = std::move(channels);
    // The texts move into the output: a log of long comments is not held twice.
    nlohmann::json comments = nlohmann::json::array();
    for (auto& c : rec->Comments) {
        nlohmann::json o = nlohmann::json::object();
        o["index"] = c.Index;
        // The display text is made before c.Text is moved out below, because the other order would
        // pass a moved-from string. After the loop the recording's comments no longer hold their
        // texts.
        std::string display = CommentDisplayText(c.Text);
        o["text"] = std::move(c.Text);
        o["display"] = std::move(display);
        comments.push_back(std::move(o));
    }
    j["comments"] = std::move(comments);
    nlohmann::json notes = nlohmann::json::array();
    for (const auto& n : rec->AudioNotes) {
        nlohmann::json o;
        o["index"] = n->Index;
        // Only the file name, without its folder.
        o["file"] = ReadableBytes(ExtractFileName(n->FileName));
        PutTime(o, "start", n->StartTime);
        PutTime(o, "end", n->EndTime);
        // Sizes only, not the sample data or the envelope itself.
        o["samples"] = n->Riff.Samples.size();
        o["envelope"] = n->Envelope.size();
        notes.push_back(o);
    }
    j["audio_notes"] = notes;
    PrintJson(ctx, j);
    return 0;
}

const bool registered = RegisterCommand({
    "info",
    "Load a device log as the viewer does and report the recording (JSON).",
    "LOG",
    nullptr,
    RunInfo,
});

} // namespace

} // namespace dz::cli
