#include "viewer/CommentLayout.h"

#include <algorithm>
#include <numeric>

namespace dz {

namespace {

LabelRect Shifted(LabelRect r, int32_t dy) {
    r.Top += dy;
    r.Bottom += dy;
    return r;
}

// The boxes placed so far, ordered by their left edge, so that the ones a label could touch are
// found without looking at all of them (a zoomed-out log may show thousands of comments).
class PlacedBoxes {
public:
    void Add(const LabelRect& r) {
        boxes_.insert(std::upper_bound(boxes_.begin(), boxes_.end(), r, ByLeft), r);
        widest_ = std::max(widest_, r.Right - r.Left);
    }
    // Every placed box whose columns overlap r's, until f returns false.
    template <class F> void ForEachBeside(const LabelRect& r, F f) const {
        LabelRect from{};
        from.Left = r.Left - widest_;
        auto it = std::lower_bound(boxes_.begin(), boxes_.end(), from, ByLeft);
        for (; it != boxes_.end() && it->Left < r.Right; ++it)
            if (it->Right > r.Left && !f(*it)) return;
    }

private:
    static bool ByLeft(const LabelRect& a, const LabelRect& b) { return a.Left < b.Left; }
    std::vector<LabelRect> boxes_;
    int32_t widest_ = 0;
};

} // namespace

std::vector<LabelPlace> LayoutCommentLabels(const std::vector<LabelRect>& wanted, const LabelRect& obstacle,
                                            int32_t lowest) {
    const size_t n = wanted.size();
    std::vector<LabelPlace> places(n);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return wanted[a].Left < wanted[b].Left; });

    // Which labels cover something where they want to be.
    PlacedBoxes all;
    for (const size_t i : order) all.Add(wanted[i]);
    std::vector<bool> crowded(n, false);
    for (size_t i = 0; i < n; ++i) {
        const LabelRect& r = wanted[i];
        int others = r.Intersects(r) ? -1 : 0; // the label itself is among the boxes
        all.ForEachBeside(r, [&](const LabelRect& o) {
            others += o.Intersects(r) ? 1 : 0;
            return others <= 0;
        });
        crowded[i] = others > 0 || r.Intersects(obstacle);
    }

    PlacedBoxes placed;
    for (size_t i = 0; i < n; ++i)
        if (!crowded[i]) placed.Add(wanted[i]);
    std::vector<int32_t> tops;
    for (const size_t i : order) {
        if (!crowded[i]) continue;
        const LabelRect& r = wanted[i];
        // Free places start at the wanted row or right below a box in the way.
        tops.assign(1, r.Top);
        placed.ForEachBeside(r, [&](const LabelRect& o) {
            if (o.Bottom > r.Top) tops.push_back(o.Bottom);
            return true;
        });
        if (obstacle.Left < r.Right && r.Left < obstacle.Right && obstacle.Bottom > r.Top)
            tops.push_back(obstacle.Bottom);
        std::sort(tops.begin(), tops.end());
        places[i].Collapsed = true;
        for (const int32_t top : tops) {
            const LabelRect candidate = Shifted(r, top - r.Top);
            if (top != r.Top && candidate.Bottom > lowest) break;
            bool free = !candidate.Intersects(obstacle);
            if (free)
                placed.ForEachBeside(candidate, [&](const LabelRect& o) {
                    free = !o.Intersects(candidate);
                    return free;
                });
            if (free) {
                places[i] = {top - r.Top, false};
                placed.Add(candidate);
                break;
            }
        }
    }
    return places;
}

} // namespace dz
