#include "cli/CliRecording.h"

#include "frame/Errors.h"
#include "frame/Language.h"
#include "recording/LogReader.h"

namespace dz::cli {

std::unique_ptr<TRecording> OpenLogAsViewer(const std::string& path) {
    auto rec = std::make_unique<TRecording>();
    rec->InitDefaultColors(0);
    switch (LoadLog(*rec, path)) {
    case LoadOutcome::MultiPointFile:
        throw EOperationRefused("\"" + path + "\" is a multi-point file; use 'diridez-cli mpm'");
    case LoadOutcome::InvalidFile:
        throw EFileFormatError(text(21));
    case LoadOutcome::ZlgFile:
        return rec;
    case LoadOutcome::Loaded:
        break;
    }
    // TODO(analysis): load-time statistics as the viewer computes them after opening:
    // makestats(*rec, true, 1000) from analysis/Stats.h once it is on main.
    rec->ApplyChannelTree(rec->BuildChannelTree());
    return rec;
}

} // namespace dz::cli
