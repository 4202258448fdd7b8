#pragma once
// The viewer's view commands: zoom, scroll, the value scale, the time range (an edit, since the
// range is saved with the log) and the edge display with its criteria.
#include <QObject>
#include <cstdint>

namespace dz {

class ViewerDocument;
class ViewerWindow;

class ViewerViewCommands : public QObject {
    Q_OBJECT
public:
    ViewerViewCommands(ViewerWindow& window, ViewerDocument& doc);

    void RelZoom(double factor);
    void RelZoomHere(int32_t centre, double factor);
    void Scroll(double fraction);
    void ScrollToPos(int32_t centre);
    void ViewAll();
    void UseAutomaticScale();
    void UseFitScale();
    // A manual top (from the remembered state).
    void UseManualScale(int32_t top);
    // View -> One pane per unit.
    void SetPanePerUnit(bool perUnit);
    void AskManualScale();
    void AskTimeRange();
    void EdgeDisplayToggled();
    // The edge-criteria dialog applies its changes while it is open; OK makes the session one edit.
    void EditEdgeCriteria();

private:
    ViewerWindow& window_;
    ViewerDocument& doc_;
};

} // namespace dz
