#pragma once
// The parts of a RIFF/WAVE file an audio note needs.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace dz {

struct TRIFFchunk {
    int32_t FormatTag = 0;
    int32_t ChannelCount = 0;
    int32_t BitsPerSample = 0;
    int32_t SampleRate = 0;
    // One entry per step of BitsPerSample/8 bytes of the data chunk: its first byte, 0..255.
    std::vector<uint8_t> Samples;

    // Reads an open file from its start. EAssertionFailed for a file that is not RIFF/WAVE.
    static TRIFFchunk Read(std::FILE* file);
};

} // namespace dz
