/*
 * Runs the batch tool: commands register into a name-keyed map from static initialisers, and
 * RunCli takes the first argument that is neither an option nor a global option's value as the
 * command. It parses all arguments with the global options and the command's own, fills a Context
 * from --lang, --decimal and the date and time patterns, and calls run, turning exceptions into
 * statuses 1 and 2. Without a registered drawing start, runs that draw, unknown commands and the
 * command list answer kNeedsDrawingTool. ArgumentText and Bytes carry argument bytes through
 * QString unchanged, and ValidUtf8 and PrintJson make file bytes printable as UTF-8.
 */
#include "cli/Cli.h"

#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "base/TextHelpers.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace dz::cli {

namespace {

// A function-local static, so that commands registering from static initialisers in other files
// find the map constructed whatever order those files start in; being a sorted map, GeneralUsage
// lists commands alphabetically.
std::map<std::string, Command>& Registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

// The options every command takes, before or after the command name.
struct GlobalOption {
    const char* name;
    // nullptr makes the option a switch without value or default; a value name also makes RunCli
    // skip the argument after it when looking for the command.
    const char* valueName; // nullptr: a switch
    const char* defaultValue;
    const char* description; // in the command's --help
    const char* usage;       // the line of the general usage after the option's name
};
constexpr GlobalOption kGlobalOptions[] = {
    {"lang", "lang", "en", "Language of the program's texts: de, en, fr or es (default en).",
     "de|en|fr|es   language of the program's texts (default en)"},
    {"decimal", "sep", ".", "Decimal separator of texts meant for people: , or . (default .).",
     ",|.        decimal separator of texts meant for people (default .)"},
    {"date-format", "pattern", "dd.mm.yyyy", "Short date pattern for people's texts (default dd.mm.yyyy).",
     "P      short date pattern (default dd.mm.yyyy)"},
    {"time-format", "pattern", "hh:nn:ss", "Long time pattern for people's texts (default hh:nn:ss).",
     "P      long time pattern (default hh:nn:ss)"},
    {"compact", nullptr, nullptr, "Write JSON on one line.", "           JSON on one line"},
};

bool IsGlobalOptionWithValue(const QString& arg) {
    for (const GlobalOption& o : kGlobalOptions)
        if (o.valueName && arg == QLatin1String("--") + QLatin1String(o.name)) return true;
    return false;
}

void AddGlobalOptions(QCommandLineParser& p) {
    for (const GlobalOption& o : kGlobalOptions) {
        if (o.valueName)
            p.addOption({o.name, o.description, o.valueName, o.defaultValue});
        else
            p.addOption({o.name, o.description});
    }
    p.addOption({{"h", "help"}, "Show this help."});
}

std::string GeneralUsage() {
    std::string s = "Usage: diridez-cli COMMAND [options] FILE...\n\nCommands:\n";
    for (const auto& [name, cmd] : Registry()) {
        std::string line = "  " + name;
        // Pads to column 14 with at least two blanks: "  config" (8 characters) becomes 14 wide,
        // and a 13-letter name gives 17.
        line.resize(std::max<size_t>(line.size() + 2, 14), ' ');
        s += line + cmd.summary + "\n";
    }
    s += "\nGlobal options (before or after the command):\n";
    for (const GlobalOption& o : kGlobalOptions) s += std::string("  --") + o.name + " " + o.usage + "\n";
    s += "\n'diridez-cli COMMAND --help' lists the options of a command.\n";
    s += "'diridez-cli --version' prints the program's version.\n";
    return s;
}

std::string VersionText() {
    return "diridez-cli (DIRidez) " DIRIDEZ_VERSION "\n";
}

DrawingStart& RegisteredDrawingStart() {
    static DrawingStart start = nullptr;
    return start;
}

// The tool sets the program's language from --lang; callers in the same process keep theirs.
class LanguageKeeper {
public:
    LanguageKeeper() : saved_(LanguageIndex()) {}
    // Saves the language index on construction and restores it in the destructor, so the caller's
    // language comes back whether the command returns or throws; copying is deleted so the restore
    // happens once.
    ~LanguageKeeper() { SetLanguageIndex(saved_); }
    LanguageKeeper(const LanguageKeeper&) = delete;
    LanguageKeeper& operator=(const LanguageKeeper&) = delete;

private:
    int saved_;
};

std::string CommandUsage(const Command& cmd, QCommandLineParser& p) {
    p.setApplicationDescription(QString::fromStdString(cmd.summary));
    std::string text = p.helpText().toStdString();
    // Qt names the program after the binary; show the command too.
    std::string head = "Usage: diridez-cli " + cmd.name + " [options] " + cmd.arguments + "\n";
    // Qt's first line names only the binary and is replaced by head; a text without a line break
    // is kept whole.
    size_t nl = text.find('\n');
    return head + (nl == std::string::npos ? text : text.substr(nl + 1));
}

} // namespace

// emplace keeps the first command of a name and drops a later one silently; the result is always
// true, only there to initialise a static bool.
bool RegisterCommand(Command command) {
    std::string name = command.name;
    Registry().emplace(std::move(name), std::move(command));
    return true;
}

bool RegisterDrawingStart(DrawingStart start) {
    RegisteredDrawingStart() = start;
    return true;
}

QString ArgumentText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        // The longest valid UTF-8 run goes in at once; a byte of an invalid sequence on its own.
        size_t n = 0;
        // Gathers successive valid sequences; n stays 0 only when the first byte starts no valid
        // sequence.
        while (n < bytes.size()) {
            const size_t k = Utf8SequenceLength(bytes.substr(n));
            if (k == 0) break;
            n += k;
        }
        if (n > 0) {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(n));
            bytes.remove_prefix(n);
        } else {
            // Only bytes 0x80..0xFF can fail, so escapes fall in U+DC80..U+DCFF: in Latin-1
            // "caf\xE9", "caf" goes in as UTF-8 and 0xE9, lacking its continuation bytes, becomes
            // U+DCE9.
            text += QChar(0xDC00 + static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
        }
    }
    return text;
}

std::string Bytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    qsizetype start = 0; // of the text not yet encoded
    // Encodes the ordinary text since the last escaped byte in one toUtf8 call.
    const auto flush = [&](qsizetype end) {
        if (end > start) bytes += text.mid(start, end - start).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A low surrogate right after a high one is half of a character above U+FFFF and is
        // encoded normally; a lone one is an escaped byte, since valid UTF-8 never decodes to a
        // surrogate.
        const bool escapedByte = c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
        if (!escapedByte) continue;
        flush(i);
        bytes += static_cast<char>(c - 0xDC00);
        start = i + 1;
    }
    flush(text.size());
    return bytes;
}

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// No UTF-8 sequence runs across position i: the byte there cannot continue one, or three
// continuation bytes before it already end the longest.
bool SequencesEndBefore(std::string_view bytes, size_t i) {
    // A sequence has at most three continuation bytes after its lead, so after three in a row any
    // sequence has ended, and stray continuation bytes push a cut forward by three at most.
    if (!IsContinuation(bytes[i])) return true;
    return i >= 3 && IsContinuation(bytes[i - 1]) && IsContinuation(bytes[i - 2]) &&
           IsContinuation(bytes[i - 3]);
}

} // namespace

std::string ValidUtf8(std::string_view bytes, size_t piece) {
    std::string out;
    out.reserve(bytes.size());
    size_t from = 0;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    while (from < bytes.size()) {
        // QString drops a byte order mark at the start only: one that starts a later piece stays.
        if (from > 0 && bytes.substr(from, bom.size()) == bom) {
            // Copied unchanged; at from 0 the mark goes to QString instead and is dropped, as
            // converting the whole input at once would.
            out += bom;
            from += bom.size();
            continue;
        }
        // max(piece, 1) keeps a piece of 0 from looping without progress. With piece 3 on
        // "ab\xC3\xA9cd" the cut falls on continuation byte 0xA9 and moves to 4, so the two-byte
        // sequence stays whole.
        size_t to = std::min(bytes.size(), from + std::max<size_t>(piece, 1));
        while (to < bytes.size() && !SequencesEndBefore(bytes, to)) ++to;
        const QByteArray valid =
            QString::fromUtf8(bytes.data() + from, static_cast<qsizetype>(to - from)).toUtf8();
        out.append(valid.constData(), static_cast<size_t>(valid.size()));
        from = to;
    }
    return out;
}

int RunCli(const QStringList& args, std::ostream& out, std::ostream& err) {
    // The command is the first argument that is neither an option nor a global option's value.
    QString commandName;
    // A global option with a value skips that value, so "--lang de export x" names export.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (IsGlobalOptionWithValue(a)) {
            ++i;
            continue;
        }
        if (a.startsWith('-')) continue;
        commandName = a;
        break;
    }
    // Without drawing, the registry lacks the commands that draw: their runs and the list of all
    // commands are the drawing tool's.
    const DrawingStart startDrawing = RegisteredDrawingStart();
    // Without a command: --help or -h prints the usage to out with status 0, --version alone
    // prints the version, and anything else prints the usage to err with status 1.
    if (commandName.isEmpty()) {
        const bool help = args.contains("--help") || args.contains("-h");
        if (!help && args.contains("--version")) {
            out << VersionText();
            return 0;
        }
        if (!startDrawing) return kNeedsDrawingTool;
        (help ? out : err) << GeneralUsage();
        return help ? 0 : 1;
    }
    auto it = Registry().find(commandName.toStdString());
    if (it == Registry().end()) {
        if (!startDrawing) return kNeedsDrawingTool;
        err << "Unknown command: " << Bytes(commandName) << "\n\n" << GeneralUsage();
        return 1;
    }
    const Command& cmd = it->second;

    QCommandLineParser p;
    // A single-dash word such as -lang is read as --lang.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddGlobalOptions(p);
    if (cmd.addOptions) cmd.addOptions(p);
    // The command name itself is the first positional argument, removed again before run is
    // called.
    p.addPositionalArgument("command", "The command.");
    QStringList full{"diridez-cli"};
    full += args;
    if (!p.parse(full)) {
        err << Bytes(p.errorText()) << "\n\n" << CommandUsage(cmd, p);
        return 1;
    }
    if (p.isSet("help")) {
        out << CommandUsage(cmd, p);
        return 0;
    }

    std::unique_ptr<QCoreApplication> gui;
    // Asked only after parsing, because whether a run draws may depend on its options; gui keeps
    // the application object alive until RunCli returns.
    if (cmd.draws && cmd.draws(p)) {
        if (!startDrawing) return kNeedsDrawingTool;
        gui = startDrawing();
    }
    // Constructed before --lang is applied, so the language from before the run is the one
    // restored.
    const LanguageKeeper language;
    Context ctx{FormatSettings::English(), p.isSet("compact"), out, err};
    try {
        QString lang = p.value("lang");
        if (lang == "de")
            SetLanguageIndex(LangGerman);
        else if (lang == "en")
            SetLanguageIndex(LangEnglish);
        else if (lang == "fr")
            SetLanguageIndex(LangFrench);
        else if (lang == "es")
            SetLanguageIndex(LangSpanish);
        else
            throw UsageError("--lang must be de, en, fr or es");
        QString dec = p.value("decimal");
        if (dec != "," && dec != ".") throw UsageError("--decimal must be , or .");
        ctx.fs.DecimalSeparator = dec[0].toLatin1();
        ctx.fs.ShortDateFormat = Bytes(p.value("date-format"));
        ctx.fs.LongTimeFormat = Bytes(p.value("time-format"));
        // The date separator is the first pattern character other than d, m and y: "yyyy-mm-dd"
        // gives '-'; a pattern of only those letters keeps the English one.
        for (char c : ctx.fs.ShortDateFormat)
            if (c != 'd' && c != 'm' && c != 'y') {
                ctx.fs.DateSeparator = c;
                break;
            }
        QStringList positional = p.positionalArguments();
        positional.removeFirst(); // the command name
        return cmd.run(p, positional, ctx);
    } catch (const UsageError& e) {
        err << e.what() << "\n\n" << CommandUsage(cmd, p);
        return 1;
    } catch (const EOutOfMemory& e) {
        err << e.what() << "\n";
        return 2;
    } catch (const std::bad_alloc&) {
        err << NotEnoughMemoryText() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 2;
    }
}

void PrintJson(const Context& ctx, const nlohmann::json& j) {
    // Names and comments are the file's bytes: show bytes that are not UTF-8 as U+FFFD instead of failing.
    // Written as it is serialised, the same text as dump() gives, without a copy of it all in memory:
    // a name or a comment may be as large as its file.
    nlohmann::detail::serializer<nlohmann::json> writer(nlohmann::detail::output_adapter<char>(ctx.out), ' ',
                                                        nlohmann::json::error_handler_t::replace);
    // ensure_ascii false keeps non-ASCII as UTF-8; indent 0 without pretty printing gives one
    // line.
    writer.dump(j, !ctx.compact, false, ctx.compact ? 0u : 2u);
    ctx.out << "\n";
}

std::string TimeText(TDateTime t) {
    DateTimeParts d = DecodeDateTime(t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.Year, d.Month, d.Day, d.Hour,
                  d.Minute, d.Second, d.MilliSecond);
    return buf;
}

void PutTime(nlohmann::json& obj, const std::string& key, TDateTime t) {
    obj[key] = t;
    obj[key + "_text"] = TimeText(t);
}

std::vector<int> ParseIndexList(const QString& text) {
    std::vector<int> result;
    // Blank or empty text gives an empty list, not an error.
    if (text.trimmed().isEmpty()) return result;
    for (const QString& part : text.split(',')) {
        bool ok = false;
        int v = part.trimmed().toInt(&ok);
        // An empty part as in "1,,2" or a negative value fails; duplicates are kept.
        if (!ok || v < 0) throw UsageError("Not a list of channel indices: " + Bytes(text));
        result.push_back(v);
    }
    return result;
}

std::string OutputPath(const QCommandLineParser& p, const QString& option) {
    const std::string path = Bytes(p.value(option));
    return path == "-" ? std::string(StandardOutputPath) : path;
}

int IntOption(const QCommandLineParser& p, const QString& name, int fallback) {
    // The option's default value is not used: an option not given returns fallback; "12x" gives a
    // UsageError.
    if (!p.isSet(name)) return fallback;
    bool ok = false;
    int v = p.value(name).toInt(&ok);
    if (!ok) throw UsageError("--" + Bytes(name) + " needs a whole number");
    return v;
}

} // namespace dz::cli
