// diridez-cli values LOG [--from I] [--to J]: the samples as tab-separated text.
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "export/SpreadsheetText.h"

#include <algorithm>
#include <charconv>

namespace dz::cli {

namespace {

// A header item: in double quotes (inner ones doubled) when it holds what would end the column or
// the line, as the value table quotes; a spreadsheet takes it for text.
std::string HeaderItem(std::string_view name) {
    std::string item = SpreadsheetText(name);
    if (item.find_first_of("\t\r\n\"") == std::string::npos) return item;
    std::string quoted = "\"";
    for (const char c : item) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Locale-free, shortest form with at most `digits` significant digits.
void AppendNumber(std::string& out, double v, int digits) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    out.append(buf, res.ptr);
}

int RunValues(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("values needs exactly one LOG file");
    const int from = IntOption(p, "from", 0);
    const int toOption = IntOption(p, "to", -1);
    if (from < 0) throw UsageError("--from must not be negative");
    if (p.isSet("to") && toOption < 0) throw UsageError("--to must not be negative");
    auto rec = OpenLogAsViewer(Bytes(args[0]));

    const int rows = rec->SampleCount();
    const int to = std::min(p.isSet("to") ? toOption : rows - 1, rows - 1);
    std::string out = "index\ttime";
    for (const auto& c : rec->Channels) out += "\t" + HeaderItem(c->DisplayName());
    out += "\tinvalid\n";
    for (int i = from; i <= to; ++i) {
        const auto row = static_cast<size_t>(i);
        out += std::to_string(i);
        out.push_back('\t');
        AppendNumber(out, rec->Times[row], 17);
        bool invalid = false;
        for (const auto& c : rec->Channels) {
            out.push_back('\t');
            AppendNumber(out, row < c->Values.size() ? c->Values[row] : 0.0f, 9);
            if (row < c->Invalid.size() && c->Invalid[row]) invalid = true;
        }
        out += invalid ? "\t1\n" : "\t0\n";
        if (out.size() > (1 << 20)) {
            ctx.out << out;
            out.clear();
        }
    }
    ctx.out << out;
    return 0;
}

const bool registered = RegisterCommand({
    "values",
    "Dump the samples of a device log as tab-separated text.",
    "LOG",
    [](QCommandLineParser& p) {
        p.addOption({"from", "First sample index (default 0).", "I"});
        p.addOption({"to", "Last sample index (default the last row).", "J"});
    },
    RunValues,
});

} // namespace

} // namespace dz::cli
