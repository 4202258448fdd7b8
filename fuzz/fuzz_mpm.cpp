// Fuzzes the MPM reader and the pixel work of the pictures with whatever the reader accepts.
#include "base/Errors.h"
#include "mpm/MPMFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"f.4PM", "f.6PM", "f.9PM", "f.5pm"};
    const char* name = kNames[data[0] % 4];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    dz::TMPDataSets sets;
    try {
        dz::ReadMPM(text, name, sets);
    } catch (const dz::EFileFormatError&) {
    }

    // Whatever was read must draw: the value texts of the points shown and the fills of a small
    // picture, in the mode the input chooses (the legend depends on the thresholds alone).
    const int mode = (data[0] >> 2) % 4;
    std::vector<uint32_t> pixels(24 * 16);
    dz::TMPRaster raster{pixels.data(), 24, 16, 24};
    for (auto& ds : sets) {
        const dz::TMPColorScale scale = ds->ColorScale();
        dz::FillLegend(raster, scale, {18, 1, 24, 15}, ds->Threshold(1), ds->Threshold(2), ds->Threshold(3));
        ds->SetRelMode(mode);
        for (int k = 0; k < ds->PointCount; ++k) (void)dz::FormatMPValue(ds->DisplayValue(k), '.');
        dz::FillLayout(raster, scale, {4, 1, 16, 15}, ds->PointCount, ds->DisplayValues());
    }
    dz::SwitchMagneticUnit(sets, true);
    dz::ConvertHFDataSets(sets, 1000.0);
    return 0;
}
