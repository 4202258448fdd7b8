// The names a KML export writes: pin names of comments, KML file names, XML-safe text.
#include "gps/KmlNames.h"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

TEST(KmlNames, PinNamesFileNamesAndXmlText) {
    struct Pin {
        std::string stored, want;
    } pins[] = {
        {"C\"Room 3\",\"North wall\"", "Room 3 North wall"},
        {"CRoom 3", "Room 3"},
        {"C  \t", ""},
        {"c"
         "4BC3BC6368650D0A4F7374",
         "K\xC3\xBC"
         "che Ost"}, // "Küche" CR LF "Ost"
        {"c"
         "20410A0A42200D",
         "A  B"},
        {"c"
         "41G",
         "A"}, // odd digit ignored
        {"Plain text ", "Plain text "},
        {"", ""},
    };
    for (const Pin& p : pins) EXPECT_EQ(CommentPinName(p.stored), p.want) << p.stored;

    EXPECT_EQ(KmlNameForGpx("/tracks/route.gpx"), "/tracks/route.kml");
    EXPECT_EQ(KmlNameForGpx("/tracks/ROUTE.GPX"), "/tracks/ROUTE.kml");
    EXPECT_EQ(KmlNameForGpx("/tracks/route"), "/tracks/route.kml");
    EXPECT_EQ(KmlNameForGpx(""), ".kml");

    EXPECT_EQ(XmlSafeText("K\xC3\xBC"
                          "che"),
              "K\xC3\xBC"
              "che");
    EXPECT_EQ(XmlSafeText("K\xFC"
                          "che"),
              "K\xC3\xBC"
              "che"); // Latin-1 byte
    EXPECT_EQ(XmlSafeText("a\x01"
                          "b\tc\x7F"),
              "a b\tc\x7F");                                            // control character
    EXPECT_EQ(XmlSafeText("\xE2\x82"), "\xC3\xA2\xC2\x82");             // cut sequence
    EXPECT_EQ(XmlSafeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80"); // surrogate
    EXPECT_EQ(XmlSafeText("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");     // emoji stays
}

} // namespace
} // namespace dz
