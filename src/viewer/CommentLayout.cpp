#include "viewer/CommentLayout.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <queue>
#include <tuple>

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

// The first place from the wanted row down where r covers neither a placed box nor the obstacle:
// the wanted row or right below a box in the way, and no moved box reaches below `lowest`.
std::optional<int32_t> FreeTop(const PlacedBoxes& placed, const LabelRect& r, const LabelRect& obstacle,
                               int32_t lowest, std::vector<int32_t>& tops) {
    tops.assign(1, r.Top);
    placed.ForEachBeside(r, [&](const LabelRect& o) {
        if (o.Bottom > r.Top) tops.push_back(o.Bottom);
        return true;
    });
    if (obstacle.Left < r.Right && r.Left < obstacle.Right && obstacle.Bottom > r.Top)
        tops.push_back(obstacle.Bottom);
    std::sort(tops.begin(), tops.end());
    for (const int32_t top : tops) {
        const LabelRect candidate = Shifted(r, top - r.Top);
        if (top != r.Top && candidate.Bottom > lowest) break;
        bool free = !candidate.Intersects(obstacle);
        if (free)
            placed.ForEachBeside(candidate, [&](const LabelRect& o) {
                free = !o.Intersects(candidate);
                return free;
            });
        if (free) return top;
    }
    return std::nullopt;
}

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
        if (const auto top = FreeTop(placed, r, obstacle, lowest, tops)) {
            places[i] = {*top - r.Top, false};
            placed.Add(Shifted(r, *top - r.Top));
        } else {
            places[i].Collapsed = true;
        }
    }
    return places;
}

std::vector<LabelPlace> LayoutCommentLabels(const std::vector<LabelColumn>& labels, const LabelRect& obstacle,
                                            int32_t lowest, const std::function<int32_t(size_t)>& reach) {
    const size_t n = labels.size();
    std::vector<int32_t> known(n, -1);
    bool outOfBounds = false;
    auto exact = [&](size_t i) {
        if (known[i] < 0) {
            known[i] = labels[i].MinReach == labels[i].MaxReach ? labels[i].MinReach : std::max(0, reach(i));
            outOfBounds = outOfBounds || known[i] < labels[i].MinReach || known[i] > labels[i].MaxReach;
        }
        return known[i];
    };
    auto box = [&](size_t i, int32_t r) {
        const LabelColumn& l = labels[i];
        return LabelRect{l.X - r, l.Top, l.X + r, l.Bottom};
    };
    // Two boxes whose rows meet cover each other when their centres are nearer than their reaches.
    auto rowsMeet = [&](size_t i, size_t j) {
        return labels[i].Top < labels[j].Bottom && labels[j].Top < labels[i].Bottom;
    };
    auto distance = [&](size_t i, size_t j) { return std::abs(labels[i].X - labels[j].X); };

    std::vector<size_t> byX(n);
    std::iota(byX.begin(), byX.end(), size_t{0});
    std::stable_sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return labels[a].X < labels[b].X; });
    int32_t widest = 0, narrowest = 0;
    for (const LabelColumn& l : labels) {
        widest = std::max(widest, l.MaxReach);
        narrowest = std::max(narrowest, l.MinReach);
    }

    // Which labels cover something where they want to be. Labels whose narrowest boxes meet do,
    // whatever their widths; a dense view is settled by that alone, looking at the next few
    // labels to the right of each (the labels this misses are looked at below).
    constexpr size_t kNext = 8;
    std::vector<bool> crowded(n, false);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = byX[k];
        crowded[i] = crowded[i] || box(i, labels[i].MinReach).Intersects(obstacle);
        for (size_t m = k + 1;
             m < n && m <= k + kNext && labels[byX[m]].X - labels[i].X < labels[i].MinReach + narrowest;
             ++m) {
            const size_t j = byX[m];
            if (rowsMeet(i, j) && distance(i, j) < labels[i].MinReach + labels[j].MinReach)
                crowded[i] = crowded[j] = true;
        }
    }
    // The others are measured, and so is a label beside one of them as far as it may reach.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = byX[k];
        if (crowded[i]) continue;
        const int32_t r = exact(i);
        if (box(i, r).Intersects(obstacle)) {
            crowded[i] = true;
            continue;
        }
        // Outwards from i, the nearer side first.
        size_t left = k, right = k + 1;
        while (!crowded[i]) {
            const bool hasLeft = left > 0 && labels[i].X - labels[byX[left - 1]].X < r + widest;
            const bool hasRight = right < n && labels[byX[right]].X - labels[i].X < r + widest;
            if (!hasLeft && !hasRight) break;
            const bool takeLeft =
                hasLeft && (!hasRight || distance(i, byX[left - 1]) <= distance(i, byX[right]));
            const size_t j = takeLeft ? byX[--left] : byX[right++];
            // A label measured already counts with its reach.
            const int32_t most = known[j] >= 0 ? known[j] : labels[j].MaxReach;
            const int32_t least = known[j] >= 0 ? known[j] : labels[j].MinReach;
            if (!rowsMeet(i, j) || distance(i, j) >= r + most) continue;
            if (distance(i, j) < r + least || distance(i, j) < r + exact(j)) crowded[i] = crowded[j] = true;
        }
    }

    std::vector<LabelPlace> places(n);
    PlacedBoxes placed;
    for (size_t i = 0; i < n; ++i)
        if (!crowded[i]) placed.Add(box(i, exact(i)));
    // The crowded labels by the left edge of their boxes (the list's order among equal edges); an
    // unmeasured label waits at the leftmost its box may reach. Every label before it has had its
    // turn when it comes up: if even its narrowest box finds no free place then, its own box will
    // find none at its turn, with more boxes placed.
    using Turn = std::tuple<int32_t, size_t>; // left edge (or the leftmost it may be), label
    std::priority_queue<Turn, std::vector<Turn>, std::greater<>> turns;
    for (size_t i = 0; i < n; ++i)
        if (crowded[i]) turns.emplace(labels[i].X - (known[i] >= 0 ? known[i] : labels[i].MaxReach), i);
    std::vector<int32_t> tops;
    while (!turns.empty()) {
        const size_t i = std::get<1>(turns.top());
        turns.pop();
        if (known[i] < 0 && labels[i].MinReach != labels[i].MaxReach) {
            if (!FreeTop(placed, box(i, labels[i].MinReach), obstacle, lowest, tops)) {
                places[i].Collapsed = true;
                continue;
            }
            turns.emplace(labels[i].X - exact(i), i);
            continue;
        }
        const LabelRect r = box(i, exact(i));
        if (const auto top = FreeTop(placed, r, obstacle, lowest, tops)) {
            places[i] = {*top - r.Top, false};
            placed.Add(Shifted(r, *top - r.Top));
        } else {
            places[i].Collapsed = true;
        }
    }
    // A reach beyond its bounds upsets the order above: then every label is measured.
    if (outOfBounds) {
        std::vector<LabelRect> wanted;
        for (size_t i = 0; i < n; ++i) wanted.push_back(box(i, exact(i)));
        return LayoutCommentLabels(wanted, obstacle, lowest);
    }
    return places;
}

} // namespace dz
