#pragma once
// Reading a device log (or a log this program saved) into the recording the viewer holds.
//
// Everything of opening a log that is not a window matter happens here; the viewer then computes
// the statistics, rebuilds the channel tree and repaints. The outcome tells the caller what to do
// next (open the MPM window, show "Invalid file", ...). Errors in the header or in a row throw
// ELogReadError, whose what() is the text the viewer's message box shows.
//
// State after a load:
// - Loaded: the recording holds exactly the rows read, FileName names the file, Modified is
//   false, the shown flags and SelectedChannel are restored or reset.
// - MultiPointFile, ZlgFile: nothing changed.
// - InvalidFile: only the view is emptied (ViewStart = ViewEnd = 0), so nothing is drawn and
//   saving does nothing; FileName still names the file loaded before.
// - An exception after the header was accepted (ELogReadError, a read error, a progress callback
//   that throws): the recording is left empty (no channels, rows, comments or audio notes, empty
//   view, Modified false) and FileName still names the file loaded before, so that a later Save
//   can never write a partial recording over any file. An exception before that (the file cannot
//   be opened or its first line cannot be read) leaves the recording untouched.
#include "recording/FileKinds.h"
#include "recording/Recording.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dz {

enum class LoadOutcome {
    Loaded,
    MultiPointFile, // extension like ".4PM": the caller opens the multi-point window
    ZlgFile,        // ".ZLG": no format; nothing read
    InvalidFile,    // first line without ';': the caller shows Text(text::InvalidFile) ("Invalid file")
};

struct LoadOptions {
    // Called with 0 once the header is read, then every 5000 rows with rows read / capacity.
    // The viewer's progress window (and its event processing) hangs on it. It may throw to
    // abandon the load; the exception passes through unchanged.
    std::function<void(double fraction)> Progress;
    // Threads that read the rows: 0 for one per processor; 1 reads line after line on the calling
    // thread (the reading the others are checked against). Either way the result is the same.
    int Threads = 0;
    // Bytes per block when several threads read, 0 for the default. Tests and fuzzing use tiny
    // blocks, so that block boundaries fall everywhere.
    size_t BlockBytes = 0;
    // False reads every row by the general field rule, also those shaped like a row before, which
    // are otherwise read from the places of their items (LogLineReader.h). Tests and fuzzing
    // compare the two.
    bool RowShapes = true;
};

// An error in the header or in a line after it.
class ELogReadError : public std::runtime_error {
public:
    // rowIndex -1 for the header line.
    ELogReadError(std::string errorText, int32_t rowIndex, std::string_view line, std::exception_ptr cause);
    // The text of the original error (what the application's error report shows afterwards).
    const std::string& ErrorText() const { return errorText_; }
    int32_t RowIndex() const { return rowIndex_; }
    bool InHeader() const { return rowIndex_ < 0; }
    // The line as read (cut to 1000 bytes in what(), whole here).
    const std::string& Line() const { return line_; }
    // The original exception, for rethrowing it as it was.
    std::exception_ptr Cause() const { return cause_; }

private:
    std::string errorText_;
    int32_t rowIndex_;
    std::string line_;
    std::exception_ptr cause_;
};

// A note file name from a log may only name a file in the log's own folder: not empty, no path
// separators, not "." or "..", no NUL.
bool IsSafeNoteFileName(std::string_view name);

// Reads the log at `path` into `rec` (see the states above). Throws EInOutError when the file
// cannot be opened or read, ELogReadError for errors in its lines.
LoadOutcome LoadLog(TRecording& rec, const std::string& path, const LoadOptions& options = {});
// The same with the file's bytes given; `path` still decides the kind of file, the log's folder
// (for audio notes) and FileName.
LoadOutcome LoadLogFromBuffer(TRecording& rec, const std::string& path, std::string_view bytes,
                              const LoadOptions& options = {});

} // namespace dz
