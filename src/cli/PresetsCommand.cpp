// diridez-cli presets: the preset list as the configurator loads it at program start.
#include "base/TextHelpers.h"
#include "cli/Cli.h"
#include "configurator/Presets.h"

#include <filesystem>
#include <system_error>

namespace dz::cli {

namespace {

// The preset's settings are those from index 1 upward whose kind equals its page, each with its
// key, raw value and value text. The whole Values array is given as well.
nlohmann::json PresetJson(const TPreset& p) {
    nlohmann::json settings = nlohmann::json::array();
    for (int k = 1; k < SettingCount; ++k) {
        if (SettingKind(k) != p.Page) continue;
        settings.push_back({{"index", k},
                            {"key", SettingDefs[k].Key},
                            {"value", p.Values[k]},
                            {"text", ValueText(k, p.Values[k])}});
    }
    return {{"name", p.Name}, {"page", p.Page},     {"kind", KindName(p.Page)}, {"id1", p.ID1},
            {"id2", p.ID2},   {"values", p.Values}, {"settings", settings},     {"line", PresetLine(p)}};
}

// With --dir, one folder is both reported and read. Otherwise the reported default folder and the
// folder actually read may differ.
int Run(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (!args.isEmpty()) throw UsageError("presets takes no file arguments");
    std::string folder, readFolder;
    if (p.isSet("dir")) {
        folder = readFolder = Bytes(p.value("dir"));
        std::error_code ec;
        // The error_code form turns a missing or unreadable path into false instead of an
        // exception, so both cases end in this usage error.
        if (!std::filesystem::is_directory(folder, ec)) throw UsageError("Not a folder: " + folder);
    } else {
        folder = DefaultPresetFolder();
        readFolder = PresetReadFolder();
    }
    std::vector<TPreset> list;
    LoadPresets(list, readFolder);
    // An empty source name comes out as null in "file".
    std::string source = PresetSourceFile(readFolder);
    nlohmann::json out{{"folder", ReadableBytes(folder)},
                       {"file", source.empty() ? nlohmann::json(nullptr) : nlohmann::json(ReadableBytes(source))},
                       {"presets", nlohmann::json::array()}};
    // Presets are listed in the order LoadPresets filled the list.
    for (const TPreset& preset : list) out["presets"].push_back(PresetJson(preset));
    PrintJson(ctx, out);
    return 0;
}

[[maybe_unused]] const bool registered = RegisterCommand({
    "presets",
    "The preset list as the configurator loads it (factory presets, then DIRidez.ini or VADidi.set).",
    "",
    [](QCommandLineParser& p) {
        p.addOption({"dir", "Folder of the preset file (default: where the program keeps it).", "D"});
    },
    Run,
});

} // namespace

} // namespace dz::cli
