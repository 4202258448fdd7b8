#pragma once
// An audio note: a WAV file next to the log, referenced from a row, with its loudness curve.
#include "frame/DateTime.h"
#include "recording/Geometry.h"
#include "recording/riffU.h"

#include <memory>
#include <string>
#include <vector>

namespace dz {

class TWaveFile {
public:
    TRIFFchunk Riff;
    std::vector<double> Envelope; // loudness per 10 ms block, 0..1
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TRect Box;          // note box and play button at the last paint, graph pixels
    int32_t Index = -1; // sample index of the referring row
    std::string FileName;

    // Reads the file and computes the envelope; throws on a file that cannot be a note.
    static std::unique_ptr<TWaveFile> Create(const std::string& fileName, TDateTime time);
};

} // namespace dz
