#pragma once
// The points of a GPX file, read in one walk over the text without a document tree, so that the
// memory needed stays a small multiple of the file's size whatever the file holds.
#include "gps/GpsTrack.h"

#include <string>
#include <string_view>
#include <vector>

namespace dz {

struct GpxPoints {
    std::vector<TGeoPos> Waypoints;   // every "wpt" below the root, in file order
    std::vector<TGeoPos> TrackPoints; // the first "trkseg" of every element below the root
};

// What LoadGPX adds. A text that is not well-formed XML raises EFileFormatError naming
// `sourceName`, the loader's message and its line and column; a bad time raises the
// EConvertError of XMLDateToDateTime (of the first such point in reading order, and only when
// the text is well-formed).
GpxPoints ReadGpxPoints(std::string_view bytes, const std::string& sourceName);

} // namespace dz
