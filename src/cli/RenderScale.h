#pragma once
// The graph's value scale and panes as `render` and `report` take them: --scale auto|fit|VALUE
// (the viewer's Y-scale modes: automatic, fit to data, manual top) and --single-axis.
#include <QCommandLineParser>

namespace dz {
struct PictureContext;
}

namespace dz::cli {

void AddGraphScaleOptions(QCommandLineParser& p);
// Sets the picture's scale and panes from the options; UsageError for a scale that is not auto,
// fit or a whole number above 0. `legacyTop` is an older option naming the manual top (render's
// --top N), which may not stand beside --scale.
void ApplyGraphScaleOptions(const QCommandLineParser& p, PictureContext& pc, const QString& legacyTop = {});

} // namespace dz::cli
