#pragma once
// The KML export of a recording: the options of the export dialog, the proposed time shift, the
// pin names of comments, the number texts of KML coordinates, and the export of a whole
// recording into a TGpsTrack's document.
#include "base/DateTime.h"
#include "gps/GpsTrack.h"
#include "recording/Recording.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// One LineString holds at most this many coordinate lines; longer lines continue in further
// placemarks of the same style and name.
constexpr int32_t KmlLinesPerPlacemark = 31999;

// The dialog's choices, already mapped to numbers.
struct KmlExportOptions {
    bool AlleKanaele = true;          // all channels, else those with ChannelShown set
    double Skalierung = 1;            // metres of height per unit of the value
    int32_t Wertauswahl = 1;          // 0 minimum, 1 maximum, 2 average
    double Zeitschritt = 0.1 / 86400; // days
    double Zeitverschiebung = 0;      // days: the recording's clock minus the GPS clock
};

// The list items of the dialog and what they stand for.
extern const char* const SkalierungItems[9];  // "0.0001m" .. "10000m"
extern const char* const ZeitschrittItems[3]; // "10s", "1s", "0,1s"
// Items 0..8 give 0.0001 .. 10000; anything else (no selection) gives 1.
double SkalierungOfIndex(int index);
// Item 0 gives 10 s, item 1 gives 1 s, every other index 0.1 s; in days.
double ZeitschrittOfIndex(int index);

// The shortest text of x with at most 15 significant digits, '.' as decimal separator, an
// exponent ("5E-5", "1.5E20") below 1E-4 and from 1E15 on.
std::string FormatKMLZahl(double x);
// The same into out (at least 32 chars); returns the end of the text.
char* FormatKMLZahlTo(double x, char* out);

// Text fit for an XML document: invalid UTF-8 bytes are read as Latin-1, control characters
// that XML does not allow become blanks.
std::string XmlSafeText(std::string_view s);

// The pin name of a stored comment: 'C' comma text and 'c' hexadecimal text become one line.
std::string KommentarPinName(std::string_view text);

// The proposed KML file for a chosen GPX file: route.gpx gives route.kml.
std::string KmlNameForGpx(std::string_view gpxFileName);

// The time shift the dialog proposes, in days: the first audio note against the first waypoint
// when both exist, else the recording's start against the track's start rounded to whole hours
// (and 0 below one hour).
TDateTime ProposeTimeShift(TDateTime startZeit, const std::vector<TDateTime>& notizZeiten,
                           const TGpsTrack& pos);

// The StartTime of every audio note, in order.
std::vector<TDateTime> NotizZeitenOf(const TRecording& rec);

// Whether there is anything to export: samples in the recording and two timed track points.
bool CanExportKml(const TRecording& rec, const TGpsTrack& pos);

// The channel lines and the comment pins of the recording, in that order.
void AddRecordingToKml(TGpsTrack& pos, const TRecording& rec, const KmlExportOptions& options);

// Passes a written KML document on and puts the kept coordinate lines (TGpsTrack keeps them
// beside its document) into the empty coordinates elements, in document order. Names are
// escaped, so the empty element can only be markup; comment pins' coordinates are never empty.
class KmlCoordinatesJoiner : public pugi::xml_writer {
public:
    static constexpr char Token[] = "<coordinates />";
    static constexpr size_t TokenLength = sizeof Token - 1;

    KmlCoordinatesJoiner(pugi::xml_writer& out, const std::vector<std::string_view>& texts)
        : out_(out), texts_(texts) {}
    void write(const void* data, size_t size) override;
    // Passes on a partial token held back at the end.
    void Finish();

private:
    void WriteFilled();

    pugi::xml_writer& out_;
    const std::vector<std::string_view>& texts_;
    size_t matched_ = 0;
    size_t next_ = 0;
};

} // namespace dz
