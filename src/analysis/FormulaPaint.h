#pragma once
// The curve of the unit formula with its three example pairs (the formula dialog's paint box).
#include "analysis/UnitFormula.h"
#include "base/FormatSettings.h"

#include <QRect>

class QPainter;

namespace dz {

// Draws the plot frame, the curve and the dotted guides of the example pairs with their values
// ("0.0" with the decimal separator of fs) into rect, laid out by ComputeFormulaCurve.
void paintFormulaCurve(QPainter& p, QRect rect, const UnitFormula& f, const FormatSettings& fs);

} // namespace dz
