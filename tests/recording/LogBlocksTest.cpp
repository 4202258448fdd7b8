// The reading on several threads, block by block, against the reading line after line by the
// general rule: the same recording, the same progress calls, the same error and the same state
// after a failure, wherever the block boundaries fall and whatever the log holds.
#include "RecordingTestSupport.h"
#include "base/Errors.h"
#include "recording/LogReader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace dz;
using dz::test::PutFile;
using dz::test::TempDir;

namespace {

// What a load did: its outcome or error, its progress calls, and the recording it left.
struct Reading {
    std::string outcome;
    std::vector<double> progress;
    TRecording rec;
};

// One thread reads every row by the general rule, as the reference; several threads read rows
// shaped like a row before from the places of their items.
void Read(Reading& r, const std::string& path, const std::string* bytes, int threads, size_t blockBytes,
          int abandonAtCall = -1) {
    LoadOptions options;
    options.Threads = threads;
    options.BlockBytes = blockBytes;
    options.RowShapes = threads > 1;
    options.Progress = [&](double f) {
        r.progress.push_back(f);
        if (static_cast<int>(r.progress.size()) == abandonAtCall) throw std::runtime_error("abandoned");
    };
    r.rec.InitDefaultColors(3);
    try {
        const LoadOutcome o =
            bytes ? LoadLogFromBuffer(r.rec, path, *bytes, options) : LoadLog(r.rec, path, options);
        r.outcome = "outcome " + std::to_string(static_cast<int>(o));
    } catch (const ELogReadError& e) {
        r.outcome = "row " + std::to_string(e.RowIndex()) + ": " + e.what();
    } catch (const std::exception& e) {
        r.outcome = e.what();
    }
}

template <typename T> bool SameBits(const SampleArray<T>& a, const SampleArray<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSame(const Reading& a, const Reading& b, const std::string& what) {
    EXPECT_EQ(a.outcome, b.outcome) << what;
    EXPECT_EQ(a.progress, b.progress) << what;
    const TRecording &x = a.rec, &y = b.rec;
    EXPECT_TRUE(SameBits(x.Times, y.Times)) << what;
    EXPECT_EQ(x.Title, y.Title) << what;
    EXPECT_EQ(x.ViewStart, y.ViewStart) << what;
    EXPECT_EQ(x.ViewEnd, y.ViewEnd) << what;
    EXPECT_EQ(x.SelectedChannel, y.SelectedChannel) << what;
    EXPECT_EQ(x.FileName, y.FileName) << what;
    ASSERT_EQ(x.ChannelCount(), y.ChannelCount()) << what;
    for (int32_t k = 0; k < x.ChannelCount(); ++k) {
        const TChannel &c = *x.Channels[k], &d = *y.Channels[k];
        EXPECT_EQ(c.Name, d.Name) << what;
        EXPECT_TRUE(SameBits(c.Values, d.Values)) << what << " channel " << k;
        EXPECT_EQ(c.Invalid, d.Invalid) << what;
        EXPECT_EQ(c.StatParams, d.StatParams) << what;
    }
    ASSERT_EQ(x.Comments.size(), y.Comments.size()) << what;
    for (size_t k = 0; k < x.Comments.size(); ++k) {
        EXPECT_EQ(x.Comments[k].Text, y.Comments[k].Text) << what;
        EXPECT_EQ(x.Comments[k].Index, y.Comments[k].Index) << what;
    }
    ASSERT_EQ(x.AudioNotes.size(), y.AudioNotes.size()) << what;
    for (size_t k = 0; k < x.AudioNotes.size(); ++k) {
        EXPECT_EQ(x.AudioNotes[k]->FileName, y.AudioNotes[k]->FileName) << what;
        EXPECT_EQ(x.AudioNotes[k]->Index, y.AudioNotes[k]->Index) << what;
        EXPECT_EQ(x.AudioNotes[k]->StartTime, y.AudioNotes[k]->StartTime) << what;
    }
}

// A log of `rows` rows of every kind the devices and people write: plain rows, values with
// exponents, blanks, quotes and empty items, values beyond the float range, comments, error and
// note remarks, description lines among the rows, and the three line ends.
std::string MixedLog(int rows, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string log = "EBUr Date;\"Kanal 1\";K2;\"K \"\"3\"\"\";User\r\n";
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    for (int r = 0; r < rows; ++r) {
        char time[64];
        const int tenths = r % 600;
        std::snprintf(time, sizeof time, "01.03.2012 %02d:%02d:%02d,%d00;", 8 + r / 36000, r / 600 % 60,
                      tenths / 10, tenths % 10);
        std::string row = time;
        for (int c = 0; c < 3; ++c) {
            const unsigned kind = rng() % 40;
            const unsigned v = rng() % 100000;
            if (kind == 0)
                row += "";
            else if (kind == 1)
                row += "1,5E3";
            else if (kind == 2)
                row += "\"" + std::to_string(v) + "\"";
            else if (kind == 3)
                row += "123456789,123";
            else if (kind == 4)
                row += "-," + std::to_string(v % 10);
            else if (kind == 6)
                row += std::to_string(v) + std::string(35, '0'); // beyond the float range
            else
                row += (v % 7 == 0 ? "-" : "") + std::to_string(v / 1000) + "," + std::to_string(v % 1000);
            row += kind == 5 ? " ; " : ";";
        }
        const unsigned remark = rng() % 200;
        if (remark == 0) row += "CMesspunkt " + std::to_string(r);
        if (remark == 1) row += "Ende";
        if (remark == 2) row += "Anote.wav";
        if (remark == 3) row += "Afehlt.wav";
        if (remark == 4) row += "#intern";
        if (remark == 5) row += ";; x ;y";
        log += row + ends[rng() % 5];
        if (rng() % 3000 == 0) log += "#C1 K2,K2,3,\" 2.5E+000\"\r\n";
        if (rng() % 3000 == 0) log += "#R3 " + std::to_string(r) + "\r\n";
        if (rng() % 3000 == 0) log += "kein Komma\r\n";
    }
    log += "#C0 a,a,0,1\r\n#R10 20\r\n#TTitel\r\n";
    return log;
}

} // namespace

TEST(LogBlocks, ReadLikeTheOneThreadReading) {
    TempDir dir;
    PutFile(dir, "note.wav", test::Wav8(std::vector<uint8_t>(800, 128)));
    const std::string path = dir.file("log.txt");
    const std::string base = MixedLog(12000, 5);

    // Where the reading may end early: a stopping line, a bad time, a description line that
    // cannot be read, a row of another day, a Ctrl-Z - near the start, in the middle, at the end.
    struct Variant {
        std::string name;
        std::string insert;
    } variants[] = {
        {"whole", ""},
        {"stop", "#X\r\n"},
        {"short row", "01.03.2012 09:00:00,0;1\r\n"},
        {"bad time", "01.03.2012 09:0x:00,0;1;2;3;\r\n"},
        {"bad description", "#Cx 1\r\n"},
        {"other day", "05.03.2015 09:00:00,0;1;2;3;\r\n"},
        {"ctrl-z", "01.03.2012 09:00:00,0;1;2\x1a;3;\r\n"},
        // Lines over many blocks: the blocks inside them hold no line.
        {"long remark", "01.03.2012 09:00:00,0;1;2;3;C" + std::string(20000, 'x') + "\r\n"},
        {"long line", "kein Komma" + std::string(20000, 'x') + "\r\n"},
        {"ctrl-z in a long line", std::string(9000, 'x') + "\x1a" + std::string(9000, 'x') + "\r\n"},
    };
    for (const auto& v : variants) {
        for (const double at : {0.001, 0.37, 0.999}) {
            std::string log = base;
            if (!v.insert.empty()) {
                size_t pos = log.find('\n', static_cast<size_t>(at * static_cast<double>(log.size()))) + 1;
                log.insert(pos, v.insert);
            }
            const std::string what = v.name + " at " + std::to_string(at);
            Reading one;
            Read(one, path, &log, 1, 0);
            // Blocks of about a line, of a few lines and of the default size; from memory and from
            // the file.
            for (const size_t blockBytes : {size_t{61}, size_t{4096}, size_t{0}}) {
                Reading blocks;
                Read(blocks, path, &log, 2, blockBytes);
                ExpectSame(one, blocks, what + ", blocks of " + std::to_string(blockBytes));
            }
            PutFile(dir, "log.txt", log);
            for (const size_t blockBytes : {size_t{4096}, size_t{0}}) {
                Reading blocks;
                Read(blocks, path, nullptr, 2, blockBytes);
                ExpectSame(one, blocks, what + ", from the file in blocks of " + std::to_string(blockBytes));
            }
            if (v.name == "whole") {
                EXPECT_EQ(one.outcome, "outcome 0");
                EXPECT_EQ(one.rec.SampleCount(), 12000) << what;
                EXPECT_EQ(one.progress.size(), 3u);
                EXPECT_FALSE(one.rec.Comments.empty());
                EXPECT_FALSE(one.rec.AudioNotes.empty());
            }
        }
    }
}

TEST(LogBlocks, AbandonedLikeTheOneThreadReading) {
    const std::string log = MixedLog(16000, 9);
    for (const int call : {2, 3}) {
        Reading one, blocks;
        Read(one, "/a/log.txt", &log, 1, 0, call);
        Read(blocks, "/a/log.txt", &log, 2, 500, call);
        EXPECT_EQ(one.outcome, "abandoned");
        ExpectSame(one, blocks, "abandoned at call " + std::to_string(call));
        EXPECT_EQ(blocks.rec.ChannelCount(), 0);
    }
}

// Rows shaped like the rows before them are read from the places of their items. Rows that differ
// from them in one byte - any byte of any kind changed, or put in - are read as the general rule
// reads them (three such rows: the second and third have the shape of the first), and so are the
// rows of the first shape after them.
TEST(LogBlocks, RowShapesAndEveryChangeOfOneByte) {
    const std::string header = "EBBr Date;K1;K2;K3;User\r\n";
    const auto row = [](int r, const char* end) {
        char text[96];
        std::snprintf(text, sizeof text, "01.03.2012 08:%02d:%02d,%d00;12,020;-4,5;7;%s", r / 600 % 60,
                      r / 10 % 60, r % 10, end);
        return std::string(text);
    };
    const char kinds[] = {'0', '9', '-', ',', '.', ';', ' ', '"', 'x', '#', '\r', '\n', '\x1a', '\0'};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string shape = row(0, end);
        for (size_t at = 0; at <= shape.size(); ++at) {
            for (const char kind : kinds) {
                for (const bool insert : {false, true}) {
                    if (!insert && (at == shape.size() || shape[at] == kind)) continue;
                    std::string log = header;
                    for (int r = 0; r < 30; ++r) log += row(r, end);
                    for (int r = 30; r < 33; ++r) {
                        std::string changed = row(r, end);
                        if (insert)
                            changed.insert(at, 1, kind);
                        else
                            changed[at] = kind;
                        log += changed;
                    }
                    for (int r = 33; r < 60; ++r) log += row(r, end);
                    const std::string what = std::string("line end ") +
                                             (end[0] == '\n' ? "LF"
                                              : end[1]       ? "CR LF"
                                                             : "CR") +
                                             ", byte " + std::to_string(at) +
                                             (insert ? " put in: " : " made ") + std::to_string(kind);
                    Reading one, blocks;
                    Read(one, "/a/log.txt", &log, 1, 0);
                    Read(blocks, "/a/log.txt", &log, 2, 400);
                    ExpectSame(one, blocks, what);
                }
            }
        }
    }
}
