/*
 * Reads WAV notes and computes their loudness curve, one value per 10 ms block scaled to 0..1.
 * BlockCount and BlockEntry define the curve. ComputeEnvelope stores every entry, while TEnvelope
 * either keeps the stored vector or, at low sample rates, keeps a pointer to the samples and the
 * divisor and recomputes entries when they are read. Create reads the file into a shared
 * TNoteSound, and Share reuses that sound for another time.
 */
#include "recording/AudioNote.h"

#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace dz {

namespace {

// The sample count divided by the number of samples in 10 ms, rounded. For example, 8000 samples
// at 8000 Hz give 100 blocks.
int64_t BlockCount(size_t samples, double rate) {
    return Round(static_cast<double>(samples) / rate / 0.01);
}

// Block k before the scaling: the root of the squared deviations from the block's mean, divided
// by its sample count; 0 for a block past the last sample.
double BlockEntry(const std::vector<uint8_t>& samples, double rate, int64_t k) {
    // The bounds are inclusive, so neighbouring blocks share their boundary sample. At 8000 Hz,
    // block 0 covers samples 0 to 80, which is 81 samples. The last block's end is clamped: block
    // 99 of 8000 samples runs from 7920 to 7999.
    const int64_t last = static_cast<int64_t>(samples.size()) - 1;
    int64_t from = Round(static_cast<double>(k) * 0.01 * rate);
    int64_t to = Round(static_cast<double>(k + 1) * 0.01 * rate);
    if (from < 0) from = 0;
    if (to > last) to = last;
    if (from > to) return 0;
    const double count = static_cast<double>(to - from + 1);
    double sum = 0;
    for (int64_t j = from; j <= to; ++j) sum += samples[static_cast<size_t>(j)];
    const double mean = sum / count;
    double squares = 0;
    for (int64_t j = from; j <= to; ++j) {
        double d = samples[static_cast<size_t>(j)] - mean;
        squares += d * d;
    }
    return std::sqrt(squares) / count;
}

// A silent note stays flat instead of dividing by zero.
double Divisor(double largest) {
    return largest < 0.1 ? 0.1 : largest;
}

} // namespace

std::vector<double> ComputeEnvelope(const std::vector<uint8_t>& samples, int32_t sampleRate) {
    std::vector<double> env;
    if (sampleRate <= 0 || samples.empty()) return env;
    const double rate = sampleRate;
    const int64_t blocks = BlockCount(samples.size(), rate);
    // Very short notes round to no blocks; for example, 30 samples at 8000 Hz give 0.375 blocks,
    // which rounds to 0, and the curve is empty.
    if (blocks <= 0) return env;
    env.resize(static_cast<size_t>(blocks));
    double largest = 0;
    for (int64_t k = 0; k < blocks; ++k) {
        const double entry = BlockEntry(samples, rate, k);
        env[static_cast<size_t>(k)] = entry;
        largest = std::max(largest, entry);
    }
    largest = Divisor(largest);
    // Divides by the largest entry so the loudest block becomes 1. For an all-silent note the
    // divisor is at least 0.1, so the entries stay 0.
    for (double& e : env) e /= largest;
    return env;
}

TEnvelope::TEnvelope(const std::vector<uint8_t>& samples, int32_t sampleRate) {
    if (sampleRate <= 0 || samples.empty()) return;
    const double rate = sampleRate;
    const int64_t blocks = BlockCount(samples.size(), rate);
    if (blocks <= 0) return;
    count_ = static_cast<size_t>(blocks);
    // Stored while that takes at most twice the samples' memory: from 400 Hz for one byte a sample.
    if (count_ * sizeof(double) <= 2 * samples.size()) {
        stored_ = ComputeEnvelope(samples, sampleRate);
        return;
    }
    samples_ = &samples;
    rate_ = rate;
    double largest = 0;
    // One full pass finds the divisor now, so each later read costs only its own block.
    for (int64_t k = 0; k < blocks; ++k) largest = std::max(largest, BlockEntry(samples, rate, k));
    largest_ = Divisor(largest);
}

double TEnvelope::operator[](size_t k) const {
    // For a stored curve, k must be below size(), because the vector is indexed without a check.
    if (!samples_) return stored_[k];
    return BlockEntry(*samples_, rate_, static_cast<int64_t>(k)) / largest_;
}

std::unique_ptr<TAudioNote> TAudioNote::Create(const std::string& fileName, TDateTime time) {
    const FileStream f = OpenRegularFileStream(fileName);
    return Create(f.get(), fileName, time);
}

// Even a note without sound holds a TNoteSound, so the Riff and Envelope references always bind to
// an object.
TAudioNote::TAudioNote() : TAudioNote(std::make_shared<const TNoteSound>()) {}

TAudioNote::TAudioNote(std::shared_ptr<const TNoteSound> sound) : sound_(std::move(sound)) {}

namespace {

void SetTimes(TAudioNote& note, TDateTime time) {
    // The playing time in days: for example, 16000 samples at 8000 Hz last 2 s, which is 2/86400
    // of a day.
    const double n = static_cast<double>(note.Riff.Samples.size());
    note.StartTime = time;
    note.EndTime = time + n / note.Riff.SampleRate / SecsPerDay;
}

} // namespace

std::unique_ptr<TAudioNote> TAudioNote::Create(std::FILE* file, const std::string& fileName, TDateTime time) {
    auto sound = std::make_shared<TNoteSound>();
    const std::string shown = ReadableName(ExtractFileName(fileName));
    try {
        sound->Riff = TRiffChunk::Read(file);
    } catch (const EFileFormatError& e) {
        throw EFileFormatError(shown + ": " + e.what());
    }
    const int32_t rate = sound->Riff.SampleRate;
    // Rates of 2^31 and above read as negative int32 values, so this single test also refuses
    // them.
    if (rate < MinNoteSampleRate) {
        // Negative as stored means 2^31 or more.
        std::string r = rate < 0 ? std::to_string(static_cast<uint32_t>(rate)) : std::to_string(rate);
        throw EFileFormatError(shown + ": a sample rate of " + r + " Hz is not supported");
    }
    // The envelope may point into sound->Riff.Samples. That vector does not move when the
    // shared_ptr is handed to the note, because TNoteSound cannot be copied and stays where it was
    // allocated.
    sound->Envelope = TEnvelope(sound->Riff.Samples, rate);
    auto note = std::make_unique<TAudioNote>(std::move(sound));
    SetTimes(*note, time);
    note->FileName = fileName;
    // -1 until a referring row sets its sample index.
    note->Index = -1;
    return note;
}

std::unique_ptr<TAudioNote> TAudioNote::Share(const TAudioNote& same, TDateTime time) {
    auto note = std::make_unique<TAudioNote>(same.sound_);
    SetTimes(*note, time);
    note->FileName = same.FileName;
    note->Index = -1;
    return note;
}

} // namespace dz
