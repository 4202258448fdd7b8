/*
 * Implements TRecording's channel bookkeeping: default colours, deleting channels, and the channel
 * tree shown by the viewer. Channels owns each channel; sum channels refer to others through raw
 * pointers in their Children lists, so deletion first strips the doomed pointer from every list.
 * BuildChannelTree places each channel once, channels with more descendants first and sum children
 * nested below their sum, and decides expansion from ChannelShown and SelectedChannel.
 * ApplyChannelTree writes that expansion back into ChannelShown and selects the last expanded
 * channel.
 */
#include "recording/Recording.h"

#include "base/Errors.h"
#include "base/Language.h"

#include <algorithm>
#include <functional>
#include <random>

namespace dz {

namespace {

// Copied over the random colours of indices 0..8 after they are drawn.
constexpr TColor kFixedColors[9] = {0x0000FF, 0xFF0000, 0x00FF00, 0x0080FF, 0xFFAA00,
                                    0xFF00AA, 0x003000, 0x008080, 0x80FF00};

bool TreeHas(const std::vector<ChannelTreeNode>& nodes, const TChannel* c) {
    for (const auto& n : nodes)
        if (n.Channel == c || TreeHas(n.Children, c)) return true;
    return false;
}

void CollapseAll(ChannelTreeNode& node) {
    node.Expanded = false;
    for (auto& child : node.Children) CollapseAll(child);
}

} // namespace

TRecording::TRecording() {
    InitDefaultColors(std::random_device{}());
}

int32_t TRecording::IndexOf(const TChannel* c) const {
    for (size_t i = 0; i < Channels.size(); ++i)
        if (Channels[i].get() == c) return static_cast<int32_t>(i);
    return -1;
}

void TRecording::InitDefaultColors(uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<uint32_t> dist(0, 0xFFFFFE);
    // All 128 entries are drawn first, so the same seed always gives the same colours from index 9
    // on.
    for (auto& c : DefaultColors) c = dist(rng);
    std::copy(std::begin(kFixedColors), std::end(kFixedColors), DefaultColors.begin());
}

void TRecording::ClearChannels() {
    Channels.clear();
    ChannelShown.fill(false);
}

void TRecording::DeleteChannel(int32_t i) {
    if (i < 0 || i >= MaxChannels || i >= ChannelCount())
        throw EOperationRefused("List index (" + std::to_string(i) + ") out of bounds");
    ChannelShown[static_cast<size_t>(i)] = false;
    TChannel* doomed = Channels[static_cast<size_t>(i)].get();
    // No sum channel may keep a reference to a freed channel.
    for (auto& c : Channels)
        c->Children.erase(std::remove(c->Children.begin(), c->Children.end(), doomed), c->Children.end());
    // Swap-remove: the last channel takes index i, so its index changes. Example: with 5 channels,
    // deleting 1 puts channel 4 at index 1.
    Channels[static_cast<size_t>(i)] = std::move(Channels.back());
    Channels.pop_back();
    Modified = true;
}

ChannelTree TRecording::BuildChannelTree() const {
    ChannelTree tree;
    std::function<void(std::vector<ChannelTreeNode>&, TChannel*)> addNode =
        [&](std::vector<ChannelTreeNode>& siblings, TChannel* c) {
            int32_t k = IndexOf(c);
            siblings.push_back({});
            // The new node is reached by its index, not by a reference held across the recursive
            // calls below.
            size_t at = siblings.size() - 1;
            {
                ChannelTreeNode& node = siblings[at];
                node.Channel = c;
                node.ChannelIndex = k;
                node.Text = c->DisplayName();
                node.StatText = "STAT" + std::to_string(k);
            }
            for (TChannel* d : c->Children) {
                // Look at the tree as it stands, including the node just added and its subtree.
                if (d && !TreeHas(tree.Roots, d) && !TreeHas(siblings, d)) addNode(siblings[at].Children, d);
            }
            ChannelTreeNode& node = siblings[at];
            // A channel outside Channels (k is -1) is never expanded; collapsing a node also
            // collapses its whole subtree.
            bool expand =
                k >= 0 && (k == SelectedChannel || (k < MaxChannels && ChannelShown[static_cast<size_t>(k)]));
            if (expand) {
                node.Expanded = true;
                tree.LastExpanded = k;
            } else {
                CollapseAll(node);
            }
        };
    // A channel is placed as a root in the first pass whose level its descendant count reaches.
    // Example: sum S over A and B is added at level 2 with both below it; levels 1 and 0 then skip
    // A and B.
    for (int32_t level = 10; level >= 0; --level) {
        for (const auto& c : Channels) {
            if (c->DescendantCount() >= level && !TreeHas(tree.Roots, c.get())) addNode(tree.Roots, c.get());
        }
    }
    return tree;
}

void TRecording::ApplyChannelTree(const ChannelTree& tree) {
    std::function<void(const std::vector<ChannelTreeNode>&)> walk =
        [&](const std::vector<ChannelTreeNode>& nodes) {
            for (const auto& n : nodes) {
                if (n.ChannelIndex >= 0 && n.ChannelIndex < MaxChannels)
                    ChannelShown[static_cast<size_t>(n.ChannelIndex)] = n.Expanded;
                walk(n.Children);
            }
        };
    walk(tree.Roots);
    // With no node expanded, the selection stays as it was.
    if (tree.LastExpanded >= 0) SelectedChannel = tree.LastExpanded;
}

std::string TRecording::CaptionText() const {
    std::string caption = "ZEM: " + FileName;
    if (PeakMode == 1) caption += " (" + Text(text::PeakValue) + ")";
    return caption;
}

} // namespace dz
