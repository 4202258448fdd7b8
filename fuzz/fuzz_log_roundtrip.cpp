// Any log that loads, saved and loaded again: the saved text loads, its times are the times saved
// and its values the values as written, and from then on saving loses nothing - saving what was
// read back gives the same text and the same recording again. (The first save may change what the
// log format cannot hold: digits beyond the written ones, invalid marks. And unit codes and
// comments are written as they are: a header item or remark item that was in quotes may hold
// separators, blanks and quotes, which split the header or the remark differently at the next load,
// and again at the one after - so logs with such unit codes or comments are left out of that. And
// the sign of a zero is no part of the text's number: "-0,000", which a small negative value gives,
// reads as -0 and is written "0,000" from then on.) The saves go to memory: LogFileText is the text
// SaveLog writes.
#include "recording/LogReader.h"
#include "recording/LogWriter.h"
#include "recording/ValueParsing.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace {

template <typename T> bool SameBits(const dz::SampleArray<T>& a, const dz::SampleArray<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The same values as numbers of a log: bit for bit, but a zero is a zero whatever its sign.
bool SameValues(const dz::SampleArray<float>& a, const dz::SampleArray<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::memcmp(&a[k], &b[k], sizeof a[k]) != 0 && !(a[k] == 0 && b[k] == 0)) return false;
    return true;
}

bool SameRecording(const dz::TRecording& a, const dz::TRecording& b) {
    bool same = a.Title == b.Title && a.PeakMode == b.PeakMode && a.ViewStart == b.ViewStart &&
                a.ViewEnd == b.ViewEnd && SameBits(a.Times, b.Times) &&
                a.ChannelCount() == b.ChannelCount() && a.Comments.size() == b.Comments.size();
    for (size_t k = 0; same && k < a.Channels.size(); ++k) {
        const dz::TChannel& x = *a.Channels[k];
        const dz::TChannel& y = *b.Channels[k];
        same = x.Name == y.Name && x.UnitCode == y.UnitCode && SameValues(x.Values, y.Values) &&
               x.Invalid == y.Invalid && x.StatParams == y.StatParams;
    }
    for (size_t k = 0; same && k < a.Comments.size(); ++k)
        same = a.Comments[k].Text == b.Comments[k].Text && a.Comments[k].Index == b.Comments[k].Index;
    return same;
}

// Unit codes and comments as unquoted items give them: unit codes neither blanks, ';' nor quotes,
// comments items of none of these, one blank apart.
bool PlainTexts(const dz::TRecording& rec) {
    for (const auto& c : rec.Channels)
        if (static_cast<unsigned char>(c->UnitCode) <= 32 || c->UnitCode == ';' || c->UnitCode == '"')
            return false;
    for (const auto& c : rec.Comments) {
        const std::string& t = c.Text;
        for (size_t k = 0; k < t.size(); ++k) {
            const auto ch = static_cast<unsigned char>(t[k]);
            if (ch == ';' || ch == '"' || ch < 32) return false;
            if (ch == ' ' && (k == 0 || k + 1 == t.size() || t[k + 1] == ' ')) return false;
        }
    }
    return true;
}

// The text a save of `rec` writes, loaded into `back`; false when a save writes nothing.
bool SaveAndLoad(const dz::TRecording& rec, dz::TRecording& back, std::string& text) {
    if (rec.ViewStart == rec.ViewEnd || rec.Times.empty()) return false;
    text = dz::LogFileText(rec);
    // A saved log loads without an error.
    if (dz::LoadLogFromBuffer(back, "/nonexistent-folder/saved.txt", text) != dz::LoadOutcome::Loaded)
        std::abort();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static dz::TRecording rec, back, again; // (each load starts afresh from the header on)
    try {
        if (dz::LoadLogFromBuffer(rec, "/nonexistent-folder/fuzz.txt", input) != dz::LoadOutcome::Loaded)
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    std::string first, second;
    if (!SaveAndLoad(rec, back, first)) return 0;
    // The rows saved come back with their times and their values as written, as long as the header
    // gives the same channels.
    bool sameHeader = back.ChannelCount() == rec.ChannelCount();
    for (size_t k = 0; sameHeader && k < rec.Channels.size(); ++k)
        sameHeader = back.Channels[k]->Name == rec.Channels[k]->Name;
    if (sameHeader) {
        if (!SameBits(back.Times, rec.Times)) std::abort();
        for (size_t k = 0; k < rec.Channels.size(); ++k)
            for (size_t r = 0; r < rec.Times.size(); ++r) {
                float written = 0;
                dz::ReadLogValue(dz::LogValueText(rec.Channels[k]->Values[r]), written);
                if (std::memcmp(&written, &back.Channels[k]->Values[r], sizeof written) != 0) std::abort();
            }
    }
    // From the second save on nothing changes.
    if (!PlainTexts(rec)) return 0;
    if (!SaveAndLoad(back, again, second)) return 0;
    if (!SameRecording(back, again)) std::abort();
    if (dz::LogFileText(again) != second) std::abort();
    return 0;
}
