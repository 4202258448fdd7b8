// Reading GPX files: time and coordinate texts, what is read of a file, the real files of
// several producers, and files that must be refused cleanly.
#include "GpsTestUtil.h"
#include "base/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dz {
namespace {

using test::Gpx;
using test::GpxPath;
using test::Trkpt;

TEST(XMLDateToDateTime, ReadsGpxTimes) {
    const TDateTime expected = EncodeDateTime(2012, 6, 13, 10, 15, 30, 0);
    struct Case {
        const char* text;
        TDateTime want;
    } cases[] = {
        {"2012-06-13T10:15:30Z", expected},
        {"2012-06-13T10:15:30.750Z", expected},    // fraction dropped
        {"2012-06-13T10:15:30+02:00", expected},   // zone ignored
        {" \n 2012-06-13T10:15:30Z \t", expected}, // blanks around the value
        {"", 0},
        {"   ", 0},
        {"1899-12-30T00:00:00", 0},
        {"1899-12-29T06:00:00Z", -1.25},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TGpsTrack::XMLDateToDateTime(c.text), c.want) << c.text;
}

TEST(XMLDateToDateTime, RefusesIncompleteOrImpossibleTimes) {
    struct Case {
        const char* text;
        const char* messageStart; // after "XMLDateToDateTime: "
    } cases[] = {
        {"2012-06-13", "List index"}, // three numbers only
        {"T2012-06-13T10:15:30", "\"\" is an invalid integer"},
        {"2012-13-01T00:00:00", ""},             // no month 13
        {"2012-06-13T24:00:00", ""},             // no hour 24
        {"2012-06-13T10:15:99999", "\"99999\""}, // beyond 0..65535
        {"99999999999999999999-01-01T00:00:00", "\"99999999999999999999\" is an invalid integer"},
    };
    for (const Case& c : cases) {
        try {
            TGpsTrack::XMLDateToDateTime(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const EConvertError& e) {
            std::string msg = e.what();
            EXPECT_EQ(msg.rfind(std::string("XMLDateToDateTime: ") + c.messageStart, 0), 0u) << msg;
            // The message ends with CR LF and the text with every non-digit turned into ','.
            std::string changed = c.text;
            for (char& ch : changed)
                if (ch < '0' || ch > '9') ch = ',';
            EXPECT_EQ(msg.substr(msg.size() - changed.size() - 2), "\r\n" + changed) << msg;
        }
    }
}

TEST(StrToCoord, ReadsCoordinateTexts) {
    struct Case {
        std::string text;
        double want;
    } cases[] = {
        {"47.25", 47.25},
        {"47,25", 47.25},
        {" -122.417229\t", -122.417229},
        {"+8.5", 0},
        {"8,5", 8.5},
        {"1e-3", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"5.", 5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"--5", 0},
        {"1.2.3", 0},
        {"nan", 0},
        {"inf", 0},
        {std::string(400, '9'), 0}, // beyond any double
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TGpsTrack::StrToCoord(c.text), c.want) << c.text;
}

TEST(LoadGPX, ReadsWaypointsAndFirstSegmentOfEveryTrack) {
    TGpsTrack pos("x");
    pos.LoadGPXData(Gpx("<wpt lat=\"1\" lon=\"2\"><time>2020-01-01T00:00:00Z</time></wpt>"
                        "<trk><trkseg>" +
                        Trkpt(10, 20, "2020-01-01T00:00:01Z") + Trkpt(11, 21, "2020-01-01T00:00:02Z") +
                        "</trkseg><trkseg>" + Trkpt(99, 99, "2020-01-01T00:00:03Z") +
                        "</trkseg></trk>"
                        "<rte><rtept lat=\"-50\" lon=\"-50\"/></rte>"
                        "<trk><trkseg>" +
                        Trkpt(12, 22, "2020-01-01T00:00:04Z") +
                        "</trkseg></trk>"
                        "<wpt lat=\"3\" lon=\"4\"/>"
                        "<Trk><trkseg>" +
                        Trkpt(77, 77, "2020-01-01T00:00:05Z") + "</trkseg></Trk>"),
                    "mem");
    ASSERT_EQ(pos.Waypoints.size(), 2u);
    EXPECT_TRUE(pos.Waypoints[0].HasTime);
    EXPECT_FALSE(pos.Waypoints[1].HasTime);
    // Second segment skipped; a track element of another name is read too, as any child with a
    // "trkseg" is; routes are not.
    ASSERT_EQ(pos.TrackPoints.size(), 4u);
    EXPECT_EQ(pos.TrackPoints[0].Lat, 10);
    EXPECT_EQ(pos.TrackPoints[1].Lat, 11);
    EXPECT_EQ(pos.TrackPoints[2].Lat, 12);
    EXPECT_EQ(pos.TrackPoints[3].Lat, 77);
    // Waypoints widen the box although they are not part of the track.
    EXPECT_EQ(pos.MinLat, 1);
    EXPECT_EQ(pos.MaxLat, 77);
    EXPECT_EQ(pos.MinLon, 2);
    EXPECT_EQ(pos.MaxLon, 77);
}

TEST(LoadGPX, PointsWithoutPlaceAreSkippedPointsWithoutTimeKept) {
    TGpsTrack pos("x");
    pos.LoadGPXData(Gpx("<trk><trkseg>"
                        "<trkpt lat=\"5\"><time>2020-01-01T00:00:00Z</time></trkpt>"
                        "<trkpt lon=\"5\"><time>2020-01-01T00:00:00Z</time></trkpt>"
                        "<trkpt lat=\"1\" lon=\"1\"/>"
                        "<trkpt lat=\"2\" lon=\"2\"><time></time></trkpt>"
                        "<trkpt lat=\"3\" lon=\"3\"><time>2020-01-01T00:00:00Z</time></trkpt>"
                        "</trkseg></trk>"),
                    "mem");
    ASSERT_EQ(pos.TrackPoints.size(), 3u);
    EXPECT_FALSE(pos.TrackPoints[0].HasTime);
    EXPECT_FALSE(pos.TrackPoints[1].HasTime);
    EXPECT_EQ(pos.TrackPoints[1].Time, 0);
    EXPECT_TRUE(pos.TrackPoints[2].HasTime);
    EXPECT_EQ(pos.TimedTrack().size(), 1u);
    EXPECT_EQ(pos.MinLat, 1);
}

TEST(LoadGPX, AppendsTrackButReplacesWaypoints) {
    TGpsTrack pos("x");
    std::string one = Gpx("<wpt lat=\"1\" lon=\"1\"/><trk><trkseg>" + Trkpt(1, 1, "2020-01-01T00:00:00Z") +
                          "</trkseg></trk>");
    pos.LoadGPXData(one, "a");
    pos.LoadGPXData(one, "b");
    EXPECT_EQ(pos.Waypoints.size(), 1u);
    EXPECT_EQ(pos.TrackPoints.size(), 2u);
}

TEST(LoadGPX, RefusesBadFilesWithoutChangingWhatWasRead) {
    struct Case {
        std::string bytes;
        std::string messagePart;
    } cases[] = {
        {"", "No document element"},
        {"not xml at all", "No document element"},
        {"<gpx><trk><trkseg>", "Start-end tags mismatch"},
        {"<gpx>\n<trk>\n<trkseg></trk></gpx>", "line 3"},
        {"\xEF\xBB\xBF<gpx><wpt lat=1 lon=2/></gpx>", "attribute"},
        {Gpx("<trk><trkseg>" + Trkpt(1, 1, "2012-06-13") + "</trkseg></trk>"), "XMLDateToDateTime: "},
    };
    for (const Case& c : cases) {
        TGpsTrack pos("x");
        pos.AddTrackPoint(1, 2, 3);
        pos.AddWaypoint(4, 5, 6);
        try {
            pos.LoadGPXData(c.bytes, "file.gpx");
            ADD_FAILURE() << c.bytes << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
        EXPECT_EQ(pos.TrackPoints.size(), 1u);
        EXPECT_EQ(pos.Waypoints.size(), 1u);
        EXPECT_EQ(pos.MaxLat, 4);
    }
}

TEST(LoadGPX, NeverResolvesEntitiesAndSurvivesDeepNesting) {
    TGpsTrack pos("x");
    // An external entity stays an unexpanded reference: the coordinate reads as 0, the file
    // named is never opened.
    pos.LoadGPXData("<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY xxe SYSTEM \"file:///etc/hostname\">"
                    "<!ENTITY lol \"12\">]><gpx><wpt lat=\"&lol;\" lon=\"&xxe;\"/></gpx>",
                    "x.gpx");
    ASSERT_EQ(pos.Waypoints.size(), 1u);
    EXPECT_EQ(pos.Waypoints[0].Lat, 0);
    EXPECT_EQ(pos.Waypoints[0].Lon, 0);

    std::string deep = "<gpx>";
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    deep += "<trk><trkseg>" + Trkpt(1, 2, "2020-01-01T00:00:00Z") + "</trkseg></trk></gpx>";
    TGpsTrack pos2("x");
    pos2.LoadGPXData(deep, "deep.gpx");
    EXPECT_EQ(pos2.TrackPoints.size(), 1u);
}

TEST(LoadGPX, MissingOrOversizedFileIsAnError) {
    TGpsTrack pos("x");
    EXPECT_THROW(pos.LoadGPX(GpxPath("no-such-file.gpx")), EInOutError);
    // A sparse file just over the limit is refused before anything is read.
    QTemporaryDir dir;
    QFile big(dir.filePath("big.gpx"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(static_cast<qint64>(TGpsTrack::MaxGpxBytes) + 1));
    big.close();
    try {
        pos.LoadGPX(big.fileName().toStdString());
        ADD_FAILURE() << "accepted";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

// The facts of tests/data/gpx/SOURCES.md, as this reader reads the files.
struct RealFile {
    const char* file;
    size_t wpt, wptTimed, trkpt, trkptUntimed;
    double minLat, maxLat, minLon, maxLon;
    const char* firstTime;
    const char* lastTime; // nullptr: the last point has no time
};

const RealFile RealFiles[] = {
    {"Friday-Evening-Run.gpx", 0, 0, 4, 0, 51.9020502, 51.9021668, 4.0691009, 4.0692787,
     "2025-05-02T15:51:15", "2025-05-02T15:51:26"},
    {"blue_hills.gpx", 46, 42, 565, 0, 42.204420, 42.228312, -71.123630, -71.069634, "2001-06-24T15:09:09",
     "2001-05-26T17:53:19"},
    {"dg100.gpx", 0, 0, 12027, 0, 44.301307678, 45.594383240, -79.448257446, -77.696258545,
     "2020-02-14T18:04:30", "2020-05-08T15:34:22"},
    {"garmin_with_extensions.gpx", 0, 0, 35, 0, 47.4844587967, 47.4847529177, 10.9756895620, 10.9759833477,
     "2019-05-01T04:31:11", "2019-05-01T04:36:58"},
    {"gpx1.0_with_all_fields.gpx", 2, 1, 1, 0, 10.1, 13.4, -20.2, 46.7, "2013-01-01T12:00:04",
     "2013-01-01T12:00:04"},
    {"legacy_gpx_trackpointextensions_incorrect.gpx", 2, 2, 2, 0, 3, 3, 14, 14.001, "2020-02-02T03:02:03",
     "2020-02-02T03:02:17"},
    {"multitrackgpx.gpx", 0, 0, 5235, 0, 48.2636040, 48.3934990, 8.0465623, 8.2227209, "2008-07-12T09:58:23",
     "2008-07-14T12:46:02"},
    {"osm.gpx", 0, 0, 5000, 2605, 38.891039, 38.908122, -77.014145, -77.002754, "2007-05-11T15:22:06",
     nullptr},
    {"run_gpxtpx.gpx", 0, 0, 1118, 0, 37.7830730, 37.7926830, -122.4172290, -122.4071220,
     "2015-01-19T21:24:20", "2015-01-19T21:45:16"},
    {"track-with-less-sec-time.gpx", 0, 0, 2, 0, 57.011456, 57.01147, 9.992872, 9.992874,
     "2015-12-11T15:43:13", "2015-12-11T15:43:13"},
};

TEST(LoadGPX, RealFilesGiveTheirCountsAndBounds) {
    for (const RealFile& f : RealFiles) {
        SCOPED_TRACE(f.file);
        TGpsTrack pos("x");
        pos.LoadGPX(GpxPath(f.file));
        EXPECT_EQ(pos.Waypoints.size(), f.wpt);
        size_t wptTimed = 0, untimed = 0;
        for (const TGeoPos& p : pos.Waypoints) wptTimed += p.HasTime;
        for (const TGeoPos& p : pos.TrackPoints) untimed += !p.HasTime;
        EXPECT_EQ(wptTimed, f.wptTimed);
        ASSERT_EQ(pos.TrackPoints.size(), f.trkpt);
        EXPECT_EQ(untimed, f.trkptUntimed);
        EXPECT_DOUBLE_EQ(pos.MinLat, f.minLat);
        EXPECT_DOUBLE_EQ(pos.MaxLat, f.maxLat);
        EXPECT_DOUBLE_EQ(pos.MinLon, f.minLon);
        EXPECT_DOUBLE_EQ(pos.MaxLon, f.maxLon);
        EXPECT_DOUBLE_EQ(pos.TrackPoints.front().Time, TGpsTrack::XMLDateToDateTime(f.firstTime));
        if (f.lastTime)
            EXPECT_DOUBLE_EQ(pos.TrackPoints.back().Time, TGpsTrack::XMLDateToDateTime(f.lastTime));
        else
            EXPECT_FALSE(pos.TrackPoints.back().HasTime);
    }
}

} // namespace
} // namespace dz
