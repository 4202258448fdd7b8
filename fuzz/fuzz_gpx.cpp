// The GPX reader on arbitrary bytes, followed by lookups across and beyond the track and a small
// KML export, so that whatever the reader accepts is also safe to use.
#include "gps/GpsTrack.h"
#include "gps/KmlExportForm.h"
#include "recording/Channel.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dz::TGpsTrack pos("fuzz");
    try {
        pos.LoadGPXData(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.gpx");
    } catch (const std::exception&) {
        return 0;
    }
    const auto& track = pos.TimedTrack();
    double a = track.empty() ? 0 : track.front().Zeit;
    double b = track.empty() ? 1 : track.back().Zeit;
    std::vector<dz::TDateTime> times;
    for (int i = -2; i <= 42; ++i) {
        double lat, lon;
        dz::TDateTime t = a + (b - a) * i / 40.0;
        pos.GetPosition(t, lat, lon);
        times.push_back(t);
    }
    dz::TChannel ch("fuzz", 'E');
    ch.SetSampleCount(static_cast<int32_t>(times.size()));
    for (size_t k = 0; k < times.size(); ++k) ch.Values[k] = static_cast<float>(k % 7);
    pos.AddKanalLinie(ch, 0x00FF00, times, 0, (b - a) / 20, static_cast<int32_t>(size % 3), 1);
    for (const dz::TGeoPos& w : pos.Wegpunkte) pos.AddKommentarPunkt("w", 0, w.Zeit);
    (void)dz::ProposeTimeShift(a, {b}, pos);
    (void)pos.SaveToString();
    return 0;
}
