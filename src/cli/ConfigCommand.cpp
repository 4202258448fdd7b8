// diridez-cli config: writes CONFIG.ZEM as the configurator's write button does.
#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/TextHelpers.h"
#include "cli/Cli.h"
#include "configurator/ConfiguratorForm.h"

namespace dz::cli {

namespace {

// Turns the EConvertError of a malformed or impossible time into a UsageError that names the
// option.
TDateTime TimeOption(const QCommandLineParser& p, const QString& name) {
    try {
        return TextToDateTime(Bytes(p.value(name)));
    } catch (const EConvertError&) {
        throw UsageError("--" + Bytes(name) + " needs a time \"YYYY-MM-DD hh:mm:ss\"");
    }
}

// "KEY=VALUE": a setting key (or index) and a value as a preset file writes it.
void ApplySet(ConfiguratorForm& form, const std::string& assignment, bool hidden) {
    // The first '=' splits, so a value may itself contain '='.
    size_t eq = assignment.find('=');
    if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE: " + assignment);
    std::string key = assignment.substr(0, eq), valueText = assignment.substr(eq + 1);
    int k = SettingIndexFromKey(key);
    int32_t index = 0;
    // A key that is no setting name may be a setting's index, 1 to SettingCount - 1; 0 means
    // neither.
    if (k == 0 && TryStrToInt(key, index) && index > 0 && index < SettingCount) k = index;
    if (k == 0) throw UsageError("Unknown setting: " + key);
    if (SettingKind(k) == KindInternal && !hidden)
        throw UsageError(key + " is a hidden setting (use --hidden)");
    int32_t v = ValueFromText(k, valueText);
    bool isChoiceKey = false;
    // A value passes as a choice key defined for this setting or as a whole number, and then must
    // also be a value the setting's control holds.
    for (const TChoiceDef& c : ChoiceDefs) isChoiceKey |= c.Setting == k && valueText == c.Key;
    int32_t number = 0;
    if (!isChoiceKey && !TryStrToInt(valueText, number))
        throw UsageError("Not a value of " + key + ": " + valueText);
    if (!ControlHolds(k, v)) throw UsageError("Not a value of " + key + ": " + valueText);
    form.SetValue(k, v);
}

// The switch-off box's rows as an option: 24h, 36h, Nh or Nd after the switch-on, or a time.
TDateTime SwitchOffTime(const QCommandLineParser& p, TDateTime on) {
    QString text = p.value("switch-off");
    // The fixed rows are matched before the general Nh form, so "24h" uses the 24-hours rule, not
    // AfterHours with 24.
    if (text == "24h") return *ComputedSwitchOff(SwitchOffRule::After24Hours, on, 0);
    if (text == "36h") return *ComputedSwitchOff(SwitchOffRule::After36Hours, on, 0);
    if (text.endsWith('h') || text.endsWith('d')) {
        bool ok = false;
        int n = text.left(text.size() - 1).toInt(&ok);
        // Hours and days alike take N from 0 to 100; "5.5h" or "-1d" is refused.
        if (!ok || n < 0 || n > 100) throw UsageError("--switch-off takes 0h to 100h or 0d to 100d");
        return *ComputedSwitchOff(text.endsWith('h') ? SwitchOffRule::AfterHours : SwitchOffRule::AfterDays,
                                  on, n);
    }
    // Text in none of the rule forms is read as "YYYY-MM-DD hh:mm:ss".
    return TimeOption(p, "switch-off");
}

int Run(const QCommandLineParser& p, const QStringList& args, Context&) {
    if (!args.isEmpty()) throw UsageError("config takes no file arguments (the target is -o)");
    if (!p.isSet("output")) throw UsageError("config needs -o CONFIG.ZEM");
    // --hidden also opens the internal tab and allows hidden presets and settings.
    const bool hidden = p.isSet("hidden");
    std::string folder = p.isSet("dir") ? Bytes(p.value("dir")) : PresetReadFolder();
    std::vector<TPreset> list;
    LoadPresets(list, folder);

    const TPreset* chosen = nullptr;
    // The chosen preset must be a device preset, or an internal one with --hidden; presets come
    // from --dir or the program's folder.
    if (p.isSet("preset")) {
        std::string name = Bytes(p.value("preset"));
        for (const TPreset& q : list)
            if (q.Name == name && (q.Page == KindDevice || (hidden && q.Page == KindInternal))) {
                chosen = &q;
                break;
            }
        if (!chosen)
            throw UsageError("No preset named \"" + name + "\"" +
                             (hidden ? "" : " (hidden presets need --hidden)"));
    }

    // As the window opens: the tabs offered, each with its first preset, then the chosen one.
    ConfiguratorForm form;
    // The order follows the window: tabs, then the preset, then each --set in order, so a later
    // --set of a key wins over an earlier one and over the preset.
    form.OpenTab(KindDevice, list);
    if (hidden) form.OpenTab(KindInternal, list);
    if (chosen) form.ApplyPreset(*chosen);
    for (const QString& assignment : p.values("set")) ApplySet(form, Bytes(assignment), hidden);

    // Checked before any time is parsed, since the switch-off rules count from the switch-on time.
    if (p.isSet("switch-off") && !p.isSet("switch-on")) throw UsageError("--switch-off needs --switch-on");
    if (p.isSet("switch-on")) {
        TDateTime on = TimeOption(p, "switch-on");
        form.SetSwitchOn(on);
        if (p.isSet("switch-off")) form.SetSwitchOff(SwitchOffTime(p, on));
    }
    QString time = p.value("time");
    // An empty --time or "now" takes the computer's clock at this moment.
    TConfigZEM cfg = form.Config(time.isEmpty() || time == "now" ? Now() : TimeOption(p, "time"));

    // -o - writes to standard output through OutputPath.
    cfg.WriteTo(OutputPath(p, "output"), hidden);
    return 0;
}

// Runs during static initialisation, before RunCli; with draws left empty the command never starts
// drawing.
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
