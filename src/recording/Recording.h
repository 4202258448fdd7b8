#pragma once
// The recording the viewer holds: channels sharing one time base, comments, audio notes and the
// per-recording settings.
#include "base/DateTime.h"
#include "recording/AudioNote.h"
#include "recording/Channel.h"
#include "recording/Geometry.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dz {

constexpr int MaxChannels = 128;

// A comment attached to a sample. Index -1 marks a deleted comment.
struct TDisplayedComment {
    std::string Text; // as stored in the log: 'C' plain, 'c' hexadecimal, anything else as is
    TRect Box;        // label box at the last paint
    int32_t Index = -1;
};

// One node of the channel tree as the viewer shows it: a channel row with its statistics row
// ("STAT<k>") and the channels below a sum channel.
struct ChannelTreeNode {
    TChannel* Channel = nullptr;
    int32_t ChannelIndex = -1; // index in Channels, -1 when not a member
    std::string Text;          // DisplayName
    std::string StatText;      // "STAT" + index
    bool Expanded = false;
    std::vector<ChannelTreeNode> Children;
};

// The whole tree. Building it expands and collapses nodes; the viewer keeps ChannelShown equal to
// the expansion state and selects every node it expands, so the last expanded channel ends up
// selected.
struct ChannelTree {
    std::vector<ChannelTreeNode> Roots;
    int32_t LastExpanded = -1; // channel index of the node expanded last while building, -1 none
};

class TRecording {
public:
    TRecording();

    std::string FileName;
    std::string Title;
    int32_t PeakMode = 0;
    std::vector<std::unique_ptr<TChannel>> Channels;
    SampleArray<TDateTime> Times;
    int32_t SelectedChannel = -1;
    int32_t ViewStart = 0;
    int32_t ViewEnd = -1;
    std::vector<TDisplayedComment> Comments;
    std::vector<std::unique_ptr<TAudioNote>> AudioNotes;
    std::array<bool, MaxChannels> ChannelShown{};
    std::array<TColor, MaxChannels> DefaultColors{};
    bool Modified = false;

    int32_t ChannelCount() const { return static_cast<int32_t>(Channels.size()); }
    int32_t SampleCount() const { return static_cast<int32_t>(Times.size()); }
    TChannel* Channel(int32_t i) const {
        return i >= 0 && i < ChannelCount() ? Channels[static_cast<size_t>(i)].get() : nullptr;
    }
    int32_t IndexOf(const TChannel* c) const;

    // Random colours for every index, then the fixed colours of indices 0..8.
    void InitDefaultColors(uint32_t seed);
    void ClearChannels();
    // Frees channel i (removing it from every Children list), moves the last channel into its
    // slot and sets Modified. Throws for an index outside the list or above 127.
    void DeleteChannel(int32_t i);
    // DeleteChannel handing the channel over instead of freeing it.
    std::unique_ptr<TChannel> RemoveChannel(int32_t i);
    // The reverse of RemoveChannel's move: `c` goes into slot i, the channel there back to the end.
    // The Children lists and ChannelShown are the caller's (an undo puts back what it kept).
    void InsertChannel(int32_t i, std::unique_ptr<TChannel> c);
    // The channel tree: channels with more descendants first, sum children below their sum.
    ChannelTree BuildChannelTree() const;
    // What building the tree does to the recording: ChannelShown follows the expansion of every
    // node, and the last node expanded becomes the selected channel.
    void ApplyChannelTree(const ChannelTree& tree);
    // "ZEM: <FileName>" plus " (<Peak value>)" in peak mode.
    std::string CaptionText() const;
};

} // namespace dz
