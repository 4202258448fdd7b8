// The streaming GPX reader against a pugixml document of the whole file: the same points, the
// same refusals with the same messages, for real files, their other encodings, every prefix of a
// file that holds a bit of everything, hand-made quirks and generated documents.
#include "GpsTestUtil.h"
#include "GpxDomReference.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "gps/GpxReader.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace dz {
namespace {

struct Outcome {
    std::string error; // exception kind and message, empty when read
    GpxPoints points;
};

template <class Read> Outcome Run(Read read, std::string_view bytes) {
    Outcome o;
    try {
        o.points = read(bytes, "in.gpx");
    } catch (const EFileFormatError& e) {
        o.error = std::string("EFileFormatError: ") + e.what();
    } catch (const EConvertError& e) {
        o.error = std::string("EConvertError: ") + e.what();
    } catch (const std::exception& e) {
        o.error = std::string("other: ") + e.what();
    }
    return o;
}

bool SamePoints(const std::vector<TGeoPos>& a, const std::vector<TGeoPos>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].Lat, &b[i].Lat, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Lon, &b[i].Lon, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Time, &b[i].Time, sizeof(double)) != 0 || a[i].HasTime != b[i].HasTime)
            return false;
    return true;
}

// Compares both readers on `bytes`; returns the reference's outcome.
Outcome ExpectSame(std::string_view bytes, const std::string& what) {
    Outcome want = Run(test::ReadGpxPointsByDom, bytes);
    const Outcome got = Run(ReadGpxPoints, bytes);
    EXPECT_EQ(got.error, want.error) << what;
    EXPECT_TRUE(SamePoints(got.points.Waypoints, want.points.Waypoints)) << what;
    EXPECT_TRUE(SamePoints(got.points.TrackPoints, want.points.TrackPoints)) << what;
    return want;
}

std::string Utf16(std::string_view ascii, bool bigEndian, bool bom) {
    std::string out;
    auto unit = [&](unsigned u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (bom) unit(0xFEFF);
    for (unsigned char c : ascii) unit(c);
    return out;
}

std::string Utf32(std::string_view ascii, bool bigEndian) {
    std::string out;
    for (unsigned char c : ascii) {
        std::string u(4, '\0');
        u[bigEndian ? 3 : 0] = static_cast<char>(c);
        out += u;
    }
    return out;
}

std::vector<std::string> DataFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(test::GpxPath("")))
        if (e.path().extension() == ".gpx") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GpxDifferential, RealFilesAndTheirOtherEncodings) {
    const std::vector<std::string> files = DataFiles();
    ASSERT_GE(files.size(), 10u);
    for (const std::string& f : files) {
        const std::string bytes = ReadFileBytes(f);
        EXPECT_EQ(ExpectSame(bytes, f).error, "") << f;
        ExpectSame(Utf16(bytes, false, true), f + " UTF-16LE");
        ExpectSame(Utf16(bytes, true, true), f + " UTF-16BE");
        ExpectSame(Utf32(bytes, false), f + " UTF-32LE");
        ExpectSame(Utf32(bytes, true), f + " UTF-32BE");
    }
}

// A small file with a bit of everything the reader meets.
const std::string Mixed =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE gpx [<!ENTITY e \"x\"><!-- c --><?p x?><![IGNORE[ ]]>]>\n"
    "<gpx a='1' b = \"2\">\n"
    " <wpt lat=\"4&#55;.5\" lon='8,&#x35;' lat='9'><name>&lt;x&gt;</name>"
    "<time> 2012-06-13T10:15:30Z\r\n</time><time>bad</time></wpt>\n"
    " <!-- comment --> text &amp; more <?pi data?>\n"
    " <trk><name><![CDATA[a]]></name><trkseg>\n"
    "  <trkpt lat=\"1\tx\" lon=\"2\"><ele>1</ele><time><![CDATA[2012-06-13T10:15:31]]></time>"
    "</trkpt>\n"
    "  <trkpt lon=\"3\"/><trkpt lat='5' lon='6'/>\n"
    " </trkseg><trkseg><trkpt lat='7' lon='8'/></trkseg></trk>\n"
    "</gpx >\n"
    "<!-- after --><gpx><wpt lat='9' lon='9'/></gpx>\n";

TEST(GpxDifferential, EveryPrefixOfAMixedFile) {
    ASSERT_EQ(ExpectSame(Mixed, "whole").error, "");
    for (size_t n = 0; n < Mixed.size(); ++n)
        ExpectSame(std::string_view(Mixed).substr(0, n), std::to_string(n));
}

TEST(GpxDifferential, QuirksOfTheLoader) {
    using namespace std::string_literals;
    const std::string cases[] = {
        // structure
        "",
        " ",
        "<",
        "<gpx",
        "<gpx>",
        "<gpx/>",
        "<gpx/><",
        "<gpx/>x<",
        "text",
        "text<",
        "</a>",
        "<a></b>",
        "<a></a >",
        "<a></a x>",
        "<a></a",
        "<a></ab>",
        "<ab></a>",
        "<1a/>",
        "<a/ >",
        "<a / >",
        "<a/x",
        "<a",
        "<a\t",
        "<a b",
        "<a b ",
        "<a b=",
        "<a b= ",
        "<a b='x",
        "<a b=x/>",
        "<a b='1'c='2'/>",
        "<a b='1' b='2'/>",
        "<a b =\n'x' />",
        "<a b='x'/",
        "<a\x01/>",
        "<a>\x01</a>",
        "<gpx/><gpx>",
        "<gpx/></gpx>",
        "<a><b></a></b>",
        // text, comments, CDATA, processing instructions, declarations
        "<a><!-- x --></a>",
        "<a><!- x></a>",
        "<a><!--x</a>",
        "<a><!-->--></a>",
        "<a><![CDATA[x]]></a>",
        "<a><![CDAT[x]]></a>",
        "<a><![CDATA[x</a>",
        "<![CDATA[x]]><a/>",
        "<a><?pi?></a>",
        "<a><? ?></a>",
        "<a><?pi</a>",
        "<?xml",
        "<?xml?><a/>",
        "<?1?><a/>",
        "<a><!x></a>",
        "<a><!",
        "<a>\r\n&#13;</a>",
        "&lt;<a/>",
        // document type
        "<!DOCTYPE a [<!ENTITY x 'y'>]><a/>",
        "<a><!DOCTYPE a></a>",
        "<!DOCTYPE a [<![IGNORE[<![x]]> ]]>]><a/>",
        "<!DOCTYPE a \"x><a/>",
        "<!DOCTYPE a [<!-x>]><a/>",
        "<!DOCTYPE a [<?x>]><a/>",
        "<!DOCTYPE a [<!",
        "<!DOCTYPE",
        "<!DOCTYP a><a/>",
        "<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a/>",
        "<!DOCTYPE a [<x>]><a/>",
        // zero bytes end the text
        "<a\0/>"s,
        "<gpx/>\0<<<"s,
        "<a>\0</a>"s,
        "<a b='\0'/>"s,
        "<a>x<\0"s,
        "\0"s,
        "<gpx><wpt lat='1' lon='2'/>\0"s,
        // values
        "<gpx><wpt lat='&#52;7.5' lon='4&#x37;.5'/></gpx>",
        "<gpx><wpt lat='47&amp;5' lon='&#;&#x;&#12'/></gpx>",
        "<gpx><wpt lat='4\t7' lon='4\r\n7'/></gpx>",
        "<gpx><wpt lat='4&#0;7' lon='&#4294967344;'/></gpx>",
        "<gpx><wpt lat='&#x110000;' lon='&#xFFFFFFFF;&#1114111;&apos;&quot;&gt;&lt;&am;&ap;&ampx'/></gpx>",
        "<gpx><wpt lat='' lon=''/><wpt lat='1'/><wpt lon='1'/><wpt LAT='1' lon='1'/></gpx>",
        // times
        "<gpx><wpt lat='1' lon='2'><time><!--c-->2020-01-01T00:00:00Z</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time> <![CDATA[2020-01-01T00:00:00]]></time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time><x>2021-01-01T00:00:00</x>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>&#50;020-01-01T00:00:00&#0;garbage</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time/><time>2020-01-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>&#32;</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>2020-13-01T00:00:00</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='2'><time>2020-01-01T00:00:00</time><time>bad</time></wpt></gpx>",
        "<gpx><wpt lon='2'><time>bad</time></wpt></gpx>",
        "<gpx><wpt lat='1' lon='1'><trkseg><trkpt lat='1' lon='1'><time>1</time></trkpt></trkseg>"
        "<time>2</time></wpt></gpx>",
        "<gpx><t><trkseg><trkpt lat='1' lon='1'><time>1</time></trkpt></trkseg></t>"
        "<wpt lat='1' lon='1'><time>2</time></wpt></gpx>",
        "<gpx><t><trkseg><trkpt lat='1' lon='1'><time>1</time></trkpt><trkpt lat='1' lon='1'><time>2</time>"
        "</trkpt></trkseg></t></gpx>",
        "<gpx><wpt lat='1' lon='1'><time>1</time></wpt><x></gpx>",
        // what is read where
        "<gpx/><gpx><wpt lat='1' lon='1'/></gpx>",
        "x<gpx><wpt lat='1' lon='1'/></gpx>",
        "<gpx><x><wpt lat='1' lon='1'/></x><trkseg><trkpt lat='1' lon='1'/></trkseg></gpx>",
        "<gpx><trkseg><trkseg><trkpt lat='1' lon='1'/></trkseg><trkpt lat='2' lon='2'/></trkseg></gpx>",
        "<gpx><t><trkseg/><trkseg><trkpt lat='1' lon='1'/></trkseg></t></gpx>",
        "<gpx><t><trkseg><x><trkpt lat='1' lon='1'/></x><trkpt lat='2' lon='2'><trkpt lat='3' lon='3'/>"
        "<time>2020-01-01T00:00:00</time></trkpt></trkseg></t></gpx>",
        "<gpx><wpt lat='1' lon='1'><trkseg><trkpt lat='2' lon='2'/></trkseg></wpt></gpx>",
        "<gpx><wpt lat='1' lon='1'><x><time>2020-01-01T00:00:00</time></x></wpt></gpx>",
        // encodings
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><gpx><wpt lat=\"1\xE9"
        "5\" lon=\"2\"><time>2020-01-01T00:00:00"
        "\xB0</time></wpt></gpx>",
        "<?xml version='1.0' encoding='latin1'?><gpx><wpt lat='1' lon='2'/></gpx>",
        "<?xml version='1.0' encoding = 'LATIN1'?><g\xE9px><wpt lat='1\xE9' lon='2'/></g\xE9px>",
        "<?xml encoding='iso-8859-1'?><a>\xE9<",
        "<?xml version='1?0' encoding='latin1'?><a/>",
        "\xFF\xFE<\0a\0/\0>\0"s,
        "\xFE\xFF\0<\0a\0/\0>"s,
        "<\0a\0/\0>\0"s,
        "\0<\0a\0/\0>"s,
        "<\0?\0a\0?\0>\0<\0a\0/\0>\0"s,
        "\xFF\xFE<\0a\0/\0>\0x"s,
        "\xFF\xFE<\0a\0>\0\x00\xD8\x41\0<\0/\0a\0>\0"s,
        "\xFF\xFE<\0a\0>\0\x3D\xD8\x00\xDE<\0/\0a\0>\0"s,
        "\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0"s,
        "\0\0\xFE\xFF\0\0\0<\0\0\0a\0\0\0/\0\0\0>"s,
        "<\0\0\0a\0\0\0>\0\0\0\xFF\xFF\xFF\xFF<\0\0\0/\0\0\0a\0\0\0>\0\0\0"s,
        "\xEF\xBB\xBF",
        "\xEF\xBB<a/>",
        "<a>\xEF\xBB\xBF</a>",
    };
    for (const std::string& c : cases) ExpectSame(c, "case " + c);
    ExpectSame(std::string_view(), "no bytes at all");
}

TEST(GpxDifferential, DeepAndWideDocuments) {
    std::string deep = "<gpx>";
    for (int i = 0; i < 100000; ++i) deep += "<trkseg>";
    for (int i = 0; i < 100000; ++i) deep += "</trkseg>";
    ExpectSame(deep + "</gpx>", "deep");
    ExpectSame(deep + "</gpx", "deep, unclosed");
    std::string wide = "<gpx><t><trkseg><trkpt lat='1' lon='2'";
    for (int i = 0; i < 20000; ++i) wide += " a" + std::to_string(i) + "='x'";
    ExpectSame(wide + "/></trkseg></t></gpx>", "wide");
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
        static const char* const attrs[] = {" lat='1.5'", " lon=\"-2,25\"", " lat='&#52;7'", " lon=' 8 '",
                                            " lat=''",    " x='y'",         " lon='4\r\n7'", " lat='1e3'"};
        const bool point = depth == 1 || depth == 3;
        const std::string name = Pick(3) == 0 || depth > 4 ? Any(names) : usual[depth];
        std::string out = "<" + name;
        if (point && Pick(4) != 0) out += Any(attrs) + std::string(Any(attrs)) + Any(attrs);
        for (size_t i = Pick(3); i > 0; --i) out += Any(attrs);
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
    int accepted = 0, timed = 0, badTime = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::string doc = gen.Document();
        const Outcome o = ExpectSame(doc, "generated " + doc);
        accepted += o.error.empty();
        badTime += o.error.rfind("EConvertError", 0) == 0;
        for (const auto* points : {&o.points.Waypoints, &o.points.TrackPoints})
            for (const TGeoPos& p : *points) timed += p.HasTime;
    }
    // Enough of them reach the point reading, with good and bad times.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(timed, 150);
    EXPECT_GT(badTime, 100);

    std::mt19937& rng = gen.rng;
    const std::string base = ReadFileBytes(test::GpxPath("legacy_gpx_trackpointextensions_incorrect.gpx"));
    const char bytes[] = "<>/='\"&;#x!?-[]\r\n\t\0aZ9";
    for (int n = 0; n < 1500; ++n) {
        std::string doc = base;
        for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k)
            doc[rng() % doc.size()] = bytes[rng() % (sizeof bytes - 1)];
        ExpectSame(doc, "changed " + std::to_string(n));
    }
}

} // namespace
} // namespace dz
