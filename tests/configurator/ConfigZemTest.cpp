/*
 * Tests the CONFIG.ZEM writer: the setting and choice tables, Seconds1980, TConfigZEM::Records,
 * which lays out 16-byte little-endian records, and WriteTo, which keeps the foreign records of an
 * existing file and replaces the rest. It also tests KeptRecords and KeptRecordReader, which pick
 * those foreign records out of whole or piecewise input, and DriveRootConfigFile. Parse decodes
 * the output back into Rec fields so the tests can check each field, and FactoryConfig fixes the
 * first factory preset and a 2020 clock time so that the expected bytes stay constant.
 */
#include "configurator/ConfigZem.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "configurator/Presets.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace dz;

namespace {

// One decoded record: device id at offset 0, value at 2, two masks at 4 and 6, type at 11, time at
// 12; reservedZero holds when bytes 8 to 10 are all zero.
struct Rec {
    uint16_t param, value, maskA, maskB;
    uint8_t type;
    uint32_t when;
    bool reservedZero;
};

std::vector<Rec> Parse(const std::string& bytes) {
    // A trailing partial block fails this check and is then skipped by the loop below.
    EXPECT_EQ(bytes.size() % 16, 0u);
    auto u8 = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    // Little-endian: the low byte comes first, so the bytes 01 01 read as 0x0101.
    auto u16 = [&](size_t i) { return static_cast<uint16_t>(u8(i) | u8(i + 1) << 8); };
    auto u32 = [&](size_t i) {
        return static_cast<uint32_t>(u16(i) | static_cast<uint32_t>(u16(i + 2)) << 16);
    };
    std::vector<Rec> recs;
    for (size_t i = 0; i + 16 <= bytes.size(); i += 16)
        recs.push_back({u16(i), u16(i + 2), u16(i + 4), u16(i + 6), u8(i + 11), u32(i + 12),
                        u8(i + 8) == 0 && u8(i + 9) == 0 && u8(i + 10) == 0});
    return recs;
}

TConfigZEM FactoryConfig() {
    TConfigZEM cfg;
    cfg.Values = FactoryPresets()[0].Values;
    cfg.Time = EncodeDateTime(2020, 1, 1, 0, 0, 0, 0);
    return cfg;
}

// Type 0xA0 is none of 0x40, 0x10, 0x20 or 0x90, the types Records writes, so WriteTo keeps such a
// block.
std::string ForeignRecord(char fill) {
    std::string r(16, fill);
    r[11] = static_cast<char>(0xA0);
    return r;
}

} // namespace

TEST(SettingTables, ShapeAndDuplicatesAsTheDeviceKnowsThem) {
    // Index 0 belongs to neither kind; the other 27 settings are split 7 device, 20 internal.
    EXPECT_EQ(SettingDefs.size(), 28u);
    EXPECT_EQ(ChoiceDefs.size(), 59u);
    EXPECT_EQ(PageDefs.size(), 5u);
    std::set<int> device, internal;
    for (int k = 0; k < SettingCount; ++k) {
        if (SettingKind(k) == KindDevice) device.insert(k);
        if (SettingKind(k) == KindInternal) internal.insert(k);
    }
    EXPECT_EQ(device, (std::set<int>{1, 2, 4, 5, 6, 7, 25}));
    EXPECT_EQ(internal,
              (std::set<int>{3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27}));
    // Two indices share a key and two share a device id; the tables keep both duplicates.
    EXPECT_STREQ(SettingDefs[8].Key, "eLogMitMax");
    EXPECT_STREQ(SettingDefs[13].Key, "eLogMitMax");
    EXPECT_EQ(SettingDefs[8].DeviceID, SettingDefs[15].DeviceID);
    EXPECT_EQ(ChoiceCountOf(11), 8);
    EXPECT_EQ(ChoiceDefs[ChoiceIndexOf(3, 1)].Value, 64); // "-"
    EXPECT_EQ(ChoicePositionOfValue(25, 2), 1);           // "mittel"
    // A value that is not among setting 25's choices has no position, which is -1.
    EXPECT_EQ(ChoicePositionOfValue(25, 1), -1);
    // Every choice belongs to a setting that offers choices.
    for (const TChoiceDef& c : ChoiceDefs) EXPECT_EQ(SettingDefs[c.Setting].Size, 1) << c.Key;
}

// Whole seconds since 1980-01-01 00:00:00; earlier times, the day-count epoch 0 and negative
// values give 0. Half seconds round to even: 0.5 s gives 0 and 1.5 s gives 2.
TEST(Seconds1980, KnownMomentsAndLimits) {
    struct Case {
        TDateTime t;
        uint32_t seconds;
    } cases[] = {
        {EncodeDateTime(1980, 1, 1, 0, 0, 1, 0), 1},
        {EncodeDateTime(1980, 1, 2, 0, 0, 0, 0), 86400},
        {EncodeDateTime(1980, 1, 1, 0, 0, 0, 0), 0},
        {EncodeDateTime(1979, 12, 31, 23, 59, 59, 0), 0},
        {0.0, 0},
        {-5.5, 0},
        {EncodeDateTime(2020, 1, 1, 0, 0, 0, 0), 1262304000},
        {EncodeDateTime(1980, 1, 1, 0, 0, 0, 500), 0}, // half a second: to the even neighbour
        {EncodeDateTime(1980, 1, 1, 0, 0, 1, 500), 2},
        {EncodeDateTime(2116, 2, 7, 6, 28, 15, 0), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(Seconds1980(c.t), c.seconds) << c.t;
    // One second later than 0xFFFFFFFF no longer fits 32 bits and is refused instead of wrapping
    // around.
    EXPECT_THROW(Seconds1980(EncodeDateTime(2116, 2, 7, 6, 28, 16, 0)), EOperationRefused);
    EXPECT_THROW(Seconds1980(EncodeDateTime(9999, 12, 31, 0, 0, 0, 0)), EOperationRefused);
}

TEST(ConfigZem, FactoryPresetGivesEightRecordsByteForByte) {
    // Without hidden settings: the seven device settings plus the clock record.
    std::string bytes = FactoryConfig().Records("", false);
    ASSERT_EQ(bytes.size(), 8u * 16);
    std::vector<Rec> r = Parse(bytes);
    // Ids follow the index order of settings 1, 2, 4, 5, 6, 7 and 25, not sorted by id.
    const uint16_t params[] = {0x0101, 0x0106, 0x0100, 0x0118, 0x0102, 0x0104, 0x0119};
    const uint16_t values[] = {0, 0, 3, 2, 1, 1, 2};
    const uint16_t masks[] = {0x0001, 0x0001, 0x00FF, 0x0003, 0x0001, 0x00FF, 0x0003};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(r[i].param, params[i]);
        EXPECT_EQ(r[i].value, values[i]);
        EXPECT_EQ(r[i].maskA, masks[i]);
        EXPECT_EQ(r[i].maskB, masks[i]);
        EXPECT_EQ(r[i].type, 0x40);
        EXPECT_EQ(r[i].when, 0xFFFFFFFFu);
        EXPECT_TRUE(r[i].reservedZero);
    }
    // The clock record: seconds in bytes 0-3, zeros, type $90, FE FF FF FF.
    EXPECT_EQ(bytes.substr(112),
              std::string("\x00\x3B\x3D\x4B\x00\x00\x00\x00\x00\x00\x00\x90\xFE\xFF\xFF\xFF", 16));
    // The clock bytes 00 3B 3D 4B read little-endian as this number, Seconds1980 of 2020-01-01.
    EXPECT_EQ(1262304000u, 0x4B3D3B00u);
    // The first setting record exactly.
    EXPECT_EQ(bytes.substr(0, 16),
              std::string("\x01\x01\x00\x00\x01\x00\x01\x00\x00\x00\x00\x40\xFF\xFF\xFF\xFF", 16));
}

TEST(ConfigZem, NegativeValuesAndZeroMasksWriteNothing) {
    TConfigZEM cfg = FactoryConfig();
    // A negative value suppresses its record, and so does setting 0's zero mask, whatever its
    // value.
    cfg.Values[5] = -1;
    cfg.Values[0] = 7; // the placeholder has mask 0
    std::vector<Rec> r = Parse(cfg.Records("", false));
    ASSERT_EQ(r.size(), 7u);
    // 0x0118 is the id of setting 5, the one set to -1 above.
    for (const Rec& rec : r) EXPECT_NE(rec.param, 0x0118);
    std::string out;
    // WriteSettingRecord appends to out; with a negative value it appends nothing.
    WriteSettingRecord(out, 1, -5, 1, 1, 0);
    EXPECT_TRUE(out.empty());
    WriteSettingRecord(out, 0x0113, 0x12345, 0xFFFF, 0xFFFF, 7); // the low 16 bits
    // 0x12345 is cut to 0x2345.
    EXPECT_EQ(Parse(out)[0].value, 0x2345);
}

TEST(ConfigZem, SwitchOnAndOffRecords) {
    TConfigZEM cfg = FactoryConfig();
    cfg.SwitchOn = Seconds1980(EncodeDateTime(2016, 4, 9, 18, 0, 0, 0));
    cfg.SwitchOff = Seconds1980(EncodeDateTime(2016, 4, 10, 18, 0, 0, 0));
    std::vector<Rec> r = Parse(cfg.Records("", false));
    // Seven settings, the switch-on, the switch-off, two follow-ups and the clock make 12.
    ASSERT_EQ(r.size(), 7u + 5);
    const Rec& on = r[7];
    EXPECT_EQ(on.type, 0x10);
    EXPECT_EQ(on.param | on.value | on.maskA | on.maskB, 0);
    EXPECT_EQ(on.when, cfg.SwitchOn);
    EXPECT_EQ(r[8].type, 0x20);
    // The switch-off here is exactly one day after the switch-on, so this time also equals
    // SwitchOff.
    EXPECT_EQ(r[8].when, cfg.SwitchOn + 86400);
    EXPECT_EQ(r[8].param | r[8].value | r[8].maskA | r[8].maskB, 0);
    const Rec follow19 = r[9], follow22 = r[10];
    EXPECT_EQ(follow19.type, 0x40);
    EXPECT_EQ(follow19.param, 19);
    EXPECT_EQ(follow19.value, 0);
    EXPECT_EQ(follow19.maskA, 0);
    EXPECT_EQ(follow19.maskB, 2);
    EXPECT_EQ(follow19.when, cfg.SwitchOff);
    EXPECT_EQ(follow22.param, 22);
    EXPECT_EQ(follow22.maskB, 1);
    EXPECT_EQ(follow22.when, cfg.SwitchOff);
    EXPECT_EQ(r[11].type, 0x90);

    // A switch-off without a switch-on writes nothing; a switch-on alone writes one record.
    cfg.SwitchOn = 0;
    // 8 is seven settings plus the clock; with no switch-on there is no switch-off.
    EXPECT_EQ(Parse(cfg.Records("", false)).size(), 8u);
    cfg.SwitchOn = 5;
    cfg.SwitchOff = 0;
    // 9 is seven settings, the switch-on and the clock.
    EXPECT_EQ(Parse(cfg.Records("", false)).size(), 9u);
}

TEST(ConfigZem, HiddenSettingsInIndexOrderWith010ETwice) {
    TConfigZEM cfg = FactoryConfig();
    // With hidden settings every index from 1 up is written in order, so the device id shared by
    // two settings appears twice among the 27 records.
    std::vector<Rec> r = Parse(cfg.Records("", true));
    std::vector<uint16_t> params;
    for (const Rec& rec : r)
        if (rec.type == 0x40) params.push_back(rec.param);
    std::vector<uint16_t> expected;
    for (int k = 1; k < SettingCount; ++k) expected.push_back(SettingDefs[k].DeviceID);
    EXPECT_EQ(params, expected);
    EXPECT_EQ(std::count(params.begin(), params.end(), 0x010E), 2);
    EXPECT_EQ(params.size(), 27u);
}

TEST(ConfigZem, KeepsForeignRecordsOfAnExistingFile) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    std::string path = (d / "CONFIG.ZEM").string();
    TConfigZEM cfg = FactoryConfig();
    const std::string fresh = cfg.Records("", false);

    struct Case {
        const char* what;
        std::string existing;
        std::string kept;
    } cases[] = {
        {"20 bytes, first block foreign", ForeignRecord('\x11') + "abcd", ForeignRecord('\x11')},
        {"foreign records keep their order, others go",
         ForeignRecord('\x01') + fresh.substr(0, 16) + ForeignRecord('\x02') + fresh.substr(112),
         ForeignRecord('\x01') + ForeignRecord('\x02')},
        {"odd size without a whole block", std::string(15, '\xA0'), ""},
        {"empty", "", ""},
        {"an old file of ours", fresh, ""},
    };
    for (const Case& c : cases) {
        WriteFileAtomic(path, c.existing);
        cfg.WriteTo(path, false);
        // The result is the kept foreign blocks first, followed by a fresh set of records.
        EXPECT_EQ(ReadFileBytes(path), c.kept + fresh) << c.what;
    }
    // Rewriting keeps them again: they are never lost.
    WriteFileAtomic(path, ForeignRecord('\x05'));
    cfg.WriteTo(path, false);
    // The second write reads a file that already holds our records; the foreign block must survive
    // both writes.
    cfg.WriteTo(path, false);
    EXPECT_EQ(ReadFileBytes(path), ForeignRecord('\x05') + fresh);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
}

TEST(ConfigZem, LargeFileKeepsEveryForeignBlock) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    std::string path = (d / "CONFIG.ZEM").string();
    std::string existing, kept;
    // Every third block (i = 0, 3, 6, ...) gets type 0xA0, so 3334 of the 10000 blocks are kept;
    // the fill i & 0x7F stays below 0x80, so no other block has 0xA0 at offset 11.
    for (int i = 0; i < 10000; ++i) {
        std::string rec(16, static_cast<char>(i & 0x7F));
        if (i % 3 == 0) {
            rec[11] = static_cast<char>(0xA0);
            kept += rec;
        }
        existing += rec;
    }
    existing += "xyz"; // a short tail
    WriteFileAtomic(path, existing);
    TConfigZEM cfg = FactoryConfig();
    cfg.WriteTo(path, false);
    EXPECT_EQ(ReadFileBytes(path), kept + cfg.Records("", false));
    // KeptRecords on the whole buffer agrees with what WriteTo kept.
    EXPECT_EQ(KeptRecords(existing), kept);
}

TEST(ConfigZem, RecordsSplitBetweenPiecesAreKeptOnceComplete) {
    std::string existing;
    // Blocks with i divisible by 3 are foreign: 0, 3, ..., 39 make the 14 blocks checked at the
    // end.
    for (int i = 0; i < 40; ++i)
        existing += i % 3 ? std::string(16, static_cast<char>(i)) : ForeignRecord(static_cast<char>(i));
    existing += "tail";
    // Piece sizes below, at and just above 16, and the whole buffer, make blocks begin and end in
    // the middle of a piece.
    for (size_t piece :
         {size_t(1), size_t(5), size_t(15), size_t(16), size_t(17), size_t(33), existing.size()}) {
        KeptRecordReader reader;
        for (size_t pos = 0; pos < existing.size(); pos += piece) {
            reader.Add(std::string_view(existing).substr(pos, piece));
            // An empty piece between reads must not change the reader's place in the block it is
            // filling.
            reader.Add({}); // a read that gives nothing
        }
        EXPECT_EQ(reader.Kept(), KeptRecords(existing)) << piece;
    }
    EXPECT_EQ(KeptRecords(existing).size(), 14u * 16);
}

TEST(ConfigZem, RefusedTimesLeaveTheOldFileUntouched) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    std::string path = (d / "CONFIG.ZEM").string();
    WriteFileAtomic(path, "old content");
    TConfigZEM cfg = FactoryConfig();
    // 2200 is later than the last time Seconds1980 accepts, so the write is refused and the old
    // content stays.
    cfg.Time = EncodeDateTime(2200, 1, 1, 0, 0, 0, 0);
    EXPECT_THROW(cfg.WriteTo(path, false), EOperationRefused);
    EXPECT_EQ(ReadFileBytes(path), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
}

TEST(ConfigZem, UnwritableTargetThrowsAndKeepsTheFolderClean) {
    test::TempDir tmp;
    const fs::path& d = tmp.path();
    fs::create_directories(d / "CONFIG.ZEM"); // a folder where the file should be
    TConfigZEM cfg = FactoryConfig();
    EXPECT_THROW(cfg.WriteTo((d / "CONFIG.ZEM").string(), false), EInOutError);
    // A missing parent folder fails the same way, and neither attempt leaves anything in the
    // folder.
    EXPECT_THROW(cfg.WriteTo((d / "missing" / "CONFIG.ZEM").string(), false), EInOutError);
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
}

TEST(ConfigZem, DriveRootIsTheMountPointOfTheProgram) {
    // /dev/shm is a file system of its own on most machines: a program below it has its
    // configuration file at /dev/shm/CONFIG.ZEM.
    struct stat a {
    }, b{};
    if (::stat("/dev/shm", &a) != 0 || ::stat("/dev", &b) != 0 || a.st_dev == b.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "/dev/shm is no separate writable file system here";
    fs::path root = "/dev/shm";
    // Only the program's folders are created, named by the process id so that parallel runs do not
    // collide; the program file itself need not exist.
    fs::path prog = root / ("diridez-" + std::to_string(::getpid())) / "bin" / "diridez";
    fs::create_directories(prog.parent_path());
    std::string config = (root / "CONFIG.ZEM").string();
    bool existed = fs::exists(config);
    // With no CONFIG.ZEM at the mount root the result is empty, so the test creates one and
    // removes it afterwards only if it made it.
    if (!existed) {
        EXPECT_EQ(DriveRootConfigFile(prog.string()), "");
        WriteFileAtomic(config, "");
    }
    EXPECT_EQ(DriveRootConfigFile(prog.string()), config);
    if (!existed) fs::remove(config);
    fs::remove_all(prog.parent_path().parent_path());
    // Empty and relative program paths give no file.
    EXPECT_EQ(DriveRootConfigFile(""), "");
    EXPECT_EQ(DriveRootConfigFile("relative/prog"), "");
}
