/*
 * Builds the viewer's undoable edits as RecordingEdit subclasses: each Apply keeps just enough of
 * the recording for Revert to put back, and reports whether it changed anything. The comment edits
 * share CommentRecordsEdit, which takes three things: a predicate for the records the change may
 * touch, the change itself and a name. Before running the change it snapshots the touched records
 * through CommentRecords. The factory functions at the end choose the predicate and the change, or
 * the title, clock and view-range classes.
 */
#include "viewer/RecordingEdits.h"

#include "recording/ClockCorrection.h"
#include "viewer/CommentEdit.h"

#include <functional>
#include <tuple>
#include <utility>

namespace dz {

namespace {

// Equal in text, sample index and box; these three fields decide whether a kept record counts as
// changed.
bool SameComment(const TDisplayedComment& a, const TDisplayedComment& b) {
    return a.Text == b.Text && a.Index == b.Index && a.Box == b.Box;
}

// The comment records an edit may change (those the test picks; an edit only ever changes such
// records or appends new ones), kept as they were.
class CommentRecords {
public:
    // Records the comment count and copies each touched record with its position; it is called
    // before the change, so the copies are the old state. An earlier snapshot is cleared, so a
    // redo's Apply takes a fresh one.
    void Keep(const TRecording& rec, const std::function<bool(const TDisplayedComment&)>& touched) {
        count_ = rec.Comments.size();
        kept_.clear();
        for (size_t k = 0; k < count_; ++k)
            if (touched(rec.Comments[k])) kept_.emplace_back(k, rec.Comments[k]);
    }
    bool Changed(const TRecording& rec) const {
        // A different count means records were appended or removed; otherwise only the kept
        // positions are compared, since untouched records are taken as unchanged.
        if (rec.Comments.size() != count_) return true;
        for (const auto& [k, c] : kept_)
            if (!SameComment(rec.Comments[k], c)) return true;
        return false;
    }
    void Restore(TRecording& rec) const {
        // Resizing to the old count drops appended records before the kept copies go back.
        // Example: 5 comments, records 1 and 3 touched, the change appends one: size 6 shrinks to
        // 5, then 1 and 3 are overwritten with their copies.
        rec.Comments.resize(count_);
        for (const auto& [k, c] : kept_) rec.Comments[k] = c;
    }
    const std::vector<std::pair<size_t, TDisplayedComment>>& Kept() const { return kept_; }

private:
    size_t count_ = 0;
    std::vector<std::pair<size_t, TDisplayedComment>> kept_;
};

// An edit of comment records: `change` does it, the records `touched` picks are kept for undo.
class CommentRecordsEdit : public RecordingEdit {
public:
    CommentRecordsEdit(std::function<bool(const TRecording&, const TDisplayedComment&)> touched,
                       std::function<void(TRecording&)> change, std::function<std::string()> name)
        : touched_(std::move(touched)), change_(std::move(change)), name_(std::move(name)) {}
    std::string Name() const override { return name_(); }
    bool Apply(TRecording& rec) override {
        // The predicate also gets the recording, so the test may depend on its state, such as the
        // view range for the visible deletion; the snapshot must be taken before change_ runs.
        before_.Keep(rec, [&](const TDisplayedComment& c) { return touched_(rec, c); });
        change_(rec);
        // Whether the count or any kept record differs; the snapshot stays for Revert either way.
        return before_.Changed(rec);
    }
    void Revert(TRecording& rec) override { before_.Restore(rec); }

protected:
    CommentRecords before_;

private:
    std::function<bool(const TRecording&, const TDisplayedComment&)> touched_;
    std::function<void(TRecording&)> change_;
    std::function<std::string()> name_;
};

// Deleting the comments of the view: named by how many of them have a text.
class VisibleCommentsDeletion : public CommentRecordsEdit {
public:
    VisibleCommentsDeletion()
        : CommentRecordsEdit(
              [](const TRecording& rec, const TDisplayedComment& c) {
                  // Inclusive at both ends, as the view range ViewStart..ViewEnd is.
                  return rec.ViewStart <= c.Index && c.Index <= rec.ViewEnd;
              },
              [](TRecording& rec) { DeleteVisibleComments(rec); },
              [this] { return EditName(text::DeleteCommentsEdit, std::to_string(withText_)); }) {}
    bool Apply(TRecording& rec) override {
        const bool changed = CommentRecordsEdit::Apply(rec);
        // Counted from the kept copies, the comments as they were before deletion, so records that
        // were already empty do not add to the name's number.
        withText_ = 0;
        for (const auto& [k, c] : before_.Kept())
            if (!c.Text.empty()) ++withText_;
        return changed;
    }

private:
    size_t withText_ = 0;
};

class TitleEdit : public RecordingEdit {
public:
    explicit TitleEdit(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::string Name() const override { return EditName(text::TitleEdit); }
    bool Apply(TRecording& rec) override {
        // The old title is kept as one string; a change is reported only when StoreTitle produced
        // a different one.
        before_ = rec.Title;
        StoreTitle(rec, lines_);
        return rec.Title != before_;
    }
    void Revert(TRecording& rec) override { rec.Title = before_; }

private:
    std::vector<std::string> lines_;
    std::string before_;
};

class ClockCorrectionEdit : public RecordingEdit {
public:
    explicit ClockCorrectionEdit(double shift) : shift_(shift) {}
    std::string Name() const override { return EditName(text::ClockEdit); }
    bool Apply(TRecording& rec) override {
        // The other set of time stamps is kept, so that undo and redo only swap them: adding and
        // subtracting the shift would not give back every time stamp to the last bit.
        if (kept_) {
            // Redo after a Revert: the swap puts the shifted stamps back and leaves the original
            // ones in otherTimes_ for the next Revert; the notes get their stored shifted times.
            rec.Times.swap(otherTimes_);
            PutNoteTimes(rec, afterNotes_);
            return true;
        }
        // A zero shift or a recording without samples is no edit; kept_ stays false and nothing is
        // held.
        if (shift_ == 0 || rec.Times.empty()) return false;
        // The unshifted stamps are copied before ShiftClock, and the note times are taken on both
        // sides of the shift, so undo and redo can set them directly.
        otherTimes_ = rec.Times;
        beforeNotes_ = NoteTimes(rec);
        ShiftClock(rec, shift_);
        afterNotes_ = NoteTimes(rec);
        kept_ = true;
        return true;
    }
    void Revert(TRecording& rec) override {
        // Swaps the original stamps back in; the shifted ones move into otherTimes_ for a later
        // redo.
        rec.Times.swap(otherTimes_);
        PutNoteTimes(rec, beforeNotes_);
    }
    // Only the held time stamps are counted, not the note times.
    size_t KeptBytes() const override { return otherTimes_.size() * sizeof(TDateTime); }

private:
    using Times = std::vector<std::pair<TDateTime, TDateTime>>;
    static Times NoteTimes(const TRecording& rec) {
        Times t;
        for (const auto& note : rec.AudioNotes) t.emplace_back(note->StartTime, note->EndTime);
        return t;
    }
    static void PutNoteTimes(TRecording& rec, const Times& t) {
        // Stops at the shorter of the stored list and the current notes.
        for (size_t k = 0; k < t.size() && k < rec.AudioNotes.size(); ++k)
            std::tie(rec.AudioNotes[k]->StartTime, rec.AudioNotes[k]->EndTime) = t[k];
    }
    double shift_;
    bool kept_ = false;
    SampleArray<TDateTime> otherTimes_;
    Times beforeNotes_, afterNotes_;
};

class ViewRangeEdit : public RecordingEdit {
public:
    ViewRangeEdit(int32_t start, int32_t end) : start_(start), end_(end) {}
    std::string Name() const override { return EditName(text::TimeRangeEdit); }
    bool Apply(TRecording& rec) override {
        beforeStart_ = rec.ViewStart;
        beforeEnd_ = rec.ViewEnd;
        rec.ViewStart = start_;
        rec.ViewEnd = end_;
        // Changed only when either end differs from before.
        return start_ != beforeStart_ || end_ != beforeEnd_;
    }
    void Revert(TRecording& rec) override {
        rec.ViewStart = beforeStart_;
        rec.ViewEnd = beforeEnd_;
    }
    // The range is written to the log but does not mark it unsaved.
    bool ChangesFile() const override { return false; }

private:
    int32_t start_, end_, beforeStart_ = 0, beforeEnd_ = 0;
};

} // namespace

// Touches only the comments at `index`; the lines are moved into the change lambda, so the edit
// owns them.
std::unique_ptr<RecordingEdit> MakeCommentEdit(int32_t index, std::vector<std::string> lines) {
    return std::make_unique<CommentRecordsEdit>(
        [index](const TRecording&, const TDisplayedComment& c) { return c.Index == index; },
        [index, lines = std::move(lines)](TRecording& rec) { StoreComment(rec, index, lines); },
        [] { return EditName(text::EditCommentEdit); });
}

// Same test as the comment edit: only the records at `index` are kept for undo.
std::unique_ptr<RecordingEdit> MakeCommentDeletion(int32_t index) {
    return std::make_unique<CommentRecordsEdit>(
        [index](const TRecording&, const TDisplayedComment& c) { return c.Index == index; },
        [index](TRecording& rec) { DeleteCommentsAt(rec, index); },
        [] { return EditName(text::DeleteCommentEdit); });
}

std::unique_ptr<RecordingEdit> MakeVisibleCommentsDeletion() {
    return std::make_unique<VisibleCommentsDeletion>();
}

std::unique_ptr<RecordingEdit> MakeTitleEdit(std::vector<std::string> lines) {
    return std::make_unique<TitleEdit>(std::move(lines));
}

std::unique_ptr<RecordingEdit> MakeClockCorrection(double shift) {
    return std::make_unique<ClockCorrectionEdit>(shift);
}

std::unique_ptr<RecordingEdit> MakeViewRangeEdit(int32_t start, int32_t end) {
    return std::make_unique<ViewRangeEdit>(start, end);
}

} // namespace dz
