/*
 * Tests the pure logic behind the start window without showing it. Click positions are mapped from
 * a control of any size back to the picture's regions and hit-tested. Command-line arguments are
 * parsed into switches, a set-time path and files. Multi-point files are recognized by extension.
 * The about texts and the language-file path taken from the environment are also checked.
 */
#include "app/StartWindowLogic.h"
#include "app/AboutInfo.h"
#include "recording/FileKinds.h"
#include "support/EnvScope.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace dz;

namespace {

// A point in control pixels, the control's width and height, and whether the point should fall in
// the see region and in the set region.
struct ClickCase {
    const char* what;
    double x, y, w, h;
    bool see, set;
};

// Control sizes: the picture's own, the start window's usual 549 × 331, and a window stretched
// to twice the width and half the height.
const ClickCase kClicks[] = {
    {"see centre, picture size", 941, 220, 1208, 743, true, false},
    {"set centre, picture size", 941, 504, 1208, 743, false, true},
    {"see corners inclusive", 830, 110, 1208, 743, true, false},
    {"see right bottom inclusive", 1052, 330, 1208, 743, true, false},
    {"just right of see", 1052.5, 200, 1208, 743, false, false},
    {"between the buttons", 941, 360, 1208, 743, false, false},
    {"title area", 100, 100, 1208, 743, false, false},
    {"see, usual window", 549.0 * 941 / 1208, 331.0 * 220 / 743, 549, 331, true, false},
    {"set, usual window", 549.0 * 941 / 1208, 331.0 * 504 / 743, 549, 331, false, true},
    // Stretched: the right edge of "see" moves with the width, its top with the height.
    {"see right edge, stretched", 2416.0 * 1052 / 1208, 371.5 * 200 / 743, 2416, 371.5, true, false},
    {"unscaled x misses when stretched", 1052 + 20, 100, 2416, 371.5, false, false},
    {"no area", 0, 0, 0, 0, false, false},
    {"outside the control", -5, 200, 1208, 743, false, false},
};

// InsidePictureRect scales the point back to picture coordinates. A point such as 549·941/1208 on
// a 549-wide control therefore hits the same region as 941 on the picture-sized one. Region edges
// are inclusive: 1052 is inside and 1052.5 is not. A zero-sized control never hits.
TEST(StartRegions, ClickPositionsScaleWithTheControl) {
    for (const ClickCase& c : kClicks) {
        EXPECT_EQ(InsidePictureRect(c.x, c.y, c.w, c.h, SeeRegion), c.see) << c.what;
        EXPECT_EQ(InsidePictureRect(c.x, c.y, c.w, c.h, SetRegion), c.set) << c.what;
    }
}

// Each shape is scanned pixel by pixel. The counts prove that both regions stay reachable even at
// extreme aspect ratios such as 1600×200.
TEST(StartRegions, RegionsDoNotOverlapAtAnySize) {
    // Every pixel of a few window shapes lies in at most one region.
    for (auto [w, h] : {std::pair{549, 331}, {1208, 743}, {300, 900}, {1600, 200}}) {
        int see = 0, set = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool a = InsidePictureRect(x, y, w, h, SeeRegion),
                           b = InsidePictureRect(x, y, w, h, SetRegion);
                // ASSERT stops the scan at the first shared pixel instead of reporting thousands
                // of them.
                ASSERT_FALSE(a && b) << x << "," << y << " in " << w << "x" << h;
                see += a;
                set += b;
            }
        EXPECT_GT(see, 0);
        EXPECT_GT(set, 0);
    }
}

// One argument list with the expected switches, set-time path and remaining file names.
struct OptionCase {
    std::vector<std::string> args;
    bool see, set;
    const char* setTime; // nullptr: option absent
    std::vector<std::string> files;
};

// Switches must match exactly, in short or long form. "SL" followed by a language is skipped only
// as the first argument. -s takes the next argument unless it is a switch, and --settime only
// takes a value after "=". Unknown switches and empty arguments are dropped, and everything else
// counts as a file.
TEST(StartOptions, CommandLineTable) {
    const OptionCase cases[] = {
        {{}, false, false, nullptr, {}},
        {{"-e"}, true, false, nullptr, {}},
        {{"--see"}, true, false, nullptr, {}},
        {{"-t"}, false, true, nullptr, {}},
        {{"--set"}, false, true, nullptr, {}},
        {{"-e", "-t"}, true, true, nullptr, {}},
        {{"--set", "--see"}, true, true, nullptr, {}},
        // Letters and words are compared exactly.
        {{"-E", "--SEE", "-see", "--se", "-et"}, false, false, nullptr, {}},
        {{"SL", "fr"}, false, false, nullptr, {}},
        {{"SL", "de", "-e", "log.txt"}, true, false, nullptr, {"log.txt"}},
        {{"SL"}, false, false, nullptr, {}},
        // "SL" counts only as the first parameter.
        {{"log.txt", "SL", "de"}, false, false, nullptr, {"log.txt", "SL", "de"}},
        {{"-s", "/media/card/CONFIG.ZEM"}, false, false, "/media/card/CONFIG.ZEM", {}},
        {{"-t", "-s", "X.ZEM", "a.txt"}, false, true, "X.ZEM", {"a.txt"}},
        {{"--settime=/media/card/CONFIG.ZEM"}, false, false, "/media/card/CONFIG.ZEM", {}},
        {{"--settime=/path with blanks/CONFIG.ZEM"}, false, false, "/path with blanks/CONFIG.ZEM", {}},
        // The short form takes no switch as its value; the long form only takes "=value".
        {{"-s", "-t"}, false, true, "", {}},
        {{"-s"}, false, false, "", {}},
        {{"--settime", "CONFIG.ZEM"}, false, false, "", {"CONFIG.ZEM"}},
        {{"a.txt", "b.4PM", "-e", "c.txt"}, true, false, nullptr, {"a.txt", "b.4PM", "c.txt"}},
        {{"--unknown", "-x", "", "d.txt"}, false, false, nullptr, {"d.txt"}},
    };
    // The bracketed join makes empty arguments visible in failure messages, for example
    // [--unknown][-x][][d.txt].
    for (const OptionCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "]";
        const StartOptions o = ParseStartOptions(c.args);
        EXPECT_EQ(o.See, c.see) << joined;
        EXPECT_EQ(o.Set, c.set) << joined;
        // An absent option and one present with an empty path (a bare -s) must be told apart, so
        // presence is checked before the value.
        ASSERT_EQ(o.SetTime.has_value(), c.setTime != nullptr) << joined;
        EXPECT_EQ(o.SetTime.value_or("(none)"), c.setTime ? c.setTime : "(none)") << joined;
        EXPECT_EQ(o.Files, c.files) << joined;
    }
}

// A single digit followed by "pm" in any case must start the extension, and more letters may
// follow it, as in .4PMX. No digit or two digits fail, as does a dot that is not in the last path
// component.
TEST(StartOptions, MultiPointFilesByExtension) {
    const std::pair<const char*, bool> cases[] = {
        {"room.4PM", true},      {"room.6pm", true},  {"/a/b/room.9Pm", true},
        {"room.4PMX", true},     {"room.PM", false},  {"room.10PM", false},
        {"room.txt", false},     {"room.zlg", false}, {"4PM", false},
        {"dir.4PM/room", false}, {"", false},
    };
    for (auto [name, mpm] : cases) EXPECT_EQ(IsMultiPointFileName(name), mpm) << name;
}

// The label shows only the number, while the about text adds the build stamp. The change notes run
// from the oldest entry to the newest, ten in all.
TEST(About, VersionTextsAndNotes) {
    EXPECT_EQ(VersionLabelText(), "Version: 172");
    EXPECT_EQ(AboutVersionText(), "Version: 172 2016/04/09 18:37:28");
    ASSERT_EQ(ChangeNotes.size(), 10u);
    EXPECT_EQ(ChangeNotes.front(), "163 Splitter eingefuegt");
    EXPECT_EQ(ChangeNotes.back(), "172 Grenzwerte Magnetostatik geaendert");
}

// An absolute XDG_CONFIG_HOME is used as given. An empty or relative one is ignored in favour of
// HOME/.config. The inner block restores the variable before HOME is set.
TEST(About, LanguageFileInTheConfigurationFolder) {
    {
        const test::EnvScope xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(LanguageFilePath(), "/xdg/config/DIRidez/sprache.txt");
    }
    const test::EnvScope home("HOME", "/home/tester");
    for (const char* ignored : {"", "relative/path"}) {
        const test::EnvScope xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(LanguageFilePath(), "/home/tester/.config/DIRidez/sprache.txt") << ignored;
    }
}

} // namespace
