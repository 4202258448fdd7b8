/*
 * Paints the start picture and the program icon in code. The picture is drawn in fixed picture
 * coordinates of StartPictureWidth by StartPictureHeight and then stretched to the target
 * rectangle. Layers are painted back to front: background, title, graph card, instrument, and the
 * two buttons. The buttons are placed by the PictureRect regions and take their hover and pressed
 * look from StartPictureState. The icon is drawn on a 64-unit grid and scaled to each pixel size,
 * and ProgramIcon gathers several sizes into one QIcon.
 */
#include "app/StartPicture.h"

#include "app/StartWindowLogic.h"
#include "gui/QtText.h"

#include <QGuiApplication>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace dz {

namespace {


QFont PictureFont(double pixelSize, int weight = QFont::Normal) {
    QFont f = QGuiApplication::font();
    // Pixel sizes are in picture units and rounded to whole pixels; 28.4, for example, becomes 28.
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferNoHinting); // drawn scaled: hinting would wobble
    return f;
}

QRectF ToRectF(const PictureRect& r) {
    // The bottom and right edges of a PictureRect are inclusive, so Left 10 and Right 19 give a
    // width of 10.
    return QRectF(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
}

void paintBackground(QPainter& p) {
    QLinearGradient bg(0, 0, StartPictureWidth, StartPictureHeight);
    bg.setColorAt(0, QColor(0x0b, 0x1c, 0x30));
    bg.setColorAt(0.55, QColor(0x0f, 0x2c, 0x45));
    bg.setColorAt(1, QColor(0x12, 0x3d, 0x52));
    p.fillRect(QRectF(0, 0, StartPictureWidth, StartPictureHeight), bg);

    // Translucent glow over the gradient; its alpha falls to 0 at radius 460.
    QRadialGradient glow(QPointF(300, 470), 460);
    glow.setColorAt(0, QColor(70, 170, 230, 70));
    glow.setColorAt(1, QColor(70, 170, 230, 0));
    p.fillRect(QRectF(0, 0, StartPictureWidth, StartPictureHeight), glow);

    // Field lines: a few slow waves along the bottom.
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 6; ++k) {
        QPainterPath wave;
        for (int x = 0; x <= StartPictureWidth; x += 8) {
            // Six stacked sine waves. Wave k sits 20 units below wave k - 1 and swings by 16 + 3k.
            // Wave 0 starts at y = 600, since sin(0) = 0.
            const double y = 600 + k * 20 + (16 + 3 * k) * std::sin(x / 75.0 + k * 0.7);
            if (x == 0)
                wave.moveTo(x, y);
            else
                wave.lineTo(x, y);
        }
        // The alpha falls from 46 for the first wave to 16 for the sixth, so lower waves fade.
        p.setPen(QPen(QColor(110, 200, 240, 46 - k * 6), 2));
        p.drawPath(wave);
    }
}

void paintTitle(QPainter& p) {
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.setFont(PictureFont(96, QFont::Bold));
    p.drawText(QPointF(70, 150), QStringLiteral("DIRidez"));
    p.setPen(QColor(0x9f, 0xd3, 0xea));
    p.setFont(PictureFont(28));
    p.drawText(QPointF(74, 200), T(text::Tagline));
    // The accent bar spans x 74 to 560 (74 + 486), fading from full colour to transparent across
    // it.
    QLinearGradient accent(74, 0, 560, 0);
    accent.setColorAt(0, QColor(0x3d, 0xb8, 0xf5));
    accent.setColorAt(1, QColor(0x3d, 0xb8, 0xf5, 0));
    p.fillRect(QRectF(74, 222, 486, 4), accent);
}

// The handheld analyser: probe, body, display with a small curve, keys.
void paintInstrument(QPainter& p) {
    p.save();
    // Rotates the whole instrument by -7 degrees about (230, 500). The translate before and after
    // makes that point the pivot instead of the origin. save and restore confine the rotation to
    // this function.
    p.translate(230, 500);
    p.rotate(-7);
    p.translate(-230, -500);

    // Field rings around the probe.
    const QPointF tip(230, 270);
    for (int k = 1; k <= 4; ++k) {
        // Rings k = 1 to 4 have radii 64, 98, 132 and 166 and alphas 56, 42, 28 and 14, growing
        // fainter outward.
        p.setPen(QPen(QColor(110, 210, 250, 70 - k * 14), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(tip, 30.0 + k * 34, 30.0 + k * 34);
    }

    // Probe: rod and ball.
    QLinearGradient rod(220, 0, 240, 0);
    rod.setColorAt(0, QColor(0x8a, 0x98, 0xa6));
    rod.setColorAt(0.5, QColor(0xe6, 0xec, 0xf2));
    rod.setColorAt(1, QColor(0x6a, 0x78, 0x86));
    p.setPen(Qt::NoPen);
    p.setBrush(rod);
    p.drawRoundedRect(QRectF(221, 270, 18, 80), 6, 6);
    QRadialGradient ball(QPointF(222, 260), 34);
    ball.setColorAt(0, QColor(0xf4, 0xf8, 0xfb));
    ball.setColorAt(0.6, QColor(0x9a, 0xa8, 0xb6));
    ball.setColorAt(1, QColor(0x55, 0x63, 0x70));
    p.setBrush(ball);
    p.drawEllipse(tip, 28, 28);

    // Shadow and body.
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the body's rounded rectangle shifted 8 right and 12 down and drawn first, so
    // the body covers all but its offset edge.
    p.drawRoundedRect(QRectF(128, 352, 220, 380), 38, 38);
    QLinearGradient body(120, 340, 340, 720);
    body.setColorAt(0, QColor(0x3a, 0x48, 0x56));
    body.setColorAt(1, QColor(0x1b, 0x24, 0x2e));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x5b, 0x6d, 0x7e), 2));
    p.drawRoundedRect(QRectF(120, 340, 220, 380), 38, 38);

    // Display.
    const QRectF lcd(142, 368, 176, 138);
    QLinearGradient screen(lcd.topLeft(), lcd.bottomLeft());
    screen.setColorAt(0, QColor(0x12, 0x4a, 0x46));
    screen.setColorAt(1, QColor(0x0a, 0x2c, 0x2a));
    p.setBrush(screen);
    p.setPen(QPen(QColor(0x0a, 0x14, 0x1a), 3));
    p.drawRoundedRect(lcd, 12, 12);
    p.setPen(QColor(0x7c, 0xf5, 0xd2));
    p.setFont(PictureFont(30, QFont::Bold));
    p.drawText(QRectF(lcd.left() + 12, lcd.top() + 8, lcd.width() - 24, 40),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("12,4 V/m"));
    QPainterPath trace;
    for (int i = 0; i <= 40; ++i) {
        // 41 points spread evenly from 14 units inside the left edge of the display to 14 inside
        // the right.
        const double x = lcd.left() + 14 + i * (lcd.width() - 28) / 40.0;
        const double y = lcd.top() + 100 - 22 * std::abs(std::sin(i * 0.45)) - 8 * std::sin(i * 1.7);
        if (i == 0)
            trace.moveTo(x, y);
        else
            trace.lineTo(x, y);
    }
    p.setPen(QPen(QColor(0x7c, 0xf5, 0xd2), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);

    // Keys.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            // Two rows of three keys, 52 units apart across and 54 down. Only the middle key of
            // the top row gets the accent colours.
            const QPointF c(178 + col * 52, 560 + row * 54);
            QRadialGradient key(c - QPointF(5, 5), 22);
            const bool accent = row == 0 && col == 1;
            key.setColorAt(0, accent ? QColor(0xff, 0xc2, 0x5a) : QColor(0x6a, 0x7a, 0x8a));
            key.setColorAt(1, accent ? QColor(0xd9, 0x7a, 0x1a) : QColor(0x2c, 0x36, 0x40));
            p.setBrush(key);
            p.setPen(QPen(QColor(0x12, 0x1a, 0x22), 2));
            p.drawEllipse(c, 17, 17);
        }
    p.setPen(QColor(0x9a, 0xac, 0xbc));
    p.setFont(PictureFont(22, QFont::Bold));
    p.drawText(QRectF(120, 660, 220, 40), Qt::AlignCenter, QStringLiteral("ZEM"));
    p.restore();
}

// A small time graph over assessment bands, as the viewer shows a log.
void paintGraphCard(QPainter& p) {
    const QRectF card(420, 292, 350, 270);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawRoundedRect(card, 20, 20);
    // The plot area is 22 units inside the card on every side.
    const QRectF plot = card.adjusted(22, 22, -22, -22);
    // Bands: low, middle, high.
    const double h = plot.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 200, 120, 70));
    // Bands as fractions of plot height from the top: 0 to 0.25, 0.25 to 0.55, and 0.55 to 1.0.
    p.drawRect(QRectF(plot.left(), plot.top() + h * 0.55, plot.width(), h * 0.45));
    p.setBrush(QColor(240, 200, 70, 70));
    p.drawRect(QRectF(plot.left(), plot.top() + h * 0.25, plot.width(), h * 0.30));
    p.setBrush(QColor(235, 90, 80, 70));
    p.drawRect(QRectF(plot.left(), plot.top(), plot.width(), h * 0.25));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Five lines split the plot into six equal columns.
    for (int i = 1; i < 6; ++i) {
        const double x = plot.left() + i * plot.width() / 6;
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    // Two curves: electric (red) and magnetic (blue) field.
    const struct {
        QColor color;
        double base, amp, freq, phase;
    } curves[] = {{QColor(0xff, 0x6b, 0x5e), 0.62, 0.22, 0.55, 0.3},
                  {QColor(0x5e, 0xb8, 0xff), 0.78, 0.12, 0.9, 1.9}};
    for (const auto& c : curves) {
        QPainterPath path;
        for (int i = 0; i <= 60; ++i) {
            const double x = plot.left() + i * plot.width() / 60;
            // v is a fraction of plot height measured down from the top. A base of 0.62, for
            // example, puts the first curve's resting level inside the lowest band, which starts
            // at 0.55.
            const double v = c.base - c.amp * std::sin(i * c.freq * 0.35 + c.phase) * std::cos(i * 0.11) -
                             0.05 * std::sin(i * 2.3 + c.phase);
            const double y = plot.top() + h * v;
            if (i == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        p.setPen(QPen(c.color, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

void paintChartGlyph(QPainter& p, const QRectF& box) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(box, 10, 10);
    QPainterPath line;
    // The line is inset 12 units from the box sides and 14 from its top and bottom. Point values
    // are fractions of that inner area, and y is measured upward from its bottom.
    const double l = box.left() + 12, w = box.width() - 24, b = box.bottom() - 14, hh = box.height() - 28;
    const double pts[][2] = {{0, 0.35}, {0.22, 0.7}, {0.42, 0.45}, {0.62, 0.9}, {0.8, 0.6}, {1, 1}};
    for (size_t i = 0; i < std::size(pts); ++i) {
        const QPointF pt(l + pts[i][0] * w, b - pts[i][1] * hh);
        if (i == 0)
            line.moveTo(pt);
        else
            line.lineTo(pt);
    }
    p.drawPath(line);
}

void paintSlidersGlyph(QPainter& p, const QRectF& box) {
    const double knob[] = {0.3, 0.7, 0.45};
    for (int i = 0; i < 3; ++i) {
        // Track centres fall at 14 %, 50 % and 86 % of the box width (0.14 + 0.36 * i).
        const double x = box.left() + box.width() * (0.14 + 0.36 * i);
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, box.top() + 4), QPointF(x, box.bottom() - 4));
        const QPointF c(x, box.top() + box.height() * knob[i]);
        p.setPen(QPen(Qt::white, 5));
        p.setBrush(QColor(255, 255, 255, 80));
        p.drawEllipse(c, 11, 11);
    }
}

void paintButton(QPainter& p, const PictureRect& region, QColor top, QColor bottom, const QString& word,
                 const QString& product, bool chart, bool hover, bool pressed) {
    // The face sits 6 units inside its region on each side.
    QRectF r = ToRectF(region).adjusted(6, 6, -6, -6);
    // Soft shadow: a few widening translucent layers.
    p.setPen(Qt::NoPen);
    // Four layers with alpha 22, widest first. Where they overlap the shadow darkens toward the
    // face. It falls 8 units below the face normally and 3 when pressed.
    for (int k = 4; k >= 1; --k) {
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawRoundedRect(r.translated(0, pressed ? 3 : 8).adjusted(-k * 2, -k * 2, k * 2, k * 2), 30 + k * 2,
                          30 + k * 2);
    }
    // Pressing moves the face down by 3, the same as the shadow's pressed offset, so the shadow
    // shows only at its spread.
    if (pressed) r.translate(0, 3);
    // Hover lightens the gradient by 15 % only while the button is not pressed. Pressing darkens
    // it by 12 %.
    if (hover && !pressed) {
        top = top.lighter(115);
        bottom = bottom.lighter(115);
    }
    if (pressed) {
        top = top.darker(112);
        bottom = bottom.darker(112);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(hover ? QColor(255, 255, 255, 220) : QColor(255, 255, 255, 70), hover ? 4 : 2));
    p.drawRoundedRect(r, 30, 30);
    // A gloss on the upper half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 50));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The gloss covers only the upper half of the face, inset by 3, with corner radii 3 smaller to
    // follow the outline.
    p.drawRoundedRect(r.adjusted(3, 3, -3, -r.height() / 2), 27, 27);

    // An 88 by 64 glyph box, centred across the face and starting 26 units below its top; the word
    // and product lines go below it.
    const QRectF glyph(r.center().x() - 44, r.top() + 26, 88, 64);
    if (chart)
        paintChartGlyph(p, glyph);
    else
        paintSlidersGlyph(p, glyph);

    p.setPen(Qt::white);
    p.setFont(PictureFont(60, QFont::Bold));
    p.drawText(QRectF(r.left(), r.top() + 96, r.width(), 66), Qt::AlignCenter, word);
    p.setPen(QColor(255, 255, 255, 215));
    p.setFont(PictureFont(26, QFont::DemiBold));
    p.drawText(QRectF(r.left(), r.top() + 160, r.width(), 36), Qt::AlignCenter, product);
}

} // namespace

void paintStartPicture(QPainter& painter, const QRect& rect, const StartPictureState& state) {
    // An empty target rectangle draws nothing. A zero width or height would also make the scale
    // factors below zero.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    // Stretched like an image control: the regions of the picture follow the window's shape.
    painter.scale(rect.width() / double(StartPictureWidth), rect.height() / double(StartPictureHeight));
    // Painted back to front, so each later layer covers the earlier ones.
    paintBackground(painter);
    paintTitle(painter);
    paintGraphCard(painter);
    paintInstrument(painter);
    paintButton(painter, SeeRegion, QColor(0x3a, 0xa6, 0xf0), QColor(0x17, 0x5c, 0xb0), QStringLiteral("see"),
                QStringLiteral("DEZire"), true, state.Hover == StartButton::See,
                state.Pressed == StartButton::See);
    paintButton(painter, SetRegion, QColor(0xf7, 0xb0, 0x40), QColor(0xd6, 0x6a, 0x16), QStringLiteral("set"),
                QStringLiteral("VADidi"), false, state.Hover == StartButton::Set,
                state.Pressed == StartButton::Set);
    painter.restore();
}

void PaintProgramIcon(QPainter& p, double size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The design uses a 64-unit grid; a 16-pixel icon, for example, is drawn at scale 0.25.
    p.scale(size / 64.0, size / 64.0);
    const QRectF tile(2, 2, 60, 60);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, QColor(0x2e, 0x95, 0xe6));
    g.setColorAt(1, QColor(0x0b, 0x1c, 0x30));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 14, 14);
    // A field curve with one peak, and the measuring point.
    QPainterPath curve;
    curve.moveTo(10, 44);
    curve.cubicTo(20, 44, 22, 18, 32, 18);
    curve.cubicTo(42, 18, 44, 44, 54, 44);
    p.setBrush(Qt::NoBrush);
    // Small sizes get a thicker stroke so the curve stays visible. At 16 pixels, 6.5 units gives
    // about 1.6 pixels against 1.25 for the normal 5.
    const double stroke = size <= 24 ? 6.5 : 5;
    p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xb8, 0x3c));
    p.drawEllipse(QPointF(32, 18), 6.5, 6.5);
    p.restore();
}

QImage ProgramIconImage(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // Filled transparent first, so everything outside the rounded tile stays see-through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    PaintProgramIcon(p, size);
    return img;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Seven sizes from 16 to 256 pixels, so each use of the icon can take the nearest drawn size
    // instead of scaling one image.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}

} // namespace dz
