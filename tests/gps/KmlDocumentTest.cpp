// The KML document: styles and their order, the bucketing of samples into line points, the split
// of long lines, comment pins, writing and schema validity.
#include "gps/KmlDocument.h"
#include "GpsTestUtil.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "gps/KmlExportForm.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <random>
#include <sstream>

namespace dz {
namespace {

// Binary-exact time units, so that bucket boundaries fall exactly on samples: one step U,
// samples every U / 4.
constexpr double U = 1.0 / 1024;
// Ruler points and sample times are all T0 plus multiples of U, so the tests depend only on
// differences in U and never on the absolute date.
constexpr TDateTime T0 = 45000;

// A straight walk whose latitude tells the time: 47 + 0.001 per U.
void AddTimeRuler(TGpsTrack& pos, double fromU, double toU) {
    // One point per whole U. For example, AddTimeRuler(pos, -10, 100) gives 111 points from
    // latitude 46.99 to 47.1. Starting before zero lets a line shifted to earlier times still land
    // on the track.
    for (double u = fromU; u <= toU; u += 1) pos.AddTrackPoint(47 + 0.001 * u, 8, T0 + u * U);
}

// The fields are in the order of a KML coordinate tuple "lon,lat,height", which is the order
// LinePoints reads them.
struct Point {
    double lon, lat, height;
    // Inverts the ruler: a latitude of 47.00075 gives 0.75 U. This only means something for points
    // placed on a ruler track.
    double timeU() const { return (lat - 47) / 0.001; }
};

// Writes the document with SaveToString, parses it again and returns the coordinates of each
// LineString placemark in document order, one vector per placemark. Each non-empty coordinate line
// must hold three numbers.
std::vector<std::vector<Point>> LinePoints(const TGpsTrack& pos) {
    pugi::xml_document doc;
    std::string text = pos.SaveToString();
    // A parse failure leaves doc empty, so the loop finds no placemarks and the caller sees no
    // lines.
    EXPECT_TRUE(doc.load_string(text.c_str()));
    std::vector<std::vector<Point>> lines;
    for (pugi::xml_node pm : doc.child("kml").child("Document").children("Placemark")) {
        pugi::xml_node ls = pm.child("LineString");
        // Comment pins hold a Point instead of a LineString and are skipped.
        if (!ls) continue;
        std::vector<Point> pts;
        std::string c = ls.child("coordinates").text().get();
        size_t i = 0;
        while (i < c.size()) {
            // On the last line find gives npos, and substr then takes the rest of the text.
            size_t e = c.find('\n', i);
            std::string line = c.substr(i, e - i);
            // The writer ends coordinate lines with CR LF, so the CR is removed before sscanf.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Point p{};
            if (!line.empty()) {
                EXPECT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &p.lon, &p.lat, &p.height), 3) << line;
                pts.push_back(p);
            }
            if (e == std::string::npos) break;
            i = e + 1;
        }
        lines.push_back(pts);
    }
    return lines;
}

// Every channel made here has the same name, so the placemark names seen below are "E-Feld". The
// default colour 0x0000FF becomes the style "Stil0000FF".
std::unique_ptr<TChannel> Channel(const std::vector<float>& values, TColor color = 0x0000FF) {
    auto ch = std::make_unique<TChannel>("E-Feld", 'E');
    ch->SetSampleCount(static_cast<int32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) ch->Values[k] = values[k];
    ch->Color = color;
    return ch;
}

// Four samples per U from startU on. For example, QuarterTimes(9)[5] is T0 + 1.25 U. Quarters of a
// power-of-two U are exact, so the samples at 1 U, 2 U and so on hit the step boundaries exactly.
SampleArray<TDateTime> QuarterTimes(int n, double startU = 0) {
    SampleArray<TDateTime> t;
    for (int k = 0; k < n; ++k) t.push_back(T0 + (startU + k / 4.0) * U);
    return t;
}

TEST(KmlDocument, StylesFirstThenLinesThenPinsInSchemaOrder) {
    TGpsTrack pos("walk.txt");
    AddTimeRuler(pos, -10, 100);
    auto times = QuarterTimes(40);
    auto red = Channel(std::vector<float>(40, 1.0f), 0x0000FF);
    auto blue = Channel(std::vector<float>(40, 2.0f), 0xFF0000);
    auto red2 = Channel(std::vector<float>(40, 3.0f), 0x0000FF);
    red2->SetName("3D");
    // From the tests below, the arguments after the times are the time shift, the step, the value
    // choice (0 minimum, 1 maximum, 2 average) and the height scale. Lines and a pin are added in
    // turn here.
    pos.AddChannelLine(*red, red->Color, times, 0, U, 1, 1);
    pos.AddCommentPoint("pin", 0, times[3]);
    pos.AddChannelLine(*blue, blue->Color, times, 0, U, 1, 1);
    pos.AddChannelLine(*red2, red2->Color, times, 0, U, 1, 1);

    pugi::xml_document doc;
    std::string text = pos.SaveToString();
    ASSERT_TRUE(doc.load_string(text.c_str()));
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    pugi::xml_node kml = doc.child("kml");
    EXPECT_STREQ(kml.attribute("xmlns").value(), "http://www.opengis.net/kml/2.2");
    std::vector<std::string> order;
    for (pugi::xml_node n : kml.child("Document").children()) order.push_back(n.name());
    // Two styles come first, one per distinct colour, because red and red2 share one. The four
    // placemarks follow in the order they were added: red line, pin, blue line, red2 line.
    EXPECT_EQ(order, (std::vector<std::string>{"name", "Style", "Style", "Placemark", "Placemark",
                                               "Placemark", "Placemark"}));
    pugi::xml_node doc1 = kml.child("Document");
    EXPECT_STREQ(doc1.child_value("name"), "walk.txt");
    pugi::xml_node style = doc1.child("Style");
    // The style id carries the colour's six hex digits. The line colour adds FF before them and
    // the fill colour adds 80.
    EXPECT_STREQ(style.attribute("id").value(), "Stil0000FF");
    EXPECT_STREQ(style.child("LineStyle").child_value("color"), "FF0000FF");
    EXPECT_STREQ(style.child("LineStyle").child_value("width"), "1");
    EXPECT_STREQ(style.child("PolyStyle").child_value("color"), "800000FF");
    EXPECT_STREQ(style.next_sibling("Style").attribute("id").value(), "StilFF0000");

    pugi::xml_node line = doc1.child("Placemark");
    std::vector<std::string> inner;
    for (pugi::xml_node n : line.children()) inner.push_back(n.name());
    EXPECT_EQ(inner, (std::vector<std::string>{"name", "styleUrl", "LineString"}));
    EXPECT_STREQ(line.child_value("styleUrl"), "#Stil0000FF");
    std::vector<std::string> geo;
    for (pugi::xml_node n : line.child("LineString").children()) geo.push_back(n.name());
    EXPECT_EQ(geo, (std::vector<std::string>{"extrude", "tessellate", "altitudeMode", "coordinates"}));
    EXPECT_STREQ(line.child("LineString").child_value("altitudeMode"), "relativeToGround");

    // The pin was added right after the red line, so it comes right after it. It sits at times[3],
    // the fourth quarter.
    pugi::xml_node pin = line.next_sibling();
    EXPECT_STREQ(pin.child_value("name"), "pin");
    // 0.75 U along the ruler.
    EXPECT_STREQ(pin.child("Point").child_value("coordinates"),
                 "8.00000000000000E+000,4.70007500000000E+001");
    EXPECT_STREQ(pin.next_sibling().child_value("name"), "E-Feld");
    // red2 has the colour of the first line, so it refers to that style instead of getting a third
    // one.
    EXPECT_STREQ(pin.next_sibling().next_sibling().child_value("styleUrl"), "#Stil0000FF");
}

TEST(KmlLine, MaximumOfEachStepPlacedWhereItWasMeasured) {
    TGpsTrack pos("x");
    AddTimeRuler(pos, -10, 100);
    std::vector<float> v;
    // Values 1..10 in scrambled order. For example, samples 1..4 get 8, 5, 2 and 9.
    for (int k = 0; k < 41; ++k) v.push_back(static_cast<float>((k * 7) % 10 + 1));
    auto ch = Channel(v);
    const auto times = QuarterTimes(41);
    pos.AddChannelLine(*ch, ch->Color, times, 0, U, 1, 1);
    auto lines = LinePoints(pos);
    ASSERT_EQ(lines.size(), 1u);
    const auto& pts = lines[0];
    ASSERT_EQ(pts.size(), 11u); // the first sample alone, then one point per four samples
    EXPECT_EQ(pts[0].height, v[0]);
    EXPECT_NEAR(pts[0].timeU(), 0, 1e-6);
    for (size_t m = 1; m < pts.size(); ++m) {
        // The bucket ending at sample 4m holds samples 4m-3..4m, since the sample at each whole U
        // closes it. The strict > keeps the first of equal maxima. For m=1 the maximum is 9 at
        // sample 4, so the point goes to 1.0 U.
        size_t best = 4 * m - 3;
        for (size_t k = 4 * m - 3; k <= 4 * m; ++k)
            if (v[k] > v[best]) best = k;
        EXPECT_EQ(pts[m].height, v[best]) << m;
        EXPECT_NEAR(pts[m].timeU(), best / 4.0, 1e-6) << m;
        // The ruler changes only latitude, so every point keeps the longitude 8.
        EXPECT_EQ(pts[m].lon, 8);
    }
}

TEST(KmlLine, MinimumAverageScaleAndShift) {
    std::vector<float> v;
    for (int k = 0; k < 9; ++k) v.push_back(static_cast<float>(k + 1));
    auto ch = Channel(v);
    auto times = QuarterTimes(9);
    {
        TGpsTrack pos("x");
        AddTimeRuler(pos, -10, 100);
        // Value choice 0 with scale 10. Nine samples give sample 0 plus two buckets closed at
        // samples 4 and 8.
        pos.AddChannelLine(*ch, ch->Color, times, 0, U, 0, 10);
        auto pts = LinePoints(pos)[0];
        ASSERT_EQ(pts.size(), 3u);
        EXPECT_EQ(pts[1].height, 20); // min of samples 1..4 is 2, scaled by 10
        EXPECT_NEAR(pts[1].timeU(), 0.25, 1e-6);
    }
    {
        // Average: placed half a step before the sample that closed the bucket; the time shift
        // looks the track up that much earlier.
        TGpsTrack pos("x");
        AddTimeRuler(pos, -10, 100);
        pos.AddChannelLine(*ch, ch->Color, times, 3 * U, U, 2, 0.0001);
        auto pts = LinePoints(pos)[0];
        ASSERT_EQ(pts.size(), 3u);
        // The bucket is closed by sample 4 at 1 U. Half a step earlier is 0.5 U, and the 3 U shift
        // gives -2.5 U, which is why the ruler starts at -10.
        EXPECT_NEAR(pts[1].timeU(), 1 - 0.5 - 3, 1e-6);
        // The second bucket, samples 5..8, holds the values 6 to 9. Their mean is 7.5, which is
        // 0.00075 after scaling.
        EXPECT_NEAR(pts[2].height, 0.0001 * (6 + 7 + 8 + 9) / 4.0, 1e-12);
    }
    {
        // Scaling 0.0001 m with the value 0.5: the height is written with its exponent.
        TGpsTrack pos("x");
        AddTimeRuler(pos, -10, 100);
        auto half = Channel({0.5f});
        const SampleArray<TDateTime> one = {T0};
        // A single sample gives only the lone first point, at T0 and so at latitude 47 exactly.
        pos.AddChannelLine(*half, half->Color, one, 0, U, 1, 0.0001);
        std::string text = pos.SaveToString();
        // The height is 0.5 times 0.0001, so 5E-5, and the line ends with CR LF.
        EXPECT_NE(text.find("8,47,5E-5\r\n"), std::string::npos) << text;
    }
}

TEST(KmlLine, InvalidSamplesNeitherCountNorCloseAndTheTailIsDropped) {
    std::vector<float> v(10, 1.0f);
    v[4] = 100; // invalid: must not show up
    auto ch = Channel(v);
    // Step boundaries fall at samples 4 and 8. Sample 4 is invalid, so the first bucket stays open
    // until sample 5 closes it. The second bucket is closed by sample 8, and sample 9 waits for a
    // boundary at 3 U that never comes.
    ch->Invalid[4] = 1;
    ch->Values[9] = 50; // after the last full step: not exported
    TGpsTrack pos("x");
    AddTimeRuler(pos, -10, 100);
    const auto times = QuarterTimes(10);
    pos.AddChannelLine(*ch, ch->Color, times, 0, U, 1, 1);
    auto pts = LinePoints(pos)[0];
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[1].timeU(), 0.25, 1e-6); // closed by sample 5, max first seen at sample 1
    for (const Point& p : pts) EXPECT_EQ(p.height, 1);
}

TEST(KmlLine, AfterAPauseSamplesAreEmittedOneByOneUntilTheStepCatchesUp) {
    // 40 samples, a pause of 60 steps, 200 samples.
    SampleArray<TDateTime> times = QuarterTimes(40);
    // The second run covers 70 U to 119.75 U, with values that rise with the index so each emitted
    // point shows which sample it came from.
    for (TDateTime t : QuarterTimes(200, 70)) times.push_back(t);
    std::vector<float> v;
    for (size_t k = 0; k < times.size(); ++k) v.push_back(static_cast<float>(k + 1));
    auto ch = Channel(v);
    TGpsTrack pos("x");
    AddTimeRuler(pos, -10, 200);
    pos.AddChannelLine(*ch, ch->Color, times, 0, U, 1, 1);
    auto pts = LinePoints(pos)[0];
    // Before the pause there is sample 0 plus buckets closed at samples 4..36, which makes 10
    // points. After it, sample 40+j closes the boundary at 10+j U for as long as 70+j/4 ≥ 10+j,
    // that is for j=0..80, giving 81 points. Then the boundaries 91..119 U give 29 more.
    ASSERT_EQ(pts.size(), 10u + 81u + 29u);
    for (size_t j = 0; j <= 80; ++j) EXPECT_EQ(pts[10 + j].height, v[40 + j]) << j;
}

TEST(KmlLine, LongLinesSplitEvery31999Points) {
    const int n = 64000;
    auto ch = Channel(std::vector<float>(n, 1.0f));
    TGpsTrack pos("x");
    AddTimeRuler(pos, -10, n / 4 + 10);
    const auto times = QuarterTimes(n);
    // With a step of U/4 every sample closes its own bucket, so 64000 samples give 64000 points.
    // These split into 31999, 31999 and 2.
    pos.AddChannelLine(*ch, ch->Color, times, 0, U / 4, 1, 1);
    auto lines = LinePoints(pos);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 31999u);
    EXPECT_EQ(lines[1].size(), 31999u);
    EXPECT_EQ(lines[2].size(), 2u);
    // The new line starts with the next point; nothing is repeated.
    EXPECT_NEAR(lines[1][0].timeU() - lines[0].back().timeU(), 0.25, 1e-6);
    pugi::xml_document doc;
    std::string text = pos.SaveToString();
    doc.load_string(text.c_str());
    pugi::xml_node d = doc.child("kml").child("Document");
    // The three placemarks of one line share a single style, and each carries the channel name and
    // the style reference.
    EXPECT_EQ(std::distance(d.children("Style").begin(), d.children("Style").end()), 1);
    for (pugi::xml_node pm : d.children("Placemark")) {
        EXPECT_STREQ(pm.child_value("name"), "E-Feld");
        EXPECT_STREQ(pm.child_value("styleUrl"), "#Stil0000FF");
    }
}

TEST(KmlFile, WrittenAsPugixmlWritesTheWholeDocument) {
    // Lines of three placemarks, of a full one and an empty one, and of no point; pins of
    // comments and a single pin, with text that needs escaping. Written placemark by placemark,
    // the file is still what pugixml writes for the whole document.
    auto rec = test::MakeRecording(3, 2 * KmlLinesPerPlacemark + 100, T0, 0.25,
                                   [](int c, int k) { return c * 100 + k % 17; });
    rec->Channels[1]->SetName("a<b>&c");
    // All samples of channel 2 are invalid, so its line has no point.
    rec->Channels[2]->Invalid.assign(rec->Channels[2]->Invalid.size(), 1);
    rec->Comments.push_back({"CPin <1> & more", {}, 2});
    rec->Comments.push_back({"CPin 2", {}, 40000});
    TGpsTrack pos("walk & run.txt");
    AddTimeRuler(pos, -10, 200);
    KmlExportOptions o;
    o.TimeStep = 0; // every valid sample is a point
    AddRecordingToKml(pos, *rec, o);
    auto full = Channel(std::vector<float>(KmlLinesPerPlacemark, 1.0f), 0x00FF00);
    const auto times = QuarterTimes(KmlLinesPerPlacemark);
    pos.AddChannelLine(*full, full->Color, times, 0, U / 4, 1, 1);
    pos.AddCommentPoint("last \"pin\"", 0, T0);

    const std::string text = pos.SaveToString();
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string(text.c_str(), (pugi::parse_default | pugi::parse_declaration) & ~pugi::parse_eol));
    std::ostringstream again;
    doc.save(again, "\t", pugi::format_default, pugi::encoding_utf8);
    EXPECT_EQ(text, again.str());
    const pugi::xml_node d = doc.child("kml").child("Document");
    EXPECT_EQ(std::distance(d.children("Placemark").begin(), d.children("Placemark").end()),
              3 + 3 + 1 + 2 + 2 + 1);
}

TEST(KmlRecording, ChannelsChosenCommentsPinnedEmptyRecordingRefused) {
    auto rec = test::MakeRecording(3, 20, T0, 0.25, [](int c, int k) { return c * 100 + k; });
    // With AllChannels off, only the channel marked as shown is exported.
    rec->ChannelShown[1] = true;
    rec->Comments.push_back({"CFirst", {}, 2});
    rec->Comments.push_back({"", {}, 3});       // deleted
    rec->Comments.push_back({"CGone", {}, -1}); // deleted
    rec->Comments.push_back({"CBad", {}, 999}); // beyond the samples
    rec->Comments.push_back({"Other", {}, 5});
    TGpsTrack pos("walk.txt");
    for (int i = 0; i < 10; ++i) pos.AddTrackPoint(47 + i * 0.001, 8, T0 + i * OneSecond);
    ASSERT_TRUE(CanExportKml(*rec, pos));

    KmlExportOptions o;
    o.AllChannels = false;
    AddRecordingToKml(pos, *rec, o);
    pugi::xml_document doc;
    std::string text = pos.SaveToString();
    doc.load_string(text.c_str());
    std::vector<std::string> names;
    for (pugi::xml_node pm : doc.child("kml").child("Document").children("Placemark"))
        names.push_back(pm.child_value("name"));
    // Only channel 1's line is written. Pins come from the comments with text and an index inside
    // the 20 samples. The leading "C" of "CFirst" is not in the pin name, while "Other" keeps its
    // whole text.
    EXPECT_EQ(names, (std::vector<std::string>{"K1", "First", "Other"}));

    TRecording empty;
    EXPECT_FALSE(CanExportKml(empty, pos));
    TGpsTrack shortTrack("x");
    shortTrack.AddTrackPoint(1, 1, T0);
    // A track whose second point has a NaN time is refused together with the recording.
    shortTrack.AddTrackPoint(2, 2, std::nan(""));
    EXPECT_FALSE(CanExportKml(*rec, shortTrack));
    // A line over no samples is an empty placemark, not a crash.
    auto ch = Channel({});
    const SampleArray<TDateTime> none;
    // An empty channel with no times must still give one placemark, with empty coordinates.
    pos.AddChannelLine(*ch, 0x123456, none, 0, U, 1, 1);
    EXPECT_NE(pos.SaveToString().find("<coordinates />"), std::string::npos);
}

TEST(KmlFile, WrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.filePath("out.kml").toStdString();
    TGpsTrack pos("W\xC3\xA4lder.txt");
    pos.AddTrackPoint(1, 1, T0);
    pos.AddCommentPoint("\xC3\x9C"
                        "ber <Br\xC3\xBC"
                        "cke> & Weg",
                        0, T0);
    // The bytes in the file must equal SaveToString. The folder list checked below shows that no
    // other file is left beside out.kml.
    pos.SaveToFile(target);
    std::string bytes = ReadFileBytes(target);
    EXPECT_EQ(bytes, pos.SaveToString());
    EXPECT_NE(bytes.find("\xC3\x9C"
                         "ber &lt;Br\xC3\xBC"
                         "cke&gt; &amp; Weg"),
              std::string::npos);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.kml"});

    const std::string missing = dir.filePath("no/such/folder/out.kml").toStdString();
    // When the folder does not exist, writing throws EInOutError and leaves no file at the target.
    EXPECT_THROW(pos.SaveToFile(missing), EInOutError);
    EXPECT_FALSE(FileExists(missing));
}

TEST(KmlFile, ExportOfEveryRealTrackValidatesAgainstTheSchema) {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // Schema validation needs the external xmllint tool. Without it the test is skipped, not
    // failed.
    if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
    QTemporaryDir dir;
    const QString schema = QString(DIRIDEZ_TEST_DATA) + "/kml-schema/ogckml22.xsd";
    const char* files[] = {"Friday-Evening-Run.gpx",
                           "blue_hills.gpx",
                           "dg100.gpx",
                           "garmin_with_extensions.gpx",
                           "legacy_gpx_trackpointextensions_incorrect.gpx",
                           "multitrackgpx.gpx",
                           "osm.gpx",
                           "run_gpxtpx.gpx",
                           "track-with-less-sec-time.gpx",
                           "gpx1.0_with_all_fields.gpx"};
    int written = 0;
    for (const char* f : files) {
        SCOPED_TRACE(f);
        TGpsTrack pos(std::string("walk <") + f + ">.txt");
        pos.LoadGPX(test::GpxPath(f));
        const auto& tr = pos.TimedTrack();
        // A recording over the whole track, 1500 samples, three channels (two of one colour).
        TDateTime a = tr.empty() ? 0 : tr.front().Time, b = tr.empty() ? 0 : tr.back().Time;
        // Times are TDateTime days, so the span is turned into seconds per sample. The 1e-6 floor
        // keeps the interval positive when the track has no times or a single time.
        auto rec = test::MakeRecording(3, 1500, a, std::max(b - a, 1e-6) / 1500 * SecsPerDay,
                                       [](int c, int k) { return (c + 1) * std::sin(k * 0.01) + 2; });
        // Channel 2 takes channel 0's colour, so both lines share one style in the schema check.
        rec->Channels[2]->Color = rec->Channels[0]->Color;
        rec->Channels[1]->Invalid[7] = 1;
        rec->Comments.push_back({"C\"Room 3\",\"North wall\"", {}, 10});
        rec->Comments.push_back({"c"
                                 "4BFC63686501",
                                 {},
                                 700}); // Latin-1 and a control character
        rec->Comments.push_back({"Tom & <Jerry>", {}, 1499});
        // The RealFiles table gives this file a single track point.
        if (std::string(f) == "gpx1.0_with_all_fields.gpx") {
            EXPECT_FALSE(CanExportKml(*rec, pos)); // one track point: nothing to export
            continue;
        }
        ASSERT_TRUE(CanExportKml(*rec, pos));
        KmlExportOptions o;
        // The value choice cycles through 0..2 and the scaling index through 0..8 across the
        // written files.
        o.TimeStep = TimeStepOfIndex(1);
        o.ValueChoice = written % 3;
        o.Scaling = ScalingOfIndex(written % 9);
        AddRecordingToKml(pos, *rec, o);
        const QString out = dir.filePath(QString("%1.kml").arg(written++));
        pos.SaveToFile(out.toStdString());

        QProcess p;
        // --nonet keeps xmllint off the network, so only the local schema file is used. The wait
        // below allows 60 seconds.
        p.start(xmllint, {"--noout", "--nonet", "--schema", schema, out});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // Nine of the ten files are written; only the single-point file is left out.
    EXPECT_EQ(written, 9);
}

} // namespace
} // namespace dz
