// diridez-cli save LOG -o OUT: load, then write with the viewer's Save.
#include "base/Errors.h"
#include "base/TextHelpers.h"
#include "cli/Cli.h"
#include "cli/CliRecording.h"
#include "recording/LogWriter.h"

namespace dz::cli {

namespace {

int RunSave(const QCommandLineParser& p, const QStringList& args, Context&) {
    if (args.size() != 1) throw UsageError("save needs exactly one LOG file");
    // Refuses a missing -o and an empty value alike; "-" is passed on to OutputPath.
    if (!p.isSet("output") || p.value("output").isEmpty()) throw UsageError("save needs -o OUT");
    // The log is opened before the output path is resolved, so an unreadable log fails first.
    auto rec = OpenLogAsViewer(Bytes(args[0]));
    const std::string out = OutputPath(p, "output");
    // Every SaveOutcome is mapped either to exit status 0 or to a refusal that names the reason.
    switch (SaveLog(*rec, out)) {
    case SaveOutcome::Saved:
        return 0;
    case SaveOutcome::NothingToSave:
        throw EOperationRefused("Nothing to save: the recording has no rows");
    case SaveOutcome::ZlgFile:
        throw EOperationRefused("ZLG files are not written: \"" + ReadableName(out) + "\"");
    }
    // Reached only for an outcome that no case names.
    return 0;
}

const bool registered = RegisterCommand({
    "save",
    "Load a device log, then write it as the viewer's Save does.",
    "LOG",
    [](QCommandLineParser& p) {
        p.addOption({{"o", "output"}, "The file to write (- for standard output).", "OUT"});
    },
    RunSave,
});

} // namespace

} // namespace dz::cli
