#pragma once
// The panes of the graph. Channels of different units do not share a value axis: when the shown
// channels have more than one unit, the plot is split into stacked panes of equal height, one
// per unit, in the order the units first appear among the channels. The panes share the time
// axis; each has its own value scale, unit label, assessment bands and legend. With the panes
// switched off every shown channel is drawn in one pane, as on a single axis.
//
// This is also what the window needs for the mouse: which pane a pixel row lies in, the value at
// a row of a pane and the row of a value, and the pane that shows a channel.
#include <cstdint>
#include <string>
#include <vector>

namespace dz {

class TRecording;

// Pixels between two panes; a line in its middle separates them.
constexpr int PaneGap = 6;

// How the panes are made and scaled.
struct PaneOptions {
    bool PerUnit = true;          // false: one pane for every shown channel
    bool WhiteBackground = false; // no assessment bands
    int32_t ManualTop = -1;       // > 0: the top of every pane's scale
    bool FitToData = false;       // the 1-2-5 top that fits each pane's data, before ManualTop
};

struct GraphPane {
    std::vector<int32_t> Channels; // the shown channels drawn here, in channel order
    std::string UnitText;          // as the channels store it; distinct units joined by ", "
    // The unit code whose bands are painted: the selected channel's when it is drawn here, else
    // the first channel's; ' ' (none) with a white background or when a channel here has another
    // unit, since bands read against the wrong scale say the wrong thing.
    char BandUnit = ' ';
    double YTop = 0; // value scale: magnitudes from YBottom at the pane's bottom up to YTop
    double YBottom = 0;
    int MinDecimals = 0; // of the value labels
    // Pixel box; Right and Bottom exclusive.
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    int Height() const { return Bottom - Top; }
    // The value that pixel row y stands for, by the curves' mapping (row Bottom - 1 is YBottom).
    double ValueAtY(double y) const;
    // The row of a value (not clamped to the pane).
    int YOfValue(double value) const;
};

struct PaneLayout {
    std::vector<GraphPane> Panes;

    // The pane that holds row y; in a gap the nearer pane, above or below all panes the first or
    // the last. -1 when there is no pane.
    int PaneAtY(int y) const;
    // The pane that draws channel i, -1 when its curve is not drawn.
    int PaneOfChannel(int32_t i) const;
    // The pane whose scale the single-scale readers (manual-scale proposal, edge threshold) use:
    // the selected channel's, else the first. -1 when there is no pane.
    int MainPane(const TRecording& rec) const;
};

// The panes of the shown channels with their scales; no geometry yet. One pane without channels
// when none is shown.
std::vector<GraphPane> MakeGraphPanes(const TRecording& rec, const PaneOptions& options);
// Stacks the panes in the plot area (Right and Bottom exclusive): equal heights with PaneGap
// between them, the last pane taking what the division leaves over.
void PlacePanes(std::vector<GraphPane>& panes, int left, int top, int right, int bottom);
// Both: the panes of a plot area.
PaneLayout LayOutPanes(const TRecording& rec, const PaneOptions& options, int left, int top, int right,
                       int bottom);

} // namespace dz
