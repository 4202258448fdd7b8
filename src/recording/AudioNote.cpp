#include "recording/AudioNote.h"

#include "base/Errors.h"
#include "base/FileUtil.h"
#include "base/Conversions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace dz {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::vector<double> ComputeEnvelope(const std::vector<uint8_t>& samples, int32_t sampleRate) {
    std::vector<double> env;
    if (sampleRate <= 0 || samples.empty()) return env;
    const double rate = sampleRate;
    const int64_t blocks = Round(static_cast<double>(samples.size()) / rate / 0.01);
    if (blocks <= 0) return env;
    env.resize(static_cast<size_t>(blocks));
    const int64_t last = static_cast<int64_t>(samples.size()) - 1;
    double largest = 0;
    for (int64_t k = 0; k < blocks; ++k) {
        int64_t from = Round(static_cast<double>(k) * 0.01 * rate);
        int64_t to = Round(static_cast<double>(k + 1) * 0.01 * rate);
        if (from < 0) from = 0;
        if (to > last) to = last;
        double entry = 0;
        if (from <= to) {
            const double count = static_cast<double>(to - from + 1);
            double sum = 0;
            for (int64_t j = from; j <= to; ++j) sum += samples[static_cast<size_t>(j)];
            const double mean = sum / count;
            double squares = 0;
            for (int64_t j = from; j <= to; ++j) {
                double d = samples[static_cast<size_t>(j)] - mean;
                squares += d * d;
            }
            entry = std::sqrt(squares) / count;
        }
        env[static_cast<size_t>(k)] = entry;
        largest = std::max(largest, entry);
    }
    if (largest < 0.1) largest = 0.1; // a silent note stays flat instead of dividing by zero
    for (double& e : env) e /= largest;
    return env;
}

std::unique_ptr<TAudioNote> TAudioNote::Create(const std::string& fileName, TDateTime time) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(fileName.c_str(), "rb"));
    if (!f) throw EInOutError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
    return Create(f.get(), fileName, time);
}

std::unique_ptr<TAudioNote> TAudioNote::Create(std::FILE* file, const std::string& fileName, TDateTime time) {
    auto note = std::make_unique<TAudioNote>();
    const std::string shown = ExtractFileName(fileName);
    try {
        note->Riff = TRiffChunk::Read(file);
    } catch (const EFileFormatError& e) {
        throw EFileFormatError(shown + ": " + e.what());
    }
    const int32_t rate = note->Riff.SampleRate;
    if (rate < MinNoteSampleRate) {
        // Negative as stored means 2^31 or more.
        std::string r = rate < 0 ? std::to_string(static_cast<uint32_t>(rate)) : std::to_string(rate);
        throw EFileFormatError(shown + ": a sample rate of " + r + " Hz is not supported");
    }
    const double n = static_cast<double>(note->Riff.Samples.size());
    note->StartTime = time;
    note->EndTime = time + n / rate / SecsPerDay;
    note->Envelope = ComputeEnvelope(note->Riff.Samples, rate);
    note->FileName = fileName;
    note->Index = -1;
    return note;
}

} // namespace dz
