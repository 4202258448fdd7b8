/*
 * Holds one channel's samples and metadata, and computes sum channels from their child channels. A
 * sum channel's values are the square root of the sum of squares of its children's values, taken
 * sample by sample. Children are computed first, to any nesting depth up to kMaxSumDepth, which
 * also stops a cyclic structure. ParseInfo reads back the criterion fields that InfoText writes.
 */
#include "recording/Channel.h"

#include "base/Conversions.h"
#include "base/Language.h"
#include "recording/FieldSplit.h"

#include <cmath>

namespace dz {

namespace {

// Sum channels reference other members of the recording; a malformed structure must not recurse
// without end.
constexpr int kMaxSumDepth = 64;

// Counts each path to a channel, so a channel reached through two parents counts twice. For
// example, children X and Y, where X has two children of its own, give 2 + 2 = 4.
int32_t CountDescendants(const TChannel& c, int depth) {
    if (depth > kMaxSumDepth) return 0;
    int32_t n = 0;
    for (const TChannel* child : c.Children)
        if (child) n += 1 + CountDescendants(*child, depth + 1);
    return n;
}

// Channels without children keep their own values. A sum's children are computed first, so nested
// sums are up to date before they are read.
void CalcSumAt(TChannel& c, int depth) {
    if (c.Children.empty() || depth > kMaxSumDepth) return;
    for (TChannel* child : c.Children)
        if (child) CalcSumAt(*child, depth + 1);
    int32_t n = 0;
    for (const TChannel* child : c.Children)
        if (child && child->SampleCount() > n) n = child->SampleCount();
    // The sum is as long as its longest child. All of its invalid marks are cleared.
    c.Values.assign(static_cast<size_t>(n), 0.0f);
    c.Invalid.assign(static_cast<size_t>(n), 0);
    for (int32_t j = 0; j < n; ++j) {
        long double sum = 0;
        for (const TChannel* child : c.Children) {
            if (!child || j >= child->SampleCount()) continue;
            long double v = child->Values[static_cast<size_t>(j)];
            sum += v * v;
        }
        // Children shorter than sample j leave it out. For example, child values 3 and 4 give 5.
        // The sum is taken in long double before it is narrowed to float.
        c.Values[static_cast<size_t>(j)] = static_cast<float>(std::sqrt(sum));
    }
}

} // namespace

TChannel::TChannel(std::string name, char unitCode) : Name(std::move(name)) {
    SetUnitCode(unitCode);
}

void TChannel::SetSampleCount(int32_t n) {
    // A negative count gives an empty channel. Existing samples are kept and new ones start at 0.
    size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    Values.resize(count, 0.0f);
    Invalid.resize(count, 0);
}

void TChannel::SetUnitCode(char c) {
    UnitText = UnitTextOf(c);
    UnitCode = c;
}

void TChannel::SetUnitText(std::string s) {
    UnitCode = UnitCodeOf(s);
    UnitText = std::move(s);
}

std::string TChannel::DisplayName() const {
    return Name == "3D" ? Text(text::Sum) : Name;
}

std::string TChannel::InfoText() const {
    return CommaTextJoin(
        {Name, DisplayName(), std::to_string(StatParams.KritArt), StrExp22(StatParams.KritWert)});
}

void TChannel::ParseInfo(std::string_view s) {
    FieldSplitter splitter;
    const auto& items = splitter.Split(s, ',');
    // Needs at least four items; otherwise the criterion stays unchanged.
    if (items.size() <= 3) return;
    int32_t art = StrToInt(items[2]);
    // Item 3: '.' as decimal point, optional exponent; leading blanks and tabs skipped; anything
    // that is not wholly a number reads as 0.
    std::string_view w = items[3];
    while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
    double value = 0;
    bool hasDigit = false;
    for (char ch : w)
        if (ch >= '0' && ch <= '9') hasDigit = true;
    // For example, " 1.5e3" reads as 1500. "1 5" reads as 0 because of the inner blank, and
    // anything containing i, I, n or N also reads as 0.
    if (!hasDigit || w.find_first_of(" \t") != std::string_view::npos || !TryStrToFloat(w, value, '.') ||
        w.find_first_of("iInN") != std::string_view::npos)
        value = 0;
    StatParams.KritArt = art;
    StatParams.KritWert = value;
}

void TChannel::AddChild(TChannel* c) {
    if (!c) return;
    Children.push_back(c);
    // The sum takes the criterion parameters of the child added last.
    StatParams = c->StatParams;
}

void TChannel::CalcSum() {
    CalcSumAt(*this, 0);
}

int32_t TChannel::DescendantCount() const {
    return CountDescendants(*this, 0);
}

} // namespace dz
