#pragma once
// The KML document of an export: a recording's channel lines and comment pins in a TGpsTrack's
// document (the TGpsTrack members for KML live in KmlDocument.cpp), and its writing with the
// coordinate lines joined in.
#include "base/DateTime.h"
#include "gps/GpsTrack.h"
#include "recording/Recording.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace dz {

// One LineString holds at most this many coordinate lines; longer lines continue in further
// placemarks of the same style and name.
constexpr int32_t KmlLinesPerPlacemark = 31999;

// The export's choices, already mapped to numbers (KmlExportForm maps the dialog's).
struct KmlExportOptions {
    bool AlleKanaele = true;          // all channels, else those with ChannelShown set
    double Skalierung = 1;            // metres of height per unit of the value
    int32_t Wertauswahl = 1;          // 0 minimum, 1 maximum, 2 average
    double Zeitschritt = 0.1 / 86400; // days
    double Zeitverschiebung = 0;      // days: the recording's clock minus the GPS clock
};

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
