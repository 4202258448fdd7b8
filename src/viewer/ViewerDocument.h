#pragma once
// What the viewer holds besides its controls: the recording with its edit history, the value scale,
// the sample under the mouse, the direction of the nT/mG switch and the folder of the open log.
// The parts of the viewer window share it; it lives as long as the window.
#include "analysis/ChannelOps.h"
#include "recording/EditHistory.h"
#include "recording/Recording.h"
#include "viewer/GraphPanes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dz {

// The value scale: the user's choice, and the range of the last paint.
struct ValueScale {
    int32_t ManualTop = -1;  // <= 0: automatic
    bool FitToData = false;  // the top that fits the data, before ManualTop
    bool PanePerUnit = true; // one pane per unit shown; false: one value axis for all
    double Top = 0;          // the range the last paint drew (the main pane's)
    double Bottom = 0;
    PaneLayout Panes; // the panes of the last paint, for the mouse
};

class ViewerDocument {
public:
    ViewerDocument() = default;
    ViewerDocument(const ViewerDocument&) = delete;
    ViewerDocument& operator=(const ViewerDocument&) = delete;

    const TRecording& Rec() const { return rec_; }
    // The recording for what is no edit of it: reading a file into it, the view, the selected and
    // shown channels, statistics, and the boxes a paint leaves for the mouse. Edits go through Do.
    TRecording& Rec() { return rec_; }
    // A recording with a view to draw (and so something to edit or save).
    bool HasView() const { return rec_.ViewStart < rec_.ViewEnd; }

    // Does an edit through the history (see EditHistory::Do).
    bool Do(std::unique_ptr<RecordingEdit> edit) { return history_.Do(std::move(edit)); }
    EditHistory& History() { return history_; }
    const EditHistory& History() const { return history_; }

    ValueScale& Scale() { return scale_; }
    const ValueScale& Scale() const { return scale_; }
    // Kept for the window's lifetime, not derived from the channels; the conversions turn it.
    TeslaGaussState& TeslaGaussDirection() { return teslaGauss_; }
    const TeslaGaussState& TeslaGaussDirection() const { return teslaGauss_; }

    // The sample under the mouse: the hover read-out's and the comment commands'.
    int32_t MouseIndex() const { return mouseIndex_; }
    void SetMouseIndex(int32_t index) { mouseIndex_ = index; }
    // The folder the open log was read from (bytes); its audio notes live there.
    const std::string& LogFolder() const { return logFolder_; }
    void SetLogFolder(std::string folder) { logFolder_ = std::move(folder); }

private:
    TRecording rec_;
    TeslaGaussState teslaGauss_; // before the history: its edits refer to it
    EditHistory history_{rec_};
    ValueScale scale_;
    int32_t mouseIndex_ = 0;
    std::string logFolder_;
};

} // namespace dz
