// Looking a position up by time: the halving search, the five-point parabolas, the ends of the
// track, short, unsorted and paused tracks.
#include "GpsTestUtil.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace dz {
namespace {

constexpr double Sec = 1.0 / SecsPerDay;
constexpr TDateTime T0 = 45000.5;

TEST(FindTrackIndex, LastPointNotAfterTimeAndNeverTheLast) {
    TGpsTrack pos("x");
    for (int i = 0; i < 6; ++i) pos.AddTrackPoint(0, 0, i);
    struct Case {
        double t;
        int32_t want;
    } cases[] = {{-1, 0}, {0, 0}, {0.5, 0}, {1, 1}, {2.5, 2}, {4, 4}, {4.9, 4}, {5, 4}, {99, 4}};
    for (const Case& c : cases) EXPECT_EQ(pos.FindTrackIndex(c.t), c.want) << c.t;
    // Equal times: the last of them.
    TGpsTrack dup("x");
    for (double t : {0.0, 1.0, 1.0, 1.0, 2.0, 3.0}) dup.AddTrackPoint(0, 0, t);
    EXPECT_EQ(dup.FindTrackIndex(1), 3);
    TGpsTrack empty("x");
    EXPECT_EQ(empty.FindTrackIndex(1), 0);
}

TEST(Parabola3, ThroughThreePointsAndAverageForEqualTimes) {
    // y = t^2 through (0,0), (1,1), (3,9)
    EXPECT_NEAR(Parabola3(2, 0, 0, 1, 1, 3, 9), 4, 1e-12);
    EXPECT_NEAR(Parabola3(-1, 0, 0, 1, 1, 3, 9), 1, 1e-12);
    EXPECT_EQ(Parabola3(5, 1, 10, 1, 20, 2, 30), 20); // xa = xm: (ya + yb) / 2
}

TEST(GetPosition, HitsEveryInnerPointAndStaysOnAStraightWalk) {
    TGpsTrack pos("x");
    // Equal intervals along a straight line at constant speed.
    for (int i = 0; i < 12; ++i) pos.AddTrackPoint(47 + 0.001 * i, 8 - 0.002 * i, T0 + 10 * i * Sec);
    double lat, lon;
    for (int i = 0; i < 12; ++i) {
        pos.GetPosition(T0 + 10 * i * Sec, lat, lon);
        EXPECT_NEAR(lat, 47 + 0.001 * i, 1e-10) << i;
        EXPECT_NEAR(lon, 8 - 0.002 * i, 1e-10) << i;
    }
    for (double s : {0.5, 3.0, 17.25, 55.0, 99.9, 104.0}) {
        pos.GetPosition(T0 + s * Sec, lat, lon);
        EXPECT_NEAR(lat, 47 + 0.0001 * s, 1e-9) << s;
        EXPECT_NEAR(lon, 8 - 0.0002 * s, 1e-9) << s;
    }
}

TEST(GetPosition, CurvedTrackFollowsTheParabolas) {
    TGpsTrack pos("x");
    // A smooth arc sampled every 5 s: the five-point scheme stays within 0.1 m of it.
    auto latAt = [](double s) { return 47 + 0.0005 * std::sin(s / 40); };
    auto lonAt = [](double s) { return 8 + 0.0005 * std::cos(s / 40); };
    for (int i = 0; i <= 40; ++i) pos.AddTrackPoint(latAt(5 * i), lonAt(5 * i), T0 + 5 * i * Sec);
    double lat, lon;
    for (double s = 0.5; s < 200; s += 7.3) {
        pos.GetPosition(T0 + s * Sec, lat, lon);
        EXPECT_NEAR(lat, latAt(s), 1e-6) << s;
        EXPECT_NEAR(lon, lonAt(s), 1e-6) << s;
    }
}

TEST(GetPosition, EndsHoldTheEndPoints) {
    TGpsTrack pos("x");
    for (int i = 0; i < 8; ++i) pos.AddTrackPoint(i, 10 + i * i, T0 + i * Sec);
    double lat, lon;
    for (double t : {T0 - 1.0, T0 - 0.5 * Sec, T0}) {
        pos.GetPosition(t, lat, lon);
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 10);
    }
    for (double t : {T0 + 7 * Sec, T0 + 7.5 * Sec, T0 + 100.0}) {
        pos.GetPosition(t, lat, lon);
        EXPECT_EQ(lat, 7);
        EXPECT_EQ(lon, 59);
    }
}

TEST(GetPosition, ShortTracksAreInterpolatedLinearly) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        TGpsTrack pos("x");
        for (int i = 0; i < n; ++i) pos.AddTrackPoint(i * i, -i * i, T0 + 10 * i * Sec);
        double lat, lon;
        for (int i = 0; i + 1 < n; ++i) {
            pos.GetPosition(T0 + (10 * i + 2.5) * Sec, lat, lon);
            double want = i * i + 0.25 * ((i + 1) * (i + 1) - i * i);
            // Times resolve to about a microsecond.
            EXPECT_NEAR(lat, want, 1e-6);
            EXPECT_NEAR(lon, -want, 1e-6);
        }
        pos.GetPosition(T0 + 1000 * Sec, lat, lon);
        EXPECT_EQ(lat, (n - 1) * (n - 1));
    }
    TGpsTrack none("x");
    double lat = 5, lon = 5;
    none.GetPosition(T0, lat, lon);
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
}

TEST(GetPosition, EqualTimesAndUntimedPointsDoNotBreakTheLookup) {
    TGpsTrack pos("x");
    double times[] = {0, 1, 1, 2, 3, 3, 4, 5};
    for (int i = 0; i < 8; ++i) pos.AddTrackPoint(i, i, T0 + times[i] * Sec);
    pos.AddTrackPoint(500, 500, std::nan("")); // cannot be placed in time
    double lat, lon;
    for (double s = 0; s <= 5; s += 0.125) {
        pos.GetPosition(T0 + s * Sec, lat, lon);
        EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon)) << s;
        EXPECT_GE(lat, 0) << s;
        EXPECT_LE(lat, 7) << s;
    }
}

TEST(GetPosition, UnsortedTracksAreLookedUpInTimeOrder) {
    // Two days written the later one first, as some files join tracks.
    TGpsTrack pos("x");
    for (int i = 0; i < 6; ++i) pos.AddTrackPoint(20 + i, 20 + i, T0 + 1 + i * Sec);
    for (int i = 0; i < 6; ++i) pos.AddTrackPoint(10 + i, 10 + i, T0 + i * Sec);
    double lat, lon;
    pos.GetPosition(T0 + 2 * Sec, lat, lon);
    EXPECT_NEAR(lat, 12, 1e-6);
    pos.GetPosition(T0 + 1 + 3.5 * Sec, lat, lon);
    EXPECT_NEAR(lat, 23.5, 1e-6);
    pos.GetPosition(T0 + 0.5, lat, lon); // between the days: on the line from the first day's end
    EXPECT_GT(lat, 15);
    EXPECT_LT(lat, 20);
    EXPECT_EQ(pos.TrackPoints.front().Lat, 20); // the file order itself is kept
}

TEST(GetPosition, PauseInRealTrackStaysNearTheTrack) {
    TGpsTrack pos("x");
    pos.LoadGPX(test::GpxPath("run_gpxtpx.gpx"));
    const auto& tr = pos.TimedTrack();
    // The longest pause of the run.
    size_t gap = 0;
    for (size_t i = 1; i < tr.size(); ++i)
        if (tr[i].Time - tr[i - 1].Time > tr[gap + 1].Time - tr[gap].Time) gap = i - 1;
    ASSERT_NEAR((tr[gap + 1].Time - tr[gap].Time) * SecsPerDay, 140, 1);

    double worstRaw = 0, worst = 0;
    for (double f = 0.05; f < 1; f += 0.05) {
        TDateTime t = tr[gap].Time + f * (tr[gap + 1].Time - tr[gap].Time);
        // The five points the parabola scheme uses around that time.
        size_t i = std::clamp<size_t>(gap, 2, tr.size() - 3);
        double rawLat, rawLon, lat, lon;
        FivePointPosition(&tr[i - 2], t, rawLat, rawLon);
        pos.GetPosition(t, lat, lon);
        auto offTrack = [&](double la, double lo) {
            double dy = std::max({pos.MinLat - la, la - pos.MaxLat, 0.0}) * 111.2;
            double dx =
                std::max({pos.MinLon - lo, lo - pos.MaxLon, 0.0}) * 111.2 * std::cos(37.79 * M_PI / 180);
            return std::hypot(dx, dy); // km outside the track's box
        };
        worstRaw = std::max(worstRaw, offTrack(rawLat, rawLon));
        worst = std::max(worst, offTrack(lat, lon));
        // Within the box of the five points around the pause.
        double minLat = 1e9, maxLat = -1e9, minLon = 1e9, maxLon = -1e9;
        for (size_t k = i - 2; k <= i + 2; ++k) {
            minLat = std::min(minLat, tr[k].Lat);
            maxLat = std::max(maxLat, tr[k].Lat);
            minLon = std::min(minLon, tr[k].Lon);
            maxLon = std::max(maxLon, tr[k].Lon);
        }
        EXPECT_TRUE(lat >= minLat && lat <= maxLat && lon >= minLon && lon <= maxLon) << f;
    }
    EXPECT_GT(worstRaw, 1.0); // kilometres off with the parabolas alone
    EXPECT_EQ(worst, 0);
}

} // namespace
} // namespace dz
