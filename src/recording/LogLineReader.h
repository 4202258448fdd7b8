#pragma once
// What one line after the header of a log says, worked out without touching the recording: a row
// (its time, its values and its remark), a description line, a line that is skipped, or a line
// that ends the reading. Every line of a log is read by Read: the one-thread reading asks line
// after line, the block reading (LogBlocks.h) asks from every thread and applies the outcomes in
// file order.
//
// A row's items come from the field rule of FieldSplit.h, its values and time from ValueParsing.h.
// Most rows of a log differ from a row shortly before only in the digits of their time and values.
// The rule splits such a row exactly as it split that one - none of its splits depends on a digit
// - so after a row without remark whose values have the devices' short form, Read keeps the row's
// shape: its bytes, save those digits. A row of that shape is read straight from the places of its
// items. Read runs for every line of logs with millions of them: this way is defined here, so that
// the readers' loops inline it; any other row goes the general way.
#include "base/DateTime.h"
#include "base/Simd.h"
#include "recording/FieldSplit.h"
#include "recording/LineScanner.h"
#include "recording/Recording.h"
#include "recording/ValueParsing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class LogLineReader {
public:
    enum class Kind {
        Row,         // Time(), the values given, Remark(), OutOfRange()
        Description, // "#C", "#R" or "#T": the caller reads it with the recording at hand
        Skipped,     // no ',' (and no description): not a row
        End,         // the reading ends before this line
    };

    // `rowShapes` false reads every row the general way (to compare the two ways).
    explicit LogLineReader(int32_t channels, bool rowShapes = true);

    // Rows more than 0.01 day before the first row or 1000 days after it end the reading. Without a
    // first time the next row sets it.
    void SetFirstTime(TDateTime t) {
        haveFirst_ = true;
        firstTime_ = t;
        earliest_ = t - 0.01;
        latest_ = t + 1000;
    }
    bool HaveFirstTime() const { return haveFirst_; }
    TDateTime FirstTime() const { return firstTime_; }

    // The line that starts at p, any line after the header: the data end at e, where the line ends
    // at the latest, and memory up to `readableEnd` (>= e) may be read, so that bytes are compared
    // many at a time. `lineEnd` is set to the line's end: its CR, LF or Ctrl-Z, or e. A row's values
    // go to values[0], values[stride], ... Throws the conversion error of a date or time that cannot
    // be read (with `lineEnd` set).
    Kind Read(const char* p, const char* e, const char* readableEnd, const char*& lineEnd, float* values,
              size_t stride) {
        // The last two shapes learnt: values near a power of ten change their width to and fro.
        if (ReadShaped(shapes_[newest_], p, e, readableEnd, lineEnd, values, stride) ||
            ReadShaped(shapes_[1 - newest_], p, e, readableEnd, lineEnd, values, stride)) {
            ++hits_;
            return Kind::Row;
        }
        return ReadGeneral(p, e, readableEnd, lineEnd, values, stride);
    }

    TDateTime Time() const { return time_; }
    // The remark: every item after the values followed by a blank, then trimmed; empty for none.
    std::string_view Remark() const { return remark_; }
    // The channels whose value is a number beyond the range of a float: it reads as 0 and the
    // sample is invalid.
    const std::vector<int32_t>& OutOfRange() const { return outOfRange_; }

private:
    // The shape of a row: its bytes, of which the digits of its time and value items may be any
    // digits. A row of the shape has its items at the same places, the same date, the same layout
    // of each value, and no remark.
    struct RowShape {
        // The line in chunks of 16 bytes, and per byte what a row of the shape has there: the same
        // byte (`same` 0xFF) or any digit (`digit` 0xFF); `counted` has the bits of the line's bytes.
        struct Chunk {
            alignas(16) char bytes[16];
            alignas(16) char same[16];
            alignas(16) char digit[16];
            uint16_t counted;
        };
        std::vector<Chunk> chunks;
        size_t length = 0;   // of the line; 0 for no shape
        size_t readable = 0; // the bytes from the line's start that reading a row may look at
        size_t timeAt = 0;
        TDateTime date = 0;
        struct Value {
            size_t at = 0;
            short_value::Layout layout;
        };
        std::vector<Value> values;

        // Whether the `length` bytes at p are those of the shape (`readable` bytes from p may be
        // read).
        bool Matches(const char* p) const {
#if DIRIDEZ_SSE2
            const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
            const auto load = [](const char* a) { return _mm_load_si128(reinterpret_cast<const __m128i*>(a)); };
            for (const Chunk& c : chunks) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                // A digit has v - '0' <= 9 unsigned: min(t, 9) == t, as SSE2 has no unsigned compare.
                const __m128i t = _mm_sub_epi8(v, zero);
                const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(t, nine), t);
                const __m128i ok = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, load(c.bytes)), load(c.same)),
                                                _mm_and_si128(isDigit, load(c.digit)));
                if (static_cast<uint16_t>(_mm_movemask_epi8(ok)) != c.counted) return false;
                p += 16;
            }
#else
            for (size_t k = 0; k < length; ++k) {
                const Chunk& c = chunks[k / 16];
                if (c.same[k % 16] ? p[k] != c.bytes[k % 16] : static_cast<unsigned>(p[k] - '0') > 9) return false;
            }
#endif
            return true;
        }
    };

    // A row of shape s, its time and values from their places; false for any other line, and for
    // a time that the general way must see.
    bool ReadShaped(const RowShape& s, const char* p, const char* e, const char* readableEnd, const char*& lineEnd,
                    float* values, size_t stride) {
        if (s.length == 0 || e - p < static_cast<ptrdiff_t>(s.length) ||
            readableEnd - p < static_cast<ptrdiff_t>(s.readable) || !s.Matches(p))
            return false;
        // The line ends right after the shape's bytes.
        const char* const end = p + s.length;
        if (end != e && *end != '\r' && *end != '\n' && *end != kCtrlZ) return false;
        // (The shape's time has digits where the devices' form has them.)
        uint64_t ms;
        if (!RowTimeReader::DeviceTimeOfDigits(p + s.timeAt, ms)) return false;
        const TDateTime t = RowTimeReader::OnDate(s.date, ms);
        if (!(t >= earliest_ && t <= latest_)) return false;
        const RowShape::Value* v = s.values.data();
        for (const RowShape::Value* const last = v + s.values.size(); v != last; ++v, values += stride)
            *values = short_value::ValueOf(p + v->at, v->layout);
        time_ = t;
        remark_ = {};
        outOfRange_.clear();
        lineEnd = end;
        return true;
    }

    Kind ReadGeneral(const char* p, const char* e, const char* readableEnd, const char*& lineEnd, float* values,
                     size_t stride);
    bool ReadItems(std::string_view line, float* values, size_t stride, size_t& rest);
    void ReadRemark(std::string_view line, size_t rest);
    void LearnShape(std::string_view line);

    int32_t channels_;
    bool rowShapes_;
    bool haveFirst_ = false;
    TDateTime firstTime_ = 0;
    TDateTime earliest_ = 0, latest_ = -1; // no time lies in between before the first
    TDateTime time_ = 0;
    std::string_view date_, timeItem_;
    std::vector<std::string_view> valueItems_;
    std::string_view remark_;
    std::vector<int32_t> outOfRange_;
    RowTimeReader rowTime_;
    std::string dateScratch_, timeScratch_, scratch_;
    std::string remarkText_;
    RowShape shapes_[2];
    unsigned newest_ = 0;
    // Since a shape was learnt last: the rows read by the shapes, and the rows of another shape.
    unsigned hits_ = 0, misses_ = 0;
    std::vector<bool> learnDigits_;
};

} // namespace dz
