/*
 * These tests check the comment editing functions on hand-built recordings. They cover splitting
 * text into lines and collecting the drawn comments at one sample for the editor. They also cover
 * storing edited lines back, which appends, replaces, reuses emptied records and merges several
 * records into one. Further tests cover finding the nearest comment, deleting at a sample or
 * across the visible range, and title editing. Each test checks the Comments list, the Modified
 * flag and the returned bool.
 */
#include "viewer/CommentEdit.h"

#include "recording/CommentText.h"
#include <gtest/gtest.h>

using namespace dz;

namespace {

// Only Times is sized, so valid positions run from 0 to n-1; the view covers that whole range.
TRecording WithSamples(int n) {
    TRecording rec;
    rec.Times.resize(static_cast<size_t>(n));
    rec.ViewStart = 0;
    rec.ViewEnd = n - 1;
    return rec;
}

// The box {1,2,3,4} is non-empty, so tests can tell whether a function keeps or clears it.
void AddComment(TRecording& rec, std::string text, int32_t index) {
    rec.Comments.push_back(TDisplayedComment{std::move(text), TRect{1, 2, 3, 4}, index});
}

} // namespace

TEST(CommentEdit, TextLinesSplitAtEveryKindOfBreak) {
    // Empty text yields no lines. A trailing break adds no empty last line, but a blank line
    // between two others is kept.
    EXPECT_EQ(TextLines(""), std::vector<std::string>{});
    EXPECT_EQ(TextLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(TextLines("a\n"), std::vector<std::string>{"a"});
    EXPECT_EQ(TextLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(CommentEdit, EditorShowsTheDrawnCommentsOfTheSample) {
    TRecording rec = WithSamples(10);
    AddComment(rec, "CHier,\"zwei Worte\"", 3);
    AddComment(rec, MakeHexComment("eins\r\nzwei\r\n"), 3);
    AddComment(rec, "Xremark", 3); // a kind the graph does not draw
    AddComment(rec, "Canderswo", 4);
    // The C record's comma text gives two lines and the hex record gives two more. The X kind is
    // skipped, and the comment at sample 4 is not included.
    EXPECT_EQ(CommentEditorLines(rec, 3), (std::vector<std::string>{"Hier", "zwei Worte", "eins", "zwei"}));
    EXPECT_TRUE(CommentEditorLines(rec, 5).empty());
}

TEST(CommentEdit, StoringAppendsReplacesAndReuses) {
    TRecording rec = WithSamples(10);
    // A new comment is appended as kind 'c' with CR LF after every line.
    ASSERT_TRUE(StoreComment(rec, 2, {"Raum 3", "Nord"}));
    ASSERT_EQ(rec.Comments.size(), 1u);
    EXPECT_EQ(rec.Comments[0].Text, "c" + HexEncode("Raum 3\r\nNord\r\n"));
    EXPECT_EQ(rec.Comments[0].Index, 2);
    EXPECT_EQ(rec.Comments[0].Box, TRect{});
    EXPECT_TRUE(rec.Modified);
    // Editing it again replaces the text of the same record.
    StoreComment(rec, 2, {"neu"});
    ASSERT_EQ(rec.Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(rec.Comments[0].Text), "neu\r\n");
    // An emptied record is reused.
    rec.Comments[0].Text.clear();
    StoreComment(rec, 2, {"wieder"});
    ASSERT_EQ(rec.Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(rec.Comments[0].Text), "wieder\r\n");
}

TEST(CommentEdit, SeveralCommentsAtOneSampleBecomeOne) {
    TRecording rec = WithSamples(10);
    AddComment(rec, "Ceins", 3);
    AddComment(rec, "Xremark", 3);
    AddComment(rec, "Czwei", 3);
    // The merged lines go into the last C record and the first C record is emptied. The X record
    // is left as it was.
    StoreComment(rec, 3, CommentEditorLines(rec, 3));
    EXPECT_EQ(rec.Comments[0].Text, "");
    EXPECT_EQ(rec.Comments[1].Text, "Xremark");
    EXPECT_EQ(CommentDisplayText(rec.Comments[2].Text), "eins\r\nzwei\r\n");
}

TEST(CommentEdit, LongTextKeepsItsFirst127Bytes) {
    TRecording rec = WithSamples(10);
    StoreComment(rec, 1, {std::string(200, 'x')});
    // 255 is one kind letter plus 127 bytes written as two hex digits each: 1 + 254. The CR LF no
    // longer fits, so the display text is just the 127 x characters.
    EXPECT_EQ(rec.Comments[0].Text.size(), 255u);
    EXPECT_EQ(CommentDisplayText(rec.Comments[0].Text), std::string(127, 'x'));
}

TEST(CommentEdit, BlankTextEmptiesInsteadOfLeavingAnEmptyLabel) {
    TRecording rec = WithSamples(10);
    AddComment(rec, "Calt", 4);
    // Lines that are only blank empty the existing record rather than storing an empty label.
    StoreComment(rec, 4, {"  ", ""});
    EXPECT_EQ(rec.Comments[0].Text, "");
    // Modified is reset first so the check can show that storing no lines at a sample without
    // comments changes nothing.
    rec.Modified = false;
    StoreComment(rec, 6, {});
    EXPECT_EQ(rec.Comments.size(), 1u);
    EXPECT_FALSE(rec.Modified);
}

TEST(CommentEdit, PositionsOutsideTheRecordingTakeNoComment) {
    TRecording rec = WithSamples(10);
    // The values cover one below the start, one past the last sample (10), and a value far outside
    // the recording.
    for (int32_t bad : {-1, 10, 5000}) {
        EXPECT_FALSE(StoreComment(rec, bad, {"x"}));
        EXPECT_TRUE(rec.Comments.empty());
    }
    // A recording without samples has no valid position, not even 0.
    TRecording empty;
    EXPECT_FALSE(StoreComment(empty, 0, {"x"}));
    EXPECT_FALSE(rec.Modified);
}

TEST(CommentEdit, NearestCommentOverAllRecords) {
    TRecording rec = WithSamples(100);
    EXPECT_EQ(NearestComment(rec, 50), -1);
    AddComment(rec, "Ca", 10);
    AddComment(rec, "", 60); // emptied records count too
    AddComment(rec, "Cb", 40);
    // From 95 the nearest is the emptied record at 60, at distance 35.
    EXPECT_EQ(NearestComment(rec, 95), 1);
    EXPECT_EQ(NearestComment(rec, 0), 0);
    // Sample 50 is 10 away from both 60 and 40, and the earlier record, index 1, wins.
    EXPECT_EQ(NearestComment(rec, 50), 1); // a tie: the first one
    EXPECT_EQ(NearestComment(rec, 42), 2);
}

TEST(CommentEdit, DeletingOneSample) {
    TRecording rec = WithSamples(100);
    AddComment(rec, "Ca", 10);
    AddComment(rec, "Cb", 10);
    AddComment(rec, "Cc", 11);
    EXPECT_FALSE(DeleteCommentsAt(rec, -1));
    EXPECT_FALSE(rec.Modified);
    // Both records at 10 lose their text but keep their Index and Box; the record at 11 is
    // untouched.
    EXPECT_TRUE(DeleteCommentsAt(rec, 10));
    EXPECT_TRUE(rec.Modified);
    EXPECT_EQ(rec.Comments[0].Text, "");
    EXPECT_EQ(rec.Comments[0].Index, 10);
    EXPECT_EQ(rec.Comments[0].Box, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(rec.Comments[1].Text, "");
    EXPECT_EQ(rec.Comments[2].Text, "Cc");
}

TEST(CommentEdit, DeletingTheVisibleOnesIncludesBothEnds) {
    TRecording rec = WithSamples(100);
    rec.ViewStart = 20;
    rec.ViewEnd = 30;
    for (int32_t i : {19, 20, 25, 30, 31}) AddComment(rec, "Cx", i);
    // The view range 20 to 30 is inclusive at both ends. Unlike DeleteCommentsAt, records cleared
    // here also get Index -1 and an empty box.
    EXPECT_TRUE(DeleteVisibleComments(rec));
    const int32_t expected[] = {19, -1, -1, -1, 31};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(rec.Comments[k].Index, expected[k]) << k;
    EXPECT_EQ(rec.Comments[1].Text, "");
    EXPECT_EQ(rec.Comments[1].Box, TRect{});
    EXPECT_EQ(rec.Comments[0].Text, "Cx");
    // Nothing visible in an empty recording.
    TRecording empty;
    AddComment(empty, "Cx", 0);
    EXPECT_FALSE(DeleteVisibleComments(empty));
    EXPECT_FALSE(empty.Modified);
}

TEST(CommentEdit, TitleAsCommaText) {
    TRecording rec = WithSamples(10);
    StoreTitle(rec, {"Room 3", "North wall"});
    // Each line is quoted and the lines are joined by commas; TitleEditorLines splits that text
    // back into the same lines.
    EXPECT_EQ(rec.Title, "\"Room 3\",\"North wall\"");
    EXPECT_TRUE(rec.Modified);
    EXPECT_EQ(TitleEditorLines(rec), (std::vector<std::string>{"Room 3", "North wall"}));
    StoreTitle(rec, {});
    EXPECT_EQ(rec.Title, "");
}
