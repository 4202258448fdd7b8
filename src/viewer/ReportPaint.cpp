/*
 * Draws the measurement report onto a paged Qt device and makes it as PDF. PaintReport gets the
 * texts from MakeReportContent. ReportLayout turns them into blocks whose heights are measured
 * with the target device's font metrics. FlowIntoPages flows those blocks onto pages, and each
 * page's blocks are painted, followed by its header and footer. Each block holds its flow data and
 * a painting closure that captures copies of the fonts and sizes it was measured with, so drawing
 * uses the same geometry as the flow.
 */
#include "viewer/ReportPaint.h"

#include "analysis/StatsPaint.h"
#include "base/Errors.h"
#include "export/PictureFile.h"
#include "gui/DrawnText.h"
#include "gui/QtText.h"
#include "recording/Recording.h"
#include "viewer/GraphPanes.h"
#include "viewer/PageFlow.h"
#include "viewer/ReportContent.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace dz {

namespace {

// Grey of the rules, of the footer and running-head text, the zebra row fill and the table header
// fill.
const QColor kRule(0x90, 0x90, 0x90);
const QColor kQuiet(0x55, 0x55, 0x55);
const QColor kZebra(0xF2, 0xF2, 0xF2);
const QColor kTableHead(0xDD, 0xE4, 0xEE);

// Flow gives the block's height and page rules; Paint gets a rectangle of the content width and
// Flow.Height, placed by PaintReport.
struct Block {
    FlowBlock Flow;
    // Draws the block into its place: the content area's width, the block's height.
    std::function<void(QPainter&, const QRectF&)> Paint;
};

// A drawing made for a picture of `logical` pixels, scaled into `target`: the graph and the
// histograms are the pictures the viewer draws, as vectors at the report's size.
void PaintScaled(QPainter& p, const QRectF& target, QSize logical,
                 const std::function<void(QPainter&)>& paint) {
    // save/restore keeps the scale and clip out of later drawing. Example: a 360 x 270 logical
    // picture in a 720 x 540 target is scaled by 2 on both axes; the clip is set after scaling, so
    // it is in logical pixels.
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / logical.width(), target.height() / logical.height());
    p.setClipRect(QRect(QPoint(0, 0), logical));
    paint(p);
    p.restore();
}

// A picture's font in pixels of the picture, so that it scales with the picture.
QFont PictureFont(const QFont& font) {
    QFont f = font;
    // A font without a point size (sized in pixels) counts as 9 points. Example: at 96 dpi, 9
    // points give 12 pixels; the result is at least 1.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * PictureDpi() / 72.0))));
    return f;
}

// Lays the report's content out as blocks measured for one device.
class ReportLayout {
public:
    // The device, recording, options and content are held by reference and read while measuring
    // and painting, so they must outlive the layout and its blocks.
    ReportLayout(QPaintDevice& device, const QRectF& area, const TRecording& rec,
                 const ReportOptions& options, const ReportContent& content)
        : device_(device), width_(area.width()), areaHeight_(area.height()), rec_(rec), options_(options),
          content_(content), dpi_(device.logicalDpiY()) {}

    // Millimetres to device pixels through the vertical logical dpi; at 1200 dpi Mm(25.4) is 1200.
    double Mm(double mm) const { return mm * dpi_ / 25.4; }

    QFont Font(double points, bool bold = false) const {
        // Only the family of the picture font is used; size and weight come from each call.
        QFont f(options_.Picture.Font.family());
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }

    // Measured on the device itself, so the PDF or printer resolution gives the same line heights
    // the painting gets.
    double LineHeight(const QFont& f) const { return QFontMetricsF(f, &device_).height(); }

    double TextWidth(const QFont& f, const QString& s) const {
        return QFontMetricsF(f, &device_).horizontalAdvance(s);
    }

    // Height of `s` wrapped into `width`.
    double WrappedHeight(const QFont& f, double width, const QString& s, int flags = Qt::TextWordWrap) const {
        // A box of practically unlimited height, so only the width limits the wrapping.
        return QFontMetricsF(f, &device_).boundingRect(QRectF(0, 0, width, 1e6), flags, s).height();
    }

    std::vector<Block> Build() {
        AddTitle();
        AddGraph();
        AddChannels();
        AddComments();
        AddNotes();
        // blocks_ is moved out, so Build yields its blocks once per layout.
        return std::move(blocks_);
    }

    // The header of the pages after the first and the footer of every page.
    double HeaderHeight() const { return LineHeight(Font(8)) + Mm(3); }
    double FooterHeight() const { return LineHeight(Font(8)) + Mm(3); }

    // The running head is drawn only from the second page on, the footer on every page;
    // PaintReport calls this after a page's blocks.
    void PaintFrame(QPainter& p, const QRectF& area, int page, int pages) const {
        const QFont small = Font(8);
        const double lh = LineHeight(small);
        p.save();
        p.setFont(small);
        p.setPen(QPen(kRule, Mm(0.2)));
        if (page > 1) {
            // Facts[0] is the file fact MakeReportContent adds first; an empty file name leaves
            // only the heading.
            const QString running =
                Q(content_.Heading) + (content_.Facts.empty() || content_.Facts[0].Value.empty()
                                           ? QString()
                                           : " \u2013 " + DrawnText(content_.Facts[0].Value));
            p.drawLine(QPointF(area.left(), area.top() + lh + Mm(1)),
                       QPointF(area.right(), area.top() + lh + Mm(1)));
            p.setPen(kQuiet);
            p.drawText(QRectF(area.left(), area.top(), area.width(), lh), Qt::AlignLeft | Qt::AlignVCenter,
                       running);
        }
        // The footer's text line sits on the area's bottom, with a rule 1 mm above it.
        const double y = area.bottom() - lh;
        p.setPen(QPen(kRule, Mm(0.2)));
        p.drawLine(QPointF(area.left(), y - Mm(1)), QPointF(area.right(), y - Mm(1)));
        p.setPen(kQuiet);
        p.drawText(QRectF(area.left(), y, area.width(), lh), Qt::AlignLeft | Qt::AlignVCenter,
                   Q(content_.Made));
        p.drawText(QRectF(area.left(), y, area.width(), lh), Qt::AlignRight | Qt::AlignVCenter,
                   Q(PageNumberText(page, pages)));
        p.restore();
    }

private:
    void Add(double height, double spaceBefore, std::function<void(QPainter&, const QRectF&)> paint,
             bool keepWithNext = false, int repeatHeader = -1) {
        // Arguments in FlowBlock's order: height, space before, keep-with-next, repeat header.
        blocks_.push_back({{height, spaceBefore, keepWithNext, repeatHeader}, std::move(paint)});
    }

    void AddTitle() {
        const QFont heading = Font(18, true), title = Font(12), label = Font(9.5, true), value = Font(9.5);
        // The label column is as wide as the widest label plus 4 mm, so all values start in one
        // column.
        double labelWidth = 0;
        for (const ReportFact& f : content_.Facts)
            labelWidth = std::max(labelWidth, TextWidth(label, Q(f.Label)));
        labelWidth += Mm(4);
        // No title line, and no space for one, when the title is empty.
        const double hh = LineHeight(heading), th = content_.Title.empty() ? 0 : LineHeight(title) + Mm(1);
        const double fh = LineHeight(value) * 1.2;
        const double factsTop = hh + th + Mm(3);
        const double height = factsTop + fh * static_cast<double>(content_.Facts.size()) + Mm(2);
        // The closure copies the fonts and sizes and reads content_ through this, so painting
        // relies on the layout still being alive.
        Add(height, 0, [=, this](QPainter& p, const QRectF& r) {
            p.setPen(Qt::black);
            p.setFont(heading);
            p.drawText(QRectF(r.left(), r.top(), r.width(), hh), Qt::AlignLeft | Qt::AlignVCenter,
                       Q(content_.Heading));
            if (!content_.Title.empty()) {
                p.setFont(title);
                p.drawText(QRectF(r.left(), r.top() + hh + Mm(1), r.width(), th),
                           Qt::AlignLeft | Qt::TextSingleLine, DrawnText(content_.Title));
            }
            double y = r.top() + factsTop;
            for (const ReportFact& f : content_.Facts) {
                p.setFont(label);
                p.drawText(QRectF(r.left(), y, labelWidth, fh), Qt::AlignLeft | Qt::AlignVCenter, Q(f.Label));
                p.setFont(value);
                p.drawText(QRectF(r.left() + labelWidth, y, r.width() - labelWidth, fh),
                           Qt::AlignLeft | Qt::AlignVCenter, DrawnText(f.Value));
                y += fh;
            }
            p.setPen(QPen(kRule, Mm(0.3)));
            // A rule along the block's bottom separates the summary from what follows.
            p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
        });
    }

    void AddGraph() {
        // No graph for a view of one sample or a reversed range.
        if (rec_.ViewStart >= rec_.ViewEnd) return;
        // With several units the graph grows, so that each unit's pane keeps half the height a
        // single pane has, as far as the first page leaves room below the summary.
        const PictureContext& look = options_.Picture;
        const size_t panes = MakeGraphPanes(rec_, PaneOptions{look.PanePerUnit, look.WhiteBackground,
                                                              look.ManualTop, look.FitToData})
                                 .size();
        // Example: width 1000 and area height 1400 give one = 560; with 4 panes, 560 x 2 = 1120 is
        // capped at max(560, 910) = 910; with 1 or 2 panes the graph stays 560.
        const double one = std::min(width_ * 0.56, areaHeight_ * 0.45);
        const double height = std::min(one * std::max(1.0, static_cast<double>(panes) / 2.0),
                                       std::max(one, areaHeight_ * 0.65));
        // The logical picture is ReportGraphWidth wide with the block's aspect ratio, so
        // PaintScaled scales both axes alike.
        const QSize logical(ReportGraphWidth,
                            static_cast<int>(std::lround(ReportGraphWidth * height / width_)));
        PictureContext picture = options_.Picture;
        // The font is given in picture pixels, so the graph's labels scale with the picture.
        picture.Font = PictureFont(options_.Picture.Font);
        // 5 mm before the graph; the frame is drawn after the picture, so it lies on top.
        Add(height, Mm(5), [=, this](QPainter& p, const QRectF& r) {
            PaintScaled(p, r, logical,
                        [&](QPainter& q) { PaintGraphPicture(q, rec_, picture, logical, false); });
            p.setPen(QPen(kRule, Mm(0.2)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        });
    }

    void AddHeading(const std::string& text) {
        const QFont f = Font(13, true);
        const double h = LineHeight(f) + Mm(1.5);
        // Keep-with-next is set so a heading is not left alone at a page's foot; 7 mm before it.
        Add(
            h, Mm(7),
            [=](QPainter& p, const QRectF& r) {
                p.setPen(Qt::black);
                p.setFont(f);
                p.drawText(QRectF(r.left(), r.top(), r.width(), h), Qt::AlignLeft | Qt::AlignTop, Q(text));
            },
            true);
    }

    void AddNone() {
        const QFont f = Font(9.5);
        // What an empty section shows: one line in the quiet grey, 1 mm below its heading.
        Add(LineHeight(f), Mm(1), [=, this](QPainter& p, const QRectF& r) {
            p.setPen(kQuiet);
            p.setFont(f);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, Q(content_.None));
        });
    }

    void AddChannels() {
        AddHeading(content_.ChannelsHeading);
        if (content_.Channels.empty()) AddNone();
        for (const ReportChannel& ch : content_.Channels) AddChannel(ch);
    }

    // The channel's name on a bar of its colour; below it the statistics texts at the left and the
    // histogram with its ends at the right.
    void AddChannel(const ReportChannel& ch) {
        const QFont name = Font(10.5, true), label = Font(9), value = Font(9), axis = Font(8);
        const double nameH = LineHeight(name) + Mm(2);
        const double rowH = LineHeight(value) * 1.15;
        const double statsH = rowH * static_cast<double>(ch.Rows.size());
        const double axisH = LineHeight(axis);
        // The histogram is at least 30 mm tall, or as tall as the statistics rows minus the axis
        // line when those are taller; the block fits the taller of the two columns.
        const double histH = std::max(statsH - axisH, Mm(30));
        const double height = nameH + std::max(statsH, histH + axisH) + Mm(1);
        // The statistics take the left 44 percent of the width, and the histogram starts at half
        // the width.
        const double statsW = width_ * 0.44, histLeft = width_ * 0.5;
        // Checked for null inside the closure; without a channel only the name and statistics are
        // drawn.
        const TChannel* channel = rec_.Channel(ch.Index);
        const QFont histogramFont = PictureFont(options_.Picture.Font);
        Add(height, Mm(4), [=, this](QPainter& p, const QRectF& r) {
            const QColor color = ToQColor(ch.Color);
            // The colour bar is 4 mm wide, and the name and labels start 6 mm in, past it; values
            // are right-aligned at the statistics column's right edge.
            p.fillRect(QRectF(r.left(), r.top(), Mm(4), nameH - Mm(2)), color);
            p.setPen(Qt::black);
            p.setFont(name);
            p.drawText(QRectF(r.left() + Mm(6), r.top(), r.width() - Mm(6), nameH - Mm(2)),
                       Qt::AlignLeft | Qt::AlignVCenter, DrawnText(ch.Name));
            double y = r.top() + nameH;
            for (const StatsBlockRow& row : ch.Rows) {
                p.setFont(label);
                p.drawText(QRectF(r.left() + Mm(6), y, statsW - Mm(6), rowH),
                           Qt::AlignLeft | Qt::AlignVCenter, Q(row.Label));
                p.setFont(value);
                p.drawText(QRectF(r.left(), y, statsW, rowH), Qt::AlignRight | Qt::AlignVCenter,
                           Q(row.Value));
                y += rowH;
            }
            if (!channel) return;
            const QRectF hist(r.left() + histLeft, r.top() + nameH, r.width() - histLeft, histH);
            // 360 logical pixels wide with the histogram's aspect ratio, at least 1 high. Example:
            // a 400 x 300 area gives 360 x 270.
            const QSize logical(
                360, std::max(1, static_cast<int>(std::lround(360 * hist.height() / hist.width()))));
            PaintScaled(p, hist, logical, [&](QPainter& q) {
                q.setFont(histogramFont);
                // A 1-pixel margin inside the logical picture.
                paintHistogram(q, QRect(1, 1, logical.width() - 2, logical.height() - 2), *channel, true);
            });
            p.setPen(kQuiet);
            p.setFont(axis);
            const QRectF ends(hist.left(), hist.bottom(), hist.width(), axisH);
            p.drawText(ends, Qt::AlignLeft | Qt::AlignVCenter, Q(ch.AxisMin));
            p.drawText(ends, Qt::AlignRight | Qt::AlignVCenter, Q(ch.AxisMax));
        });
    }

    // A table: a header row repeated on every page the table continues on, then one block per row.
    // `widths` are shares of the content width; a cell wraps its text.
    void AddTable(const std::vector<std::string>& columns, const std::vector<double>& widths,
                  const std::vector<std::vector<std::string>>& rows) {
        const QFont head = Font(9, true), cell = Font(9);
        const double pad = Mm(1.2);
        std::vector<double> x{0};
        // x holds the column edges. Example: shares 0.3, 0.3, 0.15, 0.25 of a width of 1000 give
        // 0, 300, 600, 750, 1000.
        for (double w : widths) x.push_back(x.back() + w * width_);
        const double headH = LineHeight(head) + 2 * pad;
        // Taken before the header is added, so it is the header block's index; each row names it
        // as its RepeatHeader.
        const int headerIndex = static_cast<int>(blocks_.size());
        // The header keeps with the next block, so it is not left alone at a page's foot.
        Add(
            headH, Mm(1),
            [=](QPainter& p, const QRectF& r) {
                p.fillRect(r, kTableHead);
                p.setPen(Qt::black);
                p.setFont(head);
                for (size_t c = 0; c < columns.size(); ++c)
                    p.drawText(QRectF(r.left() + x[c] + pad, r.top(), x[c + 1] - x[c] - 2 * pad, r.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, Q(columns[c]));
            },
            true);
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::vector<std::string>& row = rows[k];
            double h = LineHeight(cell);
            // The row is as tall as its tallest wrapped cell, at least one line. TextWrapAnywhere
            // breaks words longer than the cell, with the same flags the painting uses, so
            // measured and drawn heights agree.
            for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
                h = std::max(h, WrappedHeight(cell, x[c + 1] - x[c] - 2 * pad, DrawnText(row[c]),
                                              Qt::TextWordWrap | Qt::TextWrapAnywhere));
            // Every second row gets the zebra fill.
            const bool zebra = k % 2 == 1;
            Add(
                h + 2 * pad, 0,
                [=](QPainter& p, const QRectF& r) {
                    if (zebra) p.fillRect(r, kZebra);
                    p.setPen(Qt::black);
                    p.setFont(cell);
                    // Limited by the number of edges, so a row with more cells than columns draws
                    // only those that have a column.
                    for (size_t c = 0; c < row.size() && c + 1 < x.size(); ++c)
                        p.drawText(QRectF(r.left() + x[c] + pad, r.top() + pad, x[c + 1] - x[c] - 2 * pad,
                                          r.height() - 2 * pad),
                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                   DrawnText(row[c]));
                },
                false, headerIndex);
        }
    }

    void AddComments() {
        AddHeading(content_.CommentsHeading);
        if (content_.Comments.empty()) return AddNone();
        std::vector<std::vector<std::string>> rows;
        for (const ReportComment& c : content_.Comments) rows.push_back({c.Date, c.Time, c.Text});
        // Date and time as wide as their texts need, the comment takes the rest.
        const QFont cell = Font(9), head = Font(9, true);
        // The widths start from the header texts and grow to the widest date and time.
        double dateW = TextWidth(head, Q(content_.CommentColumns[0])),
               timeW = TextWidth(head, Q(content_.CommentColumns[1]));
        for (const ReportComment& c : content_.Comments) {
            dateW = std::max(dateW, TextWidth(cell, Q(c.Date)));
            timeW = std::max(timeW, TextWidth(cell, Q(c.Time)));
        }
        // 4 mm is added for padding, and the shares are capped at 30 and 25 percent; the comment
        // column gets the rest. Example: width 1000, widest date 160 and Mm(4) = 40 give 0.2.
        const double d = std::min(0.3, (dateW + Mm(4)) / width_),
                     t = std::min(0.25, (timeW + Mm(4)) / width_);
        AddTable(content_.CommentColumns, {d, t, 1.0 - d - t}, rows);
    }

    void AddNotes() {
        AddHeading(content_.NotesHeading);
        if (content_.Notes.empty()) return AddNone();
        std::vector<std::vector<std::string>> rows;
        for (const ReportNote& n : content_.Notes) rows.push_back({n.File, n.Start, n.End, n.Duration});
        // Fixed shares for file, start, end and duration.
        AddTable(content_.NoteColumns, {0.3, 0.3, 0.15, 0.25}, rows);
    }

    QPaintDevice& device_;
    double width_;
    double areaHeight_;
    const TRecording& rec_;
    const ReportOptions& options_;
    const ReportContent& content_;
    double dpi_;
    std::vector<Block> blocks_;
};

} // namespace

QPageLayout ReportPageLayout() {
    // A4 portrait with margins of 18 mm left and right, 15 mm at the top and 12 mm at the bottom.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 18, 12),
                       QPageLayout::Millimeter);
}

int PaintReport(QPagedPaintDevice& device, const TRecording& rec, const ReportOptions& options) {
    const ReportContent content = MakeReportContent(rec, options.Picture.Fs, options.Made);
    QPainter p;
    // A device that cannot be painted on throws instead of giving an empty report.
    if (!p.begin(&device)) throw EInOutError("Cannot draw the report");
    // The painter's origin is the top-left corner of the printable area.
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // The area starts at 0,0 because the painter's origin is already the printable corner.
    const QRectF area(0, 0, paintRect.width(), paintRect.height());
    ReportLayout layout(device, area, rec, options, content);
    const std::vector<Block> blocks = layout.Build();
    const double top = area.top() + layout.HeaderHeight();
    // The header and footer heights are kept free on every page, the first included, though the
    // running head is drawn only from page 2.
    const double flowHeight = area.height() - layout.HeaderHeight() - layout.FooterHeight();
    std::vector<FlowBlock> flow;
    for (const Block& b : blocks) flow.push_back(b.Flow);
    // At least one page, since Build always adds the title block.
    const auto pages = FlowIntoPages(flow, flowHeight);
    const int count = static_cast<int>(pages.size());
    for (int page = 0; page < count; ++page) {
        // newPage is called only between pages, since the device starts on its first page.
        if (page > 0) device.newPage();
        for (const PlacedBlock& placed : pages[static_cast<size_t>(page)]) {
            const Block& b = blocks[static_cast<size_t>(placed.Block)];
            // Each block paints between save and restore, so its pen, font or brush do not carry
            // into the next block or the frame.
            p.save();
            b.Paint(p, QRectF(area.left(), top + placed.Top, area.width(), b.Flow.Height));
            p.restore();
        }
        // The frame is drawn last, with the page count known from the whole flow.
        layout.PaintFrame(p, area, page + 1, count);
    }
    p.end();
    return count;
}

QByteArray ReportPdf(const TRecording& rec, const ReportOptions& options, int* pageCount) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PDF is written into the in-memory buffer behind `bytes`.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(ReportPageLayout());
    // The document title is needed before painting, so the content is built here once more;
    // PaintReport builds its own.
    pdf.setTitle(DrawnText(MakeReportContent(rec, options.Picture.Fs, options.Made).DocumentTitle));
    pdf.setCreator(QStringLiteral("DIRidez"));
    const int pages = PaintReport(pdf, rec, options);
    // pageCount is optional; a null pointer skips it.
    if (pageCount) *pageCount = pages;
    return bytes;
}

} // namespace dz
