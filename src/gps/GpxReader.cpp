#include "gps/GpxReader.h"

#include "base/Errors.h"
#include "base/TextHelpers.h"
#include "gps/XmlScanner.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace dz {

namespace {

std::string ParseErrorText(const std::string& sourceName, std::string_view bytes, const xml::ScanResult& r) {
    size_t offset = r.Offset < 0 ? 0 : std::min(static_cast<size_t>(r.Offset), bytes.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return sourceName + ": " + r.Description() + " (line " + std::to_string(line) + ", column " +
           std::to_string(offset - lineStart + 1) + ")";
}

// Upper bounds of the waypoints and track points: every one starts with "<wpt" or "<trkpt".
// Reserving them up front spares the copies of a growing array, which would briefly need
// three times the memory of the points.
void ReserveForTags(std::string_view text, GpxPoints& out) {
    size_t wpt = 0, trkpt = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p))))) {
        ++p;
        const size_t left = static_cast<size_t>(end - p);
        if (left >= 3 && std::memcmp(p, "wpt", 3) == 0) ++wpt;
        if (left >= 5 && std::memcmp(p, "trkpt", 5) == 0) ++trkpt;
    }
    out.Waypoints.reserve(wpt);
    out.TrackPoints.reserve(trkpt);
}

// Collects what LoadGPX reads, by depth: the root (1), its children (2), among their children
// the first "trkseg" and a waypoint's first "time" (3), the segment's "trkpt" (4) and a track
// point's first "time" (5). Only the first top-level element is the root.
class GpxCollector final : public xml::ScanHandler {
public:
    explicit GpxCollector(GpxPoints& out) : out_(out) {}

    // The error of the first bad time in reading order, if any.
    std::exception_ptr TimeError() const { return error_; }

    bool StartElement(std::string_view name) override {
        ++depth_;
        if (depth_ == 1) {
            inRoot_ = !sawRoot_;
            sawRoot_ = true;
            return false;
        }
        if (!inRoot_) return false;
        switch (depth_) {
        case 2:
            ++child_;
            seg_ = Seg::None;
            wpt_ = Point{};
            return name == "wpt";
        case 3:
            // Only the first segment is read, even when it is empty.
            if (seg_ == Seg::None && name == "trkseg")
                seg_ = Seg::Open;
            else if (name == "time" && wpt_.index >= 0 && wpt_.time == Time::None)
                wpt_.time = Time::Open;
            return false;
        case 4:
            trkpt_ = Point{};
            return seg_ == Seg::Open && name == "trkpt";
        case 5:
            if (name == "time" && trkpt_.index >= 0 && trkpt_.time == Time::None) trkpt_.time = Time::Open;
            return false;
        default:
            return false;
        }
    }

    void Attribute(std::string_view name, std::string_view raw) override {
        Point& p = depth_ == 2 ? wpt_ : trkpt_;
        // The first attribute of a name counts.
        if (name == "lat" && !p.lat.data()) p.lat = raw;
        if (name == "lon" && !p.lon.data()) p.lon = raw;
    }

    void StartTagEnd() override {
        const bool isWpt = depth_ == 2;
        Point& p = isWpt ? wpt_ : trkpt_;
        // A point without "lat" or "lon" has no place on the map and is skipped.
        if (!p.lat.data() || !p.lon.data()) return;
        std::vector<TGeoPos>& points = isWpt ? out_.Waypoints : out_.TrackPoints;
        TGeoPos g;
        xml::DecodeAttribute(p.lat, value_);
        g.Lat = TGpsTrack::StrToCoord(value_);
        xml::DecodeAttribute(p.lon, value_);
        g.Lon = TGpsTrack::StrToCoord(value_);
        g.Time = 0;
        g.HasTime = false;
        p.index = static_cast<ptrdiff_t>(points.size());
        points.push_back(g);
    }

    void Text(std::string_view raw, bool cdata) override {
        if (!inRoot_) return;
        if (depth_ == 3 && wpt_.time == Time::Open)
            ReadTime(wpt_, raw, cdata, true);
        else if (depth_ == 5 && trkpt_.time == Time::Open)
            ReadTime(trkpt_, raw, cdata, false);
    }

    void EndElement() override {
        if (inRoot_) {
            switch (depth_) {
            case 1:
                inRoot_ = false;
                break;
            case 2:
                wpt_ = Point{};
                seg_ = Seg::None;
                break;
            case 3:
                // The element that ends is the open segment or the waypoint's first time.
                if (seg_ == Seg::Open) seg_ = Seg::Done;
                if (wpt_.time == Time::Open) wpt_.time = Time::Done;
                break;
            case 4:
                trkpt_ = Point{};
                break;
            case 5:
                if (trkpt_.time == Time::Open) trkpt_.time = Time::Done;
                break;
            default:
                break;
            }
        }
        --depth_;
    }

private:
    enum class Seg { None, Open, Done };
    enum class Time { None, Open, Done };
    struct Point {
        std::string_view lat, lon; // raw values (never null once seen: they point into the text)
        ptrdiff_t index = -1;      // in its array, once added
        Time time = Time::None;
    };

    // The text of the first text node of a point's first "time" element.
    void ReadTime(Point& p, std::string_view raw, bool cdata, bool isWpt) {
        p.time = Time::Done;
        // A waypoint is read before the track points of the same element, so its error comes
        // first; otherwise the first error stays.
        if (error_ && !(isWpt && errorChild_ == child_ && !errorIsWpt_)) return;
        if (cdata)
            xml::DecodeCdata(raw, value_);
        else
            xml::DecodePcdata(raw, value_);
        if (Trim(value_).empty()) return;
        TGeoPos& g = (isWpt ? out_.Waypoints : out_.TrackPoints)[static_cast<size_t>(p.index)];
        try {
            g.Time = TGpsTrack::XMLDateToDateTime(value_);
            g.HasTime = true;
        } catch (...) {
            error_ = std::current_exception();
            errorChild_ = child_;
            errorIsWpt_ = isWpt;
        }
    }

    GpxPoints& out_;
    int depth_ = 0;
    bool sawRoot_ = false, inRoot_ = false;
    long long child_ = 0; // counts the root's children
    Seg seg_ = Seg::None;
    Point wpt_, trkpt_;
    std::string value_;
    std::exception_ptr error_;
    long long errorChild_ = 0;
    bool errorIsWpt_ = false;
};

} // namespace

GpxPoints ReadGpxPoints(std::string_view bytes, const std::string& sourceName) {
    const xml::ScanText text(bytes);
    GpxPoints points;
    ReserveForTags(text.View(), points);
    GpxCollector collector(points);
    const xml::ScanResult r = xml::Scan(text.View(), collector);
    if (!r) throw EFileFormatError(ParseErrorText(sourceName, bytes, r));
    if (collector.TimeError()) std::rethrow_exception(collector.TimeError());
    return points;
}

} // namespace dz
