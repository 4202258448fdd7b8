// Any bytes as an audio note: a note with a sane envelope, or one of the defined refusals.
#include "recording/AudioNote.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> copy(data, data + size);
    std::FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb");
    if (!f) return 0;
    try {
        auto note = dz::TAudioNote::Create(f, "fuzz.wav", 40000.0);
        if (note->EndTime < note->StartTime) std::abort();
        for (double e : note->Envelope)
            if (!(e >= 0.0 && e <= 1.0)) std::abort();
        if (note->Envelope.size() > note->Riff.Samples.size() + 1) std::abort();
        // Stored or worked out when read, the curve is the one of the samples, to the bit.
        const std::vector<double> expected = dz::ComputeEnvelope(note->Riff.Samples, note->Riff.SampleRate);
        if (!std::equal(note->Envelope.begin(), note->Envelope.end(), expected.begin(), expected.end()))
            std::abort();
    } catch (const std::exception&) {
    }
    std::fclose(f);
    return 0;
}
