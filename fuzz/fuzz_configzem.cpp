// An existing CONFIG.ZEM may hold anything. Rewriting it must keep exactly its complete $A0
// blocks, in order, in front of our own records, and never crash.
#include "configurator/ConfigZem.h"
#include "base/Errors.h"
#include "base/FileUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string TargetPath() {
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return dir + "/fuzz_configzem_" + std::to_string(::getpid()) + ".ZEM";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = TargetPath();
    std::string existing(reinterpret_cast<const char*>(data), size);

    dz::TConfigZEM cfg;
    cfg.Time = 40000.5;
    if (size >= 8) std::memcpy(&cfg.Time, data, 8); // any double, also NaN and infinities
    for (int k = 0; k < dz::SettingCount; ++k)
        cfg.Values[k] = size > 8u + k ? static_cast<int8_t>(data[8 + k]) : k;
    cfg.SwitchOn = size > 40 ? data[40] * 1000u : 0;
    cfg.SwitchOff = size > 41 ? data[41] * 3000u : 0;
    const bool hidden = size > 42 && (data[42] & 1);

    std::string kept = dz::KeptRecords(existing);
    if (kept.size() % 16 != 0 || kept.size() > existing.size()) std::abort();
    for (size_t i = 0; i < kept.size(); i += 16)
        if (static_cast<uint8_t>(kept[i + 11]) != 0xA0) std::abort();

    dz::WriteFileAtomic(path, existing);
    try {
        cfg.WriteTo(path, hidden);
    } catch (const dz::EOperationRefused&) {
        // A refused clock time leaves the old file as it was.
        if (dz::ReadFileBytes(path) != existing) std::abort();
        return 0;
    }
    std::string written = dz::ReadFileBytes(path);
    if (written != cfg.Records(kept, hidden)) std::abort();
    if (written.compare(0, kept.size(), kept) != 0 || written.size() % 16 != 0) std::abort();
    return 0;
}
