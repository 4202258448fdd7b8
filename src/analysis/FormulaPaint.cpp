#include "analysis/FormulaPaint.h"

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

    QPoint at(c.L, c.B);
    for (size_t j = 0; j < c.ColumnY.size(); ++j) {
        QPoint next(c.L + static_cast<int>(j), c.ColumnY[j]);
        p.drawLine(at, next);
        at = next;
    }

    const QFontMetrics fm = p.fontMetrics();
    for (size_t i = 0; i < 3; ++i) {
        const QPoint P(c.ExampleX[i], c.ExampleY[i]);
        const QPoint Px(c.ExampleX[i], c.ZeroY);
        const QPoint Py(c.ZeroX, c.ExampleY[i]);
        p.setPen(QPen(QBrush(QColor(0x88, 0x88, 0x88)), 0, Qt::DotLine));
        p.drawLine(P, Px);
        p.drawLine(P, Py);
        // Texts in the font colour.
        p.setPen(QPen(Qt::black, 0));
        const QString xs = QString::fromStdString(FormatFloat("0.0", f.Beispiel[i].X, fs.DecimalSeparator));
        p.drawText(QPoint(Px.x() - fm.horizontalAdvance(xs) / 2, Px.y() + fm.ascent()), xs);
        const QString ys = QString::fromStdString(FormatFloat("0.0", f.Beispiel[i].Y, fs.DecimalSeparator));
        p.drawText(QPoint(Py.x() - fm.horizontalAdvance(ys), Py.y() - fm.height() / 2 + fm.ascent()), ys);
    }
    p.restore();
}

} // namespace dz
