#include "recording/EditHistory.h"

#include "base/Language.h"

#include <algorithm>
#include <utility>

namespace dz {

std::string EditName(text::Id id, std::string_view first, std::string_view second) {
    std::string name = Text(id);
    // Filled in from the end, so that a %1 inside the first value stays as it is.
    for (auto [placeholder, value] : {std::pair{"%1", second}, std::pair{"%0", first}})
        if (const size_t at = name.find(placeholder); at != std::string::npos) name.replace(at, 2, value);
    return name;
}

EditHistory::EditHistory(TRecording& rec) : rec_(rec) {}

bool EditHistory::Do(std::unique_ptr<RecordingEdit> edit) {
    if (!edit) return false;
    bool changed = false;
    try {
        changed = edit->Apply(rec_);
    } catch (...) {
        SyncModified();
        throw;
    }
    if (changed) {
        DropRedo();
        edits_.push_back(std::move(edit));
        ++done_;
        Trim();
    }
    SyncModified();
    return changed;
}

const RecordingEdit* EditHistory::Undo() {
    if (done_ == 0) return nullptr;
    RecordingEdit* edit = edits_[--done_].get();
    edit->Revert(rec_);
    SyncModified();
    return edit;
}

const RecordingEdit* EditHistory::Redo() {
    if (done_ == edits_.size()) return nullptr;
    RecordingEdit* edit = edits_[done_].get();
    // Applied to the state it was made on, the edit does what it did then.
    edit->Apply(rec_);
    ++done_;
    SyncModified();
    return edit;
}

const RecordingEdit* EditHistory::NextUndo() const {
    return done_ > 0 ? edits_[done_ - 1].get() : nullptr;
}

const RecordingEdit* EditHistory::NextRedo() const {
    return done_ < edits_.size() ? edits_[done_].get() : nullptr;
}

void EditHistory::MarkSaved() {
    saved_ = done_;
    SyncModified();
}

void EditHistory::Clear() {
    edits_.clear();
    done_ = 0;
    saved_ = 0;
    SyncModified();
}

bool EditHistory::Modified() const {
    if (!saved_) return true;
    const size_t from = std::min(*saved_, done_), to = std::max(*saved_, done_);
    for (size_t k = from; k < to; ++k)
        if (edits_[k]->ChangesFile()) return true;
    return false;
}

void EditHistory::SyncModified() {
    rec_.Modified = Modified();
}

void EditHistory::DropRedo() {
    // The saved state lay among the edits undone: no way leads back to it now.
    if (saved_ && *saved_ > done_) saved_.reset();
    edits_.erase(edits_.begin() + static_cast<std::ptrdiff_t>(done_), edits_.end());
}

void EditHistory::Trim() {
    size_t kept = 0;
    for (size_t k = 0; k + 1 < edits_.size(); ++k) kept += edits_[k]->KeptBytes();
    while (edits_.size() > 1 && (edits_.size() > MaxEdits || kept > MaxKeptBytes)) {
        const std::unique_ptr<RecordingEdit>& oldest = edits_.front();
        kept -= oldest->KeptBytes();
        // Forgetting an edit that is not in the file keeps the saved point's file where it was.
        if (saved_) {
            if (*saved_ > 0)
                --*saved_;
            else if (oldest->ChangesFile())
                saved_.reset();
        }
        edits_.erase(edits_.begin());
        --done_;
    }
}

} // namespace dz
