// The view commands of the viewer window: zoom, scroll, the value scale, the time range and the edge display.
#include "viewer/ViewerWindow.h"

#include "analysis/EdgeCriteriaDialog.h"
#include "base/Conversions.h"
#include "base/Language.h"
#include "gui/QtText.h"
#include "viewer/TimeRangeDialog.h"
#include "viewer/ViewerDialogs.h"

#include <QAction>

namespace dz {

void ViewerWindow::SetView(const ViewRange& v) {
    if (v == View()) return;
    Rec.ViewStart = v.Start;
    Rec.ViewEnd = v.End;
    RepaintGraph();
}

void ViewerWindow::RelZoomHere(int32_t centre, double factor) {
    ViewRange v = View();
    if (dz::RelZoomHere(v, Rec.SampleCount(), centre, factor)) SetView(v);
}

void ViewerWindow::RelZoom(double factor) {
    ViewRange v = View();
    if (dz::RelZoom(v, Rec.SampleCount(), factor)) SetView(v);
}

void ViewerWindow::Scroll(double fraction) {
    ViewRange v = View();
    if (dz::Scroll(v, Rec.SampleCount(), fraction)) SetView(v);
}

void ViewerWindow::ScrollToPos(int32_t centre) {
    ViewRange v = View();
    if (dz::ScrollToPos(v, Rec.SampleCount(), centre)) SetView(v);
}

void ViewerWindow::ViewAll() {
    ViewRange v = View();
    dz::ViewAll(v, Rec.SampleCount());
    Rec.ViewStart = v.Start;
    Rec.ViewEnd = v.End;
    UpdateScrollbar();
    RepaintGraph();
}

void ViewerWindow::UseAutomaticScale() {
    ManualTop = -1;
    FitToData = false;
    RepaintGraph();
    autoScaleAction->setChecked(true);
}

void ViewerWindow::UseFitScale() {
    FitToData = true;
    RepaintGraph();
    fitScaleAction->setChecked(true);
}

void ViewerWindow::AskManualScale() {
    // The check mark follows the scale actually chosen; until the value is read it stays.
    manualScaleAction->setChecked(!FitToData && ManualTop > 0);
    autoScaleAction->setChecked(!FitToData && ManualTop <= 0);
    fitScaleAction->setChecked(FitToData);
    QString value = ManualTop > 0 ? QString::number(ManualTop) : QString::number(Round(YTop));
    AskInputText(this, T(text::Scaling), T(text::ValueAtTop), value);
    ManualTop = StrToInt(S(value));
    FitToData = false;
    RepaintGraph();
    manualScaleAction->setChecked(true);
}

void ViewerWindow::AskTimeRange() {
    if (Rec.Times.empty()) return; // no recording: no range to show
    TimeRangeDialog dialog(this);
    const int32_t h = Rec.SampleCount() - 1;
    dialog.SetFrom(Rec.Times[static_cast<size_t>(std::clamp(Rec.ViewStart, 0, h))]);
    dialog.SetTo(Rec.Times[static_cast<size_t>(std::clamp(Rec.ViewEnd, 0, h))]);
    if (dialog.exec() != QDialog::Accepted) return;
    const TDateTime von = dialog.From();
    const TDateTime bis = dialog.To();
    ViewRange v = View();
    ApplyTimeRange(v, Rec.Times, von, bis);
    Rec.ViewStart = v.Start;
    Rec.ViewEnd = v.End;
    RepaintGraph();
}

void ViewerWindow::EditEdgeCriteria() {
    RunEdgeCriteriaDialog(this, Rec, [this] { RepaintGraph(); });
}

void ViewerWindow::EdgeDisplayToggled() {
    edgeCriteriaAction->setEnabled(edgeDisplayAction->isChecked());
    RepaintGraph();
}

} // namespace dz
