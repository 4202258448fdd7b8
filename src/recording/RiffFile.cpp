#include "recording/RiffFile.h"

#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace dz {

namespace {

constexpr size_t kBlock = 1 << 16;

size_t ReadFull(std::FILE* f, void* buf, size_t n) {
    return std::fread(buf, 1, n, f);
}

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The bytes from the current position to the end, -1 when the stream cannot tell (a pipe).
int64_t BytesLeft(std::FILE* f) {
    const off_t at = ftello(f);
    if (at < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(f);
    if (fseeko(f, at, SEEK_SET) != 0)
        throw EInOutError("Cannot read the sound file: " + std::string(std::strerror(errno)));
    return end >= at ? static_cast<int64_t>(end - at) : -1;
}

// Room for `more` further samples. The growth doubles, as push_back would, but never beyond
// `most`, the samples the rest of the file could still give: the samples take no more memory
// than the file's bytes however many data chunks it has.
void MakeRoom(std::vector<uint8_t>& samples, uint64_t more, uint64_t most) {
    const uint64_t needed = samples.size() + more;
    if (needed <= samples.capacity()) return;
    const uint64_t doubled = 2 * static_cast<uint64_t>(samples.capacity());
    samples.reserve(static_cast<size_t>(std::max(needed, std::min(doubled, most))));
}

// Reads and drops up to `size` bytes; returns how many there were.
uint64_t Skip(std::FILE* f, uint64_t size) {
    unsigned char buf[kBlock];
    uint64_t done = 0;
    while (done < size) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, size - done));
        size_t got = ReadFull(f, buf, want);
        done += got;
        if (got < want) break;
    }
    return done;
}

} // namespace

TRiffChunk TRiffChunk::Read(std::FILE* file) {
    TRiffChunk r;
    unsigned char head[12];
    if (ReadFull(file, head, 12) < 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        throw EAssertionFailed("TRiffChunk.Create: Invalid File (riffu, line 79)");
    bool haveFormat = false;
    const int64_t fileLeft = BytesLeft(file);
    uint64_t left = fileLeft < 0 ? 0 : static_cast<uint64_t>(fileLeft); // when known
    const auto consumed = [&left](uint64_t n) { left -= std::min(left, n); };
    while (true) {
        unsigned char ch[8];
        if (ReadFull(file, ch, 8) < 8) break; // the end of the file
        consumed(8);
        const uint32_t size = Le32(ch + 4);
        if (size >= MaxRiffChunkSize) break;
        uint64_t got = 0;
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            size_t want = std::min<size_t>(16, size);
            got = ReadFull(file, fmt, want);
            if (got < 16) throw EFileFormatError("format chunk shorter than 16 bytes");
            if (size > 16) got += Skip(file, size - 16);
            r.FormatTag = Le16(fmt);
            r.ChannelCount = Le16(fmt + 2);
            r.SampleRate = static_cast<int32_t>(Le32(fmt + 4));
            r.BitsPerSample = Le16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFormat) throw EFileFormatError("data chunk before the format chunk");
            if (r.BitsPerSample < 8)
                throw EFileFormatError(std::to_string(r.BitsPerSample) +
                                       " bits per sample are not supported");
            const uint64_t step = static_cast<uint64_t>(r.BitsPerSample / 8);
            const size_t base = r.Samples.size();
            if (fileLeft >= 0) {
                // Steps begun count until the chunk ends, so that the last partial one needs no
                // growth of its own before it is dropped.
                const uint64_t bytes = std::min<uint64_t>(size, left);
                MakeRoom(r.Samples, (bytes + step - 1) / step, base + (left + step - 1) / step);
            }
            unsigned char buf[kBlock];
            while (got < size) {
                size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, size - got));
                size_t n = ReadFull(file, buf, want);
                // The first byte of every step, counted from the start of the chunk.
                uint64_t first = (got + step - 1) / step * step;
                for (uint64_t off = first; off < got + n; off += step) r.Samples.push_back(buf[off - got]);
                got += n;
                if (n < want) break;
            }
            // Only whole steps count.
            r.Samples.resize(base + static_cast<size_t>(got / step));
        } else {
            got = Skip(file, size);
        }
        consumed(got);
        if (got < size) break; // cut short: keep what was read
    }
    return r;
}

} // namespace dz
