/*
 * Checks that CorrectClock finds the first comment that is not deleted and whose text reads as a
 * German date. It then shifts every sample time and each audio note's start and end by the
 * difference between that date and the time of the sample the comment is attached to. When no such
 * comment exists, nothing changes and the result carries a prompt for a date.
 */
#include "recording/ClockCorrection.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/CommentText.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Three samples at 09:58:30, 09:58:31, 09:58:32 on 1 March 2012 and a note at the second.
TRecording Recording(std::vector<TDisplayedComment> comments) {
    TRecording rec;
    for (int k = 0; k < 3; ++k) rec.Times.push_back(EncodeDateTime(2012, 3, 1, 9, 58, 30 + k, 0));
    rec.Comments = std::move(comments);
    auto note = std::make_unique<TAudioNote>();
    note->Index = 1;
    note->StartTime = rec.Times[1];
    note->EndTime = rec.Times[1] + 2 * OneSecond;
    rec.AudioNotes.push_back(std::move(note));
    return rec;
}

} // namespace

TEST(ClockCorrection, ShiftsTimesAndNotesByTheFirstDatedComment) {
    const FormatSettings de = FormatSettings::German();
    // As the comment editor stores it: hexadecimal, every line ended by CR LF.
    TRecording rec = Recording({
        {"CMesspunkt 1", {}, 0},                          // not a date: passed over
        {MakeHexComment("01.03.2012 10:30\r\n"), {}, -1}, // deleted
        {MakeHexComment("01.03.2012 10:00\r\n"), {}, 0},
        {"C01.03.2012 11:00", {}, 2}, // a later one is not used
    });
    const auto before = rec.Times;
    // The comment chosen sits on sample 0 at 09:58:30, so the shift is 10:00:00 - 09:58:30 = 90
    // seconds. CommentPos counts in the Comments list, where that comment is the third entry.
    ClockCorrection r = CorrectClock(rec, de);
    ASSERT_TRUE(r.Found);
    EXPECT_EQ(r.CommentPos, 2);
    EXPECT_DOUBLE_EQ(r.Time, EncodeDateTime(2012, 3, 1, 10, 0, 0, 0));
    EXPECT_NEAR(r.Shift * SecsPerDay, 90.0, 1e-6);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_NEAR((rec.Times[k] - before[k]) * SecsPerDay, 90.0, 1e-6);
    EXPECT_NEAR((rec.AudioNotes[0]->StartTime - before[1]) * SecsPerDay, 90.0, 1e-6);
    EXPECT_NEAR((rec.AudioNotes[0]->EndTime - before[1]) * SecsPerDay, 92.0, 1e-6);
    EXPECT_TRUE(rec.Modified);
    EXPECT_EQ(r.Caption, "01.03.2012 10:00:00");
    EXPECT_TRUE(r.Message.empty());

    // A plain 'C' comment with a date works as well.
    TRecording plain = Recording({{"C01.03.2012 09:58:00", {}, 2}});
    // This comment sits on sample 2 at 09:58:32, so the shift is -32 seconds and that sample then
    // reads 09:58:00.
    ASSERT_TRUE(CorrectClock(plain, de).Found);
    EXPECT_DOUBLE_EQ(plain.Times[2], EncodeDateTime(2012, 3, 1, 9, 58, 0, 0));
}

TEST(ClockCorrection, NothingFound) {
    const FormatSettings de = FormatSettings::German();
    for (auto comments :
         {std::vector<TDisplayedComment>{},
          std::vector<TDisplayedComment>{{"Messpunkt 01.03.2012 10:00", {}, 0}, // neither 'C' nor 'c'
                                         {"CRaum 3", {}, 1},
                                         {"C", {}, 1},
                                         {"C01.03.2012 10:00", {}, 7}}}) { // outside the recording
        TRecording rec = Recording(comments);
        const auto before = rec.Times;
        ClockCorrection r = CorrectClock(rec, de);
        EXPECT_FALSE(r.Found);
        // A time of -1 marks that no date was found, and the sample times and the Modified flag
        // stay as they were.
        EXPECT_EQ(r.Time, -1.0);
        EXPECT_EQ(rec.Times, before);
        EXPECT_FALSE(rec.Modified);
        EXPECT_EQ(r.Message, "Bitte Datum/Uhrzeit im Format dd.mm.yyyy hh:nn eingeben.");
        EXPECT_EQ(r.Caption, "29.12.1899");
    }
}
