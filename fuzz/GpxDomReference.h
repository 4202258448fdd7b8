#pragma once
// The GPX reading done the plain way, on a pugixml document of the whole text: the reference the
// streaming reader is compared with, by the fuzz targets and the tests. Its memory grows with the
// document tree.
//
// The two agree on every text that both parsers take and that has no document type: pugixml
// neither expands declared entities nor applies a document type's attribute defaults and types.
#include "base/Errors.h"
#include "base/TextHelpers.h"
#include "gps/GpsTrack.h"
#include "gps/GpxReader.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace dz::reference {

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

// What ReadGpxPoints gives: the same points and the same time errors. A text pugixml refuses
// raises EFileFormatError with pugixml's description.
inline GpxPoints ReadGpxPointsByDom(std::string_view bytes) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!r) throw EFileFormatError(r.description());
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

// Whether the text may declare a document type, in any encoding (zero bytes left out): then the
// two readings may rightly differ.
inline bool MayHaveDocumentType(std::string_view bytes) {
    std::string narrow;
    narrow.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\0') narrow += c;
    return narrow.find("<!DOCTYPE") != std::string::npos;
}

// Bitwise the same points.
inline bool SamePoints(const std::vector<TGeoPos>& a, const std::vector<TGeoPos>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].Lat, &b[i].Lat, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Lon, &b[i].Lon, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Time, &b[i].Time, sizeof(double)) != 0 || a[i].HasTime != b[i].HasTime)
            return false;
    return true;
}

} // namespace dz::reference
