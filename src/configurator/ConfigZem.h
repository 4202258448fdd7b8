#pragma once
// The device's settings as the analyser knows them (settings, choices, pages and the kinds that
// group pages into tabs) and the CONFIG.ZEM file the analyser reads from its memory card.
#include "base/AppFlags.h"
#include "base/DateTime.h"
#include "base/TextIds.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dz {

constexpr int SettingCount = 28;
constexpr int ChoiceCount = 59;
constexpr int PageCount = 5;

struct TSettingDef {
    text::Id Label;    // the label's text
    const char* Key;   // name in preset files
    uint16_t DeviceID; // the number the device knows the setting by
    uint16_t Mask;
    int32_t Page;    // index into PageDefs
    int32_t Enabled; // 0 or 1
    int32_t Size;    // 1 = a choice, 2 = a number
};

struct TChoiceDef {
    int32_t Setting; // index into SettingDefs
    const char* Key; // name in preset files
    uint16_t Value;  // written to the device
    text::Id Label;  // the label's text, unless Caption is set
    const char* Caption;
};

struct TPageDef {
    text::Id Label;
    int32_t Kind;
};

extern const std::array<TSettingDef, SettingCount> SettingDefs;
extern const std::array<TChoiceDef, ChoiceCount> ChoiceDefs;
extern const std::array<TPageDef, PageCount> PageDefs;

// Kinds of pages and presets.
constexpr int KindAll = -1, KindNone = 0, KindDevice = 1, KindInternal = 2;

// "ALL", "NIX", "gereinst", "intern"; "NIX" for anything else.
std::string KindName(int kind);
// The caption of the kind's tab; the first row's text for kinds without a tab.
text::Id KindText(int kind);
// The kind of the page setting k lies on (0 for an index out of range).
int SettingKind(int k);
// The number of choices of setting k.
int ChoiceCountOf(int k);
// The index into ChoiceDefs of the i-th choice of setting k, -1 when there is none.
int ChoiceIndexOf(int k, int i);
// The position among the choices of setting k of the last choice whose Value is v, -1 when none.
int ChoicePositionOfValue(int k, int32_t v);
// The label of a choice: its caption, else its translation text.
std::string ChoiceLabel(const TChoiceDef& c);

// Record types of CONFIG.ZEM.
constexpr uint8_t RecSetting = 0x40, RecSwitchOn = 0x10, RecSwitchOff = 0x20, RecClock = 0x90,
                  RecForeign = 0xA0;
constexpr size_t RecordSize = 16;
// The latest time the 32-bit seconds field holds: 2116-02-07 06:28:15.
constexpr uint32_t MaxSeconds1980 = 0xFFFFFFFFu;

// Seconds from 1980-01-01 00:00:00 to t, rounded half to even; 0 at or before that moment.
// EOperationRefused for a time after 2116-02-07 06:28:15 (it does not fit the device's field).
uint32_t Seconds1980(TDateTime t);

// Appends one setting record (type $40); a negative value writes nothing.
void WriteSettingRecord(std::string& file, uint16_t Param, int32_t Value, uint16_t MaskA, uint16_t MaskB,
                        uint32_t When);

// The records of type $A0 among the complete 16-byte blocks of an existing file, in their order.
std::string KeptRecords(std::string_view existing);

// KeptRecords of a file that arrives in pieces of any size, as it is read block by block: a record
// split between pieces counts once it is complete, a shorter last block is dropped.
class KeptRecordReader {
public:
    void Add(std::string_view piece);
    const std::string& Kept() const { return kept_; }

private:
    std::string kept_;
    std::array<char, RecordSize> partial_{};
    size_t filled_ = 0;
};

class TConfigZEM {
public:
    // Every value 0, no switch times, the clock at the current date and time.
    TConfigZEM();

    TDateTime Time;
    std::array<int32_t, SettingCount> Values{}; // negative = not set, no record
    uint32_t SwitchOn = 0;                      // seconds since 1980, 0 = none
    uint32_t SwitchOff = 0;

    // The new file's bytes: the kept records, the settings (those of the internal kind only with
    // showHidden), the switch records and the clock record. Throws before returning anything
    // when the clock time does not fit.
    std::string Records(std::string_view kept, bool showHidden) const;
    // Writes the file at path, keeping the $A0 records of a file that is there. The new file
    // replaces the old one only when it is complete, so a failure leaves the old file as it was.
    void WriteTo(const std::string& path, bool showHidden = ShowHiddenSettings) const;
};

// The configuration file at the root of the file system the program runs from
// ("<mount point>/CONFIG.ZEM"), when one exists there; empty otherwise. programPath is the
// program's own file.
std::string DriveRootConfigFile(const std::string& programPath);

} // namespace dz
