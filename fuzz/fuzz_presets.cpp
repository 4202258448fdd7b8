// Preset files as they may be found: any bytes. Reading, writing back and reading again must
// never crash, and a written file must read back to presets that write the same text again.
#include "configurator/Presets.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<dz::TPreset> list;
    dz::AddPresetText(list, text);
    for (const dz::TPreset& p : list) {
        dz::ValueText(1, p.Values[1]);
        (void)dz::PresetLine(p);
    }
    // Whatever a first save writes is stable from then on.
    const std::string saved = dz::PresetFileText(list);
    std::vector<dz::TPreset> again;
    dz::AddPresetText(again, saved);
    if (dz::PresetFileText(again) != saved) std::abort();
    return 0;
}
