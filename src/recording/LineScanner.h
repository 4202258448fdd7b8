#pragma once
// The lines of a log: CR LF, LF or CR end a line, and the first Ctrl-Z ends the log (also in the
// middle of a line; what follows it is never seen). Each byte is looked at once, 16 at a time where
// the processor allows (also for files whose lines end with CR only); FindLineEnd notes on the way
// whether the line holds a ',' - only such lines can be rows.
//
// Next and FindLineEnd run for every line of logs with millions of them: they are defined here, so
// that the readers' loops inline them.
#include "base/Simd.h"
#include "recording/LogFileInput.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dz {

constexpr char kCtrlZ = 26;

// The first CR, LF or Ctrl-Z in [p, e), e when there is none; a ',' before it sets `comma`. Memory
// up to `readableEnd` (>= e) may be read.
inline const char* FindLineEnd(const char* p, const char* e, const char* readableEnd, bool& comma) {
#if DIRIDEZ_SSE2
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), z = _mm_set1_epi8(kCtrlZ),
                  commas = _mm_set1_epi8(',');
    for (; p < e && p + 16 <= readableEnd; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto endMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, z))));
        auto commaMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, commas)));
        // Bytes at and after e are not part of the data.
        if (p + 16 > e) {
            const unsigned inside = (1u << (e - p)) - 1;
            commaMask &= inside;
            if (!(endMask & inside)) {
                if (commaMask) comma = true;
                return e;
            }
        }
        if (endMask) {
            const auto k = static_cast<unsigned>(std::countr_zero(endMask));
            if (commaMask & ((1u << k) - 1)) comma = true;
            return p + k;
        }
        if (commaMask) comma = true;
    }
#else
    (void)readableEnd;
#endif
    for (; p < e; ++p) {
        if (*p == '\r' || *p == '\n' || *p == kCtrlZ) return p;
        if (*p == ',') comma = true;
    }
    return e;
}

class LineScanner {
public:
    explicit LineScanner(LogFileInput& input)
        : input_(input), data_(input.Data()), end_(input.End()), readable_(input.Readable()) {}

    // The next line without its end; false when the log has no more lines. The line is valid until
    // the next call.
    bool Next(std::string_view& line) {
        while (!stopped_) {
            const size_t eol = Scan();
            if (eol < end_) {
                if (data_[eol] == kCtrlZ) {
                    // The log ends here; a line cut by it is its last line.
                    stopped_ = true;
                    if (eol == pos_) return false;
                    line = std::string_view(data_ + pos_, eol - pos_);
                    return true;
                }
                // A CR as the last byte read may be the first half of CR LF.
                if (data_[eol] == '\r' && eol + 1 == end_ && !input_.AtEnd()) {
                    scanned_ = eol;
                    Refill();
                    continue;
                }
                line = std::string_view(data_ + pos_, eol - pos_);
                pos_ = eol + 1;
                if (data_[eol] == '\r' && pos_ < end_ && data_[pos_] == '\n') ++pos_;
                scanned_ = pos_;
                return true;
            }
            if (input_.AtEnd()) {
                stopped_ = true;
                if (pos_ >= end_) return false;
                line = std::string_view(data_ + pos_, end_ - pos_);
                pos_ = scanned_ = end_;
                return true;
            }
            Refill();
        }
        return false;
    }

    // The bytes of the current line and those after it up to here may be read (they are memory
    // of the input, though not necessarily of the line); valid until the next call of Next.
    const char* ReadableEnd() const { return data_ + readable_; }
    // Where the line after the last one returned starts, counted from the start of the log; -1
    // when the log has ended (its end or a Ctrl-Z was reached).
    int64_t NextLineOffset() const { return stopped_ ? -1 : input_.Offset() + static_cast<int64_t>(pos_); }

private:
    // The first CR, LF or Ctrl-Z from scanned_ on (end_ when none).
    size_t Scan() {
        bool comma = false;
        const char* p = FindLineEnd(data_ + scanned_, data_ + end_, data_ + readable_, comma);
        scanned_ = static_cast<size_t>(p - data_);
        return scanned_;
    }

    // Reads on; the unfinished line moves to the front of the input's buffer.
    void Refill();

    LogFileInput& input_;
    const char* data_;
    size_t end_;
    size_t readable_;
    size_t pos_ = 0;     // start of the current line
    size_t scanned_ = 0; // the current line holds no line end before this
    bool stopped_ = false;
};

} // namespace dz
