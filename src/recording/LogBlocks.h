#pragma once
// Reading the lines of a log on every core. The bytes after a line start are cut into blocks of a
// fixed size; a block takes the lines that start in its range (its last line may run past it). The
// blocks are read on all threads at once, each thread with a LogLineReader of its own, into
// LogBlock records, which the calling thread takes in file order and applies to the recording line
// by line, as the one-thread reading would have. Reading a block touches nothing shared; at most
// a few blocks are held at a time, so the memory does not grow with the log.
#include "base/DateTime.h"
#include "base/HelperThreads.h"
#include "recording/LogFileInput.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dz {

class LogLineReader;

struct LogBlock {
    // One entry per line read, in order: its length, whether it stored a row, and whether it feeds
    // the row estimate (longer than 40 bytes and not starting with '#'). Lengths of kLengthMask and
    // more are in LongLines.
    static constexpr uint32_t kRowBit = 1u << 31;
    static constexpr uint32_t kEstimateBit = 1u << 30;
    static constexpr uint32_t kLengthMask = kEstimateBit - 1;
    std::vector<uint32_t> Lines;
    std::vector<std::pair<size_t, uint64_t>> LongLines; // line index, length

    // The rows: their times, and the values of channel c at Values[c * RowRoom + r].
    size_t Rows = 0;
    size_t RowRoom = 0;
    std::unique_ptr<TDateTime[]> Times;
    std::unique_ptr<float[]> Values;

    // What lines say besides their rows, in line order.
    struct Event {
        enum Type : uint8_t {
            Description,  // the line is a description line
            Remark,       // the row's remark (not 'E' or '#') is in Texts
            ErrorMark,    // the row's remark starts with 'E'
            InvalidValue, // the value of Channel in the row lies beyond the range of a float
        };
        Type What;
        uint32_t Row = 0; // the block's row (Remark, ErrorMark)
        size_t LineIndex = 0;
        size_t LineOffset = 0, LineLength = 0; // the line, from Base
        size_t TextOffset = 0, TextLength = 0; // the remark: in Texts, or from Base
        bool TextInLine = false;
        int32_t Channel = 0; // InvalidValue
    };
    std::vector<Event> Events;
    std::string Texts;

    enum class Ending {
        Open,      // the lines go on in the next block
        Stop,      // line EndLine ends the reading
        LineError, // reading line EndLine threw Error
        Failure,   // the block could not be read: Error, before any of its lines
        InputEnd,  // the log ends after the last line (its end, or a Ctrl-Z)
    };
    Ending End = Ending::Open;
    size_t EndLine = 0;
    std::exception_ptr Error;
    size_t ErrorLineOffset = 0, ErrorLineLength = 0;

    // The bytes the line offsets count from.
    const char* Base = nullptr;
    std::string_view Bytes(size_t offset, size_t length) const { return {Base + offset, length}; }
    std::string_view Text(const Event& e) const {
        return e.TextInLine ? Bytes(e.TextOffset, e.TextLength)
                            : std::string_view(Texts).substr(e.TextOffset, e.TextLength);
    }
    uint64_t LineLength(size_t index) const;

    // A file's bytes (the input's own bytes are read in place).
    ByteBuffer Buffer;
};

class LogBlockReading {
public:
    // The lines from `start` (a line start) on, with rows of `channels` values, rows outside the
    // window around `firstTime` ending the reading. `threads` (>= 1) read blocks of `blockBytes`;
    // the calling thread is one of them. `rowShapes` as for LogLineReader.
    LogBlockReading(const LogFileInput& input, int64_t start, int32_t channels, TDateTime firstTime,
                    int threads, size_t blockBytes, bool rowShapes);

    // The next block in file order, read on this thread or another; nullptr when there is none.
    // The block returned before is given up.
    const LogBlock* Next();

private:
    struct Window; // the bytes of one block
    void ReadBlock(size_t k, LogBlock& b, LogLineReader& reader) const;
    Window Bytes(size_t from, size_t limit, LogBlock& b) const;
    void ReadLines(LogBlock& b, const Window& w, size_t from, size_t limit, LogLineReader& reader) const;

    const LogFileInput& input_;
    const int64_t start_;
    const int32_t channels_;
    const TDateTime firstTime_;
    const size_t blockBytes_;
    const bool rowShapes_;
    int64_t size_ = 0;
    size_t blockCount_ = 1;
    std::vector<LogBlock> blocks_;
    std::vector<std::unique_ptr<LogLineReader>> readers_; // one per thread
    std::unique_ptr<OrderedWork> work_;                   // last: stopped first
};

} // namespace dz
