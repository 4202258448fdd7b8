#pragma once
// The points of a GPX file, read from the events of an XML parser (expat) a piece of the file at a
// time: the memory needed is that of the points, whatever the size of the file. A large file is
// read in parts on several threads, with the result of one reading of the whole.
//
// The text must be well-formed XML up to the end of its root element; what follows the root is
// not read. Encodings: UTF-8, UTF-16 (told by byte order mark or first character), and as
// declared ISO-8859-1 (also named "latin1"), Windows-1252 and US-ASCII. Entities declared in the document are
// expanded within expat's bounds of amplification; nothing outside the text is ever opened.
#include "gps/GpsTrack.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

struct GpxPoints {
    std::vector<TGeoPos> Waypoints;   // every "wpt" below the root, in file order
    std::vector<TGeoPos> TrackPoints; // the first "trkseg" of every element below the root
};

// What LoadGPX adds. A text that is not well-formed XML raises EFileFormatError naming
// `sourceName`, the parser's message and the line and column of the fault (characters from the
// start of the line, counted from 1, a byte order mark not counted: the same place in every
// encoding of the text); a bad time raises the EConvertError of XMLDateToDateTime (of the first
// such point in reading order, and only when the text is well-formed).
GpxPoints ReadGpxPoints(std::string_view bytes, const std::string& sourceName);

// The same, read in parts on several threads: cut at the first track point at or after each of
// `from` (increasing offsets), where the text allows it. ReadGpxPoints cuts large texts evenly;
// this lets the tests cut small ones anywhere.
GpxPoints ReadGpxPointsInParts(std::string_view bytes, const std::string& sourceName,
                               const std::vector<uint64_t>& from);

// The same from a file. A path that is not a regular file is refused before it is opened (a FIFO
// would block), and so is a file of more than `maxBytes`; failures of the file raise EInOutError.
GpxPoints ReadGpxFile(const std::string& path, uint64_t maxBytes);

} // namespace dz
