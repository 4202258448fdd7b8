// Runs the batch tool in-process and keeps what it printed.
#pragma once

#include "cli/Cli.h"

#include <QStringList>
#include <sstream>
#include <string>

namespace dz::test {

struct CliResult {
    int status;
    std::string out, err;
};

inline CliResult RunCliCaptured(const QStringList& args) {
    std::ostringstream out, err;
    const int status = cli::RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace dz::test
