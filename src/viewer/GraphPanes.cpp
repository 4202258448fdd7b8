/*
 * Builds the stacked panes of the graph from the recording's shown channels and maps pixel rows to
 * values and back within a pane. MakeGraphPanes groups the channels and chooses each pane's scale
 * and band unit, and PlacePanes then gives the panes their pixel boxes; LayOutPanes runs both in
 * that order, and the row and value mappings only mean something after placement. Every pane's
 * scale starts at 0.
 */
#include "viewer/GraphPanes.h"

#include "recording/Recording.h"
#include "viewer/ViewRange.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

bool CurveDrawn(const TRecording& rec, int32_t i) {
    return i >= 0 && i < std::min(rec.ChannelCount(), MaxChannels) &&
           rec.ChannelShown[static_cast<size_t>(i)];
}

const std::string& UnitOf(const TRecording& rec, int32_t i) {
    return rec.Channels[static_cast<size_t>(i)]->UnitText;
}

char BandUnitOf(const TRecording& rec, const GraphPane& pane, bool whiteBackground) {
    if (whiteBackground || pane.Channels.empty()) return ' ';
    const auto& ch = pane.Channels;
    const int32_t band =
        std::find(ch.begin(), ch.end(), rec.SelectedChannel) != ch.end() ? rec.SelectedChannel : ch.front();
    const std::string& unit = UnitOf(rec, band);
    for (const int32_t i : ch)
        if (UnitOf(rec, i) != unit) return ' ';
    return rec.Channels[static_cast<size_t>(band)]->UnitCode;
}

} // namespace

double GraphPane::ValueAtY(double y) const {
    const int h = Height();
    if (h <= 0) return YBottom;
    // Row Bottom - 1 is YBottom and each row up adds (YTop - YBottom) / h; e.g. Bottom 100, height
    // 100, scale 0 to 50: row 99 gives 0 and row 49 gives 25. A pane with no height gives YBottom
    // rather than dividing by zero.
    return YBottom + (Bottom - 1 - y) / h * (YTop - YBottom);
}

int GraphPane::YOfValue(double value) const {
    const double range = YTop - YBottom;
    double dy = range != 0 ? (value - YBottom) / range * Height() : 0;
    // A zero range or a non-finite offset puts the value on the bottom row, and the clamp keeps
    // the rounded offset within int range. In the pane above, 25 gives 99 - 50 = 49, the inverse
    // of ValueAtY.
    if (!std::isfinite(dy)) dy = 0;
    dy = std::clamp(dy, -1e9, 1e9);
    return Bottom - 1 - static_cast<int>(std::nearbyint(dy));
}

int PaneLayout::PaneAtY(int y) const {
    const int n = static_cast<int>(Panes.size());
    for (int k = 0; k < n; ++k) {
        const GraphPane& p = Panes[static_cast<size_t>(k)];
        if (y < p.Bottom) {
            // Above this pane's top: in the gap after the previous pane, or above all panes.
            if (y >= p.Top || k == 0) return k;
            const int previousBottom = Panes[static_cast<size_t>(k) - 1].Bottom;
            // Ties go to the lower pane: with the previous bottom at 100 and this top at 106, row
            // 102 belongs to the previous pane and row 103 to this one.
            return y - previousBottom < p.Top - y ? k - 1 : k;
        }
    }
    return n - 1;
}

int PaneLayout::PaneOfChannel(int32_t i) const {
    for (size_t k = 0; k < Panes.size(); ++k)
        for (const int32_t c : Panes[k].Channels)
            if (c == i) return static_cast<int>(k);
    return -1;
}

int PaneLayout::MainPane(const TRecording& rec) const {
    if (Panes.empty()) return -1;
    // A selected channel whose curve is not drawn falls back to pane 0.
    return std::max(0, PaneOfChannel(rec.SelectedChannel));
}

std::vector<GraphPane> MakeGraphPanes(const TRecording& rec, const PaneOptions& options) {
    std::vector<GraphPane> panes;
    std::vector<std::string> units; // of each pane: all distinct units of its channels
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        if (!CurveDrawn(rec, i)) continue;
        const std::string& unit = UnitOf(rec, i);
        size_t k = 0;
        while (k < panes.size() && options.PerUnit && panes[k].UnitText != unit) ++k;
        if (k == panes.size()) {
            panes.emplace_back();
            panes.back().UnitText = unit;
            units.push_back(unit);
        } else if (!unit.empty() && std::find(units.begin(), units.end(), unit) == units.end()) {
            // One axis for several units names them all.
            units.push_back(unit);
            // Reached only in the single pane, since a per-unit pane's unit is already in units;
            // an empty unit adds nothing, and a unit after an empty first one is written without a
            // comma.
            panes[k].UnitText += panes[k].UnitText.empty() ? unit : ", " + unit;
        }
        panes[k].Channels.push_back(i);
    }
    // An empty view still has its grid and scale.
    if (panes.empty()) panes.emplace_back();
    for (GraphPane& pane : panes) {
        pane.BandUnit = BandUnitOf(rec, pane, options.WhiteBackground);
        // FitToData takes precedence, and ManualTop is then not read.
        if (options.FitToData) {
            pane.YTop = FitScaleTop(rec, pane.Channels);
            pane.MinDecimals = FitLabelDecimals(pane.YTop);
        } else {
            pane.YTop = ScaleTop(options.ManualTop, rec, pane.Channels);
        }
        pane.YBottom = 0;
    }
    return panes;
}

void PlacePanes(std::vector<GraphPane>& panes, int left, int top, int right, int bottom) {
    const int n = static_cast<int>(panes.size());
    if (n == 0) return;
    // Gaps only where every pane keeps a row of its own.
    const int gap = n > 1 && bottom - top >= n + (n - 1) * PaneGap ? PaneGap : 0;
    const int each = std::max(0, (bottom - top - (n - 1) * gap) / n);
    for (int k = 0; k < n; ++k) {
        GraphPane& p = panes[static_cast<size_t>(k)];
        p.Left = left;
        p.Right = right;
        p.Top = top + k * (each + gap);
        // The last pane ends at the area's bottom but never above its own top, so no height is
        // negative.
        p.Bottom = k == n - 1 ? std::max(p.Top, bottom) : p.Top + each;
    }
}

PaneLayout LayOutPanes(const TRecording& rec, const PaneOptions& options, int left, int top, int right,
                       int bottom) {
    PaneLayout layout;
    layout.Panes = MakeGraphPanes(rec, options);
    PlacePanes(layout.Panes, left, top, right, bottom);
    return layout;
}

} // namespace dz
