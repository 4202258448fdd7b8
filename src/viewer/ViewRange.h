#pragma once
// The visible sample range of the viewer and everything that moves it: zoom steps, scrolling,
// the wheel, the scroll bar, the time-range dialog, and the value scale of the graph.
// Indices are sample indices; End is inclusive.
#include "base/DateTime.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dz {

class TRecording;

struct ViewRange {
    int32_t Start = 0;
    int32_t End = -1;
    bool operator==(const ViewRange&) const = default;
};

// Zoom steps of the keys and the menu.
constexpr double ZoomInFactor = 0.75;
constexpr double ZoomOutFactor = 1.5;
// Share of the view width that the arrow keys move.
constexpr double ScrollStep = 0.3;

// Each returns true when the view changed (the caller repaints then). With fewer than three
// samples the view is left alone: the usual "end at H - 1" rule would leave nothing to show.
bool RelZoomHere(ViewRange& v, int32_t sampleCount, int32_t centre, double factor);
bool RelZoom(ViewRange& v, int32_t sampleCount, double factor);
bool ScrollToPos(ViewRange& v, int32_t sampleCount, int32_t centre);
bool Scroll(ViewRange& v, int32_t sampleCount, double fraction);
// 0 .. sampleCount - 1.
bool ViewAll(ViewRange& v, int32_t sampleCount);

// The sample under pixel column x of a graph `width` pixels wide (not clamped).
int32_t SampleAtX(double x, int width, const ViewRange& v);
// The same, clamped into the view (the hover read-out).
int32_t SampleAtXClamped(double x, int width, const ViewRange& v);
// Zoom factor of one wheel step: grows slowly with the visible width, at most 1.5; a forward
// turn (delta > 0) gives its inverse.
double WheelZoomFactor(const ViewRange& v, int delta);

// What the horizontal scroll bar shows. `Valid` is false when there is nothing to scroll
// (fewer than two samples); the bar then keeps its old state.
struct ScrollbarModel {
    bool Valid = false;
    int32_t Max = 0;      // highest sample index
    int32_t PageSize = 0; // view width in sample steps
    int32_t Position = 0; // first visible sample
    int32_t LargeChange = 0;
};
// `largeChange` is the bar's current large step; it is kept when the view is 10 steps or less.
ScrollbarModel ComputeScrollbar(const ViewRange& v, int32_t sampleCount, int32_t largeChange);
// The centre the scroll bar asks for when the user moves it.
inline int32_t ScrollbarCentre(int32_t position, int32_t pageSize) {
    return position + pageSize / 2;
}

// Index of the first sample whose time is nearest to t; `fallback` when no sample is nearer than
// 2147483647 days (empty or all times not finite).
int32_t NearestSample(std::span<const TDateTime> times, TDateTime t, int32_t fallback);
// The time-range dialog's result applied to the view: nearest samples, swapped when reversed,
// widened to 100 steps around the end sample when narrower, clamped to the recording. Does
// nothing for an empty recording. Returns true when the view changed.
bool ApplyTimeRange(ViewRange& v, std::span<const TDateTime> times, TDateTime von, TDateTime bis);

// The automatic top of the value scale: the largest magnitude of the shown channels' minimum
// and maximum (at least 0.1), raised to the next step of 10, 20, 50, ... 200000.
double AutoScaleTop(const TRecording& rec);
// The top actually used: the manual top when it is above 0, else the automatic one.
double ScaleTop(int32_t manualTop, const TRecording& rec);
// The top that fits the data: the next value of the 1-2-5 series (..., 0.1, 0.2, 0.5, 1, 2, 5, 10,
// ...) at or above the largest magnitude of the shown channels' minimum and maximum, so that small
// readings fill the plot (0.15 V/m gets 0.2). 1 when nothing shown has a magnitude.
double FitScaleTop(const TRecording& rec);
// The same over the given channels only (a pane of the graph shows the channels of one unit).
double AutoScaleTop(const TRecording& rec, const std::vector<int32_t>& channels);
double ScaleTop(int32_t manualTop, const TRecording& rec, const std::vector<int32_t>& channels);
double FitScaleTop(const TRecording& rec, const std::vector<int32_t>& channels);
// Decimals the value labels need to tell the tenths of a 1-2-5 top apart (0.2 needs 2).
int FitLabelDecimals(double top);

} // namespace dz
