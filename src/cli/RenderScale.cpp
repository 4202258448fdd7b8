/*
 * Registers --scale and --single-axis on a command's parser and turns their values into the
 * PanePerUnit, FitToData and ManualTop fields of a PictureContext. AddGraphScaleOptions must run
 * before parsing so that ApplyGraphScaleOptions can read the values. An older manual-top option,
 * when given, takes the place of --scale.
 */
#include "cli/RenderScale.h"

#include "cli/Cli.h"
#include "viewer/ViewerPictures.h"

#include <QRegularExpression>

namespace dz::cli {

void AddGraphScaleOptions(QCommandLineParser& p) {
    p.addOption({"scale",
                 "Value scale of the graph: auto (the viewer's automatic top: 10, 20, 50, ...), fit (the "
                 "1-2-5 top that fits the data) or the value at the top, a whole number (default auto).",
                 "auto|fit|VALUE", "auto"});
    p.addOption({"single-axis", "All shown channels on one value axis instead of one pane per unit."});
}

void ApplyGraphScaleOptions(const QCommandLineParser& p, PictureContext& pc, const QString& legacyTop) {
    pc.PanePerUnit = !p.isSet("single-axis");
    // An empty legacyTop means the command has no older option, so only --scale is read. When the
    // older option is given, its value becomes ManualTop (-1 if it is absent) and FitToData is
    // left as pc holds it.
    if (!legacyTop.isEmpty() && p.isSet(legacyTop)) {
        if (p.isSet("scale"))
            throw UsageError("--scale and --" + Bytes(legacyTop) + " cannot be used together");
        pc.ManualTop = IntOption(p, legacyTop, -1);
        return;
    }
    const QString scale = p.value("scale");
    // Both fields are reset before the choice, so "auto" leaves FitToData false and ManualTop -1.
    pc.FitToData = false;
    pc.ManualTop = -1;
    if (scale == "auto") return;
    if (scale == "fit") {
        pc.FitToData = true;
        return;
    }
    bool ok = false;
    const int top = scale.toInt(&ok);
    // The digits-only pattern refuses a sign that toInt would take, and a failed ok also refuses
    // numbers beyond int. For example, "050" gives 50 and "0" is refused.
    if (!ok || top <= 0 || !QRegularExpression("^[0-9]+$").match(scale).hasMatch())
        throw UsageError("--scale must be auto, fit or a whole number above 0");
    pc.ManualTop = top;
}

} // namespace dz::cli
