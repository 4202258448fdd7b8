#include "RecordingTestSupport.h"
#include "base/DateTime.h"
#include "base/Errors.h"
#include "recording/AudioNote.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dz;
using namespace dz::test;

namespace {

std::unique_ptr<TAudioNote> FromBytes(const std::string& bytes, TDateTime t = 40000) {
    std::string copy = bytes;
    std::FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    return TAudioNote::Create(f, "/logs/n.wav", t);
}

std::string WithChunkSize(const std::string& id, uint32_t size, const std::string& content) {
    std::string s = id;
    PutLe32(s, size);
    return s + content;
}

} // namespace

TEST(Wave, MonoEightBit) {
    std::vector<uint8_t> samples(8000);
    for (size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<uint8_t>(k * 7);
    TempDir dir;
    auto note = TAudioNote::Create(PutFile(dir, "n.wav", Wav8(samples)), 40000.5);
    EXPECT_EQ(note->Riff.FormatTag, 1);
    EXPECT_EQ(note->Riff.ChannelCount, 1);
    EXPECT_EQ(note->Riff.SampleRate, 8000);
    EXPECT_EQ(note->Riff.BitsPerSample, 8);
    EXPECT_EQ(note->Riff.Samples, samples);
    EXPECT_DOUBLE_EQ(note->StartTime, 40000.5);
    EXPECT_NEAR((note->EndTime - note->StartTime) * SecsPerDay, 1.0, 1e-5);
    EXPECT_EQ(note->Envelope.size(), 100u);
    EXPECT_EQ(note->Index, -1);
    EXPECT_EQ(note->FileName, dir.file("n.wav"));
    EXPECT_EQ(*std::max_element(note->Envelope.begin(), note->Envelope.end()), 1.0);
}

TEST(Wave, EnvelopeBlocks) {
    // At 100 Hz a block runs from sample k to k+1 inclusive; the last one is cut at the end.
    EXPECT_EQ(ComputeEnvelope({0, 10, 0, 10}, 100), (std::vector<double>{1, 1, 1, 0}));
    EXPECT_EQ(ComputeEnvelope(std::vector<uint8_t>(800, 77), 8000), std::vector<double>(10, 0.0)); // silent
    EXPECT_TRUE(ComputeEnvelope({}, 8000).empty());
    // A quiet note (every block below the 0.1 floor) is not stretched to full height.
    std::vector<uint8_t> quiet(800);
    for (size_t k = 0; k < quiet.size(); ++k) quiet[k] = static_cast<uint8_t>(k % 2);
    for (double e : ComputeEnvelope(quiet, 8000)) {
        EXPECT_GT(e, 0.5);
        EXPECT_LT(e, 0.6);
    }
}

TEST(Wave, EnvelopeOfANoteIsComputeEnvelopeAtEveryRate) {
    // Below 400 Hz the curve is worked out when read instead of stored; either way it is the
    // same curve to the bit.
    std::vector<uint8_t> samples(5000);
    uint32_t x = 12345;
    for (auto& v : samples) v = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    for (uint32_t rate : {100u, 101u, 150u, 333u, 399u, 400u, 1000u, 8000u}) {
        auto note = FromBytes(Wav8(samples, rate));
        const std::vector<double> expected = ComputeEnvelope(note->Riff.Samples, static_cast<int32_t>(rate));
        EXPECT_EQ(note->Envelope.Stored(), rate >= 400) << rate;
        ASSERT_EQ(note->Envelope.size(), expected.size()) << rate;
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(note->Envelope[k], expected[k]) << rate << " " << k;
        EXPECT_TRUE(
            std::equal(note->Envelope.begin(), note->Envelope.end(), expected.begin(), expected.end()));
    }
    EXPECT_TRUE(TAudioNote().Envelope.empty());
}

TEST(Wave, SampleLayouts) {
    // 16 bit: one sample per two bytes, the low byte.
    std::string data16;
    for (int k = 0; k < 4; ++k) PutLe16(data16, static_cast<uint16_t>(0x1100 * k + k + 1));
    auto n16 = FromBytes(Riff(Chunk("fmt ", FmtContent(1, 8000, 16)) + Chunk("data", data16)));
    EXPECT_EQ(n16->Riff.Samples, (std::vector<uint8_t>{1, 2, 3, 4}));
    // Stereo 8 bit: both channels' bytes, so the note lasts twice as long.
    auto stereo = FromBytes(Wav8(std::vector<uint8_t>(1600, 1), 8000, 2));
    EXPECT_EQ(stereo->Riff.Samples.size(), 1600u);
    EXPECT_NEAR((stereo->EndTime - stereo->StartTime) * SecsPerDay, 0.2, 1e-6);
    // Other chunks are skipped; a data chunk cut short keeps its whole steps.
    std::string cut = Riff(Chunk("fmt ", FmtContent(1, 8000, 16)) + Chunk("LIST", std::string(91, 'l')) +
                           WithChunkSize("data", 1000, std::string("\x05\x00\x06\x00\x07", 5)));
    EXPECT_EQ(FromBytes(cut)->Riff.Samples, (std::vector<uint8_t>{5, 6}));
    // 24 bit samples: every third byte.
    auto n24 = FromBytes(Riff(Chunk("fmt ", FmtContent(1, 8000, 24)) + Chunk("data", "abcdefgh")));
    EXPECT_EQ(n24->Riff.Samples, (std::vector<uint8_t>{'a', 'd'}));
}

TEST(Wave, EveryDataChunkKeepsItsWholeSteps) {
    // 16 bit in chunks of odd sizes: each chunk gives the low bytes of its own whole steps.
    std::string chunks = Chunk("fmt ", FmtContent(1, 8000, 16));
    std::vector<uint8_t> expected;
    for (int k = 0; k < 300; ++k) {
        std::string content;
        for (int i = 0; i < k % 7; ++i) content.push_back(static_cast<char>(k + i));
        for (int i = 0; i + 1 < k % 7; i += 2) expected.push_back(static_cast<uint8_t>(k + i));
        chunks += Chunk("data", content) + Chunk("odd ", std::string(k % 3, 'o'));
    }
    EXPECT_EQ(FromBytes(Riff(chunks))->Riff.Samples, expected);

    // A data chunk that announces more than the file holds keeps what is there.
    EXPECT_EQ(FromBytes(Riff(Chunk("fmt ", FmtContent(1, 8000, 8)) + WithChunkSize("data", 99u << 20, "xyz")))
                  ->Riff.Samples,
              (std::vector<uint8_t>{'x', 'y', 'z'}));
}

TEST(Wave, StreamsThatCannotSeekReadTheSame) {
    const std::string bytes = Riff(Chunk("fmt ", FmtContent(1, 8000, 16)) + Chunk("data", "abcdefg") +
                                   Chunk("data", "hijk") + WithChunkSize("data", 50, "lmn"));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    std::FILE* pipe = ::fdopen(fds[0], "rb");
    ASSERT_NE(pipe, nullptr);
    const auto note = TAudioNote::Create(pipe, "n.wav", 0);
    std::fclose(pipe);
    EXPECT_EQ(note->Riff.Samples, FromBytes(bytes)->Riff.Samples);
    EXPECT_EQ(note->Riff.Samples, (std::vector<uint8_t>{'a', 'c', 'e', 'h', 'j', 'l'}));
}

TEST(Wave, HugeChunkEndsTheReading) {
    std::string bytes = Riff(Chunk("fmt ", FmtContent(1, 8000, 8)) + Chunk("data", std::string(800, 'x')) +
                             WithChunkSize("data", 200u << 20, std::string(100, 'y')));
    auto note = FromBytes(bytes);
    EXPECT_EQ(note->Riff.Samples, std::vector<uint8_t>(800, 'x'));
    // Sizes of 2^31 and more are caught the same way.
    bytes = Riff(Chunk("fmt ", FmtContent(1, 8000, 8)) + WithChunkSize("LIST", 0xFFFFFFF0u, "") +
                 Chunk("data", "zz"));
    EXPECT_TRUE(FromBytes(bytes)->Riff.Samples.empty());
}

TEST(Wave, Refusals) {
    const std::string assertion = "TRiffChunk.Create: Invalid File (riffu, line 79)";
    for (const std::string& bytes :
         {std::string(), std::string("RIFF\x04\0\0\0WAV", 11), std::string("RIFX\x04\0\0\0WAVE", 12),
          std::string("RIFF\x04\0\0\0AVI ", 12)}) {
        try {
            FromBytes(bytes);
            ADD_FAILURE();
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(std::string(e.what()), assertion);
        }
    }
    const std::string refused[] = {
        Riff(Chunk("data", "ab") + Chunk("fmt ", FmtContent(1, 8000, 8))),               // data before fmt
        Riff(Chunk("fmt ", FmtContent(1, 8000, 4)) + Chunk("data", "ab")),               // 4 bits per sample
        Riff(Chunk("fmt ", FmtContent(1, 8000, 8).substr(0, 14)) + Chunk("data", "ab")), // short fmt
        Wav8({1, 2, 3}, 0),
        Wav8({1, 2, 3}, 99),
        Wav8({1, 2, 3}, 0x80000000u),
        Wav8({1, 2, 3}, 0xFFFFFFFFu),
        Riff(""), // no format at all: no sample rate
    };
    for (const auto& bytes : refused) EXPECT_THROW(FromBytes(bytes), EFileFormatError);
    EXPECT_NO_THROW(FromBytes(Wav8({1, 2, 3}, 100)));
    EXPECT_THROW(TAudioNote::Create("/nonexistent/n.wav", 0), EInOutError);
}
