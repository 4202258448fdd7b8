#pragma once
// The parts of a RIFF/WAVE file an audio note needs.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace dz {

struct TRiffChunk {
    int32_t FormatTag = 0;
    int32_t ChannelCount = 0;
    int32_t BitsPerSample = 0;
    // As stored: a value of 2^31 or more reads as negative (TAudioNote refuses it).
    int32_t SampleRate = 0;
    // One entry per step of BitsPerSample/8 bytes of the data chunks: its first byte, 0..255.
    std::vector<uint8_t> Samples;

    // Reads an open file from its current position (its start): "RIFF", size, "WAVE", then
    // chunks until one announces 100 MiB or more, or one is cut short by the end of the file
    // (what was read of it is kept).
    // EAssertionFailed "TRiffChunk.Create: Invalid File (riffu, line 79)" when the file does not
    // begin like a RIFF/WAVE file; EFileFormatError for a format chunk shorter than 16 bytes and
    // for a data chunk before any format chunk or with fewer than 8 bits per sample.
    static TRiffChunk Read(std::FILE* file);
};

// Chunks of this size or larger end the reading (this also covers sizes of 2^31 and more).
constexpr uint32_t MaxRiffChunkSize = 104857600;

} // namespace dz
