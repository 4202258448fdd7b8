#pragma once
// An audio note: a WAV file next to the log, referenced from a row, with its loudness curve.
#include "base/DateTime.h"
#include "recording/Geometry.h"
#include "recording/RiffFile.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dz {

// Sample rates below this leave a 10 ms block without any sample; rates of 2^31 and more are no
// rates at all. Notes with such rates are refused.
constexpr int32_t MinNoteSampleRate = 100;

class TAudioNote {
public:
    TRiffChunk Riff;
    std::vector<double> Envelope; // loudness per 10 ms block, 0..1
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TRect Box;          // note box and play button at the last paint, graph pixels
    int32_t Index = -1; // sample index of the referring row
    std::string FileName;

    // Reads the file, sets StartTime := time, EndTime := time + playing time, computes the
    // envelope, FileName := fileName, Index := -1. Throws EInOutError when the file cannot be
    // opened, the errors of TRiffChunk::Read, and EFileFormatError for a sample rate below
    // MinNoteSampleRate (0 included) or of 2^31 and more.
    static std::unique_ptr<TAudioNote> Create(const std::string& fileName, TDateTime time);
    // The same for a file already open (read from its current position); `fileName` is only
    // stored and named in messages.
    static std::unique_ptr<TAudioNote> Create(std::FILE* file, const std::string& fileName, TDateTime time);
};

// The envelope of Samples at a sample rate (> 0): one entry per 10 ms block (their count
// rounded), each the square root of the sum of squared deviations from the block mean divided by
// the block's sample count, then all divided by the largest entry (at least 0.1).
std::vector<double> ComputeEnvelope(const std::vector<uint8_t>& samples, int32_t sampleRate);

} // namespace dz
