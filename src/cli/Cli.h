#pragma once
// The batch tool's frame: command registry, global options, JSON and error conventions.
#include "base/DateTime.h"
#include "base/FormatSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dz::cli {

// Wrong options or arguments: exit status 1, message and usage on standard error.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Context {
    FormatSettings fs;
    bool compact = false;
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string name;
    std::string summary;
    std::string arguments; // e.g. "LOG" for the help text
    std::function<void(QCommandLineParser&)> addOptions;
    // Positional arguments after the command name are in `args`.
    std::function<int(const QCommandLineParser&, const QStringList& args, Context&)> run;
    // Whether a run with these options draws: only then is the GUI machinery started (fonts,
    // image writers; the offscreen platform). Empty: the command never draws.
    std::function<bool(const QCommandLineParser&)> draws = nullptr;
};

// `draws` of a command that draws whatever its options.
inline bool DrawsAlways(const QCommandLineParser&) {
    return true;
}

// Used as `static const bool registered = RegisterCommand({...});` in a command's file.
bool RegisterCommand(Command command);

// Starts what drawing needs - the GUI application object on the offscreen platform - unless an
// application object exists already (the tests run the tool inside theirs).
using DrawingStart = std::unique_ptr<QCoreApplication> (*)();
// Called once by the part of the tool that can draw (DrawingStart.cpp). A program without it
// holds only the commands that draw nothing; see kNeedsDrawingTool.
bool RegisterDrawingStart(DrawingStart start);

// RunCli's answer, before it wrote anything, when the run needs what this program lacks: drawing,
// or a command or the list of commands of the program that has it (diridez-cli-drawing).
constexpr int kNeedsDrawingTool = -1;

// The whole tool: parses args (without the program name), runs the command, maps errors to
// exit statuses (0 ok, 1 usage, 2 a file that cannot be read or is refused). Needs no Qt
// application object; drawing is started only for a run that draws. The program's language is
// as before when it returns.
int RunCli(const QStringList& args, std::ostream& out, std::ostream& err);

// Writes JSON pretty (default) or compact, then a line break.
void PrintJson(const Context& ctx, const nlohmann::json& j);
// "YYYY-MM-DD hh:mm:ss.zzz"
std::string TimeText(TDateTime t);
// Adds key (the TDateTime number) and key + "_text".
void PutTime(nlohmann::json& obj, const std::string& key, TDateTime t);
// "0,2,5" -> {0,2,5}; UsageError on anything else.
std::vector<int> ParseIndexList(const QString& text);
// The file an output option names, as bytes. "-" is standard output, which the writer writes into
// as a stream wherever the command's output is a file of its own (StandardOutputPath).
std::string OutputPath(const QCommandLineParser& p, const QString& option);
// The name OutputPath gives standard output.
inline constexpr const char* StandardOutputPath = "/dev/stdout";
// An option value as int, UsageError when it is not one.
int IntOption(const QCommandLineParser& p, const QString& name, int fallback);
// Arguments are bytes, which need not be UTF-8 (a Latin-1 file name from an old memory card);
// the parser works on text. ArgumentText decodes UTF-8 and keeps every byte of an invalid sequence
// as a lone surrogate U+DC80..U+DCFF, which no valid text decodes to; Bytes gives back exactly the
// bytes an argument came from, so a path is used as it was given.
QString ArgumentText(std::string_view bytes);
std::string Bytes(const QString& text);
// A file's bytes as valid UTF-8, each byte that is not UTF-8 as U+FFFD exactly as QString reads it,
// converted `piece` bytes or so at a time so that a name as large as its file needs no more than
// its result.
std::string ValidUtf8(std::string_view bytes, size_t piece = size_t(1) << 16);

} // namespace dz::cli
