#pragma once
// Operations of the channel menu on the recording: nT <-> mG, HF voltage -> power density,
// power density -> field strength, the magnitude (sum) channel, delete and rename.
//
// Each function changes the recording only; the caller then rebuilds the channel tree
// (BuildChannelTree / ApplyChannelTree) and repaints. Operations that append a channel refuse with
// EOperationRefused (a text for the user) when the recording already holds MaxChannels channels.
#include "recording/Recording.h"

#include <string>

namespace dz {

// The channel a menu command works on: nullptr when none is selected, also when the selection
// lies beyond the last channel (after a deletion).
TChannel* SelectedChannelOf(const TRecording& rec);

// Whether another channel may be appended, and the message shown when not.
bool CanAppendChannel(const TRecording& rec);
std::string TooManyChannelsText();

// Appends a new channel with the colour DefaultColors gives its index; EOperationRefused when
// the recording is full.
TChannel& AppendChannel(TRecording& rec, std::string name, char unitCode);

// Direction of the nT/mG switch; lives as long as the viewer window, not derived from the channels.
struct TeslaGaussState {
    int Tag = 1; // 1: nT -> mG, 2: mG -> nT
    std::string Caption() const { return Tag == 1 ? "nT -> mG" : "mG -> nT"; }
};

// Converts every channel of the source unit (not only the selected one) in place, recomputes
// their statistics, flips the direction and sets Modified. Invalid marks are kept, and a set
// edge-criterion value in the channel's unit (kinds 0, 2, 3) is converted with the values.
// Returns false (nothing done) without a selected channel.
bool ConvertTeslaGauss(TRecording& rec, TeslaGaussState& state);

// New channel "HF" in uW/m^2 holding |factor * value| of the selected channel (factor: HfFactor,
// mV -> uW/m^2). The channel is shown; Modified is set. nullptr without a selected channel.
TChannel* ConvertToHf(TRecording& rec, double factor);

// New channel "<name> in mV/m" in mV/m from the selected channel in uW/m^2:
// sqrt(|S| / 1e6 * 377) * 1000. The channel is shown; Modified is set. nullptr without a selection.
TChannel* PowerDensityToFieldStrength(TRecording& rec);

// New channel from the shown channels: the root of the sum of their squares, named by their display
// names separated by blanks, with the shown channels as its children and its statistics computed.
// Neither shown nor Modified. nullptr when no channel is shown; EOperationRefused with text 274
// when the shown channels have different units.
TChannel* AddSumChannel(TRecording& rec);

// Deletes channel index (the last channel moves into its slot; both flags cleared). The caller
// asks first. False for an index outside the list.
bool KDelete(TRecording& rec, int32_t index);

// Gives channel index a new name and sets Modified. False for an index outside the list.
bool KRename(TRecording& rec, int32_t index, std::string name);

} // namespace dz
