// diridez-cli gpx TRACK.gpx [--at T...]: the track as the KML export reads it, and positions
// looked up at given times.
#include "base/DateTime.h"
#include "cli/Cli.h"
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
                     Bytes(text));
}

nlohmann::json PointJson(const TGeoPos& p) {
    nlohmann::json o;
    o["lat"] = p.Lat;
    o["lon"] = p.Lon;
    if (p.HasTime) {
        PutTime(o, "time", p.Time);
    } else {
        o["time"] = nullptr;
        o["time_text"] = nullptr;
    }
    return o;
}

// The JSON of PrintJson, written member by member: the point lists of a large file would take
// many times the file's size as one JSON value.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(const Context& ctx) : out_(ctx.out), compact_(ctx.compact) { out_ << '{'; }

    void Member(const std::string& key, const nlohmann::json& value) {
        Key(key);
        Value(value, 1);
    }

    // An array of `count` elements, each made by element(i) when it is written.
    template <class F> void ArrayMember(const std::string& key, size_t count, F element) {
        Key(key);
        if (count == 0) {
            out_ << "[]";
            return;
        }
        out_ << '[';
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) out_ << ',';
            if (!compact_) out_ << "\n    ";
            Value(element(i), 2);
        }
        out_ << (compact_ ? "]" : "\n  ]");
    }

    void End() {
        if (!compact_ && members_ > 0) out_ << '\n';
        out_ << "}\n";
    }

private:
    void Key(const std::string& key) {
        if (members_++ > 0) out_ << ',';
        if (!compact_) out_ << "\n  ";
        out_ << Dump(nlohmann::json(key)) << (compact_ ? ":" : ": ");
    }
    // A nested value, indented as it stands at `level`.
    void Value(const nlohmann::json& value, int level) {
        std::string text = Dump(value);
        if (!compact_) {
            const std::string indent(static_cast<size_t>(2 * level), ' ');
            for (size_t p = text.find('\n'); p != std::string::npos;
                 p = text.find('\n', p + 1 + indent.size()))
                text.insert(p + 1, indent);
        }
        out_ << text;
    }
    std::string Dump(const nlohmann::json& value) const {
        return value.dump(compact_ ? -1 : 2, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    std::ostream& out_;
    bool compact_;
    int members_ = 0;
};

int RunGpx(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("gpx needs exactly one GPX file");
    std::vector<TDateTime> at;
    for (const QString& s : p.values("at")) at.push_back(ParseTimeArgument(s, "--at"));

    TGpsTrack pos("");
    pos.LoadGPX(Bytes(args[0]));

    nlohmann::json bbox;
    if (!pos.BoundsEmpty()) {
        bbox = {{"min_lat", pos.MinLat},
                {"max_lat", pos.MaxLat},
                {"min_lon", pos.MinLon},
                {"max_lon", pos.MaxLon}};
    }
    nlohmann::json positions = nlohmann::json::array();
    for (TDateTime t : at) {
        double lat, lon;
        pos.GetPosition(t, lat, lon);
        nlohmann::json o;
        PutTime(o, "time", t);
        o["lat"] = lat;
        o["lon"] = lon;
        positions.push_back(o);
    }
    // Members in the order of a JSON object's keys.
    JsonObjectWriter w(ctx);
    w.Member("bbox", bbox);
    w.Member("positions", positions);
    w.ArrayMember("trackpoints", pos.TrackPoints.size(),
                  [&](size_t i) { return PointJson(pos.TrackPoints[i]); });
    w.ArrayMember("waypoints", pos.Waypoints.size(), [&](size_t i) { return PointJson(pos.Waypoints[i]); });
    w.End();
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
