/*
 * Paints the unit formula into rect. ComputeFormulaCurve supplies the canvas bounds, one y per
 * pixel column, the axis positions and the example pixels, all relative to rect's top-left corner,
 * where the painter is translated and later restored. The curve is a polyline, and each example
 * pair gets grey dotted guides to both axes. The value texts are measured and then positioned by
 * LayoutFormulaLabels, so that none covers another.
 */
#include "analysis/FormulaPaint.h"

#include "analysis/FormulaLabels.h"

#include "base/Conversions.h"

#include <QPainter>
#include <QPen>

namespace dz {

void paintFormulaCurve(QPainter& p, QRect rect, const UnitFormula& f, const FormatSettings& fs) {
    p.save();
    p.translate(rect.topLeft());
    const FormulaCurve c = ComputeFormulaCurve(f, rect.width(), rect.height());
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    // The canvas rectangle (L, T)-(R, B) covers L..R-1 and T..B-1.
    if (c.R - c.L >= 2 && c.B - c.T >= 2) p.drawRect(QRect(c.L, c.T, c.R - c.L - 1, c.B - c.T - 1));

    // The polyline starts at the canvas's bottom-left corner, so its first segment runs up to
    // column 0's value.
    QPoint at(c.L, c.B);
    for (size_t j = 0; j < c.ColumnY.size(); ++j) {
        QPoint next(c.L + static_cast<int>(j), c.ColumnY[j]);
        p.drawLine(at, next);
        at = next;
    }

    const QFontMetrics fm = p.fontMetrics();
    FormulaLabelInput in;
    in.ZeroX = c.ZeroX;
    in.ZeroY = c.ZeroY;
    in.TextHeight = fm.height();
    in.Width = rect.width();
    in.Height = rect.height();
    for (size_t i = 0; i < 3; ++i) {
        const QPoint P(c.ExampleX[i], c.ExampleY[i]);
        p.setPen(QPen(QBrush(QColor(0x88, 0x88, 0x88)), 0, Qt::DotLine));
        p.drawLine(P, QPoint(c.ExampleX[i], c.ZeroY));
        p.drawLine(P, QPoint(c.ZeroX, c.ExampleY[i]));
        in.ExampleX[i] = c.ExampleX[i];
        in.ExampleY[i] = c.ExampleY[i];
        in.XTexts[i] = FormatFloat("0.0", f.Examples[i].X, fs.DecimalSeparator);
        in.YTexts[i] = FormatFloat("0.0", f.Examples[i].Y, fs.DecimalSeparator);
        in.XWidths[i] = fm.horizontalAdvance(QString::fromStdString(in.XTexts[i]));
        in.YWidths[i] = fm.horizontalAdvance(QString::fromStdString(in.YTexts[i]));
    }
    // Texts in the font colour, placed so that none covers another.
    p.setPen(QPen(Qt::black, 0));
    const FormulaLabels labels = LayoutFormulaLabels(in);
    for (size_t i = 0; i < 3; ++i) {
        const FormulaLabel& x = labels.X[i];
        const FormulaLabel& y = labels.Y[i];
        // drawText takes a baseline point, while labels give their top edge, so the font ascent is
        // added.
        if (x.Shown) p.drawText(QPoint(x.Left, x.Top + fm.ascent()), QString::fromStdString(in.XTexts[i]));
        if (y.Shown) p.drawText(QPoint(y.Left, y.Top + fm.ascent()), QString::fromStdString(in.YTexts[i]));
    }
    p.restore();
}

} // namespace dz
