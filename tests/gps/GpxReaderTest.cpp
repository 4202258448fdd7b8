// Reading GPX files: time and coordinate texts, what is read of a file, the real files of
// several producers, files that must be refused cleanly and where their faults are.
#include "gps/GpxReader.h"
#include "GpsTestUtil.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
        {"0000000002012-06-13T10:15:30", expected},          // ten digits and more
        {"2012-06-13T10:15:30.99999999999999999", expected}, // numbers after the sixth
        {"2012/6/13 10.15.30", expected},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TGpsTrack::XMLDateToDateTime(c.text), c.want) << c.text;
}

TEST(XMLDateToDateTime, RefusesIncompleteOrImpossibleTimes) {
    struct Case {
        const char* text;
        const char* messageStart; // after "XMLDateToDateTime: "
    } cases[] = {
        {"2012-06-13", "List index"}, // three numbers only
        {"2012-06-13T10:15", "List index (5)"},
        {"2012-06--13T10:15:30", "\"\" is an invalid integer"},
        {"65536-01-01T00:00:00", "\"65536\" is out of the range"},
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
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "file.gpx: No element found (line 1, column 1)"},
        {"not xml at all", "file.gpx: Syntax error (line 1, column 1)"},
        {"<gpx><trk><trkseg>", "file.gpx: No element found (line 1, column 19)"},
        {"<gpx>\n<trk>\n<trkseg></trk></gpx>", "file.gpx: Mismatched tag (line 3, column 11)"},
        {"\xEF\xBB\xBF<gpx><wpt lat=1 lon=2/></gpx>",
         "file.gpx: Not well-formed (invalid token) (line 1, column 15)"},
        {Gpx("<trk><trkseg>" + Trkpt(1, 1, "2012-06-13") + "</trkseg></trk>"),
         "XMLDateToDateTime: List index (3) out of bounds\r\n2012,06,13"},
        // Taken by the reader before this one, but not XML: text before the root, a declared
        // encoding the reader does not know, an entity nobody declared, a bare '&', a zero byte,
        // a byte that is not UTF-8, two attributes of one name, UTF-32.
        {"x<gpx/>", "file.gpx: Not well-formed (invalid token) (line 1, column 2)"},
        {"<?xml version='1.0' encoding='windows-1250'?><gpx/>",
         "file.gpx: Unknown encoding (line 1, column 31)"},
        {"<gpx><wpt lat='1' lon='2'><name>&nbsp;</name></wpt></gpx>",
         "file.gpx: Undefined entity (line 1, column 33)"},
        {"<gpx><name>Tom & Jerry</name></gpx>",
         "file.gpx: Not well-formed (invalid token) (line 1, column 17)"},
        {"<gpx>\0</gpx>"s, "file.gpx: Not well-formed (invalid token) (line 1, column 6)"},
        {"<gpx><name>Caf\xE9</name></gpx>", "file.gpx: Not well-formed (invalid token) (line 1, column 15)"},
        {"<gpx><wpt lat='1' lat='2' lon='3'/></gpx>", "file.gpx: Duplicate attribute (line 1, column 19)"},
        {"<\0\0\0g\0\0\0/\0\0\0>\0\0\0"s, "file.gpx: Not well-formed (invalid token) (line 1, column 2)"},
    };
    for (const Case& c : cases) {
        TGpsTrack pos("x");
        pos.AddTrackPoint(1, 2, 3);
        pos.AddWaypoint(4, 5, 6);
        try {
            pos.LoadGPXData(c.bytes, "file.gpx");
            ADD_FAILURE() << c.bytes << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(pos.TrackPoints.size(), 1u);
        EXPECT_EQ(pos.Waypoints.size(), 1u);
        EXPECT_EQ(pos.MaxLat, 4);
    }
}

// The same broken file in every encoding the reader takes: the fault is placed at the same line
// and column (characters, a byte order mark not counted), whatever the bytes of the characters
// before it and the line ends.
TEST(LoadGPX, FaultIsPlacedAlikeInEveryEncoding) {
    const std::string lines[] = {
        "<?xml version=\"1.0\" encoding=\"ENC\"?>",
        "<gpx version=\"1.1\">",
        " <wpt lat=\"1\" lon=\"2\"><name>Gr\xC3\xBC\xC3\x9F"
        "e</name></wpt>",
        " <trk><name>\xC3\xA9t\xC3\xA9</name><trkseg>",
        "  <trkpt lat=\"3\" lon=\"4\">\xC2\xB0<x lon=5/></trkpt>", // the value without quotes
        " </trkseg></trk>",
        "</gpx>",
    };
    auto text = [&](const std::string& encoding, const std::string& newline) {
        std::string out;
        for (const std::string& line : lines) out += line + newline;
        return out.replace(out.find("ENC"), 3, encoding);
    };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", text("UTF-8", "\n")},
        {"UTF-8, CR LF", text("UTF-8", "\r\n")},
        {"UTF-8, CR", text("UTF-8", "\r")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text("UTF-8", "\n")},
        {"UTF-16LE with BOM", test::Utf16(text("UTF-16", "\n"), false, true)},
        {"UTF-16BE with BOM", test::Utf16(text("UTF-16", "\r\n"), true, true)},
        {"UTF-16LE declared", test::Utf16(text("UTF-16", "\n"), false, false)},
        {"UTF-16BE declared", test::Utf16(text("UTF-16", "\n"), true, false)},
        {"ISO-8859-1", test::Latin1(text("ISO-8859-1", "\n"))},
        {"latin1", test::Latin1(text("latin1", "\r\n"))},
        {"Windows-1252", test::Latin1(text("windows-1252", "\r\n"))},
    };
    for (const Case& c : cases) {
        TGpsTrack pos("x");
        try {
            pos.LoadGPXData(c.bytes, "f.gpx");
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const EFileFormatError& e) {
            EXPECT_STREQ(e.what(), "f.gpx: Not well-formed (invalid token) (line 5, column 34)") << c.name;
        }
    }
}

TEST(LoadGPX, ReadingEndsWithTheRoot) {
    using namespace std::string_literals;
    // Zero bytes, a second root and anything else after the root are not read.
    const std::string doc = Gpx("<wpt lat=\"1\" lon=\"2\"/>");
    for (const std::string& tail : {"\0\0\0\0"s, "<gpx><wpt lat='9' lon='9'/></gpx>"s, "<<<&"s, ""s}) {
        TGpsTrack pos("x");
        pos.LoadGPXData(doc + tail, "f.gpx");
        ASSERT_EQ(pos.Waypoints.size(), 1u);
        EXPECT_EQ(pos.Waypoints[0].Lat, 1);
    }
}

TEST(LoadGPX, OpensNothingOutsideTheTextAndBoundsEntities) {
    QTemporaryDir dir;
    const std::string timeFile = dir.filePath("time.txt").toStdString();
    const std::string dtdFile = dir.filePath("more.dtd").toStdString();
    WriteFileAtomic(timeFile, "2020-01-01T00:00:00Z");
    WriteFileAtomic(dtdFile, "<!ENTITY t \"2020-01-01T00:00:00Z\"><!ENTITY n \"5\">");
    const std::string point = "<gpx><wpt lat=\"&n;\" lon=\"2\"><time>&t;</time></wpt></gpx>";

    // External entities, a document type outside the text and parameter entities are not read:
    // the references they would resolve are left out, so the point has neither time nor latitude.
    for (const std::string& doctype :
         {"<!DOCTYPE gpx [<!ENTITY t SYSTEM \"file://" + timeFile + "\"><!ENTITY n \"\">]>",
          "<!DOCTYPE gpx SYSTEM \"file://" + dtdFile + "\">",
          "<!DOCTYPE gpx [<!ENTITY % d SYSTEM \"file://" + dtdFile + "\"> %d;]>"}) {
        TGpsTrack pos("x");
        pos.LoadGPXData(doctype + point, "x.gpx");
        ASSERT_EQ(pos.Waypoints.size(), 1u) << doctype;
        EXPECT_FALSE(pos.Waypoints[0].HasTime) << doctype;
        EXPECT_EQ(pos.Waypoints[0].Lat, 0) << doctype;
    }
    // In an attribute an external entity is a fault.
    TGpsTrack pos("x");
    EXPECT_THROW(
        pos.LoadGPXData("<!DOCTYPE gpx [<!ENTITY n SYSTEM \"file://" + timeFile + "\">]>" + point, "x.gpx"),
        EFileFormatError);

    // Entities declared in the text are expanded...
    pos.LoadGPXData("<!DOCTYPE gpx [<!ENTITY n \"47.5\"><!ENTITY t \"2020-01-01T00:00:00Z\">]>" + point,
                    "x.gpx");
    ASSERT_EQ(pos.Waypoints.size(), 1u);
    EXPECT_EQ(pos.Waypoints[0].Lat, 47.5);
    EXPECT_TRUE(pos.Waypoints[0].HasTime);
    // ...within bounds: a billion laughs are refused.
    std::string laughs = "<!DOCTYPE gpx [<!ENTITY l0 \"haha\">";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><gpx><wpt lat=\"1\" lon=\"2\"><name>&l9;</name></wpt></gpx>";
    try {
        pos.LoadGPXData(laughs, "x.gpx");
        ADD_FAILURE() << "accepted";
    } catch (const EFileFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("amplification"), std::string::npos) << e.what();
    }
}

TEST(LoadGPX, SurvivesDeepNesting) {
    std::string deep = "<gpx>";
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    deep += "<trk><trkseg>" + Trkpt(1, 2, "2020-01-01T00:00:00Z") + "</trkseg></trk></gpx>";
    TGpsTrack pos("x");
    pos.LoadGPXData(deep, "deep.gpx");
    EXPECT_EQ(pos.TrackPoints.size(), 1u);
}

// A file is read in pieces of some hundred kB, and a large one in parts on the threads at hand:
// tokens across the borders of pieces, and longer than several of them, and faults and bad times
// after the middle read as one parser reads the whole text.
TEST(LoadGPX, FileReadInPiecesAndPartsGivesWhatItsBytesGive) {
    std::string body = "<!-- " + std::string(3 << 20, 'c') + " -->";
    for (int i = 0; i < 200000; ++i) {
        body += Trkpt(47 + i * 1e-5, 8, "2020-01-01T00:00:00Z");
        if (i == 7000) body += "<name a='" + std::string(1 << 20, 'x') + "'/>";
    }
    const std::string good = Gpx("<trk><trkseg>" + body + "</trkseg></trk>");
    const std::string late = good.substr(0, good.size() - 100);
    const std::string bad = late + "<" + good.substr(late.size());
    std::string badTime = good;
    badTime.replace(good.rfind("2020-01-01") + 5, 2, "13");
    QTemporaryDir dir;
    const std::string path = dir.filePath("big.gpx").toStdString();
    auto outcome = [](auto read) {
        try {
            const GpxPoints p = read();
            return std::to_string(p.TrackPoints.size()) + " points, last at " +
                   std::to_string(p.TrackPoints.empty() ? 0 : p.TrackPoints.back().Lat);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    };
    const std::string wholes[] = {"200000 points, last at 48.999990",
                                  // the character after the stray '<'
                                  path + ": Not well-formed (invalid token) (line 2, column " +
                                      std::to_string(late.size() - good.find('\n') + 1) + ")",
                                  "XMLDateToDateTime: 2020-13-1 is not a valid date\r\n2020,13,01,00,00,00,"};
    int i = 0;
    for (const std::string& bytes : {good, bad, badTime}) {
        WriteFileAtomic(path, bytes);
        const std::string whole = outcome([&] { return ReadGpxPointsInParts(bytes, path, {}); });
        EXPECT_EQ(whole, wholes[i++]);
        EXPECT_EQ(outcome([&] { return ReadGpxFile(path, TGpsTrack::MaxGpxBytes); }), whole);
        EXPECT_EQ(outcome([&] { return ReadGpxPoints(bytes, path); }), whole);
    }
}

TEST(LoadGPX, MissingOversizedOrSpecialFilesAreRefused) {
    TGpsTrack pos("x");
    try {
        pos.LoadGPX(GpxPath("no-such-file.gpx"));
        ADD_FAILURE() << "accepted";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.what(),
                  "Cannot open file \"" + GpxPath("no-such-file.gpx") + "\": No such file or directory");
    }
    QTemporaryDir dir;
    // A sparse file just over the limit is refused before anything is read.
    QFile big(dir.filePath("big.gpx"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(static_cast<qint64>(TGpsTrack::MaxGpxBytes) + 1));
    big.close();
    try {
        pos.LoadGPX(big.fileName().toStdString());
        ADD_FAILURE() << "accepted";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.what(), "File \"" + big.fileName().toStdString() + "\" is too large");
    }
    // A folder and a FIFO are refused without being opened: a FIFO opened for reading would wait
    // for a writer.
    const std::string fifo = dir.filePath("fifo.gpx").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.path().toStdString(), fifo}) {
        auto load = std::async(std::launch::async, [path] {
            TGpsTrack p("x");
            p.LoadGPX(path);
        });
        if (load.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            // Lets the waiting open go on, so that the test ends.
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << path << " was opened";
        }
        try {
            load.get();
            ADD_FAILURE() << path << " was accepted";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.what(), "Cannot open file \"" + path + "\": not a regular file");
        }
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
