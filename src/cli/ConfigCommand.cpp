// diridez-cli config: writes CONFIG.ZEM as the configurator's write button does.
#include "cli/Cli.h"
#include "configurator/Presets.h"
#include "configurator/ConfigZem.h"
#include "base/Errors.h"
#include "base/Conversions.h"
#include "base/TextHelpers.h"

#include <QFileInfo>
#include <algorithm>

namespace dz::cli {

namespace {

// The value the window's control of setting k gives after showing v: a spin edit holds v within
// its range, a list of choices selects v only when it is one of them; a spin edit at -1 or a
// list without selection leaves the value 0.
int32_t ControlValue(int k, int32_t v) {
    const TSettingDef& def = SettingDefs[k];
    if (def.Size == 2) return std::clamp<int32_t>(v, 0, def.Mask);
    return ChoicePositionOfValue(k, v) >= 0 ? v : 0;
}

TDateTime TimeOption(const QCommandLineParser& p, const QString& name) {
    try {
        return TextToDateTime(Utf8(p.value(name)));
    } catch (const EConvertError&) {
        throw UsageError("--" + Utf8(name) + " needs a time \"YYYY-MM-DD hh:mm:ss\"");
    }
}

// "KEY=VALUE": a setting key (or index) and a value as a preset file writes it.
void ApplySet(TConfigZEM& cfg, const std::string& assignment, bool hidden) {
    size_t eq = assignment.find('=');
    if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE: " + assignment);
    std::string key = assignment.substr(0, eq), valueText = assignment.substr(eq + 1);
    int k = SettingIndexFromKey(key);
    int32_t index = 0;
    if (k == 0 && TryStrToInt(key, index) && index > 0 && index < SettingCount) k = index;
    if (k == 0) throw UsageError("Unknown setting: " + key);
    if (SettingKind(k) == KindInternal && !hidden)
        throw UsageError(key + " is a hidden setting (use --hidden)");
    const TSettingDef& def = SettingDefs[k];
    int32_t v = ValueFromText(k, valueText);
    bool isChoiceKey = false;
    for (const TChoiceDef& c : ChoiceDefs) isChoiceKey |= c.Setting == k && valueText == c.Key;
    int32_t number = 0;
    if (!isChoiceKey && !TryStrToInt(valueText, number))
        throw UsageError("Not a value of " + key + ": " + valueText);
    if (def.Size == 2 ? (v < -1 || v > def.Mask) : ChoicePositionOfValue(k, v) < 0)
        throw UsageError("Not a value of " + key + ": " + valueText);
    cfg.Values[k] = ControlValue(k, v);
}

TDateTime SwitchOffTime(const QCommandLineParser& p, TDateTime on) {
    QString text = p.value("switch-off");
    if (text == "24h") return on + 1;
    if (text == "36h") return on + 1.5;
    if (text.endsWith('h') || text.endsWith('d')) {
        bool ok = false;
        int n = text.left(text.size() - 1).toInt(&ok);
        if (!ok || n < 0 || n > 100) throw UsageError("--switch-off takes 0h to 100h or 0d to 100d");
        return text.endsWith('h') ? on + n / 24.0 : on + n;
    }
    return TimeOption(p, "switch-off");
}

int Run(const QCommandLineParser& p, const QStringList& args, Context&) {
    if (!args.isEmpty()) throw UsageError("config takes no file arguments (the target is -o)");
    if (!p.isSet("output")) throw UsageError("config needs -o CONFIG.ZEM");
    const bool hidden = p.isSet("hidden");
    std::string folder = p.isSet("dir") ? Utf8(p.value("dir")) : DefaultPresetFolder();
    std::vector<TPreset> list;
    LoadPresets(list, folder);

    const TPreset* chosen = nullptr;
    if (p.isSet("preset")) {
        std::string name = Utf8(p.value("preset"));
        for (const TPreset& q : list)
            if (q.Name == name && (q.Page == KindDevice || (hidden && q.Page == KindInternal))) {
                chosen = &q;
                break;
            }
        if (!chosen)
            throw UsageError("No preset named \"" + name + "\"" +
                             (hidden ? "" : " (hidden presets need --hidden)"));
    }

    // As the window shows them: each offered tab starts with its first preset unless another
    // is chosen; settings without a control are not written.
    TConfigZEM cfg;
    for (int kind : {KindDevice, KindInternal}) {
        const bool offered = kind == KindDevice || hidden;
        const TPreset* source = chosen && chosen->Page == kind ? chosen : nullptr;
        for (const TPreset& q : list)
            if (!source && q.Page == kind) source = &q;
        for (int k = 1; k < SettingCount; ++k) {
            if (SettingKind(k) != kind) continue;
            cfg.Values[k] = !offered ? -1 : source ? ControlValue(k, source->Values[k]) : 0;
        }
    }
    for (const QString& assignment : p.values("set")) ApplySet(cfg, Utf8(assignment), hidden);

    if (p.isSet("switch-off") && !p.isSet("switch-on")) throw UsageError("--switch-off needs --switch-on");
    if (p.isSet("switch-on")) {
        TDateTime on = TimeOption(p, "switch-on");
        cfg.SwitchOn = Seconds1980(on);
        if (p.isSet("switch-off")) cfg.SwitchOff = Seconds1980(SwitchOffTime(p, on));
    }
    QString time = p.value("time");
    cfg.Time = time.isEmpty() || time == "now" ? Now() : TimeOption(p, "time");

    cfg.WriteTo(Utf8(p.value("output")), hidden);
    return 0;
}

[[maybe_unused]] const bool registered = RegisterCommand({
    "config",
    "Write CONFIG.ZEM as the configurator's write button does, keeping the foreign records of the file.",
    "",
    [](QCommandLineParser& p) {
        p.addOption({{"o", "output"}, "The CONFIG.ZEM file to write.", "FILE"});
        p.addOption({"dir", "Folder of the preset file (default: where the program keeps it).", "D"});
        p.addOption({"preset", "The preset to write (default: the first factory preset).", "NAME"});
        p.addOption(
            {"set", "A setting as a preset file writes it, e.g. eAPO=off (repeatable).", "KEY=VALUE"});
        p.addOption({"hidden", "Also write the hidden (internal) settings."});
        p.addOption({"time", "Device clock: now or \"YYYY-MM-DD hh:mm:ss\" (default now).", "T", "now"});
        p.addOption({"switch-on", "Switch-on time \"YYYY-MM-DD hh:mm:ss\".", "T"});
        p.addOption({"switch-off", "Switch-off: a time, 24h, 36h, Nh or Nd after the switch-on.", "T"});
    },
    Run,
});

} // namespace

} // namespace dz::cli
