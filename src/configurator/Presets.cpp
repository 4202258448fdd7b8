/*
 * Keeps the program-wide preset list and turns presets into preset-file lines and back, one
 * comma-joined line per preset holding NAME, PAGE, ID1, ID2 and the key=value pairs of the
 * settings whose kind equals its Page. Loading starts with the factory presets and appends the
 * file's presets, skipping any equal to one already present. Saving writes the list atomically,
 * leaving out deleted presets and lines repeated ignoring case, then removes VADidi.set when
 * present. gPresetFolder records where SavePresets() writes, which after LoadProgramPresets can
 * differ from the folder read.
 */
#include "configurator/Presets.h"

#include "base/AtomicFile.h"
#include "base/ConfigFolder.h"
#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "base/TextHelpers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace dz {

std::vector<TPreset> Presets;

namespace {

// Set by LoadPresets(folder) and LoadProgramPresets; an empty value makes FolderFile yield the
// bare file name, relative to the working folder.
std::string gPresetFolder;
// 256 << 20 bytes is 256 MiB.
constexpr uint64_t MaxPresetFileSize = 256u << 20;

bool SameKind(int settingKind, int presetKind) {
    return settingKind == presetKind;
}

// Everything PresetsEqual compares, as one text: equal presets give equal keys.
std::string EqualityKey(const TPreset& p) {
    // Name goes last: the fields before it are numbers whose count is fixed by Page, so a comma in
    // a name cannot make two different presets share a key. Page 1, ID1 5, ID2 0, two kind-1
    // values 3 and 2 and Name A give "1,5,0,3,2,A".
    std::string key = std::to_string(p.Page) + ',' + std::to_string(p.ID1) + ',' + std::to_string(p.ID2);
    for (int k = 0; k < SettingCount; ++k)
        if (SameKind(SettingKind(k), p.Page)) key += ',' + std::to_string(p.Values[k]);
    key += ',';
    key += p.Name;
    return key;
}

// Upper-cases ASCII letters only; any other byte, such as one of a UTF-8 umlaut, must match
// exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string FolderFile(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

} // namespace

bool PresetsEqual(const TPreset& a, const TPreset& b) {
    if (a.Name != b.Name || a.Page != b.Page || a.ID1 != b.ID1 || a.ID2 != b.ID2) return false;
    for (int k = 0; k < SettingCount; ++k)
        if (SameKind(SettingKind(k), a.Page) && a.Values[k] != b.Values[k]) return false;
    return true;
}

void AddPreset(std::vector<TPreset>& list, const TPreset& p) {
    // A linear scan, so adding n presets one by one costs quadratic time; AddPresetText compares
    // keys instead.
    for (const TPreset& q : list)
        if (PresetsEqual(q, p)) return;
    list.push_back(p);
}

void AddPreset(const TPreset& p) {
    AddPreset(Presets, p);
}

const TPreset* NthPresetOfKind(const std::vector<TPreset>& list, int kind, int n) {
    if (n < 0) return nullptr;
    // n counts down only on presets of the kind, so n = 1 returns the kind's second preset; a
    // negative n finds nothing.
    for (const TPreset& p : list)
        if (p.Page == kind && n-- == 0) return &p;
    return nullptr;
}

TPreset* NthPresetOfKind(std::vector<TPreset>& list, int kind, int n) {
    return const_cast<TPreset*>(NthPresetOfKind(std::as_const(list), kind, n));
}

TPreset NewUserPreset(int kind, std::string name) {
    // Seeded once per run and shared by every call. ID1 starts at 1, so a user preset never has
    // the ID1 0 of the factory presets.
    static std::mt19937 random{std::random_device{}()};
    TPreset p;
    p.Page = kind;
    p.Name = std::move(name);
    p.ID1 = std::uniform_int_distribution<int32_t>(1, 0x7FFFFFFE)(random);
    p.ID2 = std::uniform_int_distribution<int32_t>(0, 0x7FFFFFFE)(random);
    return p;
}

std::vector<TPreset> FactoryPresets() {
    TPreset p;
    p.Page = KindDevice;
    p.Values[4] = 3;  // eHochpass "mix"
    p.Values[5] = 2;  // eAPO "6015"
    p.Values[6] = 1;  // eHolster "mit"
    p.Values[7] = 1;  // eErgLogwann "mit"
    p.Values[25] = 2; // eGefMesgAulz281 "mittel"
    // Both factory presets share these values and ID1 0; they differ only in name, ID2 and
    // Values[1].
    TPreset nT = p, mG = p;
    nT.Name = Text(text::FactorySetting) + " nT";
    nT.ID2 = 0;
    nT.Values[1] = 0;
    mG.Name = Text(text::FactorySetting) + " mG";
    mG.ID2 = 1;
    mG.Values[1] = 1;
    return {nT, mG};
}

std::string ValueText(int Setting, int32_t Value) {
    const char* key = nullptr;
    for (const TChoiceDef& c : ChoiceDefs)
        if (c.Setting == Setting && c.Value == Value) key = c.Key;
    return key ? std::string(key) : std::to_string(Value);
}

int32_t ValueFromText(int Setting, std::string_view Text) {
    const TChoiceDef* found = nullptr;
    for (const TChoiceDef& c : ChoiceDefs)
        if (c.Setting == Setting && Text == c.Key) found = &c;
    if (found) return found->Value;
    // Only a text starting with '-' or a digit is tried as a number, so "abc" gives 0 at once.
    if (!Text.empty() && (Text[0] == '-' || (Text[0] >= '0' && Text[0] <= '9'))) {
        // A text that starts like a number but is none (a preset name such as "2 Räume")
        // reads as 0.
        int32_t v = 0;
        if (TryStrToInt(Text, v)) return v;
    }
    return 0;
}

int32_t SettingIndexFromKey(std::string_view Key) {
    // Searching down from the last index makes the highest index with the key win.
    for (int k = SettingCount - 1; k >= 0; --k)
        if (Key == SettingDefs[k].Key) return k;
    return 0;
}

int32_t KindFromName(std::string_view Name) {
    if (Name == "ALL") return KindAll;
    if (Name == "NIX") return KindNone;
    if (Name == "gereinst") return KindDevice;
    if (Name == "intern") return KindInternal;
    return KindNone;
}

std::string PresetLine(const TPreset& p) {
    std::vector<std::string> items;
    items.push_back("NAME=" + p.Name);
    items.push_back("PAGE=" + KindName(p.Page));
    items.push_back("ID1=" + std::to_string(p.ID1));
    items.push_back("ID2=" + std::to_string(p.ID2));
    for (int k = 0; k < SettingCount; ++k)
        if (SameKind(SettingKind(k), p.Page))
            items.push_back(std::string(SettingDefs[k].Key) + '=' + ValueText(k, p.Values[k]));
    return CommaTextJoin(items);
}

TPreset ParsePresetLine(std::string_view line) {
    TPreset p;
    std::vector<std::string> items = CommaTextSplit(line);
    struct Item {
        std::string_view name, value;
    };
    // The views in parts point into the strings of items, which stay unchanged until the return.
    std::vector<Item> parts;
    parts.reserve(items.size());
    for (const std::string& item : items) {
        size_t eq = item.find('=');
        if (eq == std::string::npos)
            parts.push_back({std::string_view(item), std::string_view()});
        else
            parts.push_back({std::string_view(item).substr(0, eq), std::string_view(item).substr(eq + 1)});
    }
    // Named items are looked up without regard to case; the first one counts.
    auto valueOf = [&](std::string_view name) -> std::string_view {
        for (const Item& it : parts)
            if (EqualsIgnoringCase(it.name, name)) return it.value;
        return {};
    };
    auto wholeNumber = [](std::string_view s) {
        int32_t v = 0;
        return TryStrToInt(s, v) ? v : 0; // missing or not a number: 0
    };
    // A missing or unknown PAGE gives KindNone, the kind of a deleted preset.
    p.Page = KindFromName(valueOf("PAGE"));
    p.Name = std::string(valueOf("NAME"));
    p.ID1 = wholeNumber(valueOf("ID1"));
    p.ID2 = wholeNumber(valueOf("ID2"));
    // Setting keys, unlike the four named items, match only with exact case.
    for (const Item& it : parts) {
        int k = SettingIndexFromKey(it.name);
        p.Values[k] = ValueFromText(k, it.value);
    }
    return p;
}

void AddPresetText(std::vector<TPreset>& list, std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a byte-order mark from an editor
    // Equal presets are found through their keys, so that a long file loads in linear time.
    std::unordered_set<std::string> seen;
    // The list's presets, the factory ones at load, are keyed first, so a file line equal to one
    // of them is not added again.
    for (const TPreset& p : list) seen.insert(EqualityKey(p));
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        // A blank line parses to a preset of kind KindNone, which PresetFileText never writes.
        TPreset p = ParsePresetLine(text.substr(pos, end - pos));
        if (seen.insert(EqualityKey(p)).second) list.push_back(std::move(p));
        pos = end;
        // CR LF ends one line, as does a lone CR or LF: "a\r\nb" yields "a" and then "b".
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
}

std::string PresetFileText(const std::vector<TPreset>& list) {
    // Lines are compared upper-cased, so of two lines differing only in letter case the first is
    // written.
    std::unordered_set<std::string> seen; // upper-cased lines
    std::string out;
    for (const TPreset& p : list) {
        if (p.Page == KindNone) continue;
        std::string line = PresetLine(p);
        if (!seen.insert(UpperCase(line)).second) continue;
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string PresetSourceFile(const std::string& folder) {
    std::string ini = FolderFile(folder, PresetFileName);
    // DIRidez.ini wins; VADidi.set is read only when it is absent.
    if (FileExists(ini)) return ini;
    std::string set = FolderFile(folder, OldPresetFileName);
    if (FileExists(set)) return set;
    return {};
}

void LoadPresets(std::vector<TPreset>& list, const std::string& folder) {
    list.clear();
    for (const TPreset& p : FactoryPresets()) AddPreset(list, p);
    std::string file = PresetSourceFile(folder);
    // A preset file is a few kilobytes; anything near this size is not one.
    if (!file.empty()) AddPresetText(list, ReadFileBytes(file, MaxPresetFileSize));
}

void SavePresets(const std::vector<TPreset>& list, const std::string& folder) {
    // The old file is removed only after this returns, so a throw from the write leaves it in
    // place.
    WriteFileAtomic(FolderFile(folder, PresetFileName), PresetFileText(list),
                    AtomicFile::OtherTargets::Refuse);
    // Its presets now live in DIRidez.ini.
    std::string old = FolderFile(folder, OldPresetFileName);
    if (FileExists(old)) std::remove(old.c_str());
}

void LoadPresets(const std::string& folder) {
    gPresetFolder = folder;
    LoadPresets(Presets, folder);
}

void SavePresets() {
    // The program's own folder is made when it is first needed.
    if (gPresetFolder == DefaultPresetFolder()) EnsureConfigFolder();
    SavePresets(Presets, gPresetFolder);
}

const std::string& PresetFolder() {
    return gPresetFolder;
}

std::string DefaultPresetFolder() {
    return ConfigFolder();
}

std::string PresetReadFolder() {
    const std::string own = DefaultPresetFolder();
    // The working folder is used only while the own folder has no preset file and the working
    // folder has one.
    if (PresetSourceFile(own).empty() && !PresetSourceFile("./").empty()) return "./";
    return own;
}

void LoadProgramPresets() {
    // The save folder is the default one even when PresetReadFolder returns "./", so the first
    // save writes the presets into the configuration folder.
    gPresetFolder = DefaultPresetFolder();
    LoadPresets(Presets, PresetReadFolder());
}

} // namespace dz
