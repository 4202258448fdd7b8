/*
 * Holds the device's settings, their choices and the pages that group them as constant tables, and
 * writes set values as fixed-layout binary records of a settings file. TConfigZEM::Records lays
 * out the kept RecForeign records first, then one record per set value, optional switch-on and
 * switch-off records, and a closing clock record. WriteTo gathers the kept records from the
 * existing file, builds the bytes and writes them through AtomicFile. Seconds1980 turns a
 * TDateTime into the device's second count and refuses times beyond its range. DriveRootConfigFile
 * looks for CONFIG.ZEM at the top of the file system the program lies on.
 */
#include "configurator/ConfigZem.h"

#include "base/AtomicFile.h"
#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace dz {

// Settings without a text of their own are labelled with the first row's text (and, on the hidden
// page, their number), as the configurator has always shown them.
constexpr text::Id kUnlabelled = text::FileMenu;

// clang-format off
const std::array<TSettingDef, SettingCount> SettingDefs{{
    {kUnlabelled,                          "eNix",            0x0000, 0x0000, 0, 0, 0},
    {text::MagneticFluxDensity,            "eMesMagFlussd",   0x0101, 0x0001, 1, 1, 1},
    {text::LedFrequencyIndication,         "eErgLEDModus",    0x0106, 0x0001, 2, 1, 1},
    {text::ThousandsSymbol,                "eErgTausend",     0x0105, 0x007F, 4, 1, 1},
    {text::HighPassFilterHint,             "eHochpass",       0x0100, 0x00FF, 2, 1, 1},
    {text::AutoPowerOff,                   "eAPO",            0x0118, 0x0003, 3, 1, 1},
    {text::HolsterHint,                    "eHolster",        0x0102, 0x0001, 3, 1, 1},
    {text::PowerSwitch,                    "eErgLogwann",     0x0104, 0x00FF, 3, 1, 1},
    {text::ValueChoice,                    "eLogMitMax",      0x010E, 0x00FF, 4, 1, 1},
    {text::Log,                            "eLog3d",          0x010A, 0x00FF, 4, 1, 1},
    {text::Isotropic,                      "eLogIso",         0x0112, 0x00FF, 4, 1, 1},
    {text::ExternalInput,                  "eMesExtIn",       0x010B, 0x00FF, 4, 1, 1},
    {text::SelectHfUnit,                   "eMesHFAnz",       0x010C, 0x00FF, 4, 1, 1},
    {text::Log,                            "eLogMitMax",      0x0108, 0x00FF, 4, 1, 1},
    {text::LoadMode,                       "eLaden",          0x010D, 0x00FF, 4, 1, 1},
    {text::ValueChoice,                    "eXYZsbew",        0x010E, 0x00FF, 4, 1, 1},
    {text::ExternalInput,                  "eMKdat",          0x010F, 0x00FF, 4, 1, 1},
    {text::ValueChoice,                    "eMKsBew",         0x0110, 0x00FF, 4, 1, 1},
    {text::PowerSwitch,                    "ebelPowerlog",    0x0111, 0x00FF, 4, 1, 1},
    {text::Extras,                         "eTestModi259",    0x0103, 0x00FF, 4, 1, 1},
    {kUnlabelled,                          "etemp275",        0x0113, 0xFFFF, 4, 1, 2},
    {text::Loudspeaker,                    "eLautls276",      0x0114, 0x000F, 4, 1, 2},
    {text::Headphones,                     "eLautkh277",      0x0115, 0x000F, 4, 1, 2},
    {text::Log,                            "elog278",         0x0116, 0xFFFF, 4, 1, 2},
    {kUnlabelled,                          "eBatKap279",      0x0117, 0xFFFF, 4, 1, 2},
    {text::NinePointDelay,                 "eGefMesgAulz281", 0x0119, 0x0003, 2, 1, 1},
    {kUnlabelled,                          "eRadio282",       0x011A, 0xFFFF, 4, 1, 2},
    {kUnlabelled,                          "eSelbsttest283",  0x011B, 0xFFFF, 4, 1, 2},
}};

// Each row is {setting k, short name, value, label, caption}; ChoiceCountOf, ChoiceIndexOf and
// ChoicePositionOfValue match the first field against k. A choice's position is its order among
// the rows of its setting, so reordering rows within a setting changes positions. The same name
// may recur under different settings, like "vm" under 11 and 12.
const std::array<TChoiceDef, ChoiceCount> ChoiceDefs{{
    { 8, "mittelwert", 0, text::AverageOfInterval,       ""},
    { 8, "maximum",    1, text::MaximumOfInterval,       ""},
    { 9, "mag",        0, text::MagneticFluxDensity,     ""},
    { 9, "elf",        1, text::ElectricFieldStrength,   ""},
    {10, "niw",        0, text::IsotropicValueOnly,      ""},
    {10, "asa",        1, text::DirectionSpecificRecording, ""},
    { 1, "nT",         0, kUnlabelled,                   "nT"},
    { 1, "mG",         1, kUnlabelled,                   "mG"},
    {11, "mv",         0, kUnlabelled,                   "mV"},
    {11, "vm",         1, text::ElectrostaticSensor,     ""},
    {11, "uT",         2, text::MagnetostaticSensor,     ""},
    {11, "2u",         3, text::Hf2uWPerM2,              ""},
    {11, "20u",        4, text::Hf20uWPerM2,             ""},
    {11, "200u",       5, text::Hf200uWPerM2,            ""},
    {11, "2000u",      6, text::Hf2000uWPerM2,           ""},
    {11, "20m",        7, text::Hf20mWPerM2,             ""},
    {12, "wm",         0, kUnlabelled,                   "W/m\xC2\xB2"},
    {12, "vm",         1, kUnlabelled,                   "V/m"},
    { 2, "aktive",     0, text::LedsSteadyDisplay,       ""},
    { 2, "prozent",    1, text::LedsUnsteadyDisplay,     ""},
    { 3, "aus",        0, text::RedLedsOnly,             ""},
    { 3, "-",         64, text::LcdDash,                 ""},
    { 3, "t",        120, text::LcdT,                    ""},
    { 3, "H",        118, text::LcdKhx,                  ""},
    { 3, "komma",     82, text::LcdComma,                ""},
    { 7, "ohne",       0, text::PermanentLog,            ""},
    { 7, "mit",        1, text::NormalModeLog,           ""},
    { 6, "ohne",       0, text::WithoutHolster,          ""},
    { 6, "mit",        1, text::WithHolster,             ""},
    { 4, "5",          0, text::Filter5Hz,               ""},
    { 4, "16",         1, text::Filter16Hz,              ""},
    { 4, "50",         2, text::Filter50Hz,              ""},
    { 4, "mix",        3, text::Filter16And50Hz,         ""},
    { 5, "off",        0, text::NoAutoPowerOff,          ""},
    { 5, "6060",       1, text::PowerOffAfter60,         ""},
    { 5, "6015",       2, text::PowerOffAfter15,         ""},
    { 5, "3005",       3, text::PowerOffAfter5,          ""},
    {13, "100 ms",     0, kUnlabelled,                   "100 ms"},
    {13, "500 ms",     5, kUnlabelled,                   "500 ms"},
    {13, "1 s",       10, kUnlabelled,                   "1 s"},
    {13, "10 s",     100, kUnlabelled,                   "10 s"},
    {14, "80",       205, text::BatterySaving,           ""},
    {14, "100",      255, text::BatteryMaximum,          ""},
    {15, "trms",       0, text::TrmsHint,                ""},
    {15, "peak",       1, text::PeakValueHint,           ""},
    {16, "eyoas",      0, text::ElectricFieldY,          ""},
    {16, "zmag",       1, text::MagneticFluxZ,           ""},
    {16, "hfamb",      2, text::HfAnalyserUnit,          ""},
    {16, "esond",      3, text::ElectrostaticProbe,      ""},
    {16, "msond",      4, text::MagnetostaticProbe,      ""},
    {17, "trms",       0, text::TrmsHint,                ""},
    {17, "peak",       1, text::PeakValueHint,           ""},
    {18, "schalter",   0, text::ApplyCurrentSwitchSettings, ""},
    {18, "oben",       1, text::ApplySettingsAbove,      ""},
    {19, "keiner",     0, kUnlabelled,                   "Keiner"},
    {19, "kaldaten",   1, kUnlabelled,                   "KalDaten"},
    {25, "kuerzer",    0, text::Shorter,                 ""},
    {25, "mittel",     2, text::MediumDelay,             ""},
    {25, "laenger",    3, text::Longer,                  ""},
}};

// Each page holds its label and its kind. SettingKind reaches a page through a setting's Page
// field, so the row order here is the page number.
const std::array<TPageDef, PageCount> PageDefs{{
    {kUnlabelled,                          0},
    {text::Display,                        1},
    {text::SimplifyHandheldMeasurement,    1},
    {text::Miscellaneous,                  1},
    {text::To,                             2},
}};
// clang-format on

std::string KindName(int kind) {
    // Any kind other than the three named gives "NIX".
    switch (kind) {
    case KindAll:
        return "ALL";
    case KindDevice:
        return "gereinst";
    case KindInternal:
        return "intern";
    default:
        return "NIX";
    }
}

text::Id KindText(int kind) {
    // KindAll and any unknown kind fall back to kUnlabelled.
    switch (kind) {
    case KindDevice:
        return text::DeviceSettings;
    case KindInternal:
        return text::To;
    default:
        return kUnlabelled;
    }
}

int SettingKind(int k) {
    // A setting number outside the table gives kind 0 instead of reading past SettingDefs.
    if (k < 0 || k >= SettingCount) return 0;
    return PageDefs[SettingDefs[k].Page].Kind;
}

int ChoiceCountOf(int k) {
    // Counts the rows of setting k; a setting without rows gives 0.
    int n = 0;
    for (const TChoiceDef& c : ChoiceDefs)
        if (c.Setting == k) ++n;
    return n;
}

int ChoiceIndexOf(int k, int i) {
    // A negative i gives -1 at once. An i at or beyond the setting's choice count also ends in -1
    // after the loop.
    if (i < 0) return -1;
    for (int j = 0; j < ChoiceCount; ++j)
        if (ChoiceDefs[j].Setting == k && i-- == 0) return j;
    return -1;
}

int ChoicePositionOfValue(int k, int32_t v) {
    // pos counts only rows of setting k, and a later match overwrites result, so duplicates give
    // the last position. For example, (3, 82) gives 4 because "komma" is the fifth row of setting
    // 3; a value with no row gives -1.
    int result = -1, pos = 0;
    for (const TChoiceDef& c : ChoiceDefs) {
        if (c.Setting != k) continue;
        if (c.Value == v) result = pos;
        ++pos;
    }
    return result;
}

std::string ChoiceLabel(const TChoiceDef& c) {
    // The caption is tested by its first character: a non-empty caption is used as it stands,
    // otherwise the label's text.
    return *c.Caption ? std::string(c.Caption) : Text(c.Label);
}

uint32_t Seconds1980(TDateTime t) {
    const TDateTime base = EncodeDate(1980, 1, 1);
    // Times at or before the base give 0.
    if (!(t > base)) return 0; // also NaN
    // Milliseconds since the base, as a double.
    const double ms = (t - base) * MSecsPerDay;
    // The bound is half a second above the largest 32-bit second count, in milliseconds. Anything
    // at or beyond it, +infinity included, is refused before the conversion to int64. isfinite
    // only shapes the message.
    if (!(ms < 4294967295.5 * 1000.0))
        throw EOperationRefused("The time " + (std::isfinite(t) ? DateTimeToText(t) : std::string("given")) +
                                " is later than 2116-02-07 06:28:15, the latest time the device takes");
    // Whole milliseconds first, as the entries hold them, so that an entered half second is a
    // true half and goes to the even second.
    const int64_t whole = Round(ms);
    int64_t s = whole / 1000;
    const int64_t rest = whole % 1000;
    // Traced: ms 1500 gives s 1 and rest 500; s is odd, so the result is 2. ms 2500 gives s 2 and
    // rest 500; s is even, so it stays 2. Any rest above 500 rounds up.
    if (rest > 500 || (rest == 500 && s % 2 == 1)) ++s;
    // Rounding up can push a time that passed the first check past MaxSeconds1980, so it is
    // checked again on the whole seconds.
    if (s > static_cast<int64_t>(MaxSeconds1980))
        throw EOperationRefused("The time " + DateTimeToText(t) +
                                " is later than 2116-02-07 06:28:15, the latest time the device takes");
    return static_cast<uint32_t>(s);
}

namespace {

void Put16(std::string& out, uint16_t v) {
    // Low byte first, so 0x0106 is written as 0x06 then 0x01.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    // Four bytes, lowest first, as in Put16.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutRecord(std::string& out, uint16_t param, uint16_t value, uint16_t maskA, uint16_t maskB, uint8_t type,
               uint32_t when) {
    // Sixteen bytes per record: param, value, maskA and maskB at two bytes each, three zero bytes,
    // the type at offset 11, then the 32-bit time. AppendKept reads the type at that offset.
    Put16(out, param);
    Put16(out, value);
    Put16(out, maskA);
    Put16(out, maskB);
    out.append(3, '\0');
    out.push_back(static_cast<char>(type));
    Put32(out, when);
}

} // namespace

void WriteSettingRecord(std::string& file, uint16_t Param, int32_t Value, uint16_t MaskA, uint16_t MaskB,
                        uint32_t When) {
    // A negative value means unset, so no record is written.
    if (Value < 0) return;
    // Only the low 16 bits of the value are written.
    PutRecord(file, Param, static_cast<uint16_t>(Value & 0xFFFF), MaskA, MaskB, RecSetting, When);
}

namespace {

void AppendKept(std::string& kept, std::string_view blocks) {
    // Whole blocks only: a trailing partial block is never looked at.
    for (size_t pos = 0; pos + RecordSize <= blocks.size(); pos += RecordSize)
        if (static_cast<uint8_t>(blocks[pos + 11]) == RecForeign) kept.append(blocks.substr(pos, RecordSize));
}

} // namespace

std::string KeptRecords(std::string_view existing) {
    // For data held whole. Data arriving in pieces goes through KeptRecordReader, which gives the
    // same result.
    std::string kept;
    AppendKept(kept, existing);
    return kept;
}

void KeptRecordReader::Add(std::string_view piece) {
    if (piece.empty()) return;
    // A record begun by the previous piece is completed first from the front of this one.
    if (filled_ > 0) {
        const size_t n = std::min(RecordSize - filled_, piece.size());
        std::memcpy(partial_.data() + filled_, piece.data(), n);
        filled_ += n;
        piece.remove_prefix(n);
        // The piece ran out before the record was whole, so it stays in partial_ for the next
        // call.
        if (filled_ < RecordSize) return;
        AppendKept(kept_, std::string_view(partial_.data(), RecordSize));
        filled_ = 0;
    }
    // If RecordSize is 16, pieces of 10 and then 30 bytes go as follows. The first stores 10
    // bytes. The second completes that record with 6 bytes, passes the next 16 on whole and keeps
    // the last 8.
    const size_t whole = piece.size() - piece.size() % RecordSize;
    AppendKept(kept_, piece.substr(0, whole));
    filled_ = piece.size() - whole;
    if (filled_ > 0) std::memcpy(partial_.data(), piece.data() + whole, filled_);
}

namespace {

// The $A0 records of the file at path, read block by block so that a large file costs no more
// memory than the records kept.
std::string KeptRecordsOfFile(const std::string& path) {
    const FileStream f = OpenRegularFileStream(path);
    KeptRecordReader reader;
    char buf[RecordSize * 4096];
    while (const size_t n = std::fread(buf, 1, sizeof buf, f.get())) reader.Add(std::string_view(buf, n));
    // A return of 0 is either the end of the file or an error; ferror tells them apart.
    if (std::ferror(f.get())) throw EInOutError(FileErrorText("Cannot read file", path, errno));
    return reader.Kept();
}

} // namespace

// Time starts as the moment the object is made.
TConfigZEM::TConfigZEM() : Time(Now()) {}

std::string TConfigZEM::Records(std::string_view kept, bool showHidden) const {
    // Called first, so a time out of range throws before any bytes are built.
    const uint32_t clock = Seconds1980(Time);
    // The kept records lead the file, ahead of everything written here.
    std::string out(kept);
    for (int k = 0; k < SettingCount; ++k) {
        const TSettingDef& s = SettingDefs[k];
        // Rows with mask 0, such as the first, and values below 0 are skipped.
        if (s.Mask == 0 || Values[k] < 0) continue;
        // Settings on internal pages are written only when showHidden is set.
        if (SettingKind(k) == KindInternal && !showHidden) continue;
        // Each setting carries its mask in both mask fields and the fixed time 0xFFFFFFFF.
        WriteSettingRecord(out, s.DeviceID, Values[k], s.Mask, s.Mask, 0xFFFFFFFFu);
    }
    // A switch-off time is written only together with a switch-on time. A switch-off time adds two
    // setting records stamped with that time.
    if (SwitchOn != 0) {
        PutRecord(out, 0, 0, 0, 0, RecSwitchOn, SwitchOn);
        if (SwitchOff != 0) {
            PutRecord(out, 0, 0, 0, 0, RecSwitchOff, SwitchOff);
            WriteSettingRecord(out, 0x0013, 0, 0, 2, SwitchOff);
            WriteSettingRecord(out, 0x0016, 0, 0, 1, SwitchOff);
        }
    }
    // The clock record comes last. Seven zero bytes put its type at offset 11, as in PutRecord,
    // and a fixed 32-bit word ends its 16 bytes.
    Put32(out, clock);
    out.append(7, '\0');
    out.push_back(static_cast<char>(RecClock));
    Put32(out, 0xFFFFFFFEu);
    return out;
}

void TConfigZEM::WriteTo(const std::string& path, bool showHidden) const {
    // Everything that can be refused is checked before the card is touched.
    Seconds1980(Time);
    std::string kept;
    // Without an existing file, nothing is kept.
    if (FileExists(path)) kept = KeptRecordsOfFile(path);
    std::string bytes = Records(kept, showHidden);
    // The bytes are complete before AtomicFile is made, and Commit comes only after Write has
    // taken them all.
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

std::string DriveRootConfigFile(const std::string& programPath) {
    // Walk up from the program's folder while the folders lie on the same file system: the last
    // one is the mount point, e.g. the memory card the program was started from.
    std::string dir = ExtractFilePath(programPath);
    // An empty or relative folder gives no result rather than one that depends on the working
    // folder.
    if (dir.empty() || dir[0] != '/') return {};
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    struct stat st {};
    // A folder that cannot be examined gives no result.
    if (::stat(dir.c_str(), &st) != 0) return {};
    const dev_t device = st.st_dev;
    while (dir != "/") {
        // dir always starts with '/', so a slash is always found. A slash at position 0 means the
        // parent is the root.
        size_t slash = dir.find_last_of('/');
        std::string parent = slash == 0 ? std::string("/") : dir.substr(0, slash);
        struct stat ps {};
        // The walk stops at a parent on another device or one that stat cannot read.
        if (::stat(parent.c_str(), &ps) != 0 || ps.st_dev != device) break;
        dir = parent;
    }
    // Traced: for a program in /media/card/bin on a card mounted at /media/card, dir ends as
    // /media/card and the candidate is /media/card/CONFIG.ZEM. A walk that reaches the root gives
    // /CONFIG.ZEM.
    std::string candidate = (dir == "/" ? std::string() : dir) + "/CONFIG.ZEM";
    // Only a file that already exists is returned; otherwise the result is empty.
    return FileExists(candidate) ? candidate : std::string();
}

} // namespace dz
