// The batch tool's gpx command.
#include "GpsTestUtil.h"
#include "cli/Cli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace dz {
namespace {

int RunTool(const QStringList& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    int rc = cli::RunCli(args, o, e);
    out = o.str();
    err = e.str();
    return rc;
}

TEST(CliGpx, TrackBoundsAndPositions) {
    std::string out, err;
    const QString file =
        QString::fromStdString(test::GpxPath("legacy_gpx_trackpointextensions_incorrect.gpx"));
    ASSERT_EQ(RunTool({"gpx", file, "--at", "2020-02-02 03:02:10", "--at", "1", "--at", "43863.126"}, out, err),
              0)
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

TEST(CliGpx, UntimedPointsEmptyFilesAndErrors) {
    std::string out, err;
    ASSERT_EQ(RunTool({"gpx", QString::fromStdString(test::GpxPath("osm.gpx")), "--compact"}, out, err), 0)
        << err;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["trackpoints"].size(), 5000u);
    EXPECT_TRUE(j["trackpoints"][4999]["time"].is_null());

    EXPECT_EQ(RunTool({"gpx"}, out, err), 1);
    EXPECT_EQ(RunTool({"gpx", QString::fromStdString(test::GpxPath("osm.gpx")), "--at", "yesterday"}, out, err),
              1);
    EXPECT_EQ(RunTool({"gpx", QString::fromStdString(test::GpxPath("missing.gpx"))}, out, err), 2);
    EXPECT_NE(err.find("missing.gpx"), std::string::npos) << err;
}

} // namespace
} // namespace dz
