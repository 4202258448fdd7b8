#pragma once
// The GPS track of one KML export: track points and waypoints read from a GPX file, the lookup
// of a position by time, and the KML document built from them (KmlDocument.cpp).
#include "base/DateTime.h"
#include "recording/Channel.h"
#include "recording/Recording.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
class xml_writer;
} // namespace pugi

namespace dz {

struct GpxPoints;

struct TGeoPos {
    double Lat = 0; // degrees, north positive, as written in the file
    double Lon = 0; // degrees, east positive
    TDateTime Time = 0;
    // False for a point whose file gives no time (no or an empty "time" element): it belongs
    // to the drawn track and its bounds but cannot be placed in time, so the lookup skips it.
    bool HasTime = true;
};

class TGpsTrack {
public:
    // `name` becomes the KML document's name (the recording's file name without folder).
    explicit TGpsTrack(const std::string& name);
    ~TGpsTrack();
    TGpsTrack(const TGpsTrack&) = delete;
    TGpsTrack& operator=(const TGpsTrack&) = delete;

    std::unique_ptr<pugi::xml_document> Document;
    double MinLat = 1000, MaxLat = -1000;
    double MinLon = 1000, MaxLon = -1000;
    std::vector<TGeoPos> TrackPoints; // file order
    std::vector<TGeoPos> Waypoints;   // file order

    // Largest GPX file accepted. It is read a piece at a time, but its points stay in memory:
    // about a third of its size.
    static constexpr uint64_t MaxGpxBytes = 256ull << 20;

    // Empties Waypoints, then appends the file's waypoints and the first segment of every track
    // below the root. On any error nothing of the file is added.
    void LoadGPX(const std::string& fileName);
    // The same from bytes in memory; `sourceName` names them in error messages.
    void LoadGPXData(std::string_view bytes, const std::string& sourceName);

    void AddTrackPoint(double lat, double lon, TDateTime when);
    void AddWaypoint(double lat, double lon, TDateTime when);

    // Halving search over the timed track (TimedTrack()): the last point whose time is not
    // after when, 0 before the first point, never more than count - 2.
    int32_t FindTrackIndex(TDateTime when) const;
    // Where the receiver was at `when`. Between the first and the last timed point: the
    // five-point parabola scheme where it stays within the box of its five points, else the
    // straight line between the two neighbouring points; tracks of two to four timed points
    // are interpolated linearly. Before the first or after the last point: that end point.
    // Without timed points: the first track point, or 0, 0.
    void GetPosition(TDateTime when, double& lat, double& lon) const;

    // The track points that have a time, sorted by time (stable): the file order when the
    // track is written in time order, as GPX tracks are.
    const std::vector<TGeoPos>& TimedTrack() const;
    // The first waypoint that has a time, nullptr when none has.
    const TGeoPos* FirstTimedWaypoint() const;
    bool BoundsEmpty() const { return MinLat > MaxLat; }

    static TDateTime XMLDateToDateTime(std::string_view text);
    static double StrToCoord(std::string_view text);

    // --- KML (KmlDocument.cpp) ---
    // Document holds the document's name and styles. The placemarks are written only when the
    // document is: a line's coordinates, many times the size of the recording they come from,
    // never sit in memory whole. So the channel, the times and the comments handed in must stay
    // as they are until the document is written, and so must the track, where the positions are
    // looked up then.
    // Appends the channel's Style (once per colour, before every placemark) and its line
    // placemarks, split every 31999 points.
    void AddChannelLine(const TChannel& kanal, TColor farbe, const SampleArray<TDateTime>& times,
                        double timeShift, double timeStep, int32_t valueChoice, double scaling);
    void AddChannelLine(const TChannel&, TColor, SampleArray<TDateTime>&&, double, double, int32_t,
                        double) = delete;
    void AddChannelLine(TChannel&&, TColor, const SampleArray<TDateTime>&, double, double, int32_t,
                        double) = delete;
    void AddCommentPoint(const std::string& name, double timeShift, TDateTime when);
    // A pin for every comment that is not deleted (empty text) and lies on a sample, named by
    // CommentPinName, placed where the track was at the comment's sample time.
    void AddCommentPoints(const std::vector<TDisplayedComment>& comments, const SampleArray<TDateTime>& times,
                          double timeShift);
    void AddCommentPoints(std::vector<TDisplayedComment>&&, const SampleArray<TDateTime>&, double) = delete;
    // UTF-8; the target is replaced only when the whole file was written.
    void SaveToFile(const std::string& fileName) const;
    std::string SaveToString() const;

private:
    // The placemarks in document order, made when written.
    struct KmlLine {
        const TChannel* kanal;
        const SampleArray<TDateTime>* times;
        double timeShift, timeStep, scaling;
        int32_t valueChoice;
        std::string name, styleUrl;
        size_t points; // of all its placemarks
    };
    struct KmlPin {
        std::string name;
        TDateTime when; // where the track is looked up
    };
    struct KmlCommentPins {
        const std::vector<TDisplayedComment>* comments;
        const SampleArray<TDateTime>* times;
        double timeShift;
    };
    using KmlFeature = std::variant<KmlLine, KmlPin, KmlCommentPins>;

    pugi::xml_node DocumentNode() const;
    void Adopt(GpxPoints&& read);
    void InvalidateLookup() { lookupValid_ = false; }

    void WriteKml(pugi::xml_writer& out) const;
    void WriteLine(pugi::xml_writer& out, const KmlLine& line) const;

    std::vector<KmlFeature> features_;
    mutable std::vector<TGeoPos> lookup_;
    mutable bool lookupValid_ = false;
    mutable int32_t hint_ = 0; // last index found; export lookups run forward in time
};

// The parabola through (xa, ya), (xm, ym), (xb, yb) at t; (ya + yb) / 2 when two times coincide.
double Parabola3(double t, double xa, double ya, double xm, double ym, double xb, double yb);
// The five-point scheme alone over p[0..4] (limits t to one interval beyond either end).
void FivePointPosition(const TGeoPos* p, TDateTime t, double& lat, double& lon);

} // namespace dz
