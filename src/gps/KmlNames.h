#pragma once
// The names and texts a KML export writes: text fit for the document, the pin names of comments,
// and the proposed name of the KML file.
#include <string>
#include <string_view>

namespace dz {

// Text fit for an XML document: invalid UTF-8 bytes are read as Latin-1, control characters
// that XML does not allow become blanks.
std::string XmlSafeText(std::string_view s);

// The pin name of a stored comment: 'C' comma text and 'c' hexadecimal text become one line.
std::string CommentPinName(std::string_view text);

// The proposed KML file for a chosen GPX file: route.gpx gives route.kml.
std::string KmlNameForGpx(std::string_view gpxFileName);

} // namespace dz
