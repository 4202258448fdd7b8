#pragma once
// Where the comment labels of the graph go. Every label wants the top row of the plot, centred
// over its comment's sample. A label that would cover another label or the legend moves down
// into the first free place below; one that finds none within the room given collapses to a
// marker. Labels that cover nothing stay where they are, so a log without crowded comments looks
// as it always did.
#include <cstdint>
#include <functional>
#include <vector>

namespace dz {

// Left and Top inclusive, Right and Bottom exclusive, in pixels.
struct LabelRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Intersects(const LabelRect& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    bool operator==(const LabelRect&) const = default;
};

struct LabelPlace {
    int32_t Shift = 0;      // pixels down from the wanted place
    bool Collapsed = false; // no free place: drawn as a marker only
};

// `wanted`: each label's box in the top row, its pointer included. `obstacle`: what labels must
// not cover (the legend). `lowest`: no moved box may reach below this line. One place per label.
std::vector<LabelPlace> LayoutCommentLabels(const std::vector<LabelRect>& wanted, const LabelRect& obstacle,
                                            int32_t lowest);

// A label centred over column X, whose width is costly to know (its text has to be measured): its
// box is {X - reach, Top, X + reach, Bottom}, and its reach lies within MinReach..MaxReach.
struct LabelColumn {
    int32_t X = 0;
    int32_t Top = 0, Bottom = 0;
    int32_t MinReach = 0, MaxReach = 0;
};

// The same places as LayoutCommentLabels gives the labels' boxes, asking `reach(i)` for label i's
// reach only where a place depends on it. A zoomed-out log shows thousands of comments, of which a
// few dozen find a place: a label whose narrowest box finds no free place when its turn may come
// collapses unmeasured.
std::vector<LabelPlace> LayoutCommentLabels(const std::vector<LabelColumn>& labels, const LabelRect& obstacle,
                                            int32_t lowest, const std::function<int32_t(size_t)>& reach);

} // namespace dz
