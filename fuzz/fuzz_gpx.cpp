// The GPX reader on arbitrary bytes against a pugixml document of the whole text: both accept the
// same texts with the same points, and refuse the others with the same message. A difference
// aborts.
#include "../tests/gps/GpxDomReference.h"
#include "gps/GpxReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace {

struct Outcome {
    std::string error;
    dz::GpxPoints points;
};

template <class Read> Outcome Run(Read read, std::string_view bytes) {
    Outcome o;
    try {
        o.points = read(bytes, "fuzz.gpx");
    } catch (const std::exception& e) {
        o.error = e.what();
        if (o.error.empty()) o.error = "?";
    }
    return o;
}

bool Same(const std::vector<dz::TGeoPos>& a, const std::vector<dz::TGeoPos>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].Lat, &b[i].Lat, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Lon, &b[i].Lon, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Time, &b[i].Time, sizeof(double)) != 0 || a[i].HasTime != b[i].HasTime)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome got = Run(dz::ReadGpxPoints, bytes);
    const Outcome want = Run(dz::test::ReadGpxPointsByDom, bytes);
    if (got.error != want.error || !Same(got.points.Waypoints, want.points.Waypoints) ||
        !Same(got.points.TrackPoints, want.points.TrackPoints))
        std::abort();
    return 0;
}
