#pragma once
// The lines of a log: CR LF, LF or CR end a line. Each byte is looked at once, 16 at a time where
// the processor allows (also for files whose lines end with CR only), and the same pass notes
// whether the line holds a ',' - only such lines can be rows.
//
// Next and Scan run for every line of logs with millions of them: they are defined here, so that
// the reader's loop inlines them.
#include "recording/LogFileInput.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstddef>
#include <string_view>

namespace dz {

class LineScanner {
public:
    explicit LineScanner(LogFileInput& input)
        : input_(input), data_(input.Data()), end_(input.End()), readable_(input.Readable()) {}

    // The next line without its end, and whether it holds a ','; false when the log has no more
    // lines. The line is valid until the next call.
    bool Next(std::string_view& line, bool& hasComma) {
        while (true) {
            const size_t eol = Scan();
            if (eol < end_) {
                // A CR as the last byte read may be the first half of CR LF.
                if (data_[eol] == '\r' && eol + 1 == end_ && !input_.AtEnd()) {
                    scanned_ = eol;
                    Refill();
                    continue;
                }
                line = std::string_view(data_ + pos_, eol - pos_);
                hasComma = comma_;
                pos_ = eol + 1;
                if (data_[eol] == '\r' && pos_ < end_ && data_[pos_] == '\n') ++pos_;
                scanned_ = pos_;
                comma_ = false;
                return true;
            }
            if (input_.AtEnd()) {
                if (pos_ >= end_) return false;
                line = std::string_view(data_ + pos_, end_ - pos_);
                hasComma = comma_;
                pos_ = scanned_ = end_;
                comma_ = false;
                return true;
            }
            Refill();
        }
    }

    // The bytes of the current line and those after it up to here may be read (they are memory
    // of the input, though not necessarily of the line); valid until the next call of Next.
    const char* ReadableEnd() const { return data_ + readable_; }

private:
    // The first CR or LF from scanned_ on (end_ when none); a ',' before it sets comma_.
    size_t Scan() {
        const char* p = data_ + scanned_;
        const char* const e = data_ + end_;
#ifdef __SSE2__
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), comma = _mm_set1_epi8(',');
        for (; p + 16 <= e; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto eolMask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            const auto commaMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)));
            if (eolMask) {
                const unsigned k = static_cast<unsigned>(__builtin_ctz(eolMask));
                if (commaMask & ((1u << k) - 1)) comma_ = true;
                scanned_ = static_cast<size_t>(p - data_) + k;
                return scanned_;
            }
            if (commaMask) comma_ = true;
        }
#endif
        for (; p < e; ++p) {
            if (*p == '\r' || *p == '\n') {
                scanned_ = static_cast<size_t>(p - data_);
                return scanned_;
            }
            if (*p == ',') comma_ = true;
        }
        scanned_ = end_;
        return end_;
    }

    // Reads on; the unfinished line moves to the front of the input's buffer.
    void Refill();

    LogFileInput& input_;
    const char* data_;
    size_t end_;
    size_t readable_;
    size_t pos_ = 0;     // start of the current line
    size_t scanned_ = 0; // the current line holds no line end before this
    bool comma_ = false; // ... and a ',' before it when set
};

} // namespace dz
