#include "cli/CliRecording.h"

#include "analysis/Stats.h"
#include "base/Errors.h"
#include "base/Language.h"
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
    // What the viewer does after opening: statistics of every channel at its default graph width,
    // then the channel tree.
    makestats(*rec, true, 1000);
    rec->ApplyChannelTree(rec->BuildChannelTree());
    return rec;
}

} // namespace dz::cli
