// The batch tool comes as two programs from this file. diridez-cli holds the commands that draw
// nothing and neither Qt Gui nor the libraries below it, so it starts in a few milliseconds; a run
// that draws, or that needs the list of all commands, it hands on to diridez-cli-drawing beside
// it, which holds every command and starts the GUI machinery only for a run that draws.
#include "base/SignalCleanup.h"
#include "cli/Cli.h"

#include <QString>
#include <QStringList>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Replaces this program by the drawing tool, with the same arguments and environment; returns
// only when that fails. The tool sits beside this program in a build folder, and in
// ../libexec/diridez/ of an installation.
int RunDrawingTool(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "Cannot find the drawing tool: " << ec.message() << "\n";
        return 2;
    }
    const std::filesystem::path folder = self.parent_path();
    std::string path;
    for (const std::filesystem::path& candidate :
         {folder / "diridez-cli-drawing", folder.parent_path() / "libexec/diridez/diridez-cli-drawing"}) {
        path = candidate.string();
        if (::access(path.c_str(), X_OK) == 0) break;
    }
    argv[0] = const_cast<char*>(path.c_str());
    ::execv(path.c_str(), argv);
    std::cerr << "Cannot start \"" << path << "\": " << std::strerror(errno) << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // An interrupted save leaves no temporary file behind.
    const dz::TemporariesRemovedOnSignals removeTemporaries;
    // The C library follows the user's locale (its error texts, for one), as when Qt set it up.
    std::setlocale(LC_ALL, "");
    QStringList args;
    for (int i = 1; i < argc; ++i) args << dz::cli::ArgumentText(argv[i]);
    const int status = dz::cli::RunCli(args, std::cout, std::cerr);
    if (status != dz::cli::kNeedsDrawingTool) return status;
    std::cout.flush();
    return RunDrawingTool(argv);
}
