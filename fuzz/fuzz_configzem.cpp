// An existing CONFIG.ZEM may hold anything. Rewriting it must keep exactly its complete $A0
// blocks, in order, in front of our own records, and never crash. All in memory: the file
// handling around it has tests of its own.
#include "base/Errors.h"
#include "configurator/ConfigZem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view existing(reinterpret_cast<const char*>(data), size);

    dz::TConfigZEM cfg;
    cfg.Time = 40000.5;
    if (size >= 8) std::memcpy(&cfg.Time, data, 8); // any double, also NaN and infinities
    for (int k = 0; k < dz::SettingCount; ++k)
        cfg.Values[k] = size > 8u + k ? static_cast<int8_t>(data[8 + k]) : k;
    cfg.SwitchOn = size > 40 ? data[40] * 1000u : 0;
    cfg.SwitchOff = size > 41 ? data[41] * 3000u : 0;
    const bool hidden = size > 42 && (data[42] & 1);

    const std::string kept = dz::KeptRecords(existing);
    if (kept.size() % 16 != 0 || kept.size() > existing.size()) std::abort();
    for (size_t i = 0; i < kept.size(); i += 16)
        if (static_cast<uint8_t>(kept[i + 11]) != 0xA0) std::abort();

    // Read in pieces as a file is, of sizes the input chooses, the same records come out.
    dz::KeptRecordReader reader;
    for (size_t pos = 0, k = 0; pos < size; ++k) {
        const size_t piece = data[k % size] % 41;
        reader.Add(existing.substr(pos, piece)); // an empty piece, as a read of nothing, changes nothing
        pos += piece;
        if (piece == 0) reader.Add(existing.substr(pos++, 1));
    }
    if (reader.Kept() != kept) std::abort();

    // A clock time the device cannot take refuses the whole file before anything is written.
    bool refused = false;
    try {
        dz::Seconds1980(cfg.Time);
    } catch (const dz::EOperationRefused&) {
        refused = true;
    }
    std::string written;
    try {
        written = cfg.Records(kept, hidden);
    } catch (const dz::EOperationRefused&) {
        if (!refused) std::abort();
        return 0;
    }
    if (refused) std::abort();

    // The kept records, then ours: settings and switch times, the clock record last.
    if (written.compare(0, kept.size(), kept) != 0 || written.size() % 16 != 0 ||
        written.size() < kept.size() + 16)
        std::abort();
    for (size_t i = kept.size(); i < written.size(); i += 16) {
        const auto type = static_cast<uint8_t>(written[i + 11]);
        const bool last = i + 16 == written.size();
        if ((type == dz::RecClock) != last) std::abort();
        if (!last && type != dz::RecSetting && type != dz::RecSwitchOn && type != dz::RecSwitchOff)
            std::abort();
    }
    return 0;
}
