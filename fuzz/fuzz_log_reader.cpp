// Any bytes as a device log: the reader must stop with its message or a partial load, and leave
// a consistent recording either way. Read block by block on two threads (blocks of a few bytes,
// so that their boundaries fall everywhere), rows of a known shape read from the places of their
// items, the log must give exactly what the reading line after line by the general rule gives: the
// same recording, or the same error - also when it is loaded into a recording that already holds
// one.
#include "recording/LogReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace {

void CheckConsistent(const dz::TRecording& rec) {
    const size_t rows = rec.Times.size();
    if (rec.ChannelCount() > dz::MaxChannels) std::abort();
    for (const auto& c : rec.Channels)
        if (c->Values.size() != rows || c->Invalid.size() != rows) std::abort();
    for (const auto& k : rec.Comments)
        if (k.Index < 0 || static_cast<size_t>(k.Index) >= rows) std::abort();
    if (rows > 0 && (rec.ViewStart < 0 || rec.ViewEnd >= static_cast<int32_t>(rows))) std::abort();
    if (rec.SelectedChannel >= rec.ChannelCount()) std::abort();
}

template <typename T> bool SameBits(const dz::SampleArray<T>& a, const dz::SampleArray<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void CheckSame(const dz::TRecording& a, const dz::TRecording& b) {
    bool same = a.FileName == b.FileName && a.Title == b.Title && a.PeakMode == b.PeakMode &&
                a.SelectedChannel == b.SelectedChannel && a.ViewStart == b.ViewStart &&
                a.ViewEnd == b.ViewEnd && a.Modified == b.Modified && a.ChannelShown == b.ChannelShown &&
                SameBits(a.Times, b.Times) && a.ChannelCount() == b.ChannelCount() &&
                a.Comments.size() == b.Comments.size() && a.AudioNotes.size() == b.AudioNotes.size();
    for (size_t k = 0; same && k < a.Channels.size(); ++k) {
        const dz::TChannel& x = *a.Channels[k];
        const dz::TChannel& y = *b.Channels[k];
        same = x.Name == y.Name && x.UnitCode == y.UnitCode && x.UnitText == y.UnitText &&
               x.Color == y.Color && SameBits(x.Values, y.Values) && x.Invalid == y.Invalid &&
               x.StatParams == y.StatParams;
    }
    for (size_t k = 0; same && k < a.Comments.size(); ++k)
        same = a.Comments[k].Text == b.Comments[k].Text && a.Comments[k].Index == b.Comments[k].Index;
    if (!same) std::abort();
}

// The outcome of a load: what it returned, or the text of what it threw.
std::string Load(dz::TRecording& rec, std::string_view bytes, const dz::LoadOptions& options) {
    try {
        return "outcome " + std::to_string(static_cast<int>(
                                dz::LoadLogFromBuffer(rec, "/nonexistent-folder/fuzz.txt", bytes, options)));
    } catch (const dz::ELogReadError& e) {
        return "row error " + std::to_string(e.RowIndex()) + ": " + e.what();
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// A recording as new, without drawing 128 random colours for every input.
dz::TRecording& Fresh(dz::TRecording& rec) {
    rec.ClearChannels();
    rec.Times.clear();
    rec.Comments.clear();
    rec.AudioNotes.clear();
    rec.FileName.clear();
    rec.Title.clear();
    rec.PeakMode = 0;
    rec.SelectedChannel = -1;
    rec.ViewStart = 0;
    rec.ViewEnd = -1;
    rec.ChannelShown.fill(false);
    rec.Modified = false;
    return rec;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dz::LoadOptions oneThread;
    oneThread.Threads = 1;
    oneThread.RowShapes = false;
    static dz::TRecording lineByLine, byBlocksKept;
    dz::TRecording& rec = Fresh(lineByLine);
    dz::TRecording& byBlocks = Fresh(byBlocksKept);
    byBlocks.DefaultColors = rec.DefaultColors; // random from the tenth channel on
    // Block by block on two threads: blocks of a third to a tenth of the input, by its size. Over
    // many inputs their boundaries fall before, in and after every kind of byte. For one input in
    // four, a second load into each recording meets a recording already filled.
    const int passes = size % 4 == 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const std::string outcome = Load(rec, bytes, oneThread);
        CheckConsistent(rec);
        dz::LoadOptions blocks;
        blocks.Threads = 2;
        blocks.BlockBytes = 1 + size / (3 + (size / 4 + pass) % 8);
        if (Load(byBlocks, bytes, blocks) != outcome) std::abort();
        CheckConsistent(byBlocks);
        CheckSame(byBlocks, rec);
    }
    return 0;
}
