// Texts for XML: characters XML 1.0 forbids leave, broken UTF-8 becomes U+FFFD, the rest stays.
#include "export/XmlText.h"

#include <gtest/gtest.h>

using namespace dz;

TEST(XmlText, ForbiddenCharactersLeaveBrokenBytesBecomeReplacements) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string text, xml;
    } cases[] = {
        {"plain <text> & \"quotes\"", "plain <text> & \"quotes\""},
        {"tab\tLF\nCR\r", "tab\tLF\nCR\r"},
        {std::string("nul\0x", 5), "nulx"},
        {"\x01\x08\x0B\x0C\x1F"
         "c",
         "c"},
        {"\x7F \xC2\x85", "\x7F \xC2\x85"}, // DEL and C1 controls are allowed
        {"a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF"
         "c",
         "abc"}, // U+FFFE, U+FFFF
        {"\xEF\xBF\xBD \xEE\x80\x80 \xF0\x9F\x98\x80", "\xEF\xBF\xBD \xEE\x80\x80 \xF0\x9F\x98\x80"},
        {"x\xED\xA0\x80y", "x" + fffd + fffd + fffd + "y"}, // an encoded surrogate
        {"\xC3", fffd},                                     // cut short
        {"\xC3(", fffd + "("},
        {"\xC0\xAF", fffd + fffd},                       // overlong
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // beyond U+10FFFF
        {"\xFF", fffd},
        {"K\xC3\xBC"
         "che \xE2\x80\xAE",
         "K\xC3\xBC"
         "che \xE2\x80\xAE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlText(c.text), c.xml) << c.text;
        EXPECT_EQ(IsXmlText(c.text), c.text == c.xml) << c.text;
        EXPECT_TRUE(IsXmlText(c.xml)) << c.text;
    }
}

TEST(XmlText, ElementTextEscapesMarkup) {
    EXPECT_EQ(XmlElementText("a<b>&\"c\"\x01"), "a&lt;b&gt;&amp;\"c\"");
}
