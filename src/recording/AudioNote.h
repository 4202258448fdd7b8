#pragma once
// An audio note: a WAV file next to the log, referenced from a row, with its loudness curve.
#include "base/DateTime.h"
#include "recording/Geometry.h"
#include "recording/RiffFile.h"

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace dz {

// Sample rates below this leave a 10 ms block without any sample; rates of 2^31 and more are no
// rates at all. Notes with such rates are refused.
constexpr int32_t MinNoteSampleRate = 100;

// The loudness curve of a note: one entry per 10 ms block, 0..1, as ComputeEnvelope gives it.
// At low sample rates a block holds only a couple of samples, and a stored curve would take up to
// eight times the samples' memory; such a curve keeps a pointer to the samples instead and works
// each entry out when it is read (a few samples each), to the same value.
class TEnvelope {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = double;

        Iterator() = default;
        Iterator(const TEnvelope* envelope, size_t k) : envelope_(envelope), k_(k) {}
        double operator*() const { return (*envelope_)[k_]; }
        Iterator& operator++() {
            ++k_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++k_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const TEnvelope* envelope_ = nullptr;
        size_t k_ = 0;
    };

    TEnvelope() = default;
    // The curve of samples at a sample rate of at least MinNoteSampleRate. `samples` must outlive
    // the curve unchanged.
    TEnvelope(const std::vector<uint8_t>& samples, int32_t sampleRate);

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    double operator[](size_t k) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }
    // False for a curve worked out when read.
    bool Stored() const { return samples_ == nullptr; }

private:
    std::vector<double> stored_;
    const std::vector<uint8_t>* samples_ = nullptr;
    double rate_ = 0;
    double largest_ = 1;
    size_t count_ = 0;
};

// The sound of a note file as read: its samples and their loudness curve. Rows that name the same
// file share one, so that a log naming a large note many times holds its samples once.
struct TNoteSound {
    TNoteSound() = default;
    // The envelope reads Riff.Samples, so a sound stays where it was made.
    TNoteSound(const TNoteSound&) = delete;
    TNoteSound& operator=(const TNoteSound&) = delete;

    TRiffChunk Riff;
    TEnvelope Envelope; // loudness per 10 ms block, 0..1
};

class TAudioNote {
public:
    // A note without sound (no samples, no curve).
    TAudioNote();
    explicit TAudioNote(std::shared_ptr<const TNoteSound> sound);
    TAudioNote(const TAudioNote&) = delete;
    TAudioNote& operator=(const TAudioNote&) = delete;

private:
    std::shared_ptr<const TNoteSound> sound_;

public:
    const TRiffChunk& Riff = sound_->Riff;
    const TEnvelope& Envelope = sound_->Envelope;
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
    // A note of the same file as `same` at another time, sharing its sound: what Create(fileName,
    // time) gives for a file that has not changed, without reading it again.
    static std::unique_ptr<TAudioNote> Share(const TAudioNote& same, TDateTime time);
};

// The envelope of Samples at a sample rate (> 0): one entry per 10 ms block (their count
// rounded), each the square root of the sum of squared deviations from the block mean divided by
// the block's sample count, then all divided by the largest entry (at least 0.1).
std::vector<double> ComputeEnvelope(const std::vector<uint8_t>& samples, int32_t sampleRate);

} // namespace dz
