#pragma once
// Small builders shared by the GPS tests.
#include "base/DateTime.h"
#include "gps/GpsTrack.h"
#include "recording/Recording.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// The code points of UTF-8 text (valid UTF-8 only).
inline std::vector<uint32_t> CodePoints(std::string_view utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// UTF-8 text as UTF-16, with or without byte order mark.
inline std::string Utf16(std::string_view utf8, bool bigEndian, bool byteOrderMark) {
    std::string out;
    auto unit = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (byteOrderMark) unit(0xFEFF);
    for (uint32_t cp : CodePoints(utf8)) {
        if (cp < 0x10000) {
            unit(cp);
        } else {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// UTF-8 text of characters up to U+00FF as ISO-8859-1.
inline std::string Latin1(std::string_view utf8) {
    std::string out;
    for (uint32_t cp : CodePoints(utf8)) out += static_cast<char>(cp);
    return out;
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
