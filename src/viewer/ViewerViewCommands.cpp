/*
 * Turns the viewer's view and scale commands into changes of the recording's view range, the
 * document's ValueScale and the check marks of the window's actions. The zoom and scroll methods
 * copy the window's current ViewRange and let the free dz functions of the same name change the
 * copy against the sample count. They hand the copy back through SetView only when those functions
 * report a change. Scale commands set fields of doc_.Scale() and ask for a repaint. The time range
 * and the edge criteria go through ApplyEdit, so they can be undone.
 */
#include "viewer/ViewerViewCommands.h"

#include "analysis/EdgeCriteriaDialog.h"
#include "base/Conversions.h"
#include "base/Language.h"
#include "gui/QtText.h"
#include "viewer/RecordingEdits.h"
#include "viewer/TimeRangeDialog.h"
#include "viewer/ViewerDialogs.h"
#include "viewer/ViewerWindow.h"

#include <QAction>

namespace dz {

ViewerViewCommands::ViewerViewCommands(ViewerWindow& window, ViewerDocument& doc)
    : QObject(&window), window_(window), doc_(doc) {}

// The dz:: prefix selects the free function, not this member of the same name. Its bool result
// tells whether the range moved; an unchanged range is not written back.
void ViewerViewCommands::RelZoomHere(int32_t centre, double factor) {
    ViewRange v = window_.View();
    if (dz::RelZoomHere(v, doc_.Rec().SampleCount(), centre, factor)) window_.SetView(v);
}

void ViewerViewCommands::RelZoom(double factor) {
    ViewRange v = window_.View();
    if (dz::RelZoom(v, doc_.Rec().SampleCount(), factor)) window_.SetView(v);
}

void ViewerViewCommands::Scroll(double fraction) {
    ViewRange v = window_.View();
    if (dz::Scroll(v, doc_.Rec().SampleCount(), fraction)) window_.SetView(v);
}

void ViewerViewCommands::ScrollToPos(int32_t centre) {
    ViewRange v = window_.View();
    if (dz::ScrollToPos(v, doc_.Rec().SampleCount(), centre)) window_.SetView(v);
}

// Unlike the zoom commands, this writes the range into the recording unconditionally. It updates
// the scrollbar at once instead of leaving that to the next repaint.
void ViewerViewCommands::ViewAll() {
    ViewRange v = window_.View();
    dz::ViewAll(v, doc_.Rec().SampleCount());
    doc_.Rec().ViewStart = v.Start;
    doc_.Rec().ViewEnd = v.End;
    window_.UpdateScrollbar();
    window_.RepaintGraph();
}

void ViewerViewCommands::UseAutomaticScale() {
    // A ManualTop of -1 means there is no manual top. FitToData must be cleared too, because the
    // check marks and the saved state test it before ManualTop.
    doc_.Scale().ManualTop = -1;
    doc_.Scale().FitToData = false;
    window_.RepaintGraph();
    window_.Action(QStringLiteral("autoScaleAction"))->setChecked(true);
}

void ViewerViewCommands::UseFitScale() {
    // ManualTop is left unchanged, so AskManualScale can still offer the previous manual top as
    // its starting value; the fit flag alone selects this scale.
    doc_.Scale().FitToData = true;
    window_.RepaintGraph();
    window_.Action(QStringLiteral("fitScaleAction"))->setChecked(true);
}

void ViewerViewCommands::UseManualScale(int32_t top) {
    doc_.Scale().ManualTop = top;
    doc_.Scale().FitToData = false;
    window_.RepaintGraph();
    window_.Action(QStringLiteral("manualScaleAction"))->setChecked(true);
}

void ViewerViewCommands::SetPanePerUnit(bool perUnit) {
    doc_.Scale().PanePerUnit = perUnit;
    // The check mark is set from the argument as well, because RestoreWindowState calls this
    // directly rather than through the action.
    window_.Action(QStringLiteral("panePerUnitAction"))->setChecked(perUnit);
    window_.RepaintGraph();
}

void ViewerViewCommands::AskManualScale() {
    ValueScale& scale = doc_.Scale();
    QAction* manual = window_.Action(QStringLiteral("manualScaleAction"));
    // The check mark follows the scale actually chosen; until the value is read it stays.
    manual->setChecked(!scale.FitToData && scale.ManualTop > 0);
    window_.Action(QStringLiteral("autoScaleAction"))->setChecked(!scale.FitToData && scale.ManualTop <= 0);
    window_.Action(QStringLiteral("fitScaleAction"))->setChecked(scale.FitToData);
    // The field starts at the manual top when one is set, else at the current top rounded. For
    // example, a Top of 12.6 offers 13.
    QString value =
        scale.ManualTop > 0 ? QString::number(scale.ManualTop) : QString::number(Round(scale.Top));
    AskInputText(&window_, T(text::Scaling), T(text::ValueAtTop), value);
    // The text is parsed whatever the dialog returned. A result of 0 or less leaves ManualTop
    // non-positive, and both the check marks and SaveWindowState treat that as the automatic
    // scale.
    scale.ManualTop = StrToInt(S(value));
    scale.FitToData = false;
    window_.RepaintGraph();
    manual->setChecked(true);
}

void ViewerViewCommands::AskTimeRange() {
    const TRecording& rec = doc_.Rec();
    if (rec.Times.empty()) return; // no recording: no range to show
    TimeRangeDialog dialog(&window_);
    // h is the last sample index. Both ends of the view are clamped to 0..h before Times is
    // indexed, so an end lying outside that range still gives a time.
    const int32_t h = rec.SampleCount() - 1;
    dialog.SetFrom(rec.Times[static_cast<size_t>(std::clamp(rec.ViewStart, 0, h))]);
    dialog.SetTo(rec.Times[static_cast<size_t>(std::clamp(rec.ViewEnd, 0, h))]);
    if (dialog.exec() != QDialog::Accepted) return;
    ViewRange v = window_.View();
    // ApplyTimeRange sets the copy v from the two chosen times against rec.Times. The recording
    // itself changes only through the edit below.
    ApplyTimeRange(v, rec.Times, dialog.From(), dialog.To());
    // The range is saved with the log: it can be undone like an edit.
    window_.ApplyEdit(MakeViewRangeEdit(v.Start, v.End));
}

void ViewerViewCommands::EditEdgeCriteria() {
    // The dialog applies its changes while it is open; on OK the whole session becomes one edit.
    if (std::unique_ptr<RecordingEdit> session =
            RunEdgeCriteriaDialog(&window_, doc_.Rec(), [this] { window_.RepaintGraph(); }))
        window_.ApplyEdit(std::move(session));
}

void ViewerViewCommands::EdgeDisplayToggled() {
    // The criteria command is enabled exactly while edges are displayed.
    window_.Action(QStringLiteral("edgeCriteriaAction"))->setEnabled(window_.EdgesShown());
    window_.RepaintGraph();
}

} // namespace dz
