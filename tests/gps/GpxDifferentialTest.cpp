// The GPX reader against a pugixml document of the whole text (the reference the fuzz target
// uses too): where both parsers take a text that declares no document type, they give the same
// points and the same time error - for the real files and their UTF-16 forms, hand-made quirks,
// every prefix of a file that holds a bit of everything, and generated documents. And the reading
// in parts against the reading of the whole.
#include "../../fuzz/GpxDomReference.h"
#include "GpsTestUtil.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "gps/GpxReader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace dz {
namespace {

struct Outcome {
    bool xmlError = false;
    std::string message; // of the refusal or of the time error
    GpxPoints points;
    bool compared = false; // with the reference, which took the text too
};

template <class Read> Outcome Run(Read read) {
    Outcome o;
    try {
        o.points = read();
    } catch (const EFileFormatError& e) {
        o.xmlError = true;
        o.message = e.what();
    } catch (const EConvertError& e) {
        o.message = std::string("EConvertError: ") + e.what();
    }
    return o;
}

Outcome Streamed(std::string_view bytes) {
    return Run([&] { return ReadGpxPoints(bytes, "in.gpx"); });
}

// Compares the readings of `bytes` where both parsers take it; returns the streamed one.
Outcome ExpectSame(std::string_view bytes, const std::string& what) {
    Outcome got = Streamed(bytes);
    const Outcome want = Run([&] { return reference::ReadGpxPointsByDom(bytes); });
    if (got.xmlError || want.xmlError || reference::MayHaveDocumentType(bytes)) return got;
    got.compared = true;
    EXPECT_EQ(got.message, want.message) << what;
    EXPECT_TRUE(reference::SamePoints(got.points.Waypoints, want.points.Waypoints)) << what;
    EXPECT_TRUE(reference::SamePoints(got.points.TrackPoints, want.points.TrackPoints)) << what;
    return got;
}

void ExpectSamePoints(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.xmlError, want.xmlError) << what << ": " << got.message;
    EXPECT_TRUE(reference::SamePoints(got.points.Waypoints, want.points.Waypoints)) << what;
    EXPECT_TRUE(reference::SamePoints(got.points.TrackPoints, want.points.TrackPoints)) << what;
}

std::vector<std::string> DataFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(test::GpxPath("")))
        if (e.path().extension() == ".gpx") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The file as UTF-16, its declaration saying so.
std::string AsUtf16(std::string text, bool bigEndian) {
    for (const char* declared : {"encoding=\"UTF-8\"", "encoding=\"utf-8\""})
        if (const size_t at = text.find(declared); at != std::string::npos)
            text.replace(at, std::strlen(declared), "encoding=\"UTF-16\"");
    return test::Utf16(text, bigEndian, true);
}

TEST(GpxDifferential, RealFilesAndTheirUtf16Forms) {
    const std::vector<std::string> files = DataFiles();
    ASSERT_GE(files.size(), 10u);
    for (const std::string& f : files) {
        const std::string bytes = ReadFileBytes(f);
        const Outcome utf8 = ExpectSame(bytes, f);
        EXPECT_EQ(utf8.message, "") << f;
        ExpectSamePoints(ExpectSame(AsUtf16(bytes, false), f), utf8, f + " UTF-16LE");
        ExpectSamePoints(ExpectSame(AsUtf16(bytes, true), f), utf8, f + " UTF-16BE");
    }
}

// A small file with a bit of everything the reader meets, well-formed up to the end of its root.
const std::string Mixed =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- before --><?p x?>\n"
    "<gpx a='1' b = \"2\">\n"
    " <wpt lat=\"4&#55;.5\" lon='8,&#x35;'><name>&lt;x&gt; Gr\xC3\xBC\xC3\x9F"
    "e</name>"
    "<time> 2012-06-13T10:15:30Z\r\n</time><time>bad</time></wpt>\n"
    " <!-- comment --> text &amp; more <?pi data?>\n"
    " <trk><name><![CDATA[a]]></name><trkseg>\n"
    "  <trkpt lat=\"1\tx\" lon=\"2\"><ele>1</ele><time><![CDATA[2012-06-13T10:15:31]]></time>"
    "</trkpt>\n"
    "  <trkpt lon=\"3\"/><trkpt lat='5' lon='6'><time>&#32;<!--c-->2012-01-01T00:00:00</time></trkpt>\n"
    "  <trkpt lat='7' lon='8'><time>\n <?p?>2012-01-01T00:00:09</time></trkpt>\n"
    " </trkseg><trkseg><trkpt lat='9' lon='9'/></trkseg></trk>\n"
    "</gpx >\n"
    "<!-- after --><gpx><wpt lat='9' lon='9'/></gpx>\n";

// The line and column a refusal names.
std::pair<size_t, size_t> PlaceOf(const std::string& message) {
    size_t line = 0, column = 0;
    const size_t at = message.rfind(" (line ");
    if (at == std::string::npos ||
        std::sscanf(message.c_str() + at, " (line %zu, column %zu)", &line, &column) != 2)
        ADD_FAILURE() << message;
    return {line, column};
}

// Every prefix is refused at a place within it until the root is complete; from then on it reads
// as the whole.
TEST(GpxDifferential, EveryPrefixOfAMixedFile) {
    const Outcome whole = ExpectSame(Mixed, "whole");
    ASSERT_FALSE(whole.xmlError) << whole.message;
    EXPECT_EQ(whole.points.Waypoints.size(), 1u);
    EXPECT_EQ(whole.points.TrackPoints.size(), 3u);
    const size_t rootEnd = Mixed.find("</gpx >") + 7;
    for (size_t n = 0; n < Mixed.size(); ++n) {
        const std::string prefix = Mixed.substr(0, n);
        const Outcome o = ExpectSame(prefix, std::to_string(n));
        if (n >= rootEnd) {
            ExpectSamePoints(o, whole, std::to_string(n));
            continue;
        }
        ASSERT_TRUE(o.xmlError) << n;
        // Lines end at LF, CR LF or CR; columns count characters, the byte order mark not.
        size_t lines = 1, column = 0;
        for (size_t i = 0; i < n; ++i) {
            if (prefix[i] == '\n' || (prefix[i] == '\r' && (i + 1 == n || prefix[i + 1] != '\n'))) {
                ++lines;
                column = 0;
            } else if ((prefix[i] & 0xC0) != 0x80 && !(i == 0 && prefix[0] == '\xEF' && n >= 3)) {
                ++column;
            }
        }
        const auto [line, col] = PlaceOf(o.message);
        EXPECT_TRUE(line < lines || (line == lines && col <= column + 1)) << n << ": " << o.message;
    }
}

// Texts both parsers take, with what pugixml's reading makes of them.
TEST(GpxDifferential, TextsBothParsersTake) {
    using namespace std::string_literals;
    const std::string cases[] = {
        // structure
        "<gpx/>",
        "<gpx></gpx >",
        "<gpx b =\n'x' />",
        "<gpx><!-- x --><?pi?><![CDATA[x]]></gpx>",
        "<?xml version='1.0' standalone='yes'?><gpx/>",
        "<gpx>\r\n&#13;</gpx>",
        "<gpx/><gpx><wpt lat='1' lon='1'/></gpx>",
        // values
        "<gpx><wpt lat='&#52;7.5' lon='4&#x37;.5'/></gpx>",
        "<gpx><wpt lat='47&amp;5' lon='&#x10FFFF;&apos;&quot;&gt;&lt;'/></gpx>",
        "<gpx><wpt lat='4\t7' lon='4\r\n7'/><wpt lat=' 4&#9;7' lon='4&#10;7'/></gpx>",
        "<gpx><wpt lat='' lon=''/><wpt lat='1'/><wpt lon='1'/><wpt LAT='1' lon='1'/></gpx>",
        // times: the first text node of the first "time"
        "<gpx><wpt lat='1' lon='2'><time><!--c-->2020-01-01T00:00:00Z</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time> <![CDATA[2020-01-01T00:00:00]]></time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time> <![CDATA[]]>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time><x>2021-01-01T00:00:00</x>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>&#50;020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>20<!--c-->20-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time/><time>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>&#32;</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>&#32;<?p?>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>\n&#9;\n<!--c-->2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>\r\n\t <!--c--> <?p?>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>2020-13-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>2020-01-01T00:00:00</time><time>bad</time></wpt></gpx>",
        "<gpx><wpt lon='2'><time>bad</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='1'><trkseg><trkpt lat='1' lon='1'><time>1</time></trkpt></trkseg>"
        "<time>2</time></wpt></gpx>",
        "<gpx><t><trkseg><trkpt lat='1' lon='1'><time>1</time></trkpt></trkseg></t>"
        "<wpt lat='1' lon='1'><time>2</time></wpt></gpx>",
        "<gpx><t><trkseg><trkpt lat='1' lon='1'><time>1</time></trkpt><trkpt lat='1' lon='1'><time>2</time>"
        "</trkpt></trkseg></t></gpx>",
        // what is read where
        "<gpx><x><wpt lat='1' lon='1'/></x><trkseg><trkpt lat='1' lon='1'/></trkseg></gpx>",
        "<gpx><trkseg><trkseg><trkpt lat='1' lon='1'/></trkseg><trkpt lat='2' lon='2'/></trkseg></gpx>",
        "<gpx><t><trkseg/><trkseg><trkpt lat='1' lon='1'/></trkseg></t></gpx>",
        "<gpx><t><trkseg><x><trkpt lat='1' lon='1'/></x><trkpt lat='2' lon='2'><trkpt lat='3' lon='3'/>"
        "<time>2020-01-01T00:00:00</time></trkpt></trkseg></t></gpx>",
        "<gpx><wpt lat='1' lon='1'><trkseg><trkpt lat='2' lon='2'/></trkseg></wpt></gpx>",
        "<gpx><wpt lat='1' lon='1'><x><time>2020-01-01T00:00:00</time></x></wpt></gpx>",
        "<gpx:gpx><gpx:wpt lat='1' lon='1'/><wpt gpx:lat='1' lon='1'/></gpx:gpx>",
        // encodings
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><gpx><wpt lat=\"1\xE9"
        "5\" lon=\"2\"><time>2020-01-01T00:00:00\xB0</time></wpt></gpx>",
        "<?xml version='1.0' encoding='latin1'?><gpx><wpt lat='1' lon='2'/></gpx>",
        "<?xml version='1.0' encoding='windows-1252'?><gpx><wpt lat='1' "
        "lon='2'><name>\x80\x9F\xE9</name></wpt></gpx>",
        "<?xml version='1.0' encoding = 'LATIN1'?><g\xE9px><wpt lat='1\xE9' lon='2'/></g\xE9px>",
        "\xFF\xFE<\0g\0/\0>\0"s,
        "\xFE\xFF\0<\0g\0/\0>"s,
        "<\0g\0/\0>\0"s,
        "\0<\0g\0/\0>"s,
        "<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0'\0\x31\0.\0\x30\0'\0?\0>\0<\0g\0/\0>\0"s,
        "\xFF\xFE<\0g\0>\0\x3D\xD8\x00\xDE<\0/\0g\0>\0"s,
        "\xEF\xBB\xBF<gpx/>",
        "<gpx>\xEF\xBB\xBF</gpx>",
    };
    for (const std::string& c : cases) {
        const Outcome o = ExpectSame(c, "case " + c);
        EXPECT_FALSE(o.xmlError) << o.message;
    }
}

TEST(GpxDifferential, DeepAndWideDocuments) {
    std::string deep = "<gpx>";
    for (int i = 0; i < 100000; ++i) deep += "<trkseg>";
    for (int i = 0; i < 100000; ++i) deep += "</trkseg>";
    EXPECT_FALSE(ExpectSame(deep + "</gpx>", "deep").xmlError);
    EXPECT_TRUE(ExpectSame(deep + "</gpx", "deep, unclosed").xmlError);
    std::string wide = "<gpx><t><trkseg><trkpt lat='1' lon='2'";
    for (int i = 0; i < 20000; ++i) wide += " a" + std::to_string(i) + "='x'";
    EXPECT_EQ(ExpectSame(wide + "/></trkseg></t></gpx>", "wide").points.TrackPoints.size(), 1u);
}

// Random documents from GPX-like elements, values and odd bits, a few of them broken by a random
// byte, and random byte changes of a real file.
struct RandomGpx {
    std::mt19937 rng{20240611};
    size_t Pick(size_t n) { return rng() % n; }
    template <size_t N> const char* Any(const char* const (&items)[N]) { return items[Pick(N)]; }

    // Mostly the names GPX has at each depth, so that many documents hold points and times.
    std::string Element(int depth) {
        static const char* const names[] = {"gpx", "wpt", "trk", "trkseg", "trkpt", "time", "a"};
        static const char* const usual[] = {"gpx", "wpt", "trkseg", "trkpt", "time", "time"};
        static const char* const values[] = {"1.5", "-2,25", "&#52;7", " 8 ", "", "4\r\n7", "1e3", "4&#9;7"};
        const bool point = depth == 1 || depth == 3;
        const std::string name = Pick(3) == 0 || depth > 4 ? Any(names) : usual[depth];
        std::string out = "<" + name;
        // Each attribute once: a name twice is no XML.
        if (point ? Pick(6) != 0 : Pick(8) == 0) out += " lat='" + std::string(Any(values)) + "'";
        if (Pick(4) == 0) out += " x='y'";
        if (point ? Pick(6) != 0 : Pick(8) == 0) out += " lon=\"" + std::string(Any(values)) + "\"";
        if (depth > 5 || Pick(6) == 0) return out + "/>";
        out += ">";
        for (size_t i = Pick(4) + (depth < 4); i > 0; --i)
            out += Pick(3) == 0 || depth > 3 ? Text() : Element(depth + 1);
        return out + "</" + name + ">";
    }
    std::string Text() {
        static const char* const texts[] = {
            "2020-01-01T00:00:00Z",
            "2020-02-30T00:00:00",
            "1-1-1T0:0:0",
            " 2012-06-13T10:15:30.5+02:00 ",
            "&#50;020-01-01T00:00:00",
            "x",
            " ",
            "\r\n",
            "<!--c-->",
            "<![CDATA[1-1-1T0:0:0]]>",
            "&amp;",
            "<?p?>",
            "2020-01-01",
            "&#32;",
            "&#0;",
        };
        return Any(texts);
    }
    std::string Document() {
        std::string doc = Pick(4) == 0 ? "<?xml version='1.0'?>\n" : "";
        doc += Element(0);
        if (Pick(8) == 0) doc += Element(0);
        if (Pick(10) == 0) {
            const char bytes[] = "<>/='\"&;#x!?-[]\r\n\t\0aZ9";
            doc[Pick(doc.size())] = bytes[Pick(sizeof bytes - 1)];
        }
        return doc;
    }
};

TEST(GpxDifferential, GeneratedDocuments) {
    RandomGpx gen;
    int compared = 0, timed = 0, badTime = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::string doc = gen.Document();
        const Outcome o = ExpectSame(doc, "generated " + doc);
        if (!o.compared) continue;
        ++compared;
        badTime += o.message.rfind("EConvertError", 0) == 0;
        for (const auto* points : {&o.points.Waypoints, &o.points.TrackPoints})
            for (const TGeoPos& p : *points) timed += p.HasTime;
    }
    // Enough of them reach the point reading, with good and bad times.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(timed, 40);
    EXPECT_GT(badTime, 50);

    std::mt19937& rng = gen.rng;
    const std::string base = ReadFileBytes(test::GpxPath("legacy_gpx_trackpointextensions_incorrect.gpx"));
    const char bytes[] = "<>/='\"&;#x!?-[]\r\n\t\0aZ9";
    int changedCompared = 0;
    for (int n = 0; n < 1500; ++n) {
        std::string doc = base;
        for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k)
            doc[rng() % doc.size()] = bytes[rng() % (sizeof bytes - 1)];
        changedCompared += ExpectSame(doc, "changed " + std::to_string(n)).compared;
    }
    EXPECT_GT(changedCompared, 150);
}

// --- reading in parts ------------------------------------------------------------------------

// The same outcome, to the bit and the letter.
void ExpectSameOutcome(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.xmlError, want.xmlError) << what;
    EXPECT_EQ(got.message, want.message) << what;
    EXPECT_TRUE(reference::SamePoints(got.points.Waypoints, want.points.Waypoints)) << what;
    EXPECT_TRUE(reference::SamePoints(got.points.TrackPoints, want.points.TrackPoints)) << what;
}

Outcome InParts(std::string_view bytes, const std::vector<uint64_t>& from) {
    return Run([&] { return ReadGpxPointsInParts(bytes, "in.gpx", from); });
}

// Tracks in which "<trkpt" stands where a part may not start: in a comment, a CDATA section and a
// processing instruction, in a second segment, in a waypoint, in a track of another name, in
// the content of a point.
const std::string Tracks =
    "<?xml version='1.0' encoding='UTF-8'?>\r\n"
    "<gpx>\n"
    " <trk><trkseg>\n"
    "  <trkpt lat='1' lon='1'><time>2020-01-01T00:00:01Z</time></trkpt>\n"
    "  <!-- <trkpt lat='9' lon='9'/> --><trkpt lat='2' lon='2'/>\r"
    "  <![CDATA[<trkpt lat='9' lon='9'/>]]><?p <trkpt lat='9' lon='9'/>?>\n"
    "  <trkpt lat='3' lon='3'><trkpt lat='9' lon='9'/><time>2020-01-01T00:00:03Z</time></trkpt>\n"
    " </trkseg><trkseg><trkpt lat='9' lon='9'/></trkseg></trk>\n"
    " <wpt lat='4' lon='4'><trkseg><trkpt lat='5' lon='5'/><trkpt lat='6' lon='6'/></trkseg></wpt>\n"
    " <Trk><trkseg><trkpt lat='7' lon='7'/>\n<trkpt lat='8' lon='8'/></trkseg></Trk>\n"
    " <trk><trkseg><trkpt lat='10' lon='10'><time>2020-01-01T00:00:10Z</time></trkpt>\n"
    "  <trkpt lat='11' lon='11'/><trkpt lat='12' lon='12'/>\n"
    " </trkseg></trk>\n"
    "</gpx>\n";

// Every place of a cut, alone and with others, in texts that read and texts that are refused,
// gives what the reading of the whole gives: the same points, the same first bad time, the
// same fault at the same place.
TEST(GpxDifferential, PartsReadAsTheWhole) {
    const Outcome tracks = Streamed(Tracks);
    ASSERT_FALSE(tracks.xmlError) << tracks.message;
    EXPECT_EQ(tracks.points.Waypoints.size(), 1u);
    EXPECT_EQ(tracks.points.TrackPoints.size(), 10u);
    std::string badTimes = Tracks;
    badTimes.replace(badTimes.find("00:00:10Z"), 9, "bad");
    badTimes.replace(badTimes.find("00:00:03Z"), 9, "worse");
    const std::string texts[] = {
        Tracks,
        badTimes,
        Tracks.substr(0, Tracks.size() - 40),                                           // ends early
        Tracks.substr(0, Tracks.size() - 60) + "<" + Tracks.substr(Tracks.size() - 60), // a fault late
        Tracks + "junk <<",                                                             // after the root
        "\xEF\xBB\xBF" + std::string(Tracks).erase(Tracks.find('\n'), 1), // one line, then a fault
        "\xEF\xBB\xBF<gpx><trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/><trkpt lat='3' "
        "lon='3'/><trkpt lat='4' lon='4'/>&</trkseg></trk></gpx>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><gpx><trk><name>\xE9t\xE9</name><trkseg><trkpt lat='1' "
        "lon='1'/><trkpt lat='2' lon='\xB0'/><trkpt lat='3' lon='3'/>\xFF</trkseg></trk></gpx>",
        "<?xml version='1.0' encoding='latin1'?><gpx><trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' "
        "lon='2'/></trkseg></trk></gpx>",
        "<?xml version='1.0' encoding='Windows-1252'?><gpx><trk><name>\x80</name><trkseg><trkpt lat='1' "
        "lon='1'/><trkpt lat='2' lon='2'/>\x81</trkseg></trk></gpx>",
        "<!DOCTYPE gpx [<!ENTITY t '2020-01-01T00:00:00'>]><gpx><trk><trkseg><trkpt lat='1' lon='1'/><trkpt "
        "lat='2' lon='2'><time>&t;</time></trkpt></trkseg></trk></gpx>",
        "<gpx><wpt lat='1' lon='1'/><trk><trkseg><trkpt lat='2' lon='2'/></trkseg></trk><wpt lat='3' "
        "lon='3'><time>bad</time></wpt><trk><trkseg><trkpt lat='4' lon='4'><time>worse</time></trkpt>"
        "</trkseg></trk></gpx>",
        "<g\xC3\xA9><trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/></trkseg></trk></g\xC3\xA9>",
        test::Utf16("<gpx><trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/></trkseg></trk></gpx>",
                    false, true),
    };
    std::mt19937 rng(7);
    for (const std::string& text : texts) {
        const Outcome whole = Streamed(text);
        for (uint64_t at = 1; at < text.size(); ++at) {
            ExpectSameOutcome(InParts(text, {at}), whole, "cut from " + std::to_string(at) + " in " + text);
            std::vector<uint64_t> from{at, at + 1 + rng() % 100, at + 101 + rng() % 200};
            ExpectSameOutcome(InParts(text, from), whole, "cuts from " + std::to_string(at) + " in " + text);
        }
    }
}

} // namespace
} // namespace dz
