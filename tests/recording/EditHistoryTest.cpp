// The edit history: undo and redo in order, and the saved point that decides about unsaved changes.
#include "recording/EditHistory.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Appends a letter to the title; `file` false for an edit that is not saved (like a colour).
class Letter : public RecordingEdit {
public:
    explicit Letter(char c, bool file = true, size_t kept = 0) : c_(c), file_(file), kept_(kept) {}
    std::string Name() const override { return std::string(1, c_); }
    bool Apply(TRecording& rec) override {
        if (c_ == '!') throw EOperationRefused("refused");
        if (c_ == '-') return false; // nothing to change
        rec.Title += c_;
        return true;
    }
    void Revert(TRecording& rec) override { rec.Title.pop_back(); }
    bool ChangesFile() const override { return file_; }
    size_t KeptBytes() const override { return kept_; }

private:
    char c_;
    bool file_;
    size_t kept_;
};

std::unique_ptr<RecordingEdit> L(char c, bool file = true, size_t kept = 0) {
    return std::make_unique<Letter>(c, file, kept);
}

std::string Names(const RecordingEdit* undo, const RecordingEdit* redo) {
    return (undo ? undo->Name() : "_") + (redo ? redo->Name() : "_");
}

} // namespace

TEST(EditHistory, UndoAndRedoInOrder) {
    TRecording rec;
    EditHistory h(rec);
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(h.Redo(), nullptr);
    ASSERT_TRUE(h.Do(L('a')));
    ASSERT_TRUE(h.Do(L('b')));
    ASSERT_TRUE(h.Do(L('c')));
    EXPECT_EQ(Names(h.NextUndo(), h.NextRedo()), "c_");
    EXPECT_EQ(h.Undo()->Name(), "c");
    EXPECT_EQ(h.Undo()->Name(), "b");
    EXPECT_EQ(rec.Title, "a");
    EXPECT_EQ(Names(h.NextUndo(), h.NextRedo()), "ab");
    EXPECT_EQ(h.Redo()->Name(), "b");
    EXPECT_EQ(rec.Title, "ab");
    // A new edit drops what was undone.
    ASSERT_TRUE(h.Do(L('x')));
    EXPECT_EQ(h.NextRedo(), nullptr);
    EXPECT_EQ(rec.Title, "abx");
    // An edit that changes nothing is not kept, one that refuses neither; the redo list stays.
    h.Undo();
    EXPECT_FALSE(h.Do(L('-')));
    EXPECT_THROW(h.Do(L('!')), EOperationRefused);
    EXPECT_EQ(Names(h.NextUndo(), h.NextRedo()), "bx");
    EXPECT_EQ(h.Size(), 3u);
}

// The unsaved-changes question follows the point where the recording was read or saved.
TEST(EditHistory, ModifiedFollowsTheSavedPoint) {
    TRecording rec;
    rec.Modified = true; // whatever it was: the history decides from now on
    EditHistory h(rec);
    h.Clear();
    EXPECT_FALSE(rec.Modified);
    h.Do(L('a'));
    EXPECT_TRUE(rec.Modified);
    h.Undo();
    EXPECT_FALSE(rec.Modified); // back at the file's state
    h.Redo();
    h.Do(L('b'));
    h.MarkSaved(); // the file holds "ab"
    EXPECT_FALSE(rec.Modified);
    h.Undo();
    EXPECT_TRUE(rec.Modified);
    h.Redo();
    EXPECT_FALSE(rec.Modified);
    // Edits that do not go into the file leave nothing unsaved, on either side of the saved point.
    h.Do(L('1', false));
    EXPECT_FALSE(rec.Modified);
    h.Undo();
    h.Undo();
    h.Do(L('2', false));
    EXPECT_TRUE(rec.Modified); // "a" + "2": the saved "ab" is gone from the history
    h.Undo();
    EXPECT_TRUE(rec.Modified);
    EXPECT_EQ(rec.Title, "a");
    // A save, or a recording read afresh, is the saved point again.
    h.MarkSaved();
    EXPECT_FALSE(rec.Modified);
    h.Do(L('c'));
    h.Clear();
    EXPECT_FALSE(rec.Modified);
    EXPECT_EQ(h.NextUndo(), nullptr);
    EXPECT_EQ(h.NextRedo(), nullptr);
}

TEST(EditHistory, ARefusedEditLeavesTheFlagAsItWas) {
    TRecording rec;
    EditHistory h(rec);
    h.Do(L('a'));
    EXPECT_THROW(h.Do(L('!')), EOperationRefused);
    EXPECT_TRUE(rec.Modified);
    EXPECT_EQ(rec.Title, "a");
}

// Old edits are forgotten beyond the limits; the saved point goes with them only when the edit
// forgotten went into the file.
TEST(EditHistory, KeepsWithinItsLimits) {
    TRecording rec;
    EditHistory h(rec);
    h.Do(L('s', false));
    for (size_t k = 1; k < EditHistory::MaxEdits; ++k) h.Do(L('x', false));
    EXPECT_EQ(h.Size(), EditHistory::MaxEdits);
    h.Do(L('y', false));
    EXPECT_EQ(h.Size(), EditHistory::MaxEdits);
    EXPECT_FALSE(rec.Modified);
    h.Do(L('f'));
    h.MarkSaved();
    h.Undo();
    EXPECT_TRUE(rec.Modified);
    for (size_t k = 0; k < EditHistory::MaxEdits; ++k) h.Do(L('x', false));
    EXPECT_TRUE(rec.Modified);

    // Bytes kept: the latest edit always stays, the older ones within the limit.
    h.Clear();
    const size_t half = EditHistory::MaxKeptBytes / 2 + 1;
    h.Do(L('a', true, half));
    h.Do(L('b', true, half));
    EXPECT_EQ(h.Size(), 2u);
    h.Do(L('c', true, EditHistory::MaxKeptBytes * 2));
    EXPECT_EQ(h.Size(), 2u);
    EXPECT_EQ(Names(h.Undo(), nullptr), "c_");
    EXPECT_EQ(Names(h.Undo(), nullptr), "b_");
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_TRUE(rec.Modified); // the file's state lay before 'a', which is forgotten
}
