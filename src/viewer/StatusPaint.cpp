/*
 * Fills the rectangle with the button face and, when there is a view and the mouse index names a
 * sample, writes that sample's date-time and then one coloured chip per shown channel, left to
 * right. All input comes from StatusState. The painter's state is saved on entry and restored on
 * every return.
 */
#include "viewer/StatusPaint.h"

#include "base/TextHelpers.h"
#include "gui/DrawnText.h"
#include "gui/QtText.h"
#include "recording/Recording.h"
#include "viewer/GraphPaint.h"

#include <QPainter>

namespace dz {

namespace {

// drawText takes a baseline, so adding the ascent makes y the top of the text.
void TextOut(QPainter& p, int x, int y, const QString& s) {
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

} // namespace

std::string StatusChipText(const std::string& displayName, double value, const std::string& unit,
                           const FormatSettings& fs) {
    return displayName + ": " + FormatValue(value, fs) + unit;
}

void PaintStatusBox(QPainter& p, const QRect& r, const StatusState& s) {
    p.save();
    p.fillRect(r, s.ButtonFace);
    const TRecording* rec = s.Rec;
    if (!rec || rec->ViewEnd <= rec->ViewStart) {
        p.restore();
        return;
    }
    const QFontMetrics fm = p.fontMetrics();
    const int bottom = r.y() + r.height();
    // Top of one text line centred in r, e.g. r.y() 0, height 21, font height 15 gives y 3.
    const int y = r.y() + (bottom - r.y() - fm.height()) / 2;
    int x = r.x() + 8;
    // With no sample under the mouse, only the filled background remains.
    if (s.MouseIndex < 0 || s.MouseIndex >= rec->SampleCount()) {
        p.restore();
        return;
    }
    const size_t mi = static_cast<size_t>(s.MouseIndex);
    const QString d = Q(DefaultDateTimeText(rec->Times[mi], s.Fs));
    p.setPen(s.ButtonFace.lightness() < 128 ? Qt::white : Qt::black);
    TextOut(p, x, y, d);
    x += fm.horizontalAdvance(d) + 8;
    for (int i = 0; i < rec->ChannelCount() && i < MaxChannels; ++i) {
        if (!rec->ChannelShown[static_cast<size_t>(i)]) continue;
        const TChannel& c = *rec->Channels[static_cast<size_t>(i)];
        // A channel with fewer values than the mouse index gets no chip.
        if (mi >= c.Values.size()) continue;
        const QString t =
            DrawnText(StatusChipText(c.DisplayName(), static_cast<double>(c.Values[mi]), c.UnitText, s.Fs));
        const QRect chip(x, r.y(), fm.horizontalAdvance(t) + 4, r.height());
        p.fillRect(chip, ColorOf(c.Color));
        p.setPen(Qt::black);
        // A black copy one pixel right and down gives the white text a shadow on any chip colour.
        TextOut(p, x + 3, y + 1, t);
        p.setPen(Qt::white);
        TextOut(p, x + 2, y, t);
        x = chip.x() + chip.width() + 2;
    }
    p.restore();
}

} // namespace dz
