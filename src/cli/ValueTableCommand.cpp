// diridez-cli valuetable: the text of the value table window for a device log.
#include "base/Conversions.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "mpm/ValueTable.h"

#include <cmath>

namespace dz::cli {

namespace {

// The result is the position of the value in names, by exact, case-sensitive match. The order of
// names therefore fixes the number the settings receive, e.g. "avg" gives 2. The fallback is used
// only when the option is not given.
int Choice(const QCommandLineParser& p, const char* option, const QStringList& names, int fallback) {
    if (!p.isSet(option)) return fallback;
    const int i = static_cast<int>(names.indexOf(p.value(option)));
    if (i < 0) throw UsageError(std::string("--") + option + " must be one of " + Bytes(names.join(", ")));
    return i;
}

// Seconds as the window's entries take them: within their range, one decimal.
double Seconds(const QCommandLineParser& p, const char* option, double lo, double hi, double fallback) {
    if (!p.isSet(option)) return fallback;
    bool ok = false;
    // A value that is not a number fails ok, and !(v >= lo && v <= hi) also refuses NaN.
    const double v = p.value(option).toDouble(&ok);
    if (!ok || !(v >= lo && v <= hi))
        throw UsageError(std::string("--") + option + " needs seconds from " + FloatToStr(lo, '.') + " to " +
                         FloatToStr(hi, '.'));
    // Rounded to tenths after the range check, so 2.96 becomes 3.0.
    return RoundClamped(v * 10) / 10.0;
}

int Run(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("valuetable needs exactly one LOG file");
    TValueTableSettings s;
    s.ValueKind = Choice(p, "value", {"current", "max", "avg", "min"}, TValueTableSettings::Maximum);
    s.OffsetSeconds = Seconds(p, "delay", -100, 100, -3);
    s.DurationSeconds = Seconds(p, "duration", 0, 100, 2.9);
    // The separator's position picks a character from ",;\t": comma gives ',', semicolon ';', and
    // the default 2 gives tab. This string and the names must stay in the same order.
    s.ColumnSeparator = ",;\t"[Choice(p, "separator", {"comma", "semicolon", "tab"}, 2)];
    s.DecimalChar = ctx.fs.DecimalSeparator;
    const int events = Choice(p, "events", {"comments", "audio-start", "audio-middle", "audio-end"}, -1);
    // The -1 fallbacks are never used as indices, because the range is checked only when an option
    // is set.
    const int from = IntOption(p, "from", -1), to = IntOption(p, "to", -1);

    auto rec = OpenLogAsViewer(Bytes(args[0]));
    const int last = rec->SampleCount() - 1;
    if (p.isSet("from") || p.isSet("to")) {
        // A bound that is not given keeps the log's opening view, so --from 5 alone keeps ViewEnd.
        // Unlike stats, a single-sample range with a equal to b passes.
        const int a = p.isSet("from") ? from : rec->ViewStart, b = p.isSet("to") ? to : rec->ViewEnd;
        if (a < 0 || b > last || a > b)
            throw UsageError("--from and --to must give a range of sample indices within 0.." +
                             std::to_string(last));
        rec->ViewStart = a;
        rec->ViewEnd = b;
    }
    if (p.isSet("shown")) {
        // All flags are cleared first, so only the listed channels become columns.
        rec->ChannelShown = {};
        if (p.value("shown") == "all") {
            // "all" stops at whichever is smaller, ChannelCount or MaxChannels, so ChannelShown is
            // never indexed past its size.
            for (int c = 0; c < rec->ChannelCount() && c < MaxChannels; ++c) rec->ChannelShown[c] = true;
        } else {
            for (int c : ParseIndexList(p.value("shown"))) {
                // An index the recording or ChannelShown cannot hold is refused, not ignored.
                if (c >= rec->ChannelCount() || c >= MaxChannels)
                    throw UsageError("--shown: there is no channel " + std::to_string(c));
                rec->ChannelShown[c] = true;
            }
        }
    }
    // Like the window when it opens: audio notes when more of them than comments are in view.
    s.Events = events >= 0 ? events : InitialEventKind(*rec);

    // The table is built only after the view, shown channels and event kind are final.
    const TValueTable table = BuildValueTable(*rec, s, ctx.fs);
    // Lines are joined with "\n", and a final newline ends the output.
    ctx.out << table.Text("\n") << "\n";
    return 0;
}

const bool registered = RegisterCommand({
    "valuetable",
    "The value table of a device log: one line per comment or audio note in view, one value per shown "
    "channel.",
    "LOG",
    [](QCommandLineParser& p) {
        p.addOption({"events",
                     "Events: comments, audio-start, audio-middle or audio-end (default as the window "
                     "chooses: audio notes when there are more of them than comments in view).",
                     "kind"});
        p.addOption({"value", "Value: current, max, avg or min (default max).", "kind"});
        p.addOption({"delay", "Seconds from the event to the start of the time window (default -3).", "S"});
        p.addOption({"duration", "Length of the time window in seconds (default 2.9).", "S"});
        p.addOption({"separator", "Column separator: tab, comma or semicolon (default tab).", "kind"});
        p.addOption({"shown",
                     "Channels as columns: indices like 0,2 or all (default those the viewer shows).",
                     "LIST"});
        p.addOption({"from", "First sample index of the view (default the view the log opens with).", "I"});
        p.addOption({"to", "Last sample index of the view.", "J"});
    },
    Run,
});

} // namespace

} // namespace dz::cli
