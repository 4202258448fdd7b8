// The batch tool's gpx command.
#include "GpsTestUtil.h"
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "base/PathNames.h"
#include "support/CliRun.h"
#include "support/LanguageScope.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

namespace dz {
namespace {

// The tool sets the program's language (--lang); the test's language is kept.
int RunTool(const QStringList& args, std::string& out, std::string& err) {
    // Made before the run, so the language it holds is the one in force before the tool's --lang
    // can change it.
    test::LanguageScope keep(LanguageIndex());
    test::CliResult r = test::RunCliCaptured(args);
    out = std::move(r.out);
    err = std::move(r.err);
    return r.status;
}

// Each --at takes either a date-time text or a plain number, and each gives one entry in
// positions, in the order given; the number 1 comes back as time 1.0.
TEST(CliGpx, TrackBoundsAndPositions) {
    std::string out, err;
    const QString file =
        QString::fromStdString(test::GpxPath("legacy_gpx_trackpointextensions_incorrect.gpx"));
    ASSERT_EQ(
        RunTool({"gpx", file, "--at", "2020-02-02 03:02:10", "--at", "1", "--at", "43863.126"}, out, err), 0)
        << err;
    auto j = nlohmann::json::parse(out);
    ASSERT_EQ(j["waypoints"].size(), 2u);
    ASSERT_EQ(j["trackpoints"].size(), 2u);
    EXPECT_EQ(j["trackpoints"][0]["time_text"], "2020-02-02 03:02:03.000");
    EXPECT_EQ(j["bbox"]["max_lon"], 14.001);
    ASSERT_EQ(j["positions"].size(), 3u);
    EXPECT_EQ(j["positions"][0]["time_text"], "2020-02-02 03:02:10.000");
    // Halfway in time between the two track points.
    double lon0 = j["trackpoints"][0]["lon"], lon1 = j["trackpoints"][1]["lon"];
    EXPECT_NEAR(j["positions"][0]["lon"].get<double>(), (lon0 + lon1) / 2, 1e-9);
    EXPECT_EQ(j["positions"][1]["lon"], lon0); // long before the track: its first point
    EXPECT_EQ(j["positions"][1]["time"], 1.0);
}

// The last of the 5000 track points in osm.gpx has no time, and its time is written as JSON null
// rather than left out.
TEST(CliGpx, UntimedPointsEmptyFilesAndErrors) {
    std::string out, err;
    ASSERT_EQ(RunTool({"gpx", QString::fromStdString(test::GpxPath("osm.gpx")), "--compact"}, out, err), 0)
        << err;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["trackpoints"].size(), 5000u);
    EXPECT_TRUE(j["trackpoints"][4999]["time"].is_null());

    // Status 1 is for bad arguments: no file, or an --at value that is neither a time text nor a
    // number.
    EXPECT_EQ(RunTool({"gpx"}, out, err), 1);
    EXPECT_EQ(
        RunTool({"gpx", QString::fromStdString(test::GpxPath("osm.gpx")), "--at", "yesterday"}, out, err), 1);
    // Status 2 is for a file that cannot be read, and the error text names it.
    EXPECT_EQ(RunTool({"gpx", QString::fromStdString(test::GpxPath("missing.gpx"))}, out, err), 2);
    EXPECT_NE(err.find("missing.gpx"), std::string::npos) << err;
}

TEST(CliGpx, WrittenPointByPointAsOneJsonDump) {
    // The output is what one dump of the whole value gives, pretty or compact, with and without
    // empty lists.
    for (const char* file : {"legacy_gpx_trackpointextensions_incorrect.gpx", "gpx1.0_with_all_fields.gpx",
                             "Friday-Evening-Run.gpx"})
        for (bool compact : {false, true}) {
            SCOPED_TRACE(file);
            std::string out, err;
            QStringList args{"gpx", QString::fromStdString(test::GpxPath(file)), "--at", "43863.126"};
            if (compact) args << "--compact";
            ASSERT_EQ(RunTool(args, out, err), 0) << err;
            // nlohmann::json keeps object keys sorted, so this equality also requires the tool to
            // write keys in sorted order, indent by two or not at all, and end with one newline.
            EXPECT_EQ(out, nlohmann::json::parse(out).dump(compact ? -1 : 2) + "\n");
        }
}

// A device log of two channels, one row a second from 2015-01-19 23:24:20 (two hours after the
// run of run_gpxtpx.gpx began, by the recording's clock), with one comment.
std::string WalkLog() {
    // The rows use semicolons and decimal commas, and end with CR LF.
    std::string log = "EB Date;E-Feld;B-Feld;User\r\n";
    for (int i = 0; i < 600; ++i) {
        // s counts seconds from 23:24:00: i = 0 gives 23:24:20 and i = 599 gives s = 619, which is
        // 23:34:19, so the log spans ten minutes.
        int s = 20 + i;
        char row[96];
        // E-Feld runs 0,5 to 9,5 and B-Feld runs 0 to 6; only row 100 carries the comment, which
        // the KML tests expect as one pin named Start.
        std::snprintf(row, sizeof row, "19.01.2015 23:%02d:%02d,000;%d,5;%d;%s\r\n", 24 + s / 60, s % 60,
                      i % 10, i % 7, i == 100 ? "CStart" : "");
        log += row;
    }
    return log;
}

// Holds the names of line placemarks in file order, the names of all other placemarks, and the
// latitude range over every line coordinate; the start values let the first coordinate set both
// bounds.
struct KmlCounts {
    std::vector<std::string> lines, pins;
    double minLat = 1e9, maxLat = -1e9;
};

KmlCounts ReadKml(const std::string& path) {
    KmlCounts k;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str()));
    for (pugi::xml_node pm : doc.child("kml").child("Document").children("Placemark")) {
        if (pm.child("LineString")) {
            k.lines.push_back(pm.child_value("name"));
            std::string c = pm.child("LineString").child_value("coordinates");
            double lon, lat, h;
            // Each coordinate is one lon,lat,h triple per line, and %lf skips leading spaces, so
            // indented lines parse too; a trailing newline ends the loop because i then equals the
            // size.
            for (size_t i = 0; i < c.size();) {
                EXPECT_EQ(std::sscanf(c.c_str() + i, "%lf,%lf,%lf", &lon, &lat, &h), 3);
                k.minLat = std::min(k.minLat, lat);
                k.maxLat = std::max(k.maxLat, lat);
                i = c.find('\n', i);
                if (i == std::string::npos) break;
                ++i;
            }
        } else {
            k.pins.push_back(pm.child_value("name"));
        }
    }
    return k;
}

TEST(CliKml, ExportsWithTheDialogsOptions) {
    QTemporaryDir dir;
    const QString log = dir.filePath("walk.txt"), out = dir.filePath("walk.kml");
    WriteFileAtomic(log.toStdString(), WalkLog());
    const QString gpx = QString::fromStdString(test::GpxPath("run_gpxtpx.gpx"));
    std::string o, e;
    // With no options, both channels become lines in log order.
    ASSERT_EQ(RunTool({"kml", log, gpx, "-o", out}, o, e), 0) << e;
    KmlCounts all = ReadKml(out.toStdString());
    EXPECT_EQ(all.lines, (std::vector<std::string>{"E-Feld", "B-Feld"}));
    EXPECT_EQ(all.pins, (std::vector<std::string>{"Start"}));
    // The proposed shift of two hours puts the walk onto the run, not onto its start point.
    TGpsTrack track("x");
    track.LoadGPX(test::GpxPath("run_gpxtpx.gpx"));
    // The latitudes must lie inside the track's bounds yet span more than 0.001 degrees, so the
    // points follow the run rather than sitting on one point.
    EXPECT_GE(all.minLat, track.MinLat);
    EXPECT_LE(all.maxLat, track.MaxLat);
    EXPECT_GT(all.maxLat - all.minLat, 0.001);

    // Only listed choices are taken; the error cases reject a 2s step and a 2m scale.
    ASSERT_EQ(RunTool({"kml", log, gpx, "-o", out, "--channels", "shown", "--shown", "1", "--value", "avg",
                       "--step", "10s", "--scale", "0.01m", "--shift", "0"},
                      o, e),
              0)
        << e;
    KmlCounts shown = ReadKml(out.toStdString());
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"B-Feld"}));
    // Without the shift the walk lies two hours after the run: every point at its last position.
    EXPECT_EQ(shown.minLat, shown.maxLat);
}

TEST(CliKml, RefusesBadOptionsAndTracksWithoutTime) {
    QTemporaryDir dir;
    const QString log = dir.filePath("walk.txt"), out = dir.filePath("out.kml");
    WriteFileAtomic(log.toStdString(), WalkLog());
    const QString gpx = QString::fromStdString(test::GpxPath("run_gpxtpx.gpx"));
    std::string o, e;
    // A missing output (-o) or missing GPX file is a usage error, status 1.
    EXPECT_EQ(RunTool({"kml", log, gpx}, o, e), 1);
    EXPECT_EQ(RunTool({"kml", log, "-o", out}, o, e), 1);
    EXPECT_EQ(RunTool({"kml", log, gpx, "-o", out, "--value", "median"}, o, e), 1);
    EXPECT_EQ(RunTool({"kml", log, gpx, "-o", out, "--step", "2s"}, o, e), 1);
    EXPECT_EQ(RunTool({"kml", log, gpx, "-o", out, "--scale", "2m"}, o, e), 1);
    // The shift, median value and channel index 5 (of two channels) fall outside the accepted
    // choices and ranges.
    EXPECT_EQ(RunTool({"kml", log, gpx, "-o", out, "--shift", "2000000"}, o, e), 1);
    EXPECT_EQ(RunTool({"kml", log, gpx, "-o", out, "--channels", "shown", "--shown", "5"}, o, e), 1);
    const QString one = QString::fromStdString(test::GpxPath("gpx1.0_with_all_fields.gpx"));
    // A GPX with fewer than two timed points fails with status 2 and leaves no output file behind.
    EXPECT_EQ(RunTool({"kml", log, one, "-o", out}, o, e), 2);
    EXPECT_NE(e.find("fewer than two"), std::string::npos) << e;
    EXPECT_FALSE(FileExists(out.toStdString()));
}

} // namespace
} // namespace dz
