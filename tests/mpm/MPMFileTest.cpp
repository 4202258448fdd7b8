// The MPM file reader: header and data lines, point counts, failures, unit grouping, conversions.
#include "mpm/MPMFile.h"
#include "base/Errors.h"
#include "recording/FileKinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace dz {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Parses the text as if it came from a file of that name, because the extension can set the point
// count. Any error is left to the caller.
TMPDataSets Read(std::string_view text, std::string_view name = "m.9PM") {
    TMPDataSets sets;
    ReadMPM(text, name, sets);
    return sets;
}

// Returns the EFileFormatError message, or "(no error)". Any other exception type passes through
// and fails the test.
std::string ErrorOf(std::string_view text, std::string_view name = "m.9PM") {
    TMPDataSets sets;
    try {
        ReadMPM(text, name, sets);
    } catch (const EFileFormatError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(MPMFile, RecognisedByTheExtensionAlone) {
    for (const char* yes : {"a.4PM", "a.6pm", "dir.x/a.9PM", "a.4Pm", "a.XPMZ"})
        EXPECT_TRUE(IsMultiPointFileName(yes)) << yes;
    for (const char* no : {"a.PM", "a.10PM", "a.txt", "a4PM", "a.4P", ""})
        EXPECT_FALSE(IsMultiPointFileName(no)) << no;
}

TEST(MPMFile, HeaderGivesNamesUnitsAndThresholds) {
    // The first header field holds one unit letter per data set, the second field is skipped, and
    // names follow, each ended by ';'. In data lines two fields come first, then one value per
    // set; "1,5" and "4e1" read as 1.5 and 40.
    const std::string text = "BE;x;Name1;Name2;\r\n0;0;1,5;2\r\n0;0;3;4e1\r\n";
    TMPDataSets sets = Read(text);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Name, "Name1 [nT]");
    EXPECT_EQ(sets[0]->UnitCode, 'B');
    EXPECT_EQ(sets[0]->Thresholds, (std::array<double, 3>{20, 100, 500}));
    EXPECT_EQ(sets[1]->Name, "Name2 [V/m]");
    EXPECT_EQ(sets[1]->UnitCode, 'E');
    EXPECT_EQ(sets[1]->Thresholds, (std::array<double, 3>{0.3, 1.5, 10}));
    EXPECT_EQ(sets[0]->Values[0], 1.5);
    EXPECT_EQ(sets[0]->Values[1], 3);
    EXPECT_EQ(sets[1]->Values[0], 2);
    EXPECT_EQ(sets[1]->Values[1], 40);
    EXPECT_EQ(sets[0]->PointCount, 2);

    // The point count comes from the extension for .4PM and .6PM only.
    for (auto [name, count] :
         {std::pair{"m.9PM", 2}, {"m.4PM", 4}, {"m.4pm", 4}, {"m.6PM", 6}, {"m.5PMX", 2}}) {
        TMPDataSets s = Read(text, name);
        EXPECT_EQ(s[1]->PointCount, count) << name;
        EXPECT_EQ(s[1]->Values[2], 0) << name;
        EXPECT_EQ(s[1]->Values[3], 0) << name;
    }

    // Without the trailing ';' the last name is the ignored last field; a lone LF ends lines too.
    TMPDataSets one = Read("BE;x;Name1;Name2\n0;0;1;2\n");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->Name, "Name1 [nT]");
}

TEST(MPMFile, ShortUnitFieldGivesBlankUnits) {
    // One unit letter serves three names, so the sets after the first get the unit ' ', the name
    // suffix "[]" and zero thresholds.
    TMPDataSets sets = Read("B;x;Name1;Name2;Name3;\r\n0;0;1;2;3\r\n");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[2]->Name, "Name3 []");
    EXPECT_EQ(sets[2]->UnitCode, ' ');
    EXPECT_EQ(sets[2]->Thresholds, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(sets[2]->Values[0], 3);
}

TEST(MPMFile, QuotedFieldsAndBlanksFollowTheSplitRule) {
    // A doubled quote inside a quoted field stands for one quote, so the name reads Room "A".
    TMPDataSets sets = Read("\"BE\";x;\"Room \"\"A\"\"\";\"B\";\r\n0;0;\"7,5\";8\r\n");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Name, "Room \"A\" [nT]");
    EXPECT_EQ(sets[0]->Values[0], 7.5);
    // A blank splits a field: "Name 1" is two names.
    EXPECT_EQ(Read("BBB;x;Name 1;\r\n0;0;1;2\r\n").size(), 2u);
}

TEST(MPMFile, ValueFieldsReadLikeTheDevice) {
    struct Case {
        const char* field;
        double value;
    };
    // A field counts only if all of it is one number, with either comma or dot as decimal mark.
    // Thousands separators, trailing junk, hex, inf, nan and results out of range all give 0.
    for (const Case& c :
         {Case{"1,5", 1.5}, Case{"1.5", 1.5},  Case{"1,234.5", 0}, Case{"abc", 0},       Case{"", 0},
          Case{"-2", -2},   Case{"+3", 3},     Case{"1e3", 1000},  Case{"2,5E-1", 0.25}, Case{"5.", 5},
          Case{",5", 0.5},  Case{"1e", 0},     Case{"1e+", 0},     Case{"12x", 0},       Case{"--1", 0},
          Case{"1e999", 0}, Case{"-1e999", 0}, Case{"1e-999", 0},  Case{"inf", 0},       Case{"nan", 0},
          Case{"0x10", 0},  Case{".", 0},      Case{"-", 0}})
        EXPECT_EQ(ReadMPMValue(c.field), c.value) << c.field;
    // A field may be long: a megabyte of leading zeros is still the number.
    EXPECT_EQ(ReadMPMValue(std::string(1 << 20, '0') + "2,5"), 2.5);
    // A leading sign and an exponent still work after the zeros: -2.5e1 is -25.
    EXPECT_EQ(ReadMPMValue("-" + std::string(1 << 20, '0') + "2.5e1"), -25);
}

TEST(MPMFile, UnitGroupingBringsTheFirstUnitToTheFront) {
    // From "BEFB", the two B sets s0 and s3 come first, then s2 (F) and s1 (E).
    TMPDataSets sets = Read("BEFB;x;s0;s1;s2;s3;\r\n0;0;0;1;2;3\r\n");
    ASSERT_EQ(sets.size(), 4u);
    std::string order;
    for (const auto& s : sets) order += s->Name.substr(0, 2) + s->UnitCode + " ";
    EXPECT_EQ(order, "s0B s3B s2F s1E ");
}

TEST(MPMFile, PointLimits) {
    const std::string header = "B;x;a;\r\n";
    std::string ten = header;
    // Ten data lines are accepted; an eleventh gives "to many points".
    for (int i = 0; i < 10; ++i) ten += "0;0;" + std::to_string(i) + "\r\n";
    TMPDataSets sets = Read(ten);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->PointCount, 10);
    EXPECT_EQ(sets[0]->Values[9], 9);

    EXPECT_EQ(ErrorOf(ten + "0;0;10\r\n"), "to many points");
    // A header with no data line, with no line end, or followed only by empty lines has too few
    // points.
    EXPECT_EQ(ErrorOf(header), "not enought points");
    EXPECT_EQ(ErrorOf("B;x;a;"), "not enought points");
    EXPECT_EQ(ErrorOf(header + "\r\n\r\n"), "not enought points");
}

TEST(MPMFile, BadHeaders) {
    // A header with fewer than three fields gives "Bad Header " followed by the line.
    EXPECT_EQ(ErrorOf("B;x\r\n0;0;1\r\n"), "Bad Header B;x");
    EXPECT_EQ(ErrorOf(""), "Bad Header ");
    EXPECT_EQ(ErrorOf("\r\n0;0;1\r\n"), "Bad Header ");
    // A megabyte without separators: the message carries the start of the line only.
    const std::string big(1 << 20, 'A');
    // The message keeps only the start of a long line, staying under 300 characters.
    const std::string msg = ErrorOf(big + "\r\n1;2;3\r\n");
    EXPECT_THAT(msg, StartsWith("Bad Header AAAA"));
    EXPECT_LT(msg.size(), 300u);
    // A megabyte of separators would be half a million quantities.
    EXPECT_THAT(ErrorOf("B;x;" + std::string(1 << 20, ';') + "\r\n"),
                StartsWith("Bad Header (more than 128"));
    // 128 quantities are fine.
    std::string header128 = "B;x;";
    // Exactly 128 names are accepted, and the last set's first value is 127.
    for (int i = 0; i < 128; ++i) header128 += "n" + std::to_string(i) + ";";
    std::string line128 = "0;0";
    for (int i = 0; i < 128; ++i) line128 += ";" + std::to_string(i);
    TMPDataSets sets = Read(header128 + "\r\n" + line128 + "\r\n");
    ASSERT_EQ(sets.size(), 128u);
    EXPECT_EQ(sets[127]->Values[0], 127);
    // One more is one too many; without the last separator the last name is the ignored field.
    EXPECT_THAT(ErrorOf(header128 + "n128;\r\n" + line128 + ";128\r\n"),
                StartsWith("Bad Header (more than 128"));
    // Without a ';' after "n128" that name is the ignored last field, so this header still has 128
    // sets.
    EXPECT_EQ(Read(header128 + "n128\r\n" + line128 + "\r\n").size(), 128u);
}

TEST(MPMFile, DataLinesReadOnlyTheColumnsTheHeaderHas) {
    // Whatever follows the header's columns is ignored, however much of it there is.
    const std::string tail(1 << 20, ';');
    // A megabyte of separators after the header's columns is ignored. So is an unclosed quote
    // after "4 ", because the blank ends the field before it.
    TMPDataSets sets = Read("BE;x;a;b;\r\n0;0;1;2;" + tail + "\r\n0;0;3;4 \"" + tail + "\r\n");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Values[1], 3);
    EXPECT_EQ(sets[1]->Values[1], 4);
    EXPECT_EQ(sets[1]->PointCount, 2);
    // A header without data sets needs no column of its lines.
    EXPECT_TRUE(Read("B;x;\r\n" + tail + "\r\n").empty());
}

TEST(MPMFile, DataLineWithTooFewFieldsIsRefusedClearly) {
    TMPDataSets sets;
    try {
        ReadMPM("BE;x;a;b;\r\n0;0;1;2\r\n0;0;3\r\n", "m.9PM", sets);
        FAIL() << "no error";
    } catch (const EFileFormatError& e) {
        EXPECT_EQ(std::string(e.what()), "Too few values in line 3 (4 fields needed, 3 found)");
    }
    // The data sets read so far stay.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Values[0], 1);
    EXPECT_EQ(sets[0]->PointCount, 0);

    EXPECT_THAT(ErrorOf("BE;x;a;b;\r\n0;0;1;2\r\n\r\n0;0;1;2\r\n"), HasSubstr("line 3"));
}

TEST(MPMFile, TrailingEmptyLinesEndTheFile) {
    // Empty lines, blank-only lines and the final \x1a byte after the data are not read as points.
    TMPDataSets sets = Read("B;x;a;\r\n0;0;1\r\n0;0;2\r\n\r\n  \r\n\x1a");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->PointCount, 2);
}

TEST(MPMFile, HeaderWithoutDataSetsLoadsNothing) {
    // A header with no names gives no sets, and the data line "1" is not checked.
    TMPDataSets sets = Read("B;x;\r\n1\r\n");
    EXPECT_TRUE(sets.empty());
}

TEST(MPMFile, BinaryBytesNeverCrash) {
    std::string junk;
    // The bytes come from a fixed formula, so the input is the same on every run; several prefix
    // lengths are tried.
    for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 7919) % 256);
    for (size_t cut : {size_t(0), size_t(1), size_t(17), size_t(500), junk.size()}) {
        TMPDataSets sets;
        try {
            // Only EFileFormatError is caught; any other exception escapes and fails the test.
            ReadMPM(std::string_view(junk).substr(0, cut), "j.9PM", sets);
        } catch (const EFileFormatError&) {
        }
        // Whatever was read stays usable: a bounded number of whole data sets.
        EXPECT_LE(sets.size(), size_t(MaxMPDataSets)) << cut;
        for (const auto& ds : sets) {
            ASSERT_NE(ds, nullptr) << cut;
            EXPECT_GE(ds->PointCount, 0) << cut;
            EXPECT_LE(ds->PointCount, TMPDataSet::MaxPoints) << cut;
        }
    }
}

TEST(MPMFile, LoadFromDisk) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("room.6PM").toStdString();
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("B;x;Flux;\r\n0;0;12,5\r\n", f);
        std::fclose(f);
    }
    TMPDataSets sets;
    // The .6PM name gives six points, and "12,5" reads as 12.5.
    EXPECT_TRUE(LoadMPMFile(path, sets));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->PointCount, 6);
    EXPECT_EQ(sets[0]->Values[0], 12.5);

    // A non-MPM name gives false without an error, even though the file does not exist. A missing
    // .4PM file throws EInOutError instead.
    EXPECT_FALSE(LoadMPMFile(dir.filePath("room.txt").toStdString(), sets));
    EXPECT_THROW(LoadMPMFile(dir.filePath("missing.4PM").toStdString(), sets), EInOutError);
}

TEST(MPMFile, MagneticUnitSwitchRenamesAndScales) {
    // Units B, B and E: the first two sets are magnetic and the third is electric.
    TMPDataSets sets = Read("BBE;x;Name1;Other;E;\r\n0;0;250;7;3\r\n");
    sets[1]->Name = "no unit"; // data sets made from channels carry no unit in the name
    SwitchMagneticUnit(sets, true);
    EXPECT_EQ(sets[0]->Name, "Name1 [mG]");
    EXPECT_EQ(sets[0]->UnitCode, 'b');
    // nT to mG divides by 100: 250 becomes 2.5, and the first threshold, 20, becomes 0.2.
    // Threshold counts from 1.
    EXPECT_DOUBLE_EQ(sets[0]->Values[0], 2.5);
    EXPECT_DOUBLE_EQ(sets[0]->Threshold(1), 0.2);
    // A name without a "[nT]" part stays as it is, but the unit code still changes.
    EXPECT_EQ(sets[1]->Name, "no unit");
    EXPECT_EQ(sets[1]->UnitCode, 'b');
    EXPECT_EQ(sets[2]->Values[0], 3); // V/m untouched
    // Switching back restores the name "[nT]", the code 'B', 250, and the third threshold, 500.
    SwitchMagneticUnit(sets, false);
    EXPECT_EQ(sets[0]->Name, "Name1 [nT]");
    EXPECT_EQ(sets[0]->UnitCode, 'B');
    EXPECT_DOUBLE_EQ(sets[0]->Values[0], 250);
    EXPECT_DOUBLE_EQ(sets[0]->Threshold(3), 500);
}

TEST(MPMFile, HFConversionTurnsVoltagesIntoPowerDensity) {
    TMPDataSets sets = Read("UB;x;Name1;Flux;\r\n0;0;1000;5\r\n");
    EXPECT_EQ(sets[0]->Name, "Name1 [mV]");
    // The return value is the number of sets converted: only the U set. Its 1000 times 0.01 gives
    // 10, and its thresholds become 0.1, 10 and 1000, while Flux stays at 5.
    EXPECT_EQ(ConvertHFDataSets(sets, 0.01), 1);
    EXPECT_EQ(sets[0]->Name, "HF uW/m^2");
    EXPECT_EQ(sets[0]->UnitCode, 'P');
    EXPECT_DOUBLE_EQ(sets[0]->Values[0], 10);
    EXPECT_EQ(sets[0]->Thresholds, (std::array<double, 3>{0.1, 10, 1000}));
    EXPECT_EQ(sets[1]->Values[0], 5);
}

} // namespace
} // namespace dz
