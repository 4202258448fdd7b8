#pragma once
// Presets: named combinations of setting values, shared by the whole program, loaded at start
// from the factory presets and the preset file and written back when the user changed them.
#include "configurator/ConfigZem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

struct TPreset {
    int32_t Page = 0; // the kind the preset belongs to; 0 = deleted
    std::array<int32_t, SettingCount> Values{};
    std::string Name;
    int32_t ID1 = 0;
    int32_t ID2 = 0;
};

// The program-wide list, in the order the presets were added.
extern std::vector<TPreset> Presets;

constexpr const char* PresetFileName = "DIRidez.ini";
constexpr const char* OldPresetFileName = "VADidi.set";

// Equal: same Name, Page, ID1, ID2 and the same values for every setting of the kind Page.
bool PresetsEqual(const TPreset& a, const TPreset& b);
// Appends p unless an equal preset is in the list.
void AddPreset(std::vector<TPreset>& list, const TPreset& p);
void AddPreset(const TPreset& p);
// The n-th preset of a kind in list (as the kind's tab lists them), nullptr when there is none.
const TPreset* NthPresetOfKind(const std::vector<TPreset>& list, int kind, int n);
TPreset* NthPresetOfKind(std::vector<TPreset>& list, int kind, int n);

// A new preset of a kind made by the user: its name, random IDs (ID1 from 1, ID2 from 0, both to
// 0x7FFFFFFE) that tell it from a preset of the same name, every value 0.
TPreset NewUserPreset(int kind, std::string name);

// The two factory presets ("<text 291> nT", "<text 291> mG") in the language in effect now.
std::vector<TPreset> FactoryPresets();

// The setting's value as a preset file writes it: the key of its choice, else the number.
std::string ValueText(int Setting, int32_t Value);
// The reverse: a choice key of the setting, else a whole number; 0 for anything else.
int32_t ValueFromText(int Setting, std::string_view Text);
// The highest setting index with this key, 0 when none.
int32_t SettingIndexFromKey(std::string_view Key);
// -1 "ALL", 0 "NIX", 1 "gereinst", 2 "intern"; 0 for anything else.
int32_t KindFromName(std::string_view Name);

// One line of a preset file (without line end).
std::string PresetLine(const TPreset& p);
// Reads one line of a preset file into a preset that starts empty.
TPreset ParsePresetLine(std::string_view line);
// Adds the presets of a preset file's text (CR LF, LF or CR line ends) to list.
void AddPresetText(std::vector<TPreset>& list, std::string_view text);
// The text SavePresets writes for list: the lines of the presets not deleted, without a line
// that equals an earlier one ignoring case, each ended by CR LF.
std::string PresetFileText(const std::vector<TPreset>& list);

// Which file a folder's presets come from: DIRidez.ini, else VADidi.set, else none ("").
std::string PresetSourceFile(const std::string& folder);

// Fills list as the program does at start: the factory presets, then the presets of the folder's
// DIRidez.ini or, when that is missing, of its VADidi.set. A file that cannot be read throws
// EInOutError after the factory presets are in the list.
void LoadPresets(std::vector<TPreset>& list, const std::string& folder);
// Writes the presets of list to the folder's DIRidez.ini (atomically); on success a VADidi.set
// there is deleted. A failed write throws EInOutError and leaves both files as they were.
void SavePresets(const std::vector<TPreset>& list, const std::string& folder);

// The program-wide forms: Presets, and the folder saves go to (DefaultPresetFolder() is created
// when missing).
void LoadPresets(const std::string& folder);
void SavePresets();
const std::string& PresetFolder();

// Where the program keeps its presets: the configuration folder (ConfigFolder()).
std::string DefaultPresetFolder();
// The folder the program's presets are read from: DefaultPresetFolder(), or, while that holds
// no preset file, the working folder when it holds one (older installations kept their presets
// beside the program), so that the first save takes them over.
std::string PresetReadFolder();
// Presets from PresetReadFolder(), saved to DefaultPresetFolder(). Program start-up calls it once
// before any window; throws EInOutError (after the factory presets are in the list) when the
// preset file cannot be read.
void LoadProgramPresets();

} // namespace dz
