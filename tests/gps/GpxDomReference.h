#pragma once
// The GPX reading done the plain way, on a pugixml document of the whole file: the reference the
// streaming reader is compared with. Only for tests and fuzzing; its memory grows with the
// document tree.
#include "base/Errors.h"
#include "base/TextHelpers.h"
#include "gps/GpsTrack.h"
#include "gps/GpxReader.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace dz::test {

inline bool ReadDomPoint(const pugi::xml_node& node, TGeoPos& p) {
    pugi::xml_attribute lat = node.attribute("lat");
    pugi::xml_attribute lon = node.attribute("lon");
    if (!lat || !lon) return false;
    p.Lat = TGpsTrack::StrToCoord(lat.value());
    p.Lon = TGpsTrack::StrToCoord(lon.value());
    p.Time = 0;
    p.HasTime = false;
    if (pugi::xml_node time = node.child("time")) {
        std::string_view text = time.text().get();
        if (!Trim(text).empty()) {
            p.Time = TGpsTrack::XMLDateToDateTime(text);
            p.HasTime = true;
        }
    }
    return true;
}

// What ReadGpxPoints gives, with the same exceptions and messages.
inline GpxPoints ReadGpxPointsByDom(std::string_view bytes, const std::string& sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!r) {
        size_t offset = r.offset < 0 ? 0 : std::min(static_cast<size_t>(r.offset), bytes.size());
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < offset; ++i)
            if (bytes[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        throw EFileFormatError(sourceName + ": " + r.description() + " (line " + std::to_string(line) +
                               ", column " + std::to_string(offset - lineStart + 1) + ")");
    }
    GpxPoints out;
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element) continue;
        TGeoPos p;
        if (std::strcmp(child.name(), "wpt") == 0 && ReadDomPoint(child, p)) out.Waypoints.push_back(p);
        pugi::xml_node seg = child.child("trkseg");
        if (!seg) continue;
        for (pugi::xml_node pt : seg.children("trkpt"))
            if (ReadDomPoint(pt, p)) out.TrackPoints.push_back(p);
    }
    return out;
}

} // namespace dz::test
