// diridez-cli gpx TRACK.gpx [--at T...]: the track as the KML export reads it, and positions
// looked up at given times.
#include "cli/Cli.h"
#include "base/DateTime.h"
#include "gps/GpsTrack.h"

#include <QRegularExpression>
#include <cmath>

namespace dz::cli {

namespace {

// A TDateTime number or "YYYY-MM-DD hh:mm:ss[.zzz]" (also with 'T' between date and time).
TDateTime ParseTimeArgument(const QString& text, const char* option) {
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(v)) return v;
    static const QRegularExpression re(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})[ T](\d{1,2}):(\d{1,2}):(\d{1,2})(?:\.(\d{1,3}))?$)");
    QRegularExpressionMatch m = re.match(text.trimmed());
    TDateTime t = 0;
    if (m.hasMatch()) {
        int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, '0').toInt();
        if (TryEncodeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                              m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms, t))
            return t;
    }
    throw UsageError(std::string(option) + " needs a TDateTime number or YYYY-MM-DD hh:mm:ss[.zzz], not " +
                     Utf8(text));
}

nlohmann::json PointJson(const TGeoPos& p) {
    nlohmann::json o;
    o["lat"] = p.Lat;
    o["lon"] = p.Lon;
    if (p.HasTime) {
        PutTime(o, "time", p.Zeit);
    } else {
        o["time"] = nullptr;
        o["time_text"] = nullptr;
    }
    return o;
}

int RunGpx(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("gpx needs exactly one GPX file");
    std::vector<TDateTime> at;
    for (const QString& s : p.values("at")) at.push_back(ParseTimeArgument(s, "--at"));

    TGpsTrack pos("");
    pos.LoadGPX(Utf8(args[0]));

    nlohmann::json j;
    j["waypoints"] = nlohmann::json::array();
    for (const TGeoPos& g : pos.Wegpunkte) j["waypoints"].push_back(PointJson(g));
    j["trackpoints"] = nlohmann::json::array();
    for (const TGeoPos& g : pos.Trackpunkte) j["trackpoints"].push_back(PointJson(g));
    if (pos.BoundsEmpty()) {
        j["bbox"] = nullptr;
    } else {
        j["bbox"] = {{"min_lat", pos.MinLat},
                     {"max_lat", pos.MaxLat},
                     {"min_lon", pos.MinLon},
                     {"max_lon", pos.MaxLon}};
    }
    j["positions"] = nlohmann::json::array();
    for (TDateTime t : at) {
        double lat, lon;
        pos.GetPosition(t, lat, lon);
        nlohmann::json o;
        PutTime(o, "time", t);
        o["lat"] = lat;
        o["lon"] = lon;
        j["positions"].push_back(o);
    }
    PrintJson(ctx, j);
    return 0;
}

const bool registered = RegisterCommand({
    "gpx",
    "Read a GPX file as the KML export does and look positions up.",
    "TRACK.gpx",
    [](QCommandLineParser& p) {
        p.addOption({"at",
                     "Look the position up at this time: a TDateTime number or YYYY-MM-DD hh:mm:ss[.zzz]. "
                     "May be repeated.",
                     "time"});
    },
    RunGpx,
});

} // namespace
} // namespace dz::cli
