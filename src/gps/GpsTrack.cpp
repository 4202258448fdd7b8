#include "gps/GpsTrack.h"

#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/TextHelpers.h"
#include "gps/GpxReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fast_float/fast_float.h>
#include <pugixml.hpp>

namespace dz {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void Widen(TGpsTrack& p, double lat, double lon) {
    if (lat < p.MinLat) p.MinLat = lat;
    if (lat > p.MaxLat) p.MaxLat = lat;
    if (lon < p.MinLon) p.MinLon = lon;
    if (lon > p.MaxLon) p.MaxLon = lon;
}

// The index characterised by FindTrackIndex, checked without a search: valid when the point's
// time is not after t (or it is the first point) and the next point is after t (or it is the
// last candidate).
bool IsTrackIndexOf(const std::vector<TGeoPos>& tr, int32_t j, TDateTime t) {
    int32_t high = static_cast<int32_t>(tr.size()) - 1;
    if (j < 0 || j > high - 1) return false;
    if (j > 0 && tr[static_cast<size_t>(j)].Time > t) return false;
    return j == high - 1 || tr[static_cast<size_t>(j) + 1].Time > t;
}

} // namespace

TGpsTrack::~TGpsTrack() = default;

void TGpsTrack::AddTrackPoint(double lat, double lon, TDateTime when) {
    TrackPoints.push_back({lat, lon, when, std::isfinite(when)});
    Widen(*this, lat, lon);
    InvalidateLookup();
}

void TGpsTrack::AddWaypoint(double lat, double lon, TDateTime when) {
    Waypoints.push_back({lat, lon, when, std::isfinite(when)});
    Widen(*this, lat, lon);
}

void TGpsTrack::LoadGPX(const std::string& fileName) {
    Adopt(ReadGpxFile(fileName, MaxGpxBytes));
}

void TGpsTrack::LoadGPXData(std::string_view bytes, const std::string& sourceName) {
    if (bytes.size() > MaxGpxBytes) throw EInOutError("File \"" + sourceName + "\" is too large");
    Adopt(ReadGpxPoints(bytes, sourceName));
}

// The points are read whole first, so that an error leaves this object as it was.
void TGpsTrack::Adopt(GpxPoints&& read) {
    Waypoints = std::move(read.Waypoints);
    for (const TGeoPos& p : Waypoints) Widen(*this, p.Lat, p.Lon);
    for (const TGeoPos& p : read.TrackPoints) Widen(*this, p.Lat, p.Lon);
    if (TrackPoints.empty())
        TrackPoints = std::move(read.TrackPoints);
    else
        TrackPoints.insert(TrackPoints.end(), read.TrackPoints.begin(), read.TrackPoints.end());
    InvalidateLookup();
}

namespace {

// The common case of XMLDateToDateTime, read in place as every point of a track has a time: six
// numbers of one to nine digits, one other character between each two, that make a valid date and
// time. False for any other text, which the general reading takes or refuses with its message.
bool ReadPlainTime(std::string_view text, TDateTime& result) {
    int v[6];
    size_t i = 0;
    for (int k = 0; k < 6; ++k) {
        if (k > 0) {
            // One character that is not a digit ends a number; a second would make an empty one.
            if (i >= text.size()) return false;
            ++i;
        }
        const size_t start = i;
        int x = 0;
        while (i < text.size() && IsDigit(text[i]) && i - start < 9) x = 10 * x + (text[i++] - '0');
        if (i == start || (i < text.size() && IsDigit(text[i])) || x > 65535) return false;
        v[k] = x;
    }
    TDateTime date, time;
    if (!TryEncodeDate(v[0], v[1], v[2], date) || !TryEncodeTime(v[3], v[4], v[5], 0, time)) return false;
    result = ComposeDateTime(date, time);
    return true;
}

} // namespace

TDateTime TGpsTrack::XMLDateToDateTime(std::string_view text) {
    // xs:dateTime allows blanks around the value; they would otherwise become an empty
    // first number.
    text = Trim(text);
    if (text.empty()) return 0;
    if (TDateTime t; ReadPlainTime(text, t)) return t;
    std::string s(text);
    for (char& c : s)
        if (!IsDigit(c)) c = ',';
    try {
        // Only digits and commas are left, so the comma-text split is a plain split at ','.
        std::vector<std::string_view> items;
        size_t start = 0;
        for (;;) {
            size_t comma = s.find(',', start);
            items.emplace_back(std::string_view(s).substr(start, comma - start));
            if (comma == std::string::npos || items.size() > 6) break;
            start = comma + 1;
        }
        int v[6];
        for (int i = 0; i < 6; ++i) {
            if (static_cast<size_t>(i) >= items.size())
                throw EConvertError("List index (" + std::to_string(i) + ") out of bounds");
            int64_t x = StrToInt64(items[static_cast<size_t>(i)]);
            if (x < 0 || x > 65535)
                throw EConvertError("\"" + std::string(items[static_cast<size_t>(i)]) +
                                    "\" is out of the range 0..65535");
            v[i] = static_cast<int>(x);
        }
        return ComposeDateTime(EncodeDate(v[0], v[1], v[2]), EncodeTime(v[3], v[4], v[5], 0));
    } catch (const std::exception& e) {
        throw EConvertError(std::string("XMLDateToDateTime: ") + e.what() + "\r\n" + s);
    }
}

double TGpsTrack::StrToCoord(std::string_view text) {
    text = Trim(text);
    // Every character that is neither '-' nor a digit counts as '.'; a text without such others
    // (as coordinates are written) is read in place.
    std::string changed;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '.' || IsDigit(c); })) {
        changed.assign(text);
        for (char& c : changed)
            if (c != '-' && !IsDigit(c)) c = '.';
        text = changed;
    }
    // The whole text one number: optional '-', digits, optional '.' and digits, at least one
    // digit (fast_float's grammar, on these characters).
    double v = 0;
    const auto res = fast_float::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return 0;
    return v;
}

const std::vector<TGeoPos>& TGpsTrack::TimedTrack() const {
    if (!lookupValid_) {
        lookup_.clear();
        for (const TGeoPos& p : TrackPoints)
            if (p.HasTime) lookup_.push_back(p);
        // Tracks are written in time order; files that join tracks of several days in another
        // order are put in order here, so the halving search stays valid.
        std::stable_sort(lookup_.begin(), lookup_.end(),
                         [](const TGeoPos& a, const TGeoPos& b) { return a.Time < b.Time; });
        lookupValid_ = true;
        hint_ = 0;
    }
    return lookup_;
}

const TGeoPos* TGpsTrack::FirstTimedWaypoint() const {
    for (const TGeoPos& p : Waypoints)
        if (p.HasTime) return &p;
    return nullptr;
}

int32_t TGpsTrack::FindTrackIndex(TDateTime when) const {
    const std::vector<TGeoPos>& tr = TimedTrack();
    int32_t lo = 0, hi = static_cast<int32_t>(tr.size()) - 1;
    for (;;) {
        if (lo >= hi) return lo;
        int32_t m = lo + (hi - lo) / 2;
        if (m == lo || m == hi) return lo;
        if (tr[static_cast<size_t>(m)].Time > when)
            hi = m;
        else
            lo = m;
    }
}

namespace {

// Parabola3 as weights on the values, which depend on the times only: a lookup shares them
// between latitude and longitude.
struct ParabolaWeights {
    double a = 0, b = 0; // value = ym + a (ya - ym) + b (yb - ym)
    bool flat = false;   // two times coincide: (ya + yb) / 2
    double Apply(double ya, double ym, double yb) const {
        return flat ? (ya + yb) / 2 : ym + a * (ya - ym) + b * (yb - ym);
    }
};

ParabolaWeights WeightsOf(double t, double xa, double xm, double xb) {
    // With va = ya - ym, vb = yb - ym: alpha u^2 + beta u, where alpha = (va ub - vb ua) / D and
    // beta = (ua^2 vb - ub^2 va) / D, gathered by va and vb.
    double u = t - xm, ua = xa - xm, ub = xb - xm;
    double d = ua * ua * ub - ua * ub * ub;
    ParabolaWeights w;
    if (std::fabs(d) < 1e-40) {
        w.flat = true;
        return w;
    }
    w.a = (u * u * ub - u * ub * ub) / d;
    w.b = (u * ua * ua - u * u * ua) / d;
    return w;
}

} // namespace

double Parabola3(double t, double xa, double ya, double xm, double ym, double xb, double yb) {
    return WeightsOf(t, xa, xm, xb).Apply(ya, ym, yb);
}

void FivePointPosition(const TGeoPos* p, TDateTime t, double& lat, double& lon) {
    double t0 = p[0].Time, t1 = p[1].Time, t2 = p[2].Time, t3 = p[3].Time, t4 = p[4].Time;
    if (t < 2 * t0 - t1) t = 2 * t0 - t1;
    if (t > 2 * t4 - t3) t = 2 * t4 - t3;
    // Beyond the five points only the end value is safe; the lookup never asks there.
    t = std::clamp(t, t0, std::max(t0, t4));
    // Three parabolas through consecutive triples, and one through their values at the middle
    // times t1, t2, t3, which has the same times as the middle triple.
    const ParabolaWeights wa = WeightsOf(t, t0, t1, t2);
    const ParabolaWeights wb = WeightsOf(t, t1, t2, t3);
    const ParabolaWeights wc = WeightsOf(t, t2, t3, t4);
    auto interpolate = [&](double TGeoPos::*field) {
        double y0 = p[0].*field, y1 = p[1].*field, y2 = p[2].*field, y3 = p[3].*field, y4 = p[4].*field;
        return wb.Apply(wa.Apply(y0, y1, y2), wb.Apply(y1, y2, y3), wc.Apply(y2, y3, y4));
    };
    lat = interpolate(&TGeoPos::Lat);
    lon = interpolate(&TGeoPos::Lon);
}

void TGpsTrack::GetPosition(TDateTime when, double& lat, double& lon) const {
    const std::vector<TGeoPos>& tr = TimedTrack();
    const int32_t n = static_cast<int32_t>(tr.size());
    auto take = [&](const TGeoPos& p) {
        lat = p.Lat;
        lon = p.Lon;
    };
    if (n == 0) {
        if (TrackPoints.empty())
            lat = lon = 0;
        else
            take(TrackPoints.front());
        return;
    }
    // Outside the track the receiver is taken to have stayed at the nearest end.
    if (n == 1 || !(when > tr.front().Time)) return take(tr.front());
    if (when >= tr.back().Time) return take(tr.back());

    int32_t j;
    if (IsTrackIndexOf(tr, hint_, when))
        j = hint_;
    else if (IsTrackIndexOf(tr, hint_ + 1, when))
        j = hint_ + 1;
    else
        j = FindTrackIndex(when);
    hint_ = j;

    const int32_t high = n - 1;
    if (n >= 5) {
        int32_t i = std::max(j, 2);
        if (i + 2 >= high) i = high - 2;
        const TGeoPos* p = &tr[static_cast<size_t>(i - 2)];
        double la, lo;
        FivePointPosition(p, when, la, lo);
        double minLat = p[0].Lat, maxLat = p[0].Lat, minLon = p[0].Lon, maxLon = p[0].Lon;
        for (int k = 1; k < 5; ++k) {
            minLat = std::min(minLat, p[k].Lat);
            maxLat = std::max(maxLat, p[k].Lat);
            minLon = std::min(minLon, p[k].Lon);
            maxLon = std::max(maxLon, p[k].Lon);
        }
        // Around a pause in the track the parabolas swing far out; keep them only where they
        // stay among the points they were made from.
        if (la >= minLat && la <= maxLat && lo >= minLon && lo <= maxLon) {
            lat = la;
            lon = lo;
            return;
        }
    }
    const TGeoPos& a = tr[static_cast<size_t>(j)];
    const TGeoPos& b = tr[static_cast<size_t>(j) + 1];
    double dt = b.Time - a.Time;
    double f = dt > 0 ? std::clamp((when - a.Time) / dt, 0.0, 1.0) : 0.5;
    lat = a.Lat + (b.Lat - a.Lat) * f;
    lon = a.Lon + (b.Lon - a.Lon) * f;
}

} // namespace dz
