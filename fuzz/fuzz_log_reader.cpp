// Any bytes as a device log: the reader must stop with its message or a partial load, and leave
// a consistent recording either way.
#include "recording/LogReader.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dz::TRecording rec;
    // Twice into the same recording: the second load meets a recording already filled.
    for (int pass = 0; pass < 2; ++pass) {
        try {
            dz::LoadLogFromBuffer(rec, "/nonexistent-folder/fuzz.txt", bytes);
        } catch (const std::exception&) {
        }
        CheckConsistent(rec);
    }
    return 0;
}
