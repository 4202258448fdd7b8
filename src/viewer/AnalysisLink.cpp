/*
 * Gives colour band limits per unit code from a constant table, stores each channel's minimum and
 * maximum over the visible sample range, and paints those two values as a text block.
 * PaintChannelStats shows whatever Min and Max UpdateViewStats stored last.
 */
#include "viewer/AnalysisLink.h"

#include "frame/TextHelpers.h"
#include "recording/Recording.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace dz {

namespace {

struct Limits {
    char code;
    double l0, l1, l2;
};
constexpr Limits kLimits[] = {{'B', 20, 100, 500},   {'b', 0.2, 1, 5},     {'E', 0.3, 1.5, 10},
                              {'e', 1, 5, 50},       {'U', 10, 100, 1000}, {'P', 0.1, 10, 1000},
                              {'u', 100, 500, 2000}, {'m', 1, 5, 20}};

} // namespace

double BandLimit(char unit, int level) {
    for (const auto& l : kLimits)
        if (l.code == unit) return level == 0 ? l.l0 : level == 1 ? l.l1 : level == 2 ? l.l2 : 0.0;
    return 0.0;
}

// Minimum and maximum of the visible range, enough for the value scale.
void UpdateViewStats(TRecording& rec, bool all, int width) {
    const int32_t first = rec.ViewStart, last = rec.ViewEnd;
    // ViewEnd counts as inclusive (the scan ends at last + 1), so it must stay below SampleCount.
    // An empty, inverted or out-of-range view leaves the earlier statistics untouched.
    if (first >= last || first < 0 || last >= rec.SampleCount()) return;
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i) {
        if (!all && !rec.ChannelShown[static_cast<size_t>(i)]) continue;
        TKanal& c = *rec.Channels[static_cast<size_t>(i)];
        c.StatParams.VonIdx = first;
        c.StatParams.BisIdx = last;
        // The column count never exceeds the span: ViewStart 0 and ViewEnd 50 on a width of 800
        // give 50.
        c.StatParams.Spalten = std::min(width, last - first);
        auto [lo, hi] = std::minmax_element(c.Values.begin() + first, c.Values.begin() + last + 1);
        c.Stats.Min = *lo;
        c.Stats.Max = *hi;
    }
}

void PaintChannelStats(QPainter& p, const QRect& r, TRecording& rec, int32_t index) {
    // The area is cleared first, so an index with no channel leaves a white block.
    p.fillRect(r, Qt::white);
    TKanal* c = rec.Channel(index);
    if (!c) return;
    p.setPen(Qt::black);
    FormatSettings fs;
    p.drawText(r.adjusted(30, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8("Min %1\nMax %2")
                   .arg(QString::fromStdString(FormatValue(c->Stats.Min, fs)),
                        QString::fromStdString(FormatValue(c->Stats.Max, fs))));
}

} // namespace dz
