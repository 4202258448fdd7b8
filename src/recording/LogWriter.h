#pragma once
// Writing the recording as a log in the format the reader reads: header, one row per sample with
// its remark (audio-note references and comments), "#C" channel descriptions, "#R" view range,
// "#T" title; CR LF after every line. The file is replaced atomically: on any failure the old
// file is left as it was.
#include "base/DateTime.h"
#include "recording/Recording.h"

#include <functional>
#include <string>

namespace dz {

enum class SaveOutcome {
    Saved,         // written; the caller clears Modified
    NothingToSave, // empty view or no rows: nothing written, no message
    ZlgFile,       // a ".ZLG" target: the kind has no format; nothing written
};

// Writes `rec` to `path`. `progress` gets rows written / rows every 5000 rows. Throws
// EInOutError when the file cannot be written (the old file then stays untouched). The rows are
// formatted on `threads` threads (0: one per processor); the bytes are the same either way.
SaveOutcome SaveLog(const TRecording& rec, const std::string& path,
                    const std::function<void(double fraction)>& progress = {}, int threads = 0);

// The bytes SaveLog writes for `rec` (when there is something to save).
std::string LogFileText(const TRecording& rec);

// A value as written: three decimals below 10 (negative values included), two below 100, one
// below 1000, none from 1000 on; ',' as the decimal separator.
std::string LogValueText(float v);
// "dd.mm.yyyy hh:nn:ss,zzz"
std::string LogTimeText(TDateTime t);
// The header line without its line end; quote characters inside names are doubled.
std::string LogHeaderLine(const TRecording& rec);

} // namespace dz
