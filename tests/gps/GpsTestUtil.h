#pragma once
// Small builders shared by the GPS tests.
#include "base/DateTime.h"
#include "gps/GpsTrack.h"
#include "recording/Recording.h"

#include <memory>
#include <string>
#include <vector>

namespace dz::test {

inline std::string GpxPath(const std::string& name) {
    return std::string(DIRIDEZ_TEST_DATA) + "/gpx/" + name;
}

// A GPX document around `body` (children of the root).
inline std::string Gpx(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">" +
           body + "</gpx>";
}

inline std::string Trkpt(double lat, double lon, const std::string& time) {
    return "<trkpt lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\"><time>" + time +
           "</time></trkpt>";
}

// A recording of `channels` channels sampled every `stepSeconds` from `start`; channel c holds
// value(c, k) at sample k.
template <class F>
std::unique_ptr<TRecording> MakeRecording(int channels, int samples, TDateTime start, double stepSeconds,
                                          F value) {
    auto rec = std::make_unique<TRecording>();
    rec->FileName = "/data/walk.txt";
    for (int k = 0; k < samples; ++k) rec->Times.push_back(start + k * stepSeconds / SecsPerDay);
    for (int c = 0; c < channels; ++c) {
        auto ch = std::make_unique<TChannel>("K" + std::to_string(c), 'E');
        ch->SetSampleCount(samples);
        for (int k = 0; k < samples; ++k)
            ch->Values[static_cast<size_t>(k)] = static_cast<float>(value(c, k));
        ch->Color = 0x0000FFu << (8 * (c % 3));
        rec->Channels.push_back(std::move(ch));
    }
    return rec;
}

} // namespace dz::test
