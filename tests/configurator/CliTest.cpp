/*
 * Runs the tool's "config" and "presets" commands through test::RunCliCaptured and checks the JSON
 * or the CONFIG.ZEM bytes they produce. Each run goes through RunTool, which keeps the test's
 * language, because --lang changes shared state. The ConfigCli fixture builds the common config
 * arguments with a fixed --time so the clock record is the same on every run, and SettingRecord
 * builds the expected 16-byte record with WriteSettingRecord. The tests cover the preset listing,
 * the default factory preset, --preset with --set and switch times, hidden settings fed by an
 * internal preset file, and refusals that must leave no file behind.
 */
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "configurator/Presets.h"
#include "support/CliRun.h"
#include "support/LanguageScope.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using namespace dz;

namespace {

using Result = test::CliResult;

// The tool sets the program's language (--lang); the test's language is kept.
Result RunTool(const QStringList& args) {
    test::LanguageScope keep(LanguageIndex());
    return test::RunCliCaptured(args);
}

class ConfigCli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.valid());
        dir = tmp.path();
        target = QString::fromStdString((dir / "CONFIG.ZEM").string());
    }
    // --dir is the folder the preset files are read from, and --time fixes the moment stored in
    // the clock record, so the expected bytes do not depend on the current time.
    QStringList Config(const QStringList& more) {
        return QStringList{"config",
                           "-o",
                           target,
                           "--dir",
                           QString::fromStdString(dir.string()),
                           "--time",
                           "2020-01-01 00:00:00"} +
               more;
    }
    // Reads the written target whole, as raw bytes.
    std::string Bytes() { return ReadFileBytes(target.toStdString()); }
    // The 16-byte record of setting k as the device receives it.
    static std::string SettingRecord(int k, uint16_t v, uint32_t when = 0xFFFFFFFF) {
        std::string r;
        // Both mask words are the setting's Mask and the time defaults to 0xFFFFFFFF, matching the
        // setting records the writer produces.
        WriteSettingRecord(r, SettingDefs[k].DeviceID, v, SettingDefs[k].Mask, SettingDefs[k].Mask, when);
        return r;
    }
    test::TempDir tmp;
    fs::path dir;
    QString target;
};

} // namespace

TEST_F(ConfigCli, PresetsListsWhatTheConfiguratorLoads) {
    // A preset file in the --dir folder; the listing must name it and add its one internal preset
    // after the two factory ones.
    WriteFileAtomic((dir / "VADidi.set").string(), "NAME=Mine,PAGE=intern,ID1=1,ID2=2,eLog3d=elf\r\n");
    Result r = RunTool({"presets", "--dir", QString::fromStdString(dir.string()), "--lang", "de"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["file"], (dir / "VADidi.set").string());
    ASSERT_EQ(j["presets"].size(), 3u);
    // With --lang de, the factory preset names and lines come out in German.
    EXPECT_EQ(j["presets"][0]["name"], "Werkseinstellung nT");
    EXPECT_EQ(j["presets"][0]["line"],
              "\"NAME=Werkseinstellung nT\",PAGE=gereinst,ID1=0,ID2=0,eMesMagFlussd=nT,eErgLEDModus=aktive,"
              "eHochpass=mix,eAPO=6015,eHolster=mit,eErgLogwann=mit,eGefMesgAulz281=mittel");
    EXPECT_EQ(j["presets"][1]["values"][1], 1);
    EXPECT_EQ(j["presets"][2]["kind"], "intern");
    // The internal preset lists 20 settings, as many as there are settings of the internal kind.
    EXPECT_EQ(j["presets"][2]["settings"].size(), 20u);
    EXPECT_EQ(j["presets"][2]["values"][9], 1);

    // A folder that does not exist fails with status 1, like the argument errors below.
    EXPECT_EQ(RunTool({"presets", "--dir", "/nonexistent-folder"}).status, 1);
}

TEST_F(ConfigCli, FirstFactoryPresetByDefault) {
    // Fifteen 0xA0 bytes and an "x" make one whole block whose type byte, at offset 11, is 0xA0;
    // such a block is expected to be kept ahead of the new records.
    WriteFileAtomic(target.toStdString(), std::string(15, '\xA0') + "x"); // one foreign block
    Result r = RunTool(Config({}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = std::string(15, '\xA0') + "x";
    // The seven device settings in the order the file holds them, with the first factory preset's
    // values.
    const int order[] = {1, 2, 4, 5, 6, 7, 25};
    const uint16_t values[] = {0, 0, 3, 2, 1, 1, 2};
    for (int i = 0; i < 7; ++i) expected += SettingRecord(order[i], values[i]);
    // The clock record: its first four bytes are 1262304000 little-endian, the seconds from 1980
    // to the --time given in Config.
    expected += std::string("\x00\x3B\x3D\x4B\x00\x00\x00\x00\x00\x00\x00\x90\xFE\xFF\xFF\xFF", 16);
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(ConfigCli, PresetSetAndSwitchTimes) {
    Result r = RunTool(Config({"--preset", "Factory Setting mG", "--set", "eAPO=off", "--set", "eHochpass=16",
                               "--switch-on", "1980-01-02 00:00:00", "--switch-off", "36h"}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string b = Bytes();
    // Seven settings, a switch-on, a switch-off, two records that follow the switch-off, and the
    // clock make 12 records.
    ASSERT_EQ(b.size(), 16u * 12);
    EXPECT_EQ(b.substr(0, 16), SettingRecord(1, 1));
    EXPECT_EQ(b.substr(32, 16), SettingRecord(4, 1));
    EXPECT_EQ(b.substr(48, 16), SettingRecord(5, 0));
    // Record 7 is the switch-on, of type 0x10, one day after 1980-01-01.
    EXPECT_EQ(static_cast<uint8_t>(b[7 * 16 + 11]), 0x10);
    EXPECT_EQ(b.substr(7 * 16 + 12, 4), std::string("\x80\x51\x01\x00", 4)); // 86400
    // 36h counts from the switch-on: 86400 + 36 × 3600 = 216000.
    EXPECT_EQ(b.substr(8 * 16 + 12, 4), std::string("\xC0\x4B\x03\x00", 4)); // 216000
    std::string follow;
    // The two follow-up records carry the switch-off time instead of the 0xFFFFFFFF used by
    // ordinary settings.
    WriteSettingRecord(follow, 19, 0, 0, 2, 216000);
    WriteSettingRecord(follow, 22, 0, 0, 1, 216000);
    EXPECT_EQ(b.substr(9 * 16, 32), follow);
}

TEST_F(ConfigCli, HiddenSettingsAndInternalPresets) {
    // An internal preset in DIRidez.ini; with --hidden every setting from index 1 up is written,
    // 27 records plus the clock make 28.
    WriteFileAtomic((dir / "DIRidez.ini").string(),
                    "NAME=i,PAGE=intern,ID1=1,ID2=1,eLog3d=elf,etemp275=300\r\n");
    Result r = RunTool(Config({"--hidden", "--set", "elog278=-1"}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string b = Bytes();
    ASSERT_EQ(b.size(), 16u * 28);
    EXPECT_EQ(b.substr(8 * 16, 16), SettingRecord(9, 1));
    // Hidden settings that no --set changes take their value from the internal preset, here the
    // 300 from the file.
    EXPECT_EQ(b.substr(19 * 16, 16), SettingRecord(20, 300));
    EXPECT_EQ(b.substr(22 * 16, 16), SettingRecord(23, 0)); // a spin edit at -1 leaves 0
}

TEST_F(ConfigCli, RefusalsAndUsageErrors) {
    // Status 1 marks arguments refused before anything is written; status 2 marks times too late
    // for the 32-bit seconds the records hold.
    struct Case {
        QStringList args;
        int status;
    } cases[] = {
        {{"--set", "eLog3d=elf"}, 1}, // hidden setting without --hidden
        {{"--set", "eNothing=1"}, 1},
        {{"--set", "eAPO=7"}, 1}, // not among the choices
        {{"--set", "eAPO"}, 1},
        {{"--preset", "nobody"}, 1},
        {{"--switch-off", "24h"}, 1}, // needs a switch-on
        {{"--switch-on", "tomorrow"}, 1},
        {{"--switch-on", "2200-01-01 00:00:00"}, 2},
        {{"--time", "2116-02-07 06:28:16"}, 2},
    };
    for (const Case& c : cases) {
        // The target is removed first, so each case proves that a failed run creates no file at
        // all.
        fs::remove(target.toStdString());
        Result r = RunTool(Config(c.args));
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << ": " << r.err;
        EXPECT_FALSE(fs::exists(target.toStdString())) << c.args.join(' ').toStdString();
    }
    // Without -o there is nowhere to write, which is a usage error.
    EXPECT_EQ(RunTool({"config", "--dir", QString::fromStdString(dir.string())}).status, 1); // no -o
}
