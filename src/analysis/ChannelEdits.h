#pragma once
// The channel menu's operations and the edge criterion as commands for the edit history. An edit
// that adds a channel takes it out again on undo (and keeps it for redo); deleting a channel keeps
// it and puts it back at its place with its links from sum channels; a unit conversion keeps the
// samples it replaced.
#include "analysis/ChannelOps.h"
#include "analysis/UnitFormula.h"
#include "recording/EditHistory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dz {

// nT <-> mG for every channel of the unit (ConvertTeslaGauss). `direction`, the viewer's, turns
// with the edit and back with its undo; it outlives the edit.
std::unique_ptr<RecordingEdit> MakeTeslaGaussConversion(TeslaGaussState& direction);
// The derived channels of the selected channel (ConvertToHf, PowerDensityToFieldStrength) and of
// channel `source` (AddFormulaChannel), and the sum of the shown channels (AddSumChannel, which
// leaves nothing unsaved). They refuse with EOperationRefused as those do.
std::unique_ptr<RecordingEdit> MakeHfChannel(double factor);
std::unique_ptr<RecordingEdit> MakeFieldStrengthChannel();
std::unique_ptr<RecordingEdit> MakeFormulaChannel(int32_t source, UnitFormula formula);
std::unique_ptr<RecordingEdit> MakeSumChannel();
// Deletes channel `index` (KDelete).
std::unique_ptr<RecordingEdit> MakeChannelDeletion(int32_t index);
// Names channel `index` (KRename).
std::unique_ptr<RecordingEdit> MakeChannelRename(int32_t index, std::string name);
// Gives channel `index` another colour; colours are not saved, so this leaves nothing unsaved.
std::unique_ptr<RecordingEdit> MakeChannelColour(int32_t index, TColor colour);
// The edge criteria (kind and value) of every channel changed from `before` to `after`, one entry
// per channel (KeepStatParams): what the edge-criteria dialog applied while it was open, or the
// threshold dragged in the edge strip.
std::unique_ptr<RecordingEdit> MakeEdgeCriteriaEdit(std::vector<TChannelStatParams> before,
                                                    std::vector<TChannelStatParams> after);
std::unique_ptr<RecordingEdit> MakeThresholdEdit(std::vector<TChannelStatParams> before,
                                                 std::vector<TChannelStatParams> after);

} // namespace dz
