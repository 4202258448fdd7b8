/*
 * Wraps the channel operations of ChannelOps and the edge-criterion changes as RecordingEdit
 * objects for the edit history. Apply does the work the first time and records what Revert needs;
 * where a second Apply after Revert (redo) cannot simply rerun the operation, it restores kept
 * state instead. An added channel is kept while undone, a deleted channel is kept with its
 * positions in other channels' child lists and all shown flags, and the unit conversion keeps
 * whole copies of the channels it converted. The classes sit in an anonymous namespace and are
 * reached through the Make functions at the end; KeptBytes reports the sample memory held for undo
 * or redo.
 */
#include "analysis/ChannelEdits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace dz {

namespace {

// Sample memory a kept channel holds: sizeof(float) bytes per value plus the number of invalid
// marks.
size_t SampleBytes(const TChannel& c) {
    return c.Values.size() * sizeof(float) + c.Invalid.size();
}

// ChannelShown has MaxChannels slots, so an index outside 0..MaxChannels-1 is ignored here and
// reads as not shown below.
void SetShown(TRecording& rec, int32_t index, bool shown) {
    if (index >= 0 && index < MaxChannels) rec.ChannelShown[static_cast<size_t>(index)] = shown;
}

bool Shown(const TRecording& rec, int32_t index) {
    return index >= 0 && index < MaxChannels && rec.ChannelShown[static_cast<size_t>(index)];
}

// An operation that appends one channel. Undo takes the channel out and keeps it; redo puts the
// same channel back, so sum channels made later find their child again.
class ChannelAddition : public RecordingEdit {
public:
    using Add = std::function<TChannel*(TRecording&)>;
    // add_ performs the addition on the first Apply and returns the new channel or nullptr; sum_
    // chooses the name and whether the file counts as changed.
    ChannelAddition(Add add, bool sum) : add_(std::move(add)), sum_(sum) {}
    std::string Name() const override {
        return sum_ ? EditName(text::SumChannels) : EditName(text::AddChannelEdit, name_);
    }
    bool Apply(TRecording& rec) override {
        // Redo: the channel Revert kept goes back at the end as the same object, so sum channels
        // created later that point at it still find it; its shown flag becomes what the first
        // Apply left.
        if (kept_) {
            rec.Channels.push_back(std::move(kept_));
            SetShown(rec, index_, shownAfter_);
            return true;
        }
        // The new channel is appended at the current count, so with 3 channels index_ is 3; its
        // flag is read before and after so undo and redo can each restore theirs.
        index_ = rec.ChannelCount();
        shownBefore_ = Shown(rec, index_);
        const TChannel* added = add_(rec);
        // nullptr means the operation did nothing (no selection, or no channel shown), so Apply
        // reports false.
        if (!added) return false;
        name_ = added->DisplayName();
        shownAfter_ = Shown(rec, index_);
        return true;
    }
    // Takes the last channel, which must still be the one this edit appended, so edits have to be
    // undone in reverse order.
    void Revert(TRecording& rec) override {
        kept_ = std::move(rec.Channels.back());
        rec.Channels.pop_back();
        SetShown(rec, index_, shownBefore_);
    }
    // Derived channels mark the file as changed; a sum channel does not.
    bool ChangesFile() const override { return !sum_; }
    bool ChangesChannels() const override { return true; }
    // Non-zero only while undone, since kept_ is empty otherwise.
    size_t KeptBytes() const override { return kept_ ? SampleBytes(*kept_) : 0; }

private:
    Add add_;
    bool sum_;
    std::unique_ptr<TChannel> kept_; // while undone
    int32_t index_ = -1;
    bool shownBefore_ = false, shownAfter_ = false;
    std::string name_;
};

class ChannelDeletion : public RecordingEdit {
public:
    explicit ChannelDeletion(int32_t index) : index_(index) {}
    std::string Name() const override { return EditName(text::DeleteChannelEdit); }
    bool Apply(TRecording& rec) override {
        // An index past the end or past the shown-flag array refuses with false and records
        // nothing.
        if (index_ < 0 || index_ >= rec.ChannelCount() || index_ >= MaxChannels) return false;
        // The whole flag array is kept because the deletion changes flags in two slots, the
        // deleted one and the one the last channel left.
        shown_ = rec.ChannelShown;
        links_.clear();
        const TChannel* doomed = rec.Channels[static_cast<size_t>(index_)].get();
        // Every position in any child list that points at the channel is recorded before it goes,
        // so Revert can reinsert the pointer; a channel listed twice in one parent gets two
        // entries.
        for (const auto& c : rec.Channels)
            for (size_t k = 0; k < c->Children.size(); ++k)
                if (c->Children[k] == doomed) links_.emplace_back(c.get(), k);
        const int32_t last = rec.ChannelCount() - 1;
        // RemoveChannel hands over ownership; kept_ holds the channel until Revert.
        kept_ = rec.RemoveChannel(index_);
        // As KDelete: the slot the last channel left must not pass its shown state on.
        SetShown(rec, last, false);
        return true;
    }
    void Revert(TRecording& rec) override {
        // The raw pointer is taken before kept_ is moved into the recording, because kept_ is
        // empty afterwards.
        TChannel* back = kept_.get();
        rec.InsertChannel(index_, std::move(kept_));
        // In the order they were found, so that every position is the one it was.
        for (const auto& [parent, at] : links_)
            parent->Children.insert(parent->Children.begin() + static_cast<std::ptrdiff_t>(at), back);
        rec.ChannelShown = shown_;
    }
    bool ChangesChannels() const override { return true; }
    size_t KeptBytes() const override { return kept_ ? SampleBytes(*kept_) : 0; }

private:
    int32_t index_;
    std::unique_ptr<TChannel> kept_; // while done
    std::vector<std::pair<TChannel*, size_t>> links_;
    std::array<bool, MaxChannels> shown_{};
};

class ChannelRename : public RecordingEdit {
public:
    ChannelRename(int32_t index, std::string name) : index_(index), name_(std::move(name)) {}
    std::string Name() const override { return EditName(text::RenameChannelEdit); }
    bool Apply(TRecording& rec) override {
        const TChannel* k = rec.Channel(index_);
        // An unknown index or an unchanged name returns false, so no empty edit is recorded.
        if (!k || k->Name == name_) return false;
        before_ = k->Name;
        return KRename(rec, index_, name_);
    }
    // Relies on index_ still naming the same channel, which holds when edits are undone in reverse
    // order.
    void Revert(TRecording& rec) override { rec.Channel(index_)->SetName(before_); }
    bool ChangesChannels() const override { return true; }

private:
    int32_t index_;
    std::string name_, before_;
};

class ChannelColour : public RecordingEdit {
public:
    ChannelColour(int32_t index, TColor colour) : index_(index), colour_(colour) {}
    std::string Name() const override { return EditName(text::ColourEdit); }
    bool Apply(TRecording& rec) override {
        TChannel* k = rec.Channel(index_);
        // Setting the colour it already has returns false.
        if (!k || k->Color == colour_) return false;
        before_ = k->Color;
        k->Color = colour_;
        return true;
    }
    void Revert(TRecording& rec) override { rec.Channel(index_)->Color = before_; }
    // Only the colour changes, which the file does not hold, so it counts as unchanged.
    bool ChangesFile() const override { return false; }

private:
    int32_t index_;
    TColor colour_, before_ = 0;
};

// The conversion replaces samples by ones that the reverse conversion does not always give back to
// the last bit: the channels of the unit are kept whole, and undo and redo swap them.
class TeslaGaussConversion : public RecordingEdit {
public:
    // A reference, so Apply and Revert turn the viewer's own switch; the state must outlive the
    // edit.
    explicit TeslaGaussConversion(TeslaGaussState& direction) : direction_(direction) {}
    std::string Name() const override {
        // fromNanotesla_ is fixed by the first Apply; before that the name reads as nT to mG.
        return fromNanotesla_ ? EditName(text::ConvertUnitEdit, "nT", "mG")
                              : EditName(text::ConvertUnitEdit, "mG", "nT");
    }
    bool Apply(TRecording& rec) override {
        // Redo swaps the converted channels back in instead of converting again, so the samples
        // are bit for bit those the first Apply produced.
        if (done_) {
            Swap();
            direction_ = after_;
            return true;
        }
        before_ = direction_;
        // Tag 1 converts channels with unit code 'B', tag 2 those with 'b', as ConvertTeslaGauss
        // chooses them.
        fromNanotesla_ = direction_.Tag == 1;
        const char from = fromNanotesla_ ? 'B' : 'b';
        kept_.clear();
        // Full copies of every channel of the source unit, taken before conversion and paired with
        // the live channel they came from.
        for (const auto& c : rec.Channels)
            if (c->UnitCode == from) kept_.emplace_back(c.get(), *c);
        if (!ConvertTeslaGauss(rec, direction_)) {
            // Without a selected channel the conversion changes nothing, so the copies are
            // dropped.
            kept_.clear();
            return false;
        }
        after_ = direction_;
        done_ = true;
        return true;
    }
    void Revert(TRecording&) override {
        // Swapping leaves the converted channels in kept_, ready for the next redo.
        Swap();
        direction_ = before_;
    }
    bool ChangesChannels() const override { return true; }
    size_t KeptBytes() const override {
        size_t n = 0;
        // Counts the copies whichever state they hold, unconverted while done, converted while
        // undone.
        for (const auto& [c, copy] : kept_) n += SampleBytes(copy);
        return n;
    }

private:
    void Swap() {
        // Whole TChannel objects are exchanged, so values, unit, statistics and criteria change
        // together; each pointer must still address a live channel.
        for (auto& [c, copy] : kept_) std::swap(*c, copy);
    }
    TeslaGaussState& direction_;
    TeslaGaussState before_, after_;
    bool fromNanotesla_ = true;
    bool done_ = false;
    std::vector<std::pair<TChannel*, TChannel>> kept_;
};

class EdgeCriteriaEdit : public RecordingEdit {
public:
    EdgeCriteriaEdit(std::vector<TChannelStatParams> before, std::vector<TChannelStatParams> after,
                     text::Id name)
        : before_(std::move(before)), after_(std::move(after)), name_(name) {}
    std::string Name() const override { return EditName(name_); }
    bool Apply(TRecording& rec) override {
        bool changed = false;
        // Only kind and value are compared, over as many entries as both lists hold; lists that
        // differ only in other statistic parameters make no edit.
        for (size_t i = 0; i < std::min(before_.size(), after_.size()); ++i)
            changed = changed || before_[i].KritArt != after_[i].KritArt ||
                      before_[i].KritWert != after_[i].KritWert;
        if (changed) Put(rec, after_);
        return changed;
    }
    void Revert(TRecording& rec) override { Put(rec, before_); }

private:
    // Only the criterion: the range and width the statistics were last asked for belong to the view.
    static void Put(TRecording& rec, const std::vector<TChannelStatParams>& params) {
        // Entries beyond the channel count are ignored, and channels beyond the entries keep their
        // criteria.
        const size_t n = std::min(params.size(), rec.Channels.size());
        for (size_t i = 0; i < n; ++i) {
            TChannelStatParams& p = rec.Channels[i]->StatParams;
            p.KritArt = params[i].KritArt;
            p.KritWert = params[i].KritWert;
        }
    }
    std::vector<TChannelStatParams> before_, after_;
    text::Id name_;
};

} // namespace

std::unique_ptr<RecordingEdit> MakeTeslaGaussConversion(TeslaGaussState& direction) {
    return std::make_unique<TeslaGaussConversion>(direction);
}

std::unique_ptr<RecordingEdit> MakeHfChannel(double factor) {
    // factor is captured by value; the lambda runs only on the first Apply, since redo restores
    // the kept channel.
    return std::make_unique<ChannelAddition>([factor](TRecording& rec) { return ConvertToHf(rec, factor); },
                                             false);
}

std::unique_ptr<RecordingEdit> MakeFieldStrengthChannel() {
    return std::make_unique<ChannelAddition>([](TRecording& rec) { return PowerDensityToFieldStrength(rec); },
                                             false);
}

std::unique_ptr<RecordingEdit> MakeFormulaChannel(int32_t source, UnitFormula formula) {
    return std::make_unique<ChannelAddition>(
        [source, formula = std::move(formula)](TRecording& rec) {
            return AddFormulaChannel(rec, source, formula);
        },
        false);
}

std::unique_ptr<RecordingEdit> MakeSumChannel() {
    return std::make_unique<ChannelAddition>([](TRecording& rec) { return AddSumChannel(rec); }, true);
}

std::unique_ptr<RecordingEdit> MakeChannelDeletion(int32_t index) {
    return std::make_unique<ChannelDeletion>(index);
}

std::unique_ptr<RecordingEdit> MakeChannelRename(int32_t index, std::string name) {
    return std::make_unique<ChannelRename>(index, std::move(name));
}

std::unique_ptr<RecordingEdit> MakeChannelColour(int32_t index, TColor colour) {
    return std::make_unique<ChannelColour>(index, colour);
}

std::unique_ptr<RecordingEdit> MakeEdgeCriteriaEdit(std::vector<TChannelStatParams> before,
                                                    std::vector<TChannelStatParams> after) {
    return std::make_unique<EdgeCriteriaEdit>(std::move(before), std::move(after), text::EdgeCriterionEdit);
}

std::unique_ptr<RecordingEdit> MakeThresholdEdit(std::vector<TChannelStatParams> before,
                                                 std::vector<TChannelStatParams> after) {
    // The same class as the criteria edit; only the name shown in the history differs.
    return std::make_unique<EdgeCriteriaEdit>(std::move(before), std::move(after), text::ThresholdEdit);
}

} // namespace dz
