#pragma once
// Edits of a recording as commands that can be undone and redone, and the history that keeps them.
//
// Every change the viewer makes to a recording is a RecordingEdit handed to the history, which
// applies it and keeps it for undo. The history also decides whether the recording has unsaved
// changes: it remembers the point where the recording was last read or saved, and the recording is
// modified exactly when an edit that goes into the file lies between that point and now. It keeps
// TRecording::Modified equal to that answer.
#include "base/TextIds.h"
#include "recording/Recording.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class RecordingEdit {
public:
    virtual ~RecordingEdit() = default;

    // What the Edit menu shows after "Undo" and "Redo" ("delete 12 comments"), in the language
    // chosen now.
    virtual std::string Name() const = 0;
    // Makes the change. The history calls it to do the edit and again to redo it, each time on the
    // recording as it stood before the first time, and the result is the same each time. False when
    // there is nothing to change; the edit is then dropped. An edit that refuses throws
    // (EOperationRefused) and leaves the recording as it was.
    virtual bool Apply(TRecording& rec) = 0;
    // Gives the recording back exactly as it was before Apply.
    virtual void Revert(TRecording& rec) = 0;
    // Whether the change goes into the saved file; only such edits make unsaved changes.
    virtual bool ChangesFile() const { return true; }
    // Whether channels come or go, or a channel's name or unit changes: the channel tree is rebuilt.
    virtual bool ChangesChannels() const { return false; }
    // Bytes the edit keeps of the recording (samples of a deleted or converted channel, time stamps
    // before a clock correction), for the history's limit.
    virtual size_t KeptBytes() const { return 0; }
};

// An edit's name: the text `id` in the chosen language with %0 and %1 filled in.
std::string EditName(text::Id id, std::string_view first = {}, std::string_view second = {});

class EditHistory {
public:
    // The history of `rec`, which outlives it. It starts empty, at the saved point.
    explicit EditHistory(TRecording& rec);

    // Applies `edit` and keeps it for undo; the edits undone before are dropped. False, with the
    // edit dropped, when it changed nothing. Exceptions of the edit pass through; nothing is kept.
    bool Do(std::unique_ptr<RecordingEdit> edit);
    // Undoes the last edit done or redoes the last one undone; the edit, or nullptr when none.
    const RecordingEdit* Undo();
    const RecordingEdit* Redo();
    // The edit Undo or Redo would take; nullptr when none.
    const RecordingEdit* NextUndo() const;
    const RecordingEdit* NextRedo() const;

    // The recording as it stands is the one in its file (after a save).
    void MarkSaved();
    // A recording read afresh (or replaced): no edits, nothing unsaved.
    void Clear();
    // Whether the recording differs from its file.
    bool Modified() const;
    // Sets TRecording::Modified from the history again, after a change made outside it was given
    // back (a dialog that applied its changes live and was cancelled).
    void SyncModified();

    // The history keeps at most this many edits and, beyond the latest edit, at most this many
    // bytes of the recording; older edits are forgotten first.
    static constexpr size_t MaxEdits = 1000;
    static constexpr size_t MaxKeptBytes = size_t{512} << 20;
    size_t Size() const { return edits_.size(); }

private:
    void DropRedo();
    void Trim();
    TRecording& rec_;
    std::vector<std::unique_ptr<RecordingEdit>> edits_;
    size_t done_ = 0; // edits_[0, done_) are applied
    // Number of applied edits at the saved point; none when that state can no longer be reached.
    std::optional<size_t> saved_ = 0;
};

} // namespace dz
