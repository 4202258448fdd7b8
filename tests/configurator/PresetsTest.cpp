#include "configurator/Presets.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "support/CurrentFolderScope.h"
#include "support/EnvScope.h"
#include "support/LanguageScope.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace dz;

namespace {

std::vector<TPreset> Load(const fs::path& dir) {
    std::vector<TPreset> list;
    LoadPresets(list, dir.string());
    return list;
}

const char* const kInternLine =
    "NAME=intern1,PAGE=intern,ID1=5,ID2=6,eErgTausend=-,eLogMitMax=maximum,eLog3d=elf,eLogIso=asa,eMesExtIn="
    "20m,"
    "eMesHFAnz=vm,\"eLogMitMax=1 s\",eLaden=100,eXYZsbew=peak,eMKdat=msond,eMKsBew=peak,ebelPowerlog=oben,"
    "eTestModi259=kaldaten,etemp275=65535,eLautls276=15,eLautkh277=3,elog278=-1,eBatKap279=1234,eRadio282=7,"
    "eSelbsttest283=0";

} // namespace

TEST(Presets, FirstFactoryPresetLineIsTheKnownOne) {
    test::LanguageScope german(LangGerman);
    std::vector<TPreset> f = FactoryPresets();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(PresetLine(f[0]), "\"NAME=Werkseinstellung nT\",PAGE=gereinst,ID1=0,ID2=0,eMesMagFlussd=nT,"
                                "eErgLEDModus=aktive,eHochpass=mix,eAPO=6015,eHolster=mit,eErgLogwann=mit,"
                                "eGefMesgAulz281=mittel");
    EXPECT_EQ(f[1].Name, "Werkseinstellung mG");
    EXPECT_EQ(f[1].ID2, 1);
    EXPECT_EQ(f[1].Values[1], 1);
}

TEST(Presets, KeyAndValueLookups) {
    EXPECT_EQ(SettingIndexFromKey("eLogMitMax"), 13); // the later of the two
    EXPECT_EQ(SettingIndexFromKey("eAPO"), 5);
    EXPECT_EQ(SettingIndexFromKey("eapo"), 0); // keys are exact
    EXPECT_EQ(SettingIndexFromKey("NAME"), 0);
    struct KindCase {
        const char* name;
        int kind;
    } kinds[] = {{"ALL", -1}, {"NIX", 0}, {"gereinst", 1}, {"intern", 2}, {"Intern", 0}, {"", 0}};
    for (const KindCase& c : kinds) EXPECT_EQ(KindFromName(c.name), c.kind) << c.name;

    struct ValueCase {
        int setting;
        const char* text;
        int32_t value;
    } values[] = {
        {3, "-", 64}, // a choice key that looks like a number's sign
        {3, "komma", 82},
        {5, "6015", 2}, // a choice key that looks like a number
        {5, "7", 7},
        {5, "-3", -3},
        {5, "$10", 0},
        {5, "misspelt", 0},
        {5, "12abc", 0},
        {13, "1 s", 10},
        {13, "maximum", 0}, // a choice of entry 8, not 13
        {0, "Werkseinstellung nT", 0},
        {0, "2 Räume", 0},
        {1, "", 0},
    };
    for (const ValueCase& c : values) EXPECT_EQ(ValueFromText(c.setting, c.text), c.value) << c.text;

    EXPECT_EQ(ValueText(4, 3), "mix");
    EXPECT_EQ(ValueText(4, 9), "9");
    EXPECT_EQ(ValueText(23, -1), "-1");
    EXPECT_EQ(ValueText(16, 4), "msond");
}

TEST(Presets, ParsingLines) {
    // Only the header items known: every setting value is 0.
    TPreset p = ParsePresetLine("NAME=x,PAGE=gereinst,ID1=12,ID2=-4");
    EXPECT_EQ(p.Page, 1);
    EXPECT_EQ(p.Name, "x");
    EXPECT_EQ(p.ID1, 12);
    EXPECT_EQ(p.ID2, -4);
    for (int k = 1; k < SettingCount; ++k) EXPECT_EQ(p.Values[k], 0) << k;

    // Item names without regard to case, blanks outside quotes separate items, unknown keys
    // land in entry 0, bad numbers read as 0.
    p = ParsePresetLine("\"name=a b\" page=gereinst id1=1z eAPO=off eHochpass=16 eUnknown=5 garbage");
    EXPECT_EQ(p.Name, "a b");
    EXPECT_EQ(p.Page, 1);
    EXPECT_EQ(p.ID1, 0);
    EXPECT_EQ(p.Values[5], 0);
    EXPECT_EQ(p.Values[4], 1);

    // Internal presets: both "eLogMitMax" items go to entry 13, the second one last.
    p = ParsePresetLine(kInternLine);
    EXPECT_EQ(p.Page, 2);
    EXPECT_EQ(p.Values[8], 0);
    EXPECT_EQ(p.Values[13], 10);
    EXPECT_EQ(p.Values[3], 64);
    EXPECT_EQ(p.Values[20], 65535);
    EXPECT_EQ(p.Values[23], -1);
    EXPECT_EQ(p.Values[27], 0);

    for (const char* garbage : {"", ",,,", "\"", "=", "PAGE", "\x01\x02\xFF", "NAME=\"unterminated"}) {
        TPreset g = ParsePresetLine(garbage);
        EXPECT_EQ(g.Page, 0) << garbage;
    }
}

TEST(Presets, LineRoundTrips) {
    TPreset intern = ParsePresetLine(kInternLine);
    std::string line = PresetLine(intern);
    // Written back with the page-4 keys in table order, entry 8 first.
    EXPECT_EQ(line.substr(0, 60), "NAME=intern1,PAGE=intern,ID1=5,ID2=6,eErgTausend=-,eLogMitMa");
    EXPECT_NE(line.find("eLogMitMax=mittelwert"), std::string::npos);
    EXPECT_NE(line.find("\"eLogMitMax=1 s\""), std::string::npos);
    EXPECT_TRUE(PresetsEqual(ParsePresetLine(line), intern));

    TPreset odd;
    odd.Page = 1;
    odd.Name = "Quote \" and, comma";
    odd.ID1 = 0x7FFFFFFE;
    odd.ID2 = 0;
    odd.Values[1] = 1;
    odd.Values[5] = 99; // no choice: written as a number
    odd.Values[25] = -1;
    TPreset back = ParsePresetLine(PresetLine(odd));
    EXPECT_TRUE(PresetsEqual(back, odd));
    EXPECT_EQ(back.Name, odd.Name);
    EXPECT_EQ(back.Values[5], 99);
}

TEST(Presets, EqualityAndAdding) {
    std::vector<TPreset> list;
    TPreset a = FactoryPresets()[0];
    AddPreset(list, a);
    AddPreset(list, a);
    EXPECT_EQ(list.size(), 1u);
    TPreset b = a;
    b.Values[9] = 1; // a setting of another kind does not count
    AddPreset(list, b);
    EXPECT_EQ(list.size(), 1u);
    b.Values[4] = 0;
    AddPreset(list, b);
    EXPECT_EQ(list.size(), 2u);
}

TEST(Presets, UserPresetsAreToldApartByTheirIds) {
    const TPreset a = NewUserPreset(KindDevice, "Mine"), b = NewUserPreset(KindDevice, "Mine");
    for (const TPreset& p : {a, b}) {
        EXPECT_EQ(p.Page, KindDevice);
        EXPECT_EQ(p.Name, "Mine");
        EXPECT_GE(p.ID1, 1);
        EXPECT_LE(p.ID1, 0x7FFFFFFE);
        EXPECT_GE(p.ID2, 0);
        EXPECT_LE(p.ID2, 0x7FFFFFFE);
        EXPECT_EQ(p.Values, (std::array<int32_t, SettingCount>{}));
    }
    EXPECT_FALSE(PresetsEqual(a, b));
}

TEST(Presets, LoadingFromTheFolder) {
    test::LanguageScope english(LangEnglish);
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    // Neither file: the two factory presets.
    std::vector<TPreset> list = Load(d);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "Factory Setting nT");
    EXPECT_EQ(list[1].Name, "Factory Setting mG");

    // VADidi.set while there is no DIRidez.ini; identical lines give one preset; a saved factory
    // line is dropped as equal.
    std::string mine = "NAME=Mine,PAGE=gereinst,ID1=1,ID2=2,eMesMagFlussd=mG,eAPO=off";
    WriteFileAtomic((d / "VADidi.set").string(), PresetLine(FactoryPresets()[0]) + "\r\n" + mine + "\r\n" +
                                                     mine + "\n" + kInternLine + "\r");
    list = Load(d);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].Name, "Mine");
    EXPECT_EQ(list[2].Values[1], 1);
    EXPECT_EQ(list[3].Page, 2);

    // DIRidez.ini wins over VADidi.set.
    WriteFileAtomic((d / "DIRidez.ini").string(), "\xEF\xBB\xBFNAME=Other,PAGE=gereinst,ID1=3,ID2=4\r\n");
    list = Load(d);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].Name, "Other");
}

TEST(Presets, ALanguageChangeKeepsTheOldFactoryLine) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    {
        test::LanguageScope german(LangGerman);
        std::vector<TPreset> list = Load(d);
        SavePresets(list, d.string());
    }
    test::LanguageScope english(LangEnglish);
    std::vector<TPreset> list = Load(d);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].Name, "Werkseinstellung nT");
}

TEST(Presets, SavingWritesIniAndRetiresTheOldFile) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    WriteFileAtomic((d / "VADidi.set").string(),
                    std::string("NAME=Old,PAGE=gereinst,ID1=1,ID2=1\r\n") + kInternLine);
    std::vector<TPreset> list = Load(d);
    ASSERT_EQ(list.size(), 4u);
    list[0].Page = 0; // deleted presets are not written
    TPreset upper = list[2];
    upper.Name = "OLD"; // equal to "Old" ignoring case: one line only
    list.push_back(upper);
    SavePresets(list, d.string());
    EXPECT_FALSE(fs::exists(d / "VADidi.set"));
    std::string text = ReadFileBytes((d / "DIRidez.ini").string());
    EXPECT_EQ(text,
              PresetLine(list[1]) + "\r\n" + PresetLine(list[2]) + "\r\n" + PresetLine(list[3]) + "\r\n");

    // Reading it back gives the same presets.
    std::vector<TPreset> again = Load(d);
    ASSERT_EQ(again.size(), 4u); // both factory presets, Old, intern1
    EXPECT_EQ(again[2].Name, "Old");
    EXPECT_TRUE(PresetsEqual(again[3], list[3]));
}

TEST(Presets, AFailedSaveThrowsAndKeepsTheOldFile) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    WriteFileAtomic((d / "VADidi.set").string(), "NAME=Old,PAGE=gereinst,ID1=1,ID2=1\r\n");
    fs::create_directories(d / "DIRidez.ini"); // cannot be replaced by a file
    std::vector<TPreset> list = Load(d);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_THROW(SavePresets(list, d.string()), EInOutError);
    EXPECT_TRUE(fs::exists(d / "VADidi.set"));
    EXPECT_THROW(SavePresets(list, (d / "missing").string()), EInOutError);
}

// A FIFO in place of the preset file is neither waited on nor replaced.
TEST(Presets, AFifoInPlaceOfThePresetFileIsLeftAlone) {
    test::TempDir tmp;
    const fs::path ini = tmp.path() / "DIRidez.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    std::vector<TPreset> list = Load(tmp.path());
    EXPECT_EQ(list.size(), 2u); // the factory presets
    EXPECT_THROW(SavePresets(list, tmp.path().string()), EInOutError);
    EXPECT_TRUE(fs::is_fifo(ini));
}

TEST(Presets, BadFilesGiveDefinedResults) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    // A 1 MB line, garbage, non-numeric IDs, unknown keys: all read, nothing shown that is not a
    // preset.
    std::string big(1 << 20, 'x');
    std::string text = "NAME=" + big + ",PAGE=gereinst,ID1=1,ID2=1\r\n" + big + "\r\n" +
                       "NAME=n,PAGE=gereinst,ID1=abc,ID2=,eFoo=bar,eAPO=\r\n" +
                       std::string("\0\0\0\xFF\r\n", 6) + "\"\"\"\r\n";
    WriteFileAtomic((d / "DIRidez.ini").string(), text);
    std::vector<TPreset> list = Load(d);
    int shown = 0;
    for (const TPreset& p : list) shown += p.Page == KindDevice;
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(list[2].Name.size(), big.size());
    EXPECT_EQ(list[3].Page, 0); // the garbage lines, all equal
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[4].Name, "n");
    EXPECT_EQ(list[4].ID1, 0);

    // Many distinct lines load in one pass.
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "NAME=p" + std::to_string(i) + ",PAGE=gereinst,ID1=1,ID2=1\n";
    WriteFileAtomic((d / "DIRidez.ini").string(), many);
    EXPECT_EQ(Load(d).size(), 20002u);
}

// The program keeps its presets in the configuration folder. An older installation's file in the
// working folder is read while the configuration folder has none; the first save moves them over.
TEST(Presets, ProgramPresetsLiveInTheConfigurationFolder) {
    test::LanguageScope english(LangEnglish);
    test::TempDir tmp;
    const fs::path config = tmp.path() / "config", old = tmp.path() / "old";
    fs::create_directories(old);
    const test::EnvScope xdg("XDG_CONFIG_HOME", config.string());
    const test::CurrentFolderScope cwd(old.string());
    EXPECT_EQ(DefaultPresetFolder(), (config / "DIRidez/").string());

    LoadProgramPresets(); // nothing anywhere: the factory presets
    EXPECT_EQ(Presets.size(), 2u);
    EXPECT_FALSE(fs::exists(config)); // nothing written just by reading

    WriteFileAtomic((old / "VADidi.set").string(), "\"NAME=Old one\",PAGE=gereinst,ID1=1,ID2=1\r\n");
    LoadProgramPresets();
    ASSERT_EQ(Presets.size(), 3u);
    EXPECT_EQ(Presets[2].Name, "Old one");
    EXPECT_EQ(PresetFolder(), DefaultPresetFolder());
    SavePresets(); // creates the folder and takes the presets over
    EXPECT_TRUE(fs::exists(config / "DIRidez" / "DIRidez.ini"));
    EXPECT_TRUE(fs::exists(old / "VADidi.set")); // the old installation's file is left alone

    WriteFileAtomic((old / "DIRidez.ini").string(), "\"NAME=Ignored now\",PAGE=gereinst,ID1=1,ID2=1\r\n");
    LoadProgramPresets();
    ASSERT_EQ(Presets.size(), 3u);
    EXPECT_EQ(Presets[2].Name, "Old one");
}

TEST(Presets, ProgramWideListRemembersItsFolder) {
    test::LanguageScope english(LangEnglish);
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    LoadPresets(d.string());
    EXPECT_EQ(PresetFolder(), d.string());
    ASSERT_EQ(Presets.size(), 2u);
    TPreset p = Presets[0];
    p.Name = "Added";
    AddPreset(p);
    SavePresets();
    LoadPresets(d.string());
    ASSERT_EQ(Presets.size(), 3u);
    EXPECT_EQ(Presets[2].Name, "Added");
}
